#pragma once

namespace tintaro::platform::headless {

/// Why a layout did not load.
enum class NibLoadFailure {
    MissingFile,     // no such resource, or it cannot be read
    TooLarge,        // past the size a layout may have
    Malformed,       // not well-formed XML, or a widget without a class
    NoRootWidget,    // no <ui> with a top <widget>
    TooDeep,         // widgets and layouts nested past the limit
    TooManyControls, // more controls than a layout may have
    BadDelegate,     // a delegate other than "owner", or on a control that takes none
    UnknownAction,   // an action the owner does not respond to
    WrongKind,       // a control that does not fit the owner's outlet of its name
    DuplicateOutlet, // two controls named after one outlet
};

} // namespace tintaro::platform::headless
