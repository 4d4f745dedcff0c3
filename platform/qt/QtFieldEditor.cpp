/*
 * Passes key presses and text changes of a line edit to its delegate, and carries out what the
 * delegate asks for in return. A key comes in through eventFilter and goes to the delegate, which
 * may call performSelector; complete() fetches names, fills the popup and writes the chosen one
 * through insertCompletion. The flag changing_ tells the editor's own writes from typing, and
 * complete() must set the word's start and lengths before a completion can go in.
 */
#include "platform/qt/QtFieldEditor.h"

#include "platform/qt/ActionBinding.h"
#include "platform/qt/QtTextControl.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

#include <algorithm>
#include <array>
#include <utility>

namespace tintaro::platform::qt {

namespace {

constexpr std::string_view deleteBackward = "deleteBackward:";
constexpr std::string_view deleteForward = "deleteForward:";
constexpr std::string_view insertNewline = "insertNewline:";
constexpr std::string_view cancelOperation = "cancelOperation:";
constexpr std::string_view completeCommand = "complete:";

// respondsToSelector answers from this list, so it has to name the same commands as the branches
// of performSelector.
constexpr std::array knownCommands{deleteBackward, deleteForward, insertNewline, cancelOperation, completeCommand};

/// The key command a key press stands for, or nothing.
std::string_view keyCommand(const QKeyEvent& key)
{
    // Only the keypad modifier is let through: Enter on the keypad carries it and still counts,
    // while Shift+Backspace or Ctrl+Return stay with the line edit.
    if (key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return {};
    switch (key.key()) {
    case Qt::Key_Backspace:
        return deleteBackward;
    case Qt::Key_Delete:
        return deleteForward;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return insertNewline;
    case Qt::Key_Escape:
        return cancelOperation;
    default:
        return {};
    }
}

/// Marks a change made by the editor itself for its length, nesting safely.
class ChangeScope {
public:
    // Keeps the earlier value, so an inner scope that ends inside an outer one puts back true, and
    // the flag falls only with the outermost.
    explicit ChangeScope(bool& changing) : changing_(changing), before_(std::exchange(changing, true)) {}
    ~ChangeScope() { changing_ = before_; }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    bool& changing_;
    bool before_;
};

} // namespace

QtFieldEditor::QtFieldEditor(QtTextControl& control, QLineEdit& lineEdit, TextFieldDelegate& delegate)
    : control_(control), lineEdit_(&lineEdit), delegate_(delegate), completer_(new QCompleter(&lineEdit)),
      model_(new QStringListModel(completer_))
{
    // What completion put in is only an offer: leaving the field must not
    // take it. Return (or Enter) is the one way to use the text.
    control.setActsWhenLeft(false);
    // The delegate has already chosen and ordered the names: show them all as they are.
    completer_->setModel(model_);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(8);
    // Attached with setWidget and not QLineEdit::setCompleter, so the line edit neither opens the
    // list nor inserts names by itself.
    completer_->setWidget(&lineEdit);

    // Ours are installed after the completer's, so they see the keys first,
    // both while the popup is up and while the line edit has them.
    completer_->popup()->installEventFilter(this);
    lineEdit.installEventFilter(this);

    // backspace(), del() and insert() emit textEdited too; the flag keeps those from being posted
    // here as well as by changeText.
    connect(&lineEdit, &QLineEdit::textEdited, this, [this] {
        if (!changing_)
            postTextDidChange();
    });
    connect(completer_, qOverload<const QString&>(&QCompleter::highlighted), this, [this](const QString& name) {
        if (changing_ || name.isEmpty())
            return;
        const ChangeScope scope(changing_);
        insertCompletion(name, true);
    });
    // The name goes in whole with nothing selected, which leaves the cursor after it. No action is
    // sent from here.
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        {
            const ChangeScope scope(changing_);
            insertCompletion(name, false);
        }
        hideCompletions();
    });
}

QtFieldEditor::~QtFieldEditor()
{
    // The line edit owns the completer, which would otherwise outlive this editor. If the line
    // edit went first, the pointer is null and the delete does nothing.
    delete completer_.data();
}

std::string QtFieldEditor::string() const
{
    return lineEdit_ ? lineEdit_->text().toStdString() : std::string();
}

bool QtFieldEditor::respondsToSelector(std::string_view command) const
{
    return std::find(knownCommands.begin(), knownCommands.end(), command) != knownCommands.end();
}

void QtFieldEditor::performSelector(std::string_view command)
{
    if (!lineEdit_)
        return;
    if (command == deleteBackward) {
        // Closed before the text changes: the delegate may call complete() when told of the
        // change, and that new list must stay open. If an offered rest is still selected,
        // backspace() removes just that.
        hideCompletions();
        changeText([this] { lineEdit_->backspace(); });
    } else if (command == deleteForward) {
        hideCompletions();
        changeText([this] { lineEdit_->del(); });
    } else if (command == insertNewline) {
        hideCompletions();
        // Drops the selection, so an offered rest becomes ordinary text before the action is sent:
        // "Bl" with "ue" selected is used as "Blue".
        lineEdit_->end(false);
        control_.finishEditing();
    } else if (command == cancelOperation) {
        hideCompletions();
        // Takes back the untyped part of an offered completion, if it is still selected.
        const int rest = wordLength_ - typedLength_;
        // For "Bl" completed to "Blue" at 0, the rest is 4 - 2 = 2, and it is removed only if two
        // characters from position 2 are selected. Once the user has typed on, the selection
        // differs and the text stays.
        if (rest > 0 && lineEdit_->selectionStart() == wordStart_ + typedLength_
            && lineEdit_->selectedText().size() == rest)
            changeText([this] { lineEdit_->del(); });
    } else if (command == completeCommand) {
        complete();
    }
}

void QtFieldEditor::complete()
{
    if (!lineEdit_)
        return;
    const QString text = lineEdit_->text();
    // A selected rest from an earlier offer does not count as typed: with "ue" selected in "Blue"
    // the caret is taken as 2 and the partial word is "Bl".
    const int caret = lineEdit_->hasSelectedText() ? lineEdit_->selectionStart() : lineEdit_->cursorPosition();
    // In "dark bl" with the caret at 7 this stops at 5, giving the range 5, length 2. Right after
    // a blank the range is empty.
    int start = caret;
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;

    int32_t selected = 0;
    const std::vector<std::string> offered = delegate_.controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        control_, *this, {}, TextRange{static_cast<uint64_t>(start), static_cast<uint64_t>(caret - start)},
        &selected);

    QStringList names;
    names.reserve(static_cast<qsizetype>(offered.size()));
    for (const std::string& name : offered)
        names.append(QString::fromStdString(name));
    wordStart_ = start;
    typedLength_ = wordLength_ = caret - start;

    {
        const ChangeScope scope(changing_);
        model_->setStringList(names);
    }
    if (names.isEmpty()) {
        hideCompletions();
        return;
    }
    // An index outside the list, such as -1 or 3 for three names, falls back to the first name.
    if (selected < 0 || selected >= names.size())
        selected = 0;

    {
        // Selecting the row must not write the name through the highlighted handler; the insertion
        // below does that and notifies the delegate.
        const ChangeScope scope(changing_);
        completer_->complete();
        completer_->popup()->setCurrentIndex(completer_->completionModel()->index(selected, 0));
    }

    // The offer goes in whenever it reads differently, also when only the
    // case differs: a pasted "blue" shows as "Blue", which Return then takes.
    const QString& first = names.at(selected);
    const QString partial = text.mid(start, caret - start);
    // A name that does not begin with the typed part is listed but not inserted. If the delegate
    // answers the notice by calling complete() with the same names, the text stays the same,
    // nothing more is posted and the recursion ends.
    if (first != partial && first.startsWith(partial, Qt::CaseInsensitive))
        changeText([&] { insertCompletion(first, true); });
}

QStringList QtFieldEditor::completions() const
{
    return isShowingCompletions() ? model_->stringList() : QStringList();
}

bool QtFieldEditor::isShowingCompletions() const
{
    return completer_ && completer_->popup()->isVisible();
}

bool QtFieldEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && routeKeyCommand(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool QtFieldEditor::routeKeyCommand(const QKeyEvent& key)
{
    const std::string_view command = keyCommand(key);
    if (command.empty() || !lineEdit_)
        return false;
    // Stays false unless the delegate says otherwise, so the key then takes its usual way.
    bool dealtWith = false;
    callGuarded("control:textView:doCommandBySelector:",
        [&] { dealtWith = delegate_.controlTextViewDoCommandBySelector(control_, *this, command); });
    return dealtWith;
}

template <class Change>
void QtFieldEditor::changeText(Change&& change)
{
    const QString before = lineEdit_->text();
    {
        const ChangeScope scope(changing_);
        std::forward<Change>(change)();
    }
    // Backspace at the start of the text changes nothing and so posts nothing.
    if (lineEdit_ && lineEdit_->text() != before)
        postTextDidChange();
}

void QtFieldEditor::postTextDidChange()
{
    const TextChangeNotification notification{&control_, this};
    callGuarded("controlTextDidChange:", [&] { delegate_.controlTextDidChange(notification); });
}

void QtFieldEditor::insertCompletion(const QString& completion, bool selectRest)
{
    if (!lineEdit_)
        return;
    lineEdit_->setSelection(wordStart_, wordLength_);
    lineEdit_->insert(completion);
    wordLength_ = static_cast<int>(completion.size());
    // The selection runs backwards to leave the cursor after the typed part: for "Blue" with two
    // typed, setSelection(4, -2) selects "ue" with the cursor at 2.
    if (selectRest && wordLength_ > typedLength_)
        lineEdit_->setSelection(wordStart_ + wordLength_, typedLength_ - wordLength_);
}

void QtFieldEditor::hideCompletions()
{
    if (completer_ && completer_->popup()->isVisible())
        completer_->popup()->hide();
}

} // namespace tintaro::platform::qt
