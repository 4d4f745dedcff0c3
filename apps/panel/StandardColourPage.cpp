#include "apps/panel/StandardColourPage.h"

#include "platform/qt/QtColourWell.h"

#include <QLayout>
#include <QSignalBlocker>

namespace tintaro::panel {

QColorDialog* makeStandardColourPage(QWidget* parent)
{
    auto* page = new QColorDialog(parent);
    page->setObjectName(QStringLiteral("standardPage"));
    page->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    // A page inside the panel, not a window of its own.
    page->setWindowFlags(Qt::Widget);
    page->setSizeGripEnabled(false);
    // The dialog fixes its own size, which would hold the whole panel at
    // that size on every page: let the panel's stack decide instead.
    if (QLayout* layout = page->layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    page->setMinimumSize(0, 0);
    page->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return page;
}

void showColourOnStandardPage(QColorDialog& page, const platform::Colour& colour)
{
    const QColor shown = platform::qt::QtColourWell::displayColour(colour);
    if (!shown.isValid())
        return;
    const QSignalBlocker blocker(page);
    page.setCurrentColor(shown);
}

platform::Colour colourFromStandardPage(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return platform::Colour::withCalibratedRed(rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0);
}

} // namespace tintaro::panel
