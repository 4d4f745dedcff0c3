/*
 * Puts a colour into words, a designation and a hue family, and shows them in a labelled row. The
 * visible and the spoken text come from one helper and differ only in the separator, so that they
 * always say the same.
 */
#include "apps/panel/DescriptionRow.h"

#include "naming/describe/ColourDescription.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tintaro::panel {

namespace {

QString describedWith(const QColor& colour, const QString& between)
{
    const naming::ColourDescription description
        = naming::describeColour({colour.red(), colour.green(), colour.blue()});
    const std::string_view family = naming::nameOfHueFamily(description.family);
    // Built from pointer and length, because a string_view need not end in a null character.
    return QString::fromLatin1(description.designation.data(), static_cast<qsizetype>(description.designation.size()))
        + between + QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size()))
        + QStringLiteral(" family");
}

} // namespace

QString descriptionText(const QColor& colour)
{
    return describedWith(colour, QStringLiteral(" · "));
}

QString spokenDescription(const QColor& colour)
{
    return describedWith(colour, QStringLiteral(", "));
}

DescriptionRow::DescriptionRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("descriptionRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Described as"), this);
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("colourDescription"));
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    description_->setAccessibleDescription(QStringLiteral("Colour description"));
    title->setBuddy(description_);
    layout->addWidget(title);
    layout->addWidget(description_, 1);
}

void DescriptionRow::showColour(const QColor& colour)
{
    // rgb() leaves the alpha out, so a colour that differs from the shown one only in alpha sets
    // nothing, and the accessible name is not set again either.
    const QRgb rgb = colour.rgb();
    if (shown_ == rgb)
        return;
    shown_ = rgb;
    description_->setText(descriptionText(colour));
    // Setting the name tells a reader that follows the label.
    description_->setAccessibleName(spokenDescription(colour));
}

// The visible form, with the dot between its parts, not the spoken one.
QString DescriptionRow::text() const
{
    return description_->text();
}

} // namespace tintaro::panel
