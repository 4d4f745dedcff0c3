#pragma once

#include "apps/common/NameLists.h"
#include "apps/panel/NameListChoice.h"

#include <QToolButton>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace tintaro::panel {

/// The panel's setting of the list the Tintaro page names from: a toolbar
/// button (Alt+L) whose menu offers the shipped table and every installed
/// list. The page loads its names once, at its start, so a choice other
/// than the list in effect says it takes effect at the next start; a chosen
/// list that is gone says the shipped table is used instead. The note is
/// the menu's first, disabled item, the button's tooltip and its accessible
/// description, and pops up as a tooltip when a choice makes it appear.
class NameListChooser final : public QToolButton {
public:
    /// The installed lists, or nothing when none are.
    using IndexReader = std::function<std::optional<apps::NameListIndex>()>;

    /// `index` may be null (no lists installed): only the shipped table is
    /// offered. `chosen` is called with the key of each new choice.
    NameListChooser(const apps::NameListIndex* index, NameListInEffect inEffect,
        std::function<void(const QString&)> chosen, QWidget* parent = nullptr);
    /// The same, with the lists read by `readIndex` once they are first
    /// needed while the shipped table is in effect (the menu opened), and
    /// at once otherwise.
    NameListChooser(IndexReader readIndex, NameListInEffect inEffect,
        std::function<void(const QString&)> chosen, QWidget* parent = nullptr);

    /// The lists' actions, in the menu's order; the shipped table first.
    QList<QAction*> choices() const;
    /// The menu's first item: the note, hidden while there is none.
    QAction* noteItem() const { return noteItem_; }
    /// The key chosen now.
    QString chosenKey() const;
    /// What the chooser says about the choice now; empty: nothing to say.
    QString note() const;

    static const QString restartNote;

private:
    void addLists(const std::optional<apps::NameListIndex>& index);
    void addNow();
    void choose(QAction* choice);
    void showNote();

    NameListInEffect inEffect_;
    std::function<void(const QString&)> chosen_;
    std::function<void()> addMore_;
    QMenu* lists_;
    QAction* noteItem_;
    QAction* noteEnd_;
    QActionGroup* choices_;
};

} // namespace tintaro::panel
