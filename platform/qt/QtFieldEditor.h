#pragma once

#include "platform/TextEditing.h"

#include <QCompleter>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QKeyEvent;
class QStringListModel;

namespace tintaro::platform::qt {

class QtTextControl;

/// The field editor of a line edit that has a delegate.
///
/// - After each change of the text by the user it posts controlTextDidChange
///   to the delegate, with itself as the "NSFieldEditor".
/// - complete() asks the delegate for completions of the partial word (from
///   after the last blank before the cursor up to the cursor) and offers
///   them: a popup lists them all, and the first one (or the one the
///   delegate selects) is inserted in place of the partial word, its
///   untyped part selected so that typing on replaces it. Moving through
///   the popup puts the highlighted name in; a click takes it.
/// - Backspace, Delete, Return and Escape go to the delegate as
///   deleteBackward:, deleteForward:, insertNewline: and cancelOperation:;
///   when it deals with one it performs it through performSelector,
///   otherwise the line edit handles the key itself.
class QtFieldEditor final : public QObject, public FieldEditor {
public:
    QtFieldEditor(QtTextControl& control, QLineEdit& lineEdit, TextFieldDelegate& delegate);
    ~QtFieldEditor() override;

    std::string string() const override;
    bool respondsToSelector(std::string_view command) const override;
    void performSelector(std::string_view command) override;
    void complete() override;

    /// The completions on offer, in the delegate's order; empty when none are.
    QStringList completions() const;
    bool isShowingCompletions() const;
    QCompleter* completer() const { return completer_; }
    QLineEdit* lineEdit() const { return lineEdit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether a key press is a key command that the delegate dealt with.
    bool routeKeyCommand(const QKeyEvent& key);
    /// Runs a change of the text made by this editor: the user's text
    /// signal is not taken for a user's typing while it runs.
    template <class Change>
    void changeText(Change&& change);
    void postTextDidChange();
    /// Puts `completion` in place of the word being completed; with
    /// `selectRest` its untyped part is selected.
    void insertCompletion(const QString& completion, bool selectRest);
    void hideCompletions();

    QtTextControl& control_;
    QPointer<QLineEdit> lineEdit_;
    TextFieldDelegate& delegate_;
    QPointer<QCompleter> completer_;
    QStringListModel* model_;
    bool changing_ = false;

    // The word being completed: where it starts, how much of it the user
    // typed, and how long it is now that a completion may be in it.
    int wordStart_ = 0;
    int typedLength_ = 0;
    int wordLength_ = 0;
};

} // namespace tintaro::platform::qt
