/*
 * Gives an empty outlet something to call: Outlet<T>::operator-> falls back to nilControl<T>()
 * when it holds no control, and that returns one shared object per control kind. These objects
 * drop what they are told and answer fixed values, so nothing written through one empty outlet
 * shows through another: setIntValue(7) followed by intValue() still gives 0. Code that must tell
 * an empty outlet from a filled one tests the outlet itself, not the answers.
 */
#include "platform/Outlet.h"

namespace tintaro::platform {

namespace {

class NilTextControl final : public TextControl {
public:
    void setStringValue(std::string_view) override {}
    std::string stringValue() const override { return {}; }
    void setIntValue(int32_t) override {}
    int32_t intValue() const override { return 0; }
};

class NilSlider final : public Slider {
public:
    void setIntValue(int32_t) override {}
    int32_t intValue() const override { return 0; }
};

class NilLevelControl final : public LevelControl {
public:
    void setIntValue(int32_t) override {}
    int32_t intValue() const override { return 0; }
};

class NilColourWell final : public ColourWell {
public:
    void setColor(const Colour&) override {}
    // A message to nil answers nil, and a nil colour reads as no colour at all.
    Colour color() const override { return Colour::withoutCalibratedForm(); }
};

class NilButton final : public Button {
public:
    void setEnabled(bool) override {}
    bool isEnabled() const override { return false; }
    void setTransparent(bool) override {}
    bool isTransparent() const override { return false; }
    void setTitle(std::string_view) override {}
    std::string title() const override { return {}; }
};

class NilTextStorage final : public TextStorage {
public:
    void setAttributedString(const StyledText*) override {}
    StyledText attributedString() const override { return {}; }
};

class NilTextView final : public TextView {
public:
    TextStorage& textStorage() override { return storage_; }
    std::string string() const override { return {}; }

private:
    // textStorage() returns a reference, so even an empty text view needs a real object to hand
    // out; writes chained through it then end in a no-op too.
    NilTextStorage storage_;
};

class NilWindow final : public Window {
public:
    void orderOut() override {}
    bool isVisible() const override { return false; }
};

class NilView final : public View {
public:
    Window* window() const override { return nullptr; }
    void* nativeHandle() const override { return nullptr; }
};

} // namespace

template <> TextControl& nilControl<TextControl>() { static NilTextControl nil; return nil; }
template <> Slider& nilControl<Slider>() { static NilSlider nil; return nil; }
template <> LevelControl& nilControl<LevelControl>() { static NilLevelControl nil; return nil; }
template <> ColourWell& nilControl<ColourWell>() { static NilColourWell nil; return nil; }
template <> Button& nilControl<Button>() { static NilButton nil; return nil; }
template <> TextView& nilControl<TextView>() { static NilTextView nil; return nil; }
template <> Window& nilControl<Window>() { static NilWindow nil; return nil; }
template <> View& nilControl<View>() { static NilView nil; return nil; }

} // namespace tintaro::platform
