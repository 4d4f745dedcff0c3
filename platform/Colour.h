#pragma once

#include <optional>

namespace tintaro::platform {

/// A host colour: calibrated RGB with double components, or a colour of a
/// space that has no calibrated RGB form (a pattern, say). Components are
/// kept exactly as given; nothing is clamped.
class Colour {
public:
    /// colorWithCalibratedRed:green:blue:alpha:
    static Colour withCalibratedRed(double red, double green, double blue, double alpha);
    /// A colour that converts to no calibrated RGB colour.
    static Colour withoutCalibratedForm();

    /// colorUsingColorSpaceName: with the calibrated RGB space; empty when
    /// the colour has no such form.
    std::optional<Colour> usingCalibratedRGB() const;

    double redComponent() const { return red_; }
    double greenComponent() const { return green_; }
    double blueComponent() const { return blue_; }
    double alphaComponent() const { return alpha_; }

    /// Same space and bit-for-bit the same components.
    friend bool operator==(const Colour& a, const Colour& b);

private:
    Colour(bool calibrated, double red, double green, double blue, double alpha)
        : calibrated_(calibrated), red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    bool calibrated_;
    double red_;
    double green_;
    double blue_;
    double alpha_;
};

} // namespace tintaro::platform
