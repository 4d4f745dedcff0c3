#pragma once

#include <string>

namespace tintaro::platform {

/// Why a layout did not load.
enum class NibLoadFailure {
    MissingFile,       // no such resource, or it cannot be read
    TooLarge,          // past the size a layout may have
    Malformed,         // not well-formed XML, or a value the layout format does not allow
    NoRootWidget,      // no <ui> with a top <widget>
    TooDeep,           // elements nested past the limit
    TooManyControls,   // more widgets than a layout may have
    TooManyAttributes, // an element with more attributes than the limit
    NotAllowed,        // a class, property, element or attribute the page does not use
    OutOfBounds,       // a size, position or number past its bound
    BadDelegate,       // a delegate other than "owner", or on a control that takes none
    CannotSendAction,  // an action on a control that sends none (a label, structure)
    UnknownAction,     // an action the owner does not respond to
    WrongKind,         // a control that does not fit the owner's outlet of its name
    DuplicateOutlet,   // two controls named after one outlet
    NotBuilt,          // the backend could not make the checked layout's widgets
};

/// A failed load: its kind, the control it concerns (the widget's name,
/// empty when it concerns none or the widget has no name) and a sentence
/// for a person that says what was wrong and where.
struct NibLoadError {
    NibLoadFailure kind;
    std::string control;
    std::string message;
};

} // namespace tintaro::platform
