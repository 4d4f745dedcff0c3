#include "apps/panel/NameListChooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tintaro::panel {

const QString NameListChooser::restartNote = QStringLiteral("Takes effect when Tintaro next starts.");

NameListChooser::NameListChooser(const apps::NameListIndex* index, NameListInEffect inEffect,
    std::function<void(const QString&)> chosen, QWidget* parent)
    : QWidget(parent), inEffect_(std::move(inEffect)), chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("nameListRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Name &list:"), this);
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("nameListChoice"));
    choice_->setAccessibleName(QStringLiteral("Name list"));
    // As wide as the row, not as the longest title: the list's titles
    // would otherwise widen the whole window past what its pages need.
    choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice_->setMinimumContentsLength(16);
    label->setBuddy(choice_);
    const QString shipped = QString::fromLatin1(apps::shippedNameListKey.data(),
        static_cast<qsizetype>(apps::shippedNameListKey.size()));
    choice_->addItem(QStringLiteral("CSS colour names (Tintaro's own)"), shipped);
    if (index) {
        for (const apps::NameList& list : index->lists) {
            choice_->addItem(QStringLiteral("%1 (%2 names)").arg(QString::fromStdString(list.title)).arg(list.names),
                QString::fromStdString(list.key));
        }
    }
    choice_->setCurrentIndex(std::max(0, choice_->findData(inEffect_.key)));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("nameListNote"));
    note_->setWordWrap(true);
    row->addWidget(label);
    row->addWidget(choice_, 1);
    layout->addLayout(row);
    layout->addWidget(note_);
    showNote();
    connect(choice_, &QComboBox::activated, this, [this] {
        showNote();
        if (chosen_)
            chosen_(chosenKey());
    });
}

QString NameListChooser::chosenKey() const
{
    return choice_->currentData().toString();
}

void NameListChooser::showNote()
{
    const QString text = chosenKey() != inEffect_.key ? restartNote : inEffect_.note;
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
    // Read with the choice by a screen reader, which does not reach the label.
    choice_->setAccessibleDescription(text);
}

} // namespace tintaro::panel
