#pragma once

#include "platform/qt/QtControl.h"

#include <QLabel>
#include <QLineEdit>

namespace tintaro::platform::qt {

/// TextControl over a QLineEdit (editable; sends its action) or a QLabel
/// (shows plain text only, on one line and elided to a bounded width;
/// selectable: a double click selects all of it).
///
/// A label that is written (a value, not a caption) is a value label to
/// assistive technology: its whole value, as spoken ("97 percent", "none"
/// when empty), is its accessible name, kept up to date, and what the
/// layout named it ("Nearest colour name") its accessible description. A
/// layout name with %1 in it ("%1 percent") is the pattern of the spoken
/// value; the description is then the layout's own.
///
/// A line edit sends its action when the user presses Return, and (unless
/// told otherwise) when it loses focus after the user edited it; a
/// programmatic write never sends and forgets an unfinished edit.
class QtTextControl final : public QtControl, public TextControl {
public:
    explicit QtTextControl(QLineEdit* lineEdit);
    explicit QtTextControl(QLabel* label);

    void setStringValue(std::string_view text) override;
    std::string stringValue() const override;
    void setIntValue(int32_t value) override;
    int32_t intValue() const override;

    bool sendsActions() const override { return lineEdit_ != nullptr; }
    QLineEdit* lineEdit() const { return lineEdit_; }

    /// Ends the user's edit as Return does: sends the action.
    void finishEditing();
    /// Whether the user has changed the text since the action was last sent.
    /// Whether losing focus after an edit sends the action too (it does at first).
    void setActsWhenLeft(bool acts) { actsWhenLeft_ = acts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exposeLabelValue();

    QPointer<QLineEdit> lineEdit_;
    QPointer<QLabel> label_;
    QString labelText_;  // the whole text; the label may show less
    QString spokenPattern_ = QStringLiteral("%1");
    bool exposesValue_ = false;
    bool edited_ = false;
    bool actsWhenLeft_ = true;
};

} // namespace tintaro::platform::qt
