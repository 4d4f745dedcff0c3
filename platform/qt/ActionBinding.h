#pragma once

#include "platform/Nib.h"

#include <string>

namespace tintaro::platform::qt {

/// Where a control sends its action: the layout's owner and the selector
/// that the layout names. An empty binding sends nothing.
class ActionBinding {
public:
    ActionBinding() = default;
    ActionBinding(ActionTarget& target, std::string selector) : target_(&target), selector_(std::move(selector)) {}

    explicit operator bool() const { return target_ != nullptr; }
    const std::string& selector() const { return selector_; }

    /// Performs the action with `sender`. It runs inside a Qt signal, which
    /// no exception may leave: one is reported on stderr instead.
    void send(Control& sender) const;

private:
    ActionTarget* target_ = nullptr;
    std::string selector_;
};

/// Runs `call`, reporting an escaping exception on stderr with `what`
/// instead of letting it unwind through Qt.
template <class Call>
void callGuarded(const char* what, Call&& call);

void reportEscapedException(const char* what);

template <class Call>
void callGuarded(const char* what, Call&& call)
{
    try {
        call();
    } catch (...) {
        reportEscapedException(what);
    }
}

} // namespace tintaro::platform::qt
