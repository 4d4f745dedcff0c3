/*
 * Offers the name lists as one exclusive group of menu actions, with a list's key stored as its
 * action's data. The shipped table is there from the start; the installed lists are added at once
 * when one of them is in effect, otherwise when first asked for. A choice refreshes the note and
 * then goes to the owner's callback. The list in effect never changes here: it is what the checked
 * action is compared with to find the note.
 */
#include "apps/panel/NameListChooser.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolTip>

#include <utility>

namespace tintaro::panel {

namespace {

const QString buttonName = QStringLiteral("Name list");

} // namespace

const QString NameListChooser::restartNote = QStringLiteral("Takes effect when Tintaro next starts.");

NameListChooser::NameListChooser(const apps::NameListIndex* index, NameListInEffect inEffect,
    std::function<void(const QString&)> chosen, QWidget* parent)
    : NameListChooser(
        [index] { return index ? std::optional(*index) : std::nullopt; }, std::move(inEffect), std::move(chosen), parent)
{
    addNow();
}

NameListChooser::NameListChooser(IndexReader readIndex, NameListInEffect inEffect,
    std::function<void(const QString&)> chosen, QWidget* parent)
    : QToolButton(parent), inEffect_(std::move(inEffect)), chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("nameListChoice"));
    setText(QStringLiteral("Name &list"));
    setAccessibleName(buttonName);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::InstantPopup);
    // Reached with Tab like the page buttons beside it.
    setFocusPolicy(Qt::TabFocus);

    lists_ = new QMenu(this);
    lists_->setObjectName(QStringLiteral("nameListMenu"));
    lists_->setAccessibleName(buttonName);
    noteItem_ = lists_->addAction(QString());
    noteItem_->setObjectName(QStringLiteral("nameListNote"));
    noteItem_->setEnabled(false);
    noteEnd_ = lists_->addSeparator();
    choices_ = new QActionGroup(this);
    choices_->setExclusive(true);
    const QString shipped = QString::fromLatin1(apps::shippedNameListKey.data(),
        static_cast<qsizetype>(apps::shippedNameListKey.size()));
    QAction* own = lists_->addAction(QStringLiteral("CSS colour names (Tintaro's own)"));
    own->setData(shipped);
    own->setCheckable(true);
    // Stays checked unless a list added below has the key in effect, so some choice is checked
    // from the start.
    own->setChecked(true);
    choices_->addAction(own);
    setMenu(lists_);

    // The reader is moved into the stored function in this branch and called directly in the
    // other, so it runs at most once.
    if (inEffect_.key == shipped) {
        // The shipped table is in effect: the other lists wait until asked for.
        addMore_ = [this, readIndex = std::move(readIndex)] { addLists(readIndex()); };
        connect(lists_, &QMenu::aboutToShow, this, &NameListChooser::addNow);
    } else {
        addLists(readIndex());
        // Checking one action unchecks the shipped table's, as the group is exclusive.
        for (QAction* choice : choices_->actions())
            if (choice->data().toString() == inEffect_.key)
                choice->setChecked(true);
    }
    // A reader lists the choices without opening the menu first.
    if (QAccessible::isActive())
        addNow();
    // Checking an action from code does not emit this signal, so the owner's callback hears of
    // choices made by the user and not of the one set up here.
    connect(choices_, &QActionGroup::triggered, this, &NameListChooser::choose);
    showNote();
}

QList<QAction*> NameListChooser::choices() const
{
    return choices_->actions();
}

void NameListChooser::addNow()
{
    // The stored function is taken out before it runs, so opening the menu again adds no list
    // twice.
    if (auto addMore = std::exchange(addMore_, nullptr))
        addMore();
}

void NameListChooser::addLists(const std::optional<apps::NameListIndex>& index)
{
    if (!index)
        return;
    for (const apps::NameList& list : index->lists) {
        QAction* choice = lists_->addAction(
            QStringLiteral("%1 (%2 names)").arg(QString::fromStdString(list.title)).arg(list.names));
        choice->setData(QString::fromStdString(list.key));
        choice->setCheckable(true);
        choices_->addAction(choice);
    }
}

QString NameListChooser::chosenKey() const
{
    const QAction* chosen = choices_->checkedAction();
    return chosen ? chosen->data().toString() : QString();
}

QString NameListChooser::note() const
{
    // With "css" in effect, choosing another list gives the restart note; going back to "css"
    // gives the start's own note again, which may be empty.
    return chosenKey() != inEffect_.key ? restartNote : inEffect_.note;
}

void NameListChooser::choose(QAction* choice)
{
    // Read before showNote() replaces it. Going from one list not in effect to another leaves the
    // note the same, and then no tooltip pops up.
    const QString before = noteItem_->text();
    showNote();
    // The menu has closed: the note is shown where the eye is.
    const QString now = note();
    if (!now.isEmpty() && now != before && isVisible())
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), now, this);
    if (chosen_)
        chosen_(choice->data().toString());
}

void NameListChooser::showNote()
{
    const QString text = note();
    noteItem_->setText(text);
    noteItem_->setVisible(!text.isEmpty());
    // The separator goes with the note, so the menu does not begin with a bare line.
    noteEnd_->setVisible(!text.isEmpty());
    setToolTip(text.isEmpty() ? buttonName : buttonName + QStringLiteral(": ") + text);
    // Read with the button by a screen reader.
    setAccessibleDescription(text);
}

} // namespace tintaro::panel
