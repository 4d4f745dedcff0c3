/*
 * Delivers a control's action to its target and reports what escapes from it on stderr.
 * callGuarded catches the exception and calls reportEscapedException, which throws it again to
 * sort it by type.
 */
#include "platform/qt/ActionBinding.h"

#include "base/TextEscape.h"
#include "platform/AssertionHandler.h"

#include <cstdio>
#include <exception>
#include <string>

namespace tintaro::platform::qt {

void ActionBinding::send(Control& sender) const
{
    if (!target_)
        return;
    callGuarded(selector_.c_str(), [&] { target_->performAction(selector_, sender); });
}

void reportEscapedException(const char* what)
{
    try {
        // Needs an exception being handled: called outside a catch block, this ends the process
        // through std::terminate.
        throw;
    } catch (const AssertionFailure& failure) {
        std::fprintf(stderr, "tintaro: %s: %s (%s:%lld)\n", what, base::escapedText(failure.report().description).c_str(),
            base::escapedText(failure.report().file).c_str(), static_cast<long long>(failure.report().line));
    } catch (const std::exception& error) {
        // An exception's text may quote outside text.
        std::fprintf(stderr, "tintaro: %s: %s\n", what, base::escapedText(error.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "tintaro: %s: unknown exception\n", what);
    }
}

} // namespace tintaro::platform::qt
