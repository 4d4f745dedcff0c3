#include "apps/panel/ColourClipboard.h"

#include "apps/panel/HistorySwatch.h"
#include "apps/panel/HostColorPanel.h"
#include "apps/panel/PanelColour.h"
#include "platform/qt/ColourMimeData.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace tintaro::panel {

namespace {

/// Whether the widget shows text of which some is selected: Copy is its own then.
bool hasSelectedText(const QWidget* widget)
{
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(widget))
        return lineEdit->hasSelectedText() && lineEdit->echoMode() == QLineEdit::Normal;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->hasSelectedText();
    if (const auto* textEdit = qobject_cast<const QTextEdit*>(widget))
        return textEdit->textCursor().hasSelection();
    if (const auto* plainTextEdit = qobject_cast<const QPlainTextEdit*>(widget))
        return plainTextEdit->textCursor().hasSelection();
    return false;
}

/// Whether the widget takes typed text: Paste is its own then.
bool takesText(const QWidget* widget)
{
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(widget))
        return !lineEdit->isReadOnly();
    if (const auto* textEdit = qobject_cast<const QTextEdit*>(widget))
        return !textEdit->isReadOnly();
    if (const auto* plainTextEdit = qobject_cast<const QPlainTextEdit*>(widget))
        return !plainTextEdit->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

} // namespace

ColourClipboard::ColourClipboard(HostColorPanel& panel, QWidget& window) : QObject(&window), panel_(panel), window_(window)
{
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &window);
    copy->setObjectName(QStringLiteral("copyPanelColour"));
    connect(copy, &QShortcut::activated, this, [this] { copyColour(); });
    // Ctrl+C and Ctrl+V reach the focused field first; they are looked at
    // on their way there.
    qApp->installEventFilter(this);
}

ColourClipboard::~ColourClipboard()
{
    qApp->removeEventFilter(this);
}

void ColourClipboard::copyColour()
{
    const std::optional<QColor> colour = eightBitColourOf(panel_.color());
    if (colour)
        QGuiApplication::clipboard()->setMimeData(platform::qt::colourMimeData(*colour).release());
}

bool ColourClipboard::pasteColour()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const std::optional<QColor> colour = data ? colourFromMimeData(*data) : std::nullopt;
    if (!colour)
        return false;
    panel_.setColor(panelColourOf(*colour));
    return true;
}

bool ColourClipboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != &window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QWidget* focus = window_.focusWidget();
    // A history swatch copies its own colour.
    if (dynamic_cast<const HistorySwatch*>(focus))
        return false;
    if (key->matches(QKeySequence::Copy) && !hasSelectedText(focus)) {
        copyColour();
        return true;
    }
    if (key->matches(QKeySequence::Paste) && !takesText(focus))
        return pasteColour();
    return false;
}

} // namespace tintaro::panel
