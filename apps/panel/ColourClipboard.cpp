#include "apps/panel/ColourClipboard.h"

#include "apps/panel/HistorySwatch.h"
#include "apps/panel/HostColourPanel.h"
#include "apps/panel/PanelColour.h"
#include "platform/Backend.h"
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

#include <memory>

namespace tintaro::panel {

namespace {

/// Whether the widget shows text of which some is selected: Copy is its own then.
bool hasSelectedText(const QWidget* widget)
{
    // A null widget fails each cast, so with nothing focused the answer is false. Selected text in
    // a masked line edit does not count, since such a field does not hand its text to the
    // clipboard.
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

ColourClipboard::ColourClipboard(HostColourPanel& panel, const PanelColourReader& reader, QWidget& window)
    : QObject(&window), panel_(panel), reader_(reader), window_(window)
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
    if (const std::optional<QColor> colour = eightBitColourOf(panel_.color()))
        copyColourAs(form_, *colour);
}

void ColourClipboard::copyColourAs(CopyForm form, const QColor& colour)
{
    // Colour tools take the colour data; everything else the text.
    std::unique_ptr<QMimeData> data = platform::qt::colourMimeData(colour);
    data->setText(copyText(form, colour, reader_));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool ColourClipboard::pasteColour()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || (!data->hasColor() && !data->hasText()))
        return false;
    const std::optional<QColor> colour = colourFromMimeData(*data, reader_);
    if (!colour) {
        // A text that is no colour changes nothing, and says so (the
        // backend's beep is the visible bell as well).
        platform::backend().beep();
        return true;
    }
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
