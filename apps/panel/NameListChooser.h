#pragma once

#include "apps/common/NameLists.h"
#include "apps/panel/NameListChoice.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace tintaro::panel {

/// The panel's setting of the list the Tintaro page names from: a labelled
/// choice (Alt+L) of the shipped table and every installed list, and a note
/// beside it. The page loads its names once, at its start, so a choice other
/// than the list in effect says it takes effect at the next start; a chosen
/// list that is gone says the shipped table is used instead.
class NameListChooser final : public QWidget {
public:
    /// The installed lists, or nothing when none are.
    using IndexReader = std::function<std::optional<apps::NameListIndex>()>;

    /// `index` may be null (no lists installed): only the shipped table is
    /// offered. `chosen` is called with the key of each new choice.
    NameListChooser(const apps::NameListIndex* index, NameListInEffect inEffect,
        std::function<void(const QString&)> chosen, QWidget* parent = nullptr);
    /// The same, with the lists read by `readIndex` once they are first
    /// needed while the shipped table is in effect (the choice opened,
    /// focused, stepped or scrolled), and at once otherwise.
    NameListChooser(IndexReader readIndex, NameListInEffect inEffect,
        std::function<void(const QString&)> chosen, QWidget* parent = nullptr);

    QComboBox* choice() const { return choice_; }
    QLabel* note() const { return note_; }
    /// The key chosen now.
    QString chosenKey() const;

    static const QString restartNote;

private:
    void addLists(const std::optional<apps::NameListIndex>& index);
    void showNote();

    NameListInEffect inEffect_;
    std::function<void(const QString&)> chosen_;
    QComboBox* choice_;
    QLabel* note_;
};

} // namespace tintaro::panel
