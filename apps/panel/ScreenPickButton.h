#pragma once

#include "apps/panel/ScreenColourPicker.h"

#include <QToolButton>

#include <memory>

namespace tintaro::panel {

class HostColourPanel;

/// The button beside the panel's swatch that picks a colour from the
/// screen (also Ctrl+Shift+P). The picked colour becomes the panel's; a
/// cancelled or failed pick leaves it. Without a way to pick, the button is
/// disabled and its tool-tip says why.
class ScreenPickButton final : public QToolButton {
public:
    /// Uses the way of picking the session offers.
    ScreenPickButton(HostColourPanel& panel, QWidget* parent);
    ~ScreenPickButton() override;

    /// Replaces the way of picking (a pick under way is dropped).
    void setChoice(ScreenPickerChoice choice);
    ScreenColourPicker* picker() const { return picker_.get(); }

    /// What the last pick that did not pick said, for people; empty after a pick.
    const QString& lastProblem() const { return lastProblem_; }

private:
    void startPick();
    void finishPick(const PickOutcome& outcome);

    HostColourPanel& panel_;
    std::unique_ptr<ScreenColourPicker> picker_;
    QString lastProblem_;
};

} // namespace tintaro::panel
