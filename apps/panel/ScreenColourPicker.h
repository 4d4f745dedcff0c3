#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tintaro::panel {

/// How one pick from the screen ended.
struct PickOutcome {
    enum class Kind {
        Picked,     // `colour` is the pixel the user chose
        Cancelled,  // the user changed their mind
        Failed,     // no answer, a refusal or an error; `reason` says which
    };
    Kind kind = Kind::Failed;
    QColor colour;
    QString reason;

    static PickOutcome picked(const QColor& colour) { return {Kind::Picked, colour, {}}; }
    static PickOutcome cancelled() { return {Kind::Cancelled, {}, QStringLiteral("the pick was cancelled")}; }
    static PickOutcome failed(const QString& reason) { return {Kind::Failed, {}, reason}; }
};

/// A way to pick one colour from anywhere on the screen. A pick runs
/// inside the event loop and never blocks it: `pick` returns at once, and
/// `done` is called once, later, with the outcome.
class ScreenColourPicker {
public:
    using Done = std::function<void(const PickOutcome&)>;

    virtual ~ScreenColourPicker() = default;

    /// Starts a pick. A pick already under way is left to finish, and this
    /// one fails at once.
    virtual void pick(Done done) = 0;
    virtual bool isPicking() const = 0;
    /// Who picks, for messages: "the desktop portal", "the X11 pick mode".
    virtual QString description() const = 0;
};

/// The way of picking this session offers, or why there is none.
struct ScreenPickerChoice {
    std::unique_ptr<ScreenColourPicker> picker;
    QString unavailableReason;  // set when `picker` is null
};

/// The desktop portal when the session bus has one (whatever the display),
/// else the panel's own pick mode on an X11 screen, else none. `parent`
/// is the window a portal dialog belongs to; it may be null.
ScreenPickerChoice chooseScreenColourPicker(QWidget* parent);

} // namespace tintaro::panel
