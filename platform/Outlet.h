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

/// An outlet of any control kind, as a layout loader sees it: it can tell
/// whether a control fits and bind one.
class AnyOutlet {
public:
    template <class T>
    AnyOutlet(Outlet<T>& outlet)
        : target_(&outlet), fits_(&fitsAs<T>), bind_(&bindAs<T>) {}

    /// Whether `control` is of the outlet's kind (null always fits).
    bool fits(Control* control) const { return fits_(control); }
    /// Binds `control`, which must fit; null empties the outlet.
    void bind(Control* control) const { bind_(target_, control); }

private:
    template <class T>
    static bool fitsAs(Control* control) { return !control || dynamic_cast<T*>(control); }
    template <class T>
    static void bindAs(void* target, Control* control)
    {
        static_cast<Outlet<T>*>(target)->reset(control ? dynamic_cast<T*>(control) : nullptr);
    }

    void* target_;
    bool (*fits_)(Control*);
    void (*bind_)(void*, Control*);
};

} // namespace tintaro::platform
