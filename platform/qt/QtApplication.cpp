/*
 * Keeps a list of the sheets that are up. beginSheet adds an entry and shows the widget without
 * waiting; endSheet, called directly or when a dialog finishes, removes the entry and then tells
 * the delegate. The delegate is kept as a plain pointer, so it must stay alive until the sheet has
 * ended.
 */
#include "platform/qt/QtApplication.h"

#include "platform/qt/ActionBinding.h"
#include "platform/qt/QtControl.h"

#include <QDialog>

#include <algorithm>

namespace tintaro::platform::qt {

namespace {

QWidget* widgetOf(const Window* window)
{
    const auto* control = dynamic_cast<const QtControl*>(window);
    return control ? control->widget() : nullptr;
}

} // namespace

void QtApplication::beginSheet(Window& sheet, Window* window, SheetDelegate& delegate, void* contextInfo)
{
    QWidget* widget = widgetOf(&sheet);
    if (!widget)
        return;
    if (isSheetUp(sheet)) {
        widget->raise();
        widget->activateWindow();
        return;
    }

    QWidget* over = window ? widgetOf(window) : nullptr;
    // The window flags are passed on because setParent with a parent alone would embed the sheet
    // in it as a child.
    if (over) {
        over = over->window();
        // Modal for a window means belonging to it.
        if (!widget->parentWidget() || widget->parentWidget()->window() != over)
            widget->setParent(over, widget->windowFlags());
    }

    sheets_.push_back({&sheet, widget, &delegate, contextInfo});
    connect(widget, &QObject::destroyed, this, [this, widget] {
        std::erase_if(sheets_, [widget](const Sheet& up) { return up.widget.isNull() || up.widget == widget; });
    });

    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        connect(dialog, &QDialog::finished, this, [this, &sheet] {
            if (isSheetUp(sheet))
                endSheet(sheet);
        });
        // open makes the dialog window-modal, which needs a window to block; without one it is
        // shown non-modal.
        if (over) {
            dialog->open();
        } else {
            dialog->setWindowModality(Qt::NonModal);
            dialog->show();
        }
    } else {
        widget->setWindowModality(over ? Qt::WindowModal : Qt::NonModal);
        widget->show();
    }
}

void QtApplication::endSheet(Window& sheet)
{
    const auto found = std::find_if(sheets_.begin(), sheets_.end(), [&sheet](const Sheet& up) { return up.sheet == &sheet; });
    if (found == sheets_.end())
        return;
    // Copied and erased before the delegate runs, so that a delegate which begins the sheet again
    // gets a new entry and not just a raise.
    const Sheet ended = *found;
    sheets_.erase(found);
    // Removes the finished and destroyed handlers, so that hiding the dialog later does not end it
    // twice and a new beginSheet does not double them.
    if (ended.widget)
        disconnect(ended.widget, nullptr, this, nullptr);
    callGuarded("sheetDidEnd:returnCode:contextInfo:",
        [&] { ended.delegate->sheetDidEnd(sheet, 0, ended.contextInfo); });
}

bool QtApplication::isSheetUp(const Window& sheet) const
{
    return std::any_of(sheets_.begin(), sheets_.end(), [&sheet](const Sheet& up) { return up.sheet == &sheet && up.widget; });
}

} // namespace tintaro::platform::qt
