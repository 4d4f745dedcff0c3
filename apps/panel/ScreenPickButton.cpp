/*
 * Turns a click or the shortcut into one asynchronous pick and hands the colour to the panel. Both
 * ways in meet in `startPick`, which keeps the button disabled until `finishPick` gets the
 * outcome. `setChoice` puts the picker in place and decides whether the button can be used at all.
 */
#include "apps/panel/ScreenPickButton.h"

#include "apps/panel/HostColourPanel.h"
#include "apps/panel/MessageText.h"
#include "apps/panel/PanelColour.h"

#include <QPointer>
#include <QShortcut>

#include <cstdio>

namespace tintaro::panel {

namespace {

const QString pickToolTip = QStringLiteral("Pick a colour from the screen (Ctrl+Shift+P)");

} // namespace

ScreenPickButton::ScreenPickButton(HostColourPanel& panel, QWidget* parent) : QToolButton(parent), panel_(panel)
{
    setObjectName(QStringLiteral("pickFromScreen"));
    // Alt+P, its mnemonic, is the button's own shortcut; Ctrl+Shift+P works
    // wherever the focus is in the window.
    setText(QStringLiteral("&Pick"));
    setAccessibleName(QStringLiteral("Pick a colour from the screen"));
    auto* pickKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    pickKeys->setContext(Qt::WindowShortcut);
    connect(pickKeys, &QShortcut::activated, this, [this] {
        if (isEnabled())
            startPick();
    });
    connect(this, &QToolButton::clicked, this, [this] { startPick(); });
    setChoice(chooseScreenColourPicker(parent ? parent->window() : nullptr));
}

ScreenPickButton::~ScreenPickButton() = default;

void ScreenPickButton::setChoice(ScreenPickerChoice choice)
{
    picker_ = std::move(choice.picker);
    setEnabled(picker_ != nullptr);
    // `choice.picker` is null after the move, so the test has to be on `picker_`.
    setToolTip(picker_ ? pickToolTip : choice.unavailableReason);
}

void ScreenPickButton::startPick()
{
    if (!picker_ || picker_->isPicking())
        return;
    // Disabled before the pick starts, so that the enabling in `finishPick` comes last, however
    // soon the answer arrives.
    setEnabled(false);
    // The button may be gone by the time the answer comes.
    QPointer<ScreenPickButton> alive(this);
    picker_->pick([alive](const PickOutcome& outcome) {
        if (alive)
            alive->finishPick(outcome);
    });
}

void ScreenPickButton::finishPick(const PickOutcome& outcome)
{
    // Asks for the picker again, since `setChoice` may have changed it in the meantime.
    setEnabled(picker_ != nullptr);
    if (outcome.kind != PickOutcome::Kind::Picked) {
        // A cancelled pick is remembered too, but only a failed one is printed; neither touches
        // the panel's colour.
        lastProblem_ = outcome.reason;
        if (outcome.kind == PickOutcome::Kind::Failed)
            std::fprintf(stderr, "tintaro-panel: no colour picked: %s\n", messageText(outcome.reason).c_str());
        return;
    }
    lastProblem_.clear();
    panel_.setColor(panelColourOf(outcome.colour));
}

} // namespace tintaro::panel
