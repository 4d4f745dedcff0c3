#include "platform/qt/QtTextControl.h"

#include "platform/qt/ShownText.h"
#include "platform/qt/SpokenValue.h"
#include "platform/text/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace tintaro::platform::qt {

QtTextControl::QtTextControl(QLineEdit* lineEdit) : QtControl(lineEdit), lineEdit_(lineEdit)
{
    connect(lineEdit, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    // Return always counts as the user's "use this"; focus loss only after
    // an edit, and only where leaving means "use this".
    connect(lineEdit, &QLineEdit::returnPressed, this, [this] { finishEditing(); });
    connect(lineEdit, &QLineEdit::editingFinished, this, [this] {
        if (edited_ && actsWhenLeft_)
            finishEditing();
    });
    // The clear button Qt adds to a field has no name of its own.
    for (QToolButton* button : lineEdit->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(QStringLiteral("Clear"));
}

QtTextControl::QtTextControl(QLabel* label) : QtControl(label), label_(label)
{
    // Names and colour texts are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    labelText_ = label->text();
    // What a field shows can be selected and copied; a double click takes
    // the whole value, where word selection would leave out the # of a
    // colour text or split a name of several words.
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    label->installEventFilter(this);
    // A pattern for the spoken value makes the label a value label at once;
    // any other becomes one at its first write, so that captions, never
    // written, keep the names the layout gave them.
    if (label->accessibleName().contains(QStringLiteral("%1")))
        exposeLabelValue();
}

void QtTextControl::exposeLabelValue()
{
    if (!exposesValue_) {
        // What the layout calls the label now says what it is; its value is
        // read out as its name, as a reader reads a label's text.
        exposesValue_ = true;
        const QString layoutName = label_->accessibleName();
        if (layoutName.contains(QStringLiteral("%1")))
            spokenPattern_ = layoutName;
        else if (label_->accessibleDescription().isEmpty())
            label_->setAccessibleDescription(layoutName);
    }
    // With no name of its own, Qt would read out a caption nearby instead.
    exposeValue(*label_, labelText_.isEmpty() ? QStringLiteral("none") : spokenValue(spokenPattern_.arg(labelText_)));
}

bool QtTextControl::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the label's own destruction sends events here, when
    // it is a QLabel no longer.
    if (event->type() == QEvent::MouseButtonDblClick && label_ && watched == widget()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        label_->setFocus(Qt::MouseFocusReason);
        label_->setSelection(0, static_cast<int>(label_->text().size()));
        return true;
    }
    // A label that shows its value cut short copies the whole value when all
    // that it shows is selected.
    if (event->type() == QEvent::KeyPress && label_ && watched == widget()
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && label_->text() != labelText_
        && label_->selectedText() == label_->text()) {
        QGuiApplication::clipboard()->setText(labelText_);
        return true;
    }
    return QtControl::eventFilter(watched, event);
}

void QtTextControl::setStringValue(std::string_view text)
{
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    edited_ = false;
    if (lineEdit_) {
        const QSignalBlocker blocker(lineEdit_);
        lineEdit_->setText(value);
    } else if (label_) {
        // A label shows its text on one line, elided to a bounded width; it
        // keeps the whole text as its value.
        labelText_ = value;
        const QFontMetrics metrics = label_->fontMetrics();
        label_->setText(oneLineElided(value, metrics, metrics.averageCharWidth() * maxShownLabelCharacters));
        exposeLabelValue();
    }
}

std::string QtTextControl::stringValue() const
{
    if (lineEdit_)
        return lineEdit_->text().toStdString();
    if (label_)
        return labelText_.toStdString();
    return {};
}

void QtTextControl::setIntValue(int32_t value)
{
    IntValueText digits;
    setStringValue(formatIntValue(value, digits));
}

int32_t QtTextControl::intValue() const
{
    return readIntValue(stringValue());
}

void QtTextControl::finishEditing()
{
    edited_ = false;
    sendAction();
}

} // namespace tintaro::platform::qt
