#include "platform/Colour.h"

#include <cstring>

namespace tintaro::platform {

Colour Colour::withCalibratedRed(double red, double green, double blue, double alpha)
{
    return Colour(true, red, green, blue, alpha);
}

Colour Colour::withoutCalibratedForm()
{
    return Colour(false, 0.0, 0.0, 0.0, 1.0);
}

std::optional<Colour> Colour::usingCalibratedRGB() const
{
    if (!calibrated_)
        return std::nullopt;
    return *this;
}

bool operator==(const Colour& a, const Colour& b)
{
    // Bitwise, so that a NaN component still equals itself: a colour handed
    // on unchanged must compare equal to where it came from.
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.calibrated_ == b.calibrated_ && same(a.red_, b.red_) && same(a.green_, b.green_)
        && same(a.blue_, b.blue_) && same(a.alpha_, b.alpha_);
}

} // namespace tintaro::platform
