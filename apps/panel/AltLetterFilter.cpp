/*
 * Swallows key presses that carry Alt and a printable character on their way to a line edit, spin
 * box or text edit, by an event filter installed on the application object.
 */
#include "apps/panel/AltLetterFilter.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tintaro::panel {

AltLetterFilter::AltLetterFilter(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

AltLetterFilter::~AltLetterFilter()
{
    // The application object may already be gone, and its filter list with it.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool AltLetterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    // Alt with an arrow key has no text and Alt+Backspace no printable one: such editing keys
    // still reach the field.
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    return qobject_cast<QLineEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched)
        || qobject_cast<QTextEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched);
}

} // namespace tintaro::panel
