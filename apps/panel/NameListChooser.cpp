#include "apps/panel/NameListChooser.h"

#include <QAccessible>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace tintaro::panel {

namespace {

/// A choice as wide as its row, at least its minimum contents length, and
/// room for an icon, whatever its titles (which would otherwise widen the
/// whole window past what its pages need): what the size adjust policy
/// AdjustToMinimumContentsLengthWithIcon gives, without setting it, as
/// setting it makes the popup's list view at once, at every start, before
/// anyone opens it. The choices beyond the one shown are added when the
/// choice is first opened, focused, stepped or scrolled.
class RowWideChoice final : public QComboBox {
public:
    explicit RowWideChoice(QWidget* parent) : QComboBox(parent) {}

    /// `addMore` adds the other choices; it is called once, when first needed.
    void addLater(std::function<void()> addMore) { addMore_ = std::move(addMore); }
    void addNow()
    {
        if (auto addMore = std::exchange(addMore_, nullptr))
            addMore();
    }

    QSize minimumSizeHint() const override { return withIconRoom(QComboBox::minimumSizeHint()); }
    QSize sizeHint() const override { return minimumSizeHint(); }

    void showPopup() override
    {
        addNow();
        QComboBox::showPopup();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        addNow();
        QComboBox::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        addNow();
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        addNow();
        QComboBox::wheelEvent(event);
    }

private:
    /// Qt's reckoning of the icon's room, added to the styled size.
    QSize withIconRoom(QSize size) const
    {
        const int textHeight = std::max(qCeil(QFontMetricsF(fontMetrics()).height()), 14) + 2;
        return size + QSize(iconSize().width() + 4, std::max(0, iconSize().height() + 2 - textHeight));
    }

    std::function<void()> addMore_;
};

} // namespace

const QString NameListChooser::restartNote = QStringLiteral("Takes effect when Tintaro next starts.");

NameListChooser::NameListChooser(const apps::NameListIndex* index, NameListInEffect inEffect,
    std::function<void(const QString&)> chosen, QWidget* parent)
    : NameListChooser(
        [index] { return index ? std::optional(*index) : std::nullopt; }, std::move(inEffect), std::move(chosen), parent)
{
    static_cast<RowWideChoice*>(choice_)->addNow();
}

NameListChooser::NameListChooser(IndexReader readIndex, NameListInEffect inEffect,
    std::function<void(const QString&)> chosen, QWidget* parent)
    : QWidget(parent), inEffect_(std::move(inEffect)), chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("nameListRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Name &list:"), this);
    auto* choice = new RowWideChoice(this);
    choice_ = choice;
    choice_->setObjectName(QStringLiteral("nameListChoice"));
    choice_->setAccessibleName(QStringLiteral("Name list"));
    choice_->setMinimumContentsLength(16);
    label->setBuddy(choice_);
    const QString shipped = QString::fromLatin1(apps::shippedNameListKey.data(),
        static_cast<qsizetype>(apps::shippedNameListKey.size()));
    choice_->addItem(QStringLiteral("CSS colour names (Tintaro's own)"), shipped);
    if (inEffect_.key == shipped) {
        // The shipped table is shown: the other lists wait until asked for.
        choice->addLater([this, readIndex = std::move(readIndex)] { addLists(readIndex()); });
    } else {
        addLists(readIndex());
        choice_->setCurrentIndex(std::max(0, choice_->findData(inEffect_.key)));
    }
    // A reader lists the choices without focusing them.
    if (QAccessible::isActive())
        choice->addNow();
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

void NameListChooser::addLists(const std::optional<apps::NameListIndex>& index)
{
    if (!index)
        return;
    for (const apps::NameList& list : index->lists) {
        choice_->addItem(QStringLiteral("%1 (%2 names)").arg(QString::fromStdString(list.title)).arg(list.names),
            QString::fromStdString(list.key));
    }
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
