#include "apps/panel/PanelWindow.h"

#include "apps/panel/ButtonIcon.h"
#include "apps/panel/ColourClipboard.h"
#include "apps/panel/ColourDropTarget.h"
#include "apps/panel/ScreenPickButton.h"
#include "apps/panel/StandardColourPage.h"
#include "naming/ColourText.h"
#include "platform/qt/ActionBinding.h"
#include "platform/qt/ColorWell.h"
#include "platform/qt/QtColourWell.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

namespace tintaro::panel {

PanelWindow::PanelWindow(const std::vector<PickerModule>& modules, const platform::Colour& colour,
    std::function<std::string()> explainFailure, QWidget* parent)
    : QMainWindow(parent), panel_(colour)
{
    setWindowTitle(QStringLiteral("Colours"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    auto* swatchRow = new QHBoxLayout;
    swatch_ = new platform::qt::ColorWell(central);
    swatch_->setObjectName(QStringLiteral("panelSwatch"));
    swatch_->setToolTip(QStringLiteral("The panel's colour"));
    swatch_->setAccessibleName(QStringLiteral("Panel colour"));
    swatch_->setFixedHeight(28);
    swatch_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    colourText_ = new QLabel(central);
    colourText_->setObjectName(QStringLiteral("panelColourText"));
    colourText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colourText_->setMinimumWidth(64);
    pickButton_ = new ScreenPickButton(panel_, central);
    swatchRow->addWidget(swatch_, 1);
    swatchRow->addWidget(colourText_);
    swatchRow->addWidget(pickButton_);
    layout->addLayout(swatchRow);
    stack_ = new QStackedWidget(central);
    layout->addWidget(stack_, 1);
    setCentralWidget(central);

    toolbar_ = addToolBar(QStringLiteral("Pages"));
    toolbar_->setObjectName(QStringLiteral("pageToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    pageButtons_ = new QActionGroup(this);
    pageButtons_->setExclusive(true);

    for (const PickerModule& module : modules) {
        std::unique_ptr<platform::ColorPicker> picker;
        platform::qt::callGuarded("initWithPickerMask:colorPanel:",
            [&] { picker = module.pickerClass->create(allModesMask, panel_); });
        if (!picker) {
            std::fprintf(stderr, "tintaro-panel: %s: no picker could be made\n", module.className.c_str());
            continue;
        }
        auto page = std::make_unique<PickerPage>(
            std::move(picker), QString::fromStdString(module.className), explainFailure, stack_);
        panel_.addPicker(page->picker());
        addPageButton(page->name(), page->icon(), page->toolTip(), page->container());
        pages_.push_back(std::move(page));
    }

    // The colour dialog is a page of many widgets: a panel that opens on
    // another page makes it when that page is first shown.
    standardPageHolder_ = new QWidget(stack_);
    standardPageHolder_->setObjectName(QStringLiteral("standardPageHolder"));
    (new QVBoxLayout(standardPageHolder_))->setContentsMargins(0, 0, 0, 0);
    addPageButton(QString::fromLatin1(standardPageName), standardPageIcon(), QStringLiteral("Standard colours"),
        standardPageHolder_);

    new ColourClipboard(panel_, *this);
    new ColourDropTarget(panel_, *this);

    panel_.setObserver([this](const platform::Colour& shown) { showColour(shown); });
    showColour(panel_.color());
}

PanelWindow::~PanelWindow()
{
    panel_.setObserver({});
    panel_.removeAllPickers();
    pages_.clear();
}

QColorDialog* PanelWindow::standardPage()
{
    if (!standardPage_) {
        standardPage_ = makeStandardColourPage(standardPageHolder_);
        showColourOnStandardPage(*standardPage_, panel_.color());
        connect(standardPage_, &QColorDialog::currentColorChanged, this,
            [this](const QColor& chosen) { panel_.setColor(colourFromStandardPage(chosen)); });
        standardPageHolder_->layout()->addWidget(standardPage_);
    }
    return standardPage_;
}

void PanelWindow::addPageButton(const QString& name, const QIcon& icon, const QString& toolTip, QWidget* page)
{
    stack_->addWidget(page);
    QAction* action = new QAction(icon, name, pageButtons_);
    action->setObjectName(name);
    action->setToolTip(toolTip.isEmpty() ? name : toolTip);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, name] { showPage(name); });
    toolbar_->addAction(action);
}

QStringList PanelWindow::pageNames() const
{
    QStringList names;
    for (const auto& page : pages_)
        names.append(page->name());
    names.append(QString::fromLatin1(standardPageName));
    return names;
}

PickerPage* PanelWindow::pickerPage(const QString& name) const
{
    for (const auto& page : pages_)
        if (page->name().compare(name, Qt::CaseInsensitive) == 0
            || page->className().compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}

QAction* PanelWindow::pageAction(const QString& name) const
{
    for (QAction* action : pageButtons_->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

bool PanelWindow::showPage(const QString& name)
{
    if (name.compare(QString::fromLatin1(standardPageName), Qt::CaseInsensitive) == 0) {
        standardPage();
        setCurrentPage(standardPageHolder_);
        pageAction(QString::fromLatin1(standardPageName))->setChecked(true);
        return true;
    }
    PickerPage* page = pickerPage(name);
    if (!page)
        return false;
    if (QAction* action = pageAction(page->name()))
        action->setChecked(true);
    // The provision may hold the main thread for seconds: the toolbar is
    // painted now, with one button pressed, not after it.
    if (toolbar_->isVisible())
        toolbar_->repaint();
    page->provide(panel_.color());
    setCurrentPage(page->container());
    return true;
}

bool PanelWindow::showOnPage(const QString& name)
{
    if (!showPage(name))
        return false;
    show();
    return true;
}

void PanelWindow::setCurrentPage(QWidget* page)
{
    // Only the current page has a say in the panel's size, as each page
    // wants a size of its own.
    for (int index = 0; index < stack_->count(); ++index) {
        QWidget* each = stack_->widget(index);
        const QSizePolicy::Policy policy = each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        each->setSizePolicy(policy, policy);
    }
    stack_->setCurrentWidget(page);
    stack_->updateGeometry();
    centralWidget()->layout()->activate();
    layout()->activate();
    // Before it is shown the window fits its first page; afterwards its size
    // is the user's, and a page that needs more room only makes it grow (the
    // layout's minimum does that).
    if (!isVisible())
        resize(sizeHint());
}

QString PanelWindow::currentPageName() const
{
    if (stack_->currentWidget() == standardPageHolder_)
        return QString::fromLatin1(standardPageName);
    for (const auto& page : pages_)
        if (stack_->currentWidget() == page->container())
            return page->name();
    return {};
}

void PanelWindow::showColour(const platform::Colour& colour)
{
    swatch_->setColour(platform::qt::QtColourWell::displayColour(colour));
    const std::optional<platform::Colour> rgb = colour.usingCalibratedRGB();
    colourText_->setText(rgb ? QString::fromStdString(naming::writeColourText(
                                   naming::componentFromFraction(rgb->redComponent()),
                                   naming::componentFromFraction(rgb->greenComponent()),
                                   naming::componentFromFraction(rgb->blueComponent())))
                             : QString());
    if (standardPage_)
        showColourOnStandardPage(*standardPage_, colour);
}

} // namespace tintaro::panel
