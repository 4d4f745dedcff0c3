#pragma once

#include "platform/Controls.h"

namespace tintaro::platform {

/// The stand-in that an empty outlet forwards to: every write does nothing,
/// every read gives 0, an empty text or no colour, as a message to nil does
/// on the platform the picker was designed for.
template <class T>
T& nilControl();

template <> TextControl& nilControl<TextControl>();
template <> Slider& nilControl<Slider>();
template <> LevelControl& nilControl<LevelControl>();
template <> ColourWell& nilControl<ColourWell>();
template <> Button& nilControl<Button>();
template <> TextView& nilControl<TextView>();
template <> Window& nilControl<Window>();
template <> View& nilControl<View>();

/// A non-owning reference from an owner to a control of a loaded layout.
/// It starts empty; an operation through an empty outlet does nothing.
template <class T>
class Outlet {
public:
    Outlet() = default;
    explicit Outlet(T* control) : control_(control) {}

    T* operator->() const { return control_ ? control_ : &nilControl<T>(); }
    T& operator*() const { return *operator->(); }
    T* get() const { return control_; }
    explicit operator bool() const { return control_ != nullptr; }
    void reset(T* control = nullptr) { control_ = control; }

private:
    T* control_ = nullptr;
};

class NibOwner;

/// An outlet member of a layout owner's class, of any control kind, as a
/// layout loader sees it: it can tell whether a control fits and bind one in
/// an owner. It names a member, not an object, so an owner class lists its
/// outlets once, in a static table.
class AnyOutlet {
public:
    /// The outlet `Member`, a pointer to an `Outlet<T>` member of a class
    /// derived from NibOwner.
    template <auto Member>
    static constexpr AnyOutlet member() { return AnyOutlet(&fitsAs<Member>, &bindAs<Member>); }

    /// Whether `control` is of the outlet's kind (null always fits).
    bool fits(Control* control) const { return fits_(control); }
    /// Binds `control`, which must fit, in `owner`, which must be of the
    /// class the member belongs to; null empties the outlet.
    void bind(NibOwner& owner, Control* control) const { bind_(owner, control); }

private:
    template <class Member>
    struct MemberOf;
    template <class Owner, class T>
    struct MemberOf<Outlet<T> Owner::*> {
        using OwnerType = Owner;
        using ControlType = T;
    };

    constexpr AnyOutlet(bool (*fits)(Control*), void (*bind)(NibOwner&, Control*)) : fits_(fits), bind_(bind) {}

    template <auto Member>
    static bool fitsAs(Control* control)
    {
        return !control || dynamic_cast<typename MemberOf<decltype(Member)>::ControlType*>(control);
    }
    template <auto Member>
    static void bindAs(NibOwner& owner, Control* control)
    {
        using Of = MemberOf<decltype(Member)>;
        auto& outlet = static_cast<typename Of::OwnerType&>(owner).*Member;
        outlet.reset(control ? dynamic_cast<typename Of::ControlType*>(control) : nullptr);
    }

    bool (*fits_)(Control*);
    void (*bind_)(NibOwner&, Control*);
};

} // namespace tintaro::platform
