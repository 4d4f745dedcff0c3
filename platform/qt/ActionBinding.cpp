/*
 * Delivers a control's action to its target; anything thrown on the way is caught by callGuarded
 * and printed by reportEscapedException.
 */
#include "platform/qt/ActionBinding.h"

#include "platform/AssertionHandler.h"

#include <cstdio>
#include <exception>

namespace tintaro::platform::qt {

void ActionBinding::send(Control& sender) const
{
    if (!target_)
        return;
    callGuarded(selector_.c_str(), [&] { target_->performAction(selector_, sender); });
}

void reportEscapedException(const char* what)
{
    // The bare throw revives the exception being handled to learn its type, so call this only
    // inside a catch block; elsewhere it terminates the program.
    try {
        throw;
    } catch (const AssertionFailure& failure) {
        std::fprintf(stderr, "tintaro: %s: %s (%s:%lld)\n", what, failure.report().description.c_str(),
            failure.report().file.c_str(), static_cast<long long>(failure.report().line));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tintaro: %s: %s\n", what, error.what());
    } catch (...) {
        std::fprintf(stderr, "tintaro: %s: unknown exception\n", what);
    }
}

} // namespace tintaro::platform::qt
