#include "apps/panel/PanelWindow.h"

#include "apps/panel/AltLetterFilter.h"
#include "apps/panel/ButtonIcon.h"
#include "apps/panel/ColourAnnouncement.h"
#include "apps/panel/ColourAnnouncer.h"
#include "apps/panel/ColourClipboard.h"
#include "apps/panel/ColourDropTarget.h"
#include "apps/panel/ContrastRow.h"
#include "apps/panel/DescriptionRow.h"
#include "apps/panel/HistoryStrip.h"
#include "apps/panel/HistorySwatch.h"
#include "apps/panel/MessageText.h"
#include "apps/panel/NameListChooser.h"
#include "apps/panel/PanelColour.h"
#include "apps/panel/ScreenPickButton.h"
#include "apps/panel/StandardColourPage.h"
#include "apps/panel/ToolColourNames.h"
#include "naming/text/ColourText.h"
#include "platform/qt/ActionBinding.h"
#include "platform/qt/ColorWell.h"
#include "platform/qt/QtColourWell.h"
#include "platform/qt/QtControl.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace tintaro::panel {

PanelWindow::PanelWindow(const std::vector<PickerModule>& modules, const platform::Colour& colour,
    std::function<std::string()> explainFailure, QWidget* parent)
    : QMainWindow(parent), panel_(colour)
{
    setWindowTitle(QStringLiteral("Colours"));

    // Widgets join the window's Tab chain in the order they join the window,
    // so they are made in the order they stand on the screen: the page
    // toolbar, the swatch row with Pick, then the pages.
    toolbar_ = addToolBar(QStringLiteral("Pages"));
    toolbar_->setObjectName(QStringLiteral("pageToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    // Shown when the pages' buttons do not fit; Qt gives it no name.
    if (auto* more = toolbar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More pages"));
    pageButtons_ = new QActionGroup(this);
    pageButtons_->setExclusive(true);
    // The pages' stack joins the window below the swatch row.
    stack_ = new QStackedWidget;

    for (const PickerModule& module : modules) {
        std::unique_ptr<platform::ColorPicker> picker;
        platform::qt::callGuarded("initWithPickerMask:colorPanel:",
            [&] { picker = module.pickerClass->create(allModesMask, panel_); });
        if (!picker) {
            std::fprintf(stderr, "tintaro-panel: %s: no picker could be made\n", messageText(module.className).c_str());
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
    // Its text is its accessible name, as Qt gives a label with none.
    colourText_->setAccessibleDescription(QStringLiteral("Panel colour text"));
    pickButton_ = new ScreenPickButton(panel_, central);
    swatchRow->addWidget(swatch_, 1);
    swatchRow->addWidget(colourText_);
    swatchRow->addWidget(pickButton_);
    layout->addLayout(swatchRow);
    layout->addWidget(stack_, 1);
    description_ = new DescriptionRow(central);
    layout->addWidget(description_);
    contrast_ = new ContrastRow([this](const QColor& taken) { panel_.setColor(panelColourOf(taken)); }, central);
    history_ = new HistoryStrip([this](const QColor& taken) { panel_.setColor(panelColourOf(taken)); },
        [this](const QColor& colour) { return historyNames_ ? historyNames_->nameOf(colour) : QString(); }, central);
    historySettle_ = new QTimer(this);
    historySettle_->setSingleShot(true);
    historySettle_->setInterval(historySettleMs);
    connect(historySettle_, &QTimer::timeout, this, [this] {
        if (QApplication::mouseButtons() != Qt::NoButton) {
            historySettle_->start();
            return;
        }
        takeColourIntoHistory();
    });
    layout->addWidget(contrast_);
    layout->addWidget(history_);
    announcer_ = new ColourAnnouncer(central);
    setCentralWidget(central);

    addKeyboardCommands();
    new AltLetterFilter(this);

    clipboard_ = new ColourClipboard(panel_, colourReader_, *this);
    new ColourDropTarget(panel_, colourReader_, *this);
    offerCopyAs(*swatch_);
    for (QFrame* frame : contrast_->findChildren<QFrame*>())
        if (auto* well = dynamic_cast<platform::qt::ColorWell*>(frame))
            nameColoursOf(*well);

    panel_.setObserver([this](const platform::Colour& shown) { showColour(shown); });
    showColour(panel_.color());
    historyArmed_ = true;
}

PanelWindow::~PanelWindow()
{
    // The observer goes first, as it holds `this`. The panel must then forget its picker pointers
    // before the pages that own the pickers are destroyed. The pages are cleared here, while the
    // stack that holds their widgets still exists; the base class deletes it later.
    panel_.setObserver({});
    panel_.removeAllPickers();
    pages_.clear();
}

QColorDialog* PanelWindow::standardPage()
{
    if (!standardPage_) {
        standardPage_ = makeStandardColourPage(standardPageHolder_);
        showColourOnStandardPage(*standardPage_, panel_.color());
        connect(standardPage_, &QColorDialog::currentColorChanged, this, [this](const QColor& chosen) {
            changingOnStandardPage_ = true;
            panel_.setColor(colourFromStandardPage(chosen));
            changingOnStandardPage_ = false;
        });
        standardPageHolder_->layout()->addWidget(standardPage_);
        keepRowsBelowThePagesLastInTabOrder();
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
    // A toolbar's buttons take no focus by default; the panel's are its
    // page tabs, which a keyboard user reaches with Tab.
    if (QWidget* button = toolbar_->widgetForAction(action))
        button->setFocusPolicy(Qt::TabFocus);
}

void PanelWindow::addKeyboardCommands()
{
    const auto command = [this](const QKeySequence& keys, auto&& run) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::forward<decltype(run)>(run));
    };
    command(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { showPageAfter(1); });
    command(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { showPageAfter(-1); });
    command(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { showPageAfter(1); });
    command(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { showPageAfter(-1); });
    for (int place = 1; place <= 9; ++place) {
        command(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + place)), [this, place] {
            const QStringList names = pageNames();
            if (place <= names.size())
                showPage(names[place - 1]);
        });
    }
    // The swatch's "Copy as" menu, which a right click opens, by keyboard.
    command(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] {
        if (QMenu* menu = copyAsMenu(swatch_->colour(), swatch_)) {
            menu->popup(swatch_->mapToGlobal(swatch_->rect().bottomLeft()));
            menu->setActiveAction(menu->actions().value(0));
        }
    });
    // Quitting closes every window, as closing the last one ends the panel.
    command(QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QApplication::closeAllWindows(); });
    command(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
}

void PanelWindow::keepRowsBelowThePagesLastInTabOrder()
{
    // A provided page's controls join the chain at its end; what stands
    // below the pages goes back behind them.
    QList<QWidget*> belowThePages = contrast_->findChildren<QWidget*>();
    for (QWidget* swatch : history_->swatches())
        belowThePages.append(swatch);
    belowThePages.append(history_->clearButton());
    for (QWidget* below : belowThePages) {
        if (!(below->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget* last = previousInFocusChain();
        if (last != below)
            setTabOrder(last, below);
    }
}

void PanelWindow::takeColourIntoHistory()
{
    historySettle_->stop();
    const std::optional<QColor> colour = eightBitColourOf(panel_.color());
    if (colour && history_->take(*colour) && historyNames_)
        historyNames_->request({*colour});
}

void PanelWindow::useTintaroTable(const QString& tool, const std::filesystem::path& table)
{
    colourReader_.setTable(table);
    delete historyNames_;
    historyNames_ = new ToolColourNames(
        tool, QString::fromStdString(table.string()), [this] { history_->refreshNames(); }, this);
    // The names are asked for once the window is up: the first frame does
    // not wait for a process to start.
    QTimer::singleShot(0, historyNames_, [this] { historyNames_->request(history_->history().colours()); });
}

void PanelWindow::offerNameLists(NameListChooser* chooser)
{
    // The actions own their widgets: deleting them takes the old ones away.
    qDeleteAll(nameListsActions_);
    nameLists_ = chooser;
    // At the right end of the page toolbar: a preference changed rarely
    // needs no row of its own, which would make the window taller.
    auto* end = new QWidget(toolbar_);
    end->setObjectName(QStringLiteral("pageToolbarEnd"));
    end->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    nameListsActions_ = {toolbar_->addWidget(end), toolbar_->addWidget(chooser)};
    // Tab reaches it right after the page buttons.
    const QList<QAction*> pages = pageButtons_->actions();
    if (QWidget* lastPage = pages.isEmpty() ? nullptr : toolbar_->widgetForAction(pages.back()))
        setTabOrder(lastPage, chooser);
}

void PanelWindow::nameColoursOf(platform::qt::ColorWell& well)
{
    well.setNamer([this](const QColor& colour) {
        const std::optional<PanelColourReader::Named> named = colourReader_.nearestName(colour);
        return named ? QString::fromStdString(named->name) : QString();
    });
}

void PanelWindow::offerCopyAs(platform::qt::ColorWell& well)
{
    nameColoursOf(well);
    well.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&well, &QWidget::customContextMenuRequested, this, [this, &well](const QPoint& at) {
        if (QMenu* menu = copyAsMenu(well.colour(), &well))
            menu->popup(well.mapToGlobal(at));
    });
}

QMenu* PanelWindow::copyAsMenu(const QColor& colour, QWidget* parent)
{
    if (!colour.isValid())
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("copyAsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu* forms = menu->addMenu(QStringLiteral("&Copy as"));
    forms->setObjectName(QStringLiteral("copyAsForms"));
    const QColor opaque(colour.red(), colour.green(), colour.blue());
    for (const CopyForm form : allCopyForms()) {
        // Each choice shows what it copies, and is remembered for Ctrl+Shift+C.
        QAction* choice = forms->addAction(copyFormTitle(form) + QStringLiteral(":  ")
            + copyText(form, opaque, colourReader_));
        choice->setObjectName(copyFormKey(form));
        choice->setCheckable(true);
        choice->setChecked(form == clipboard_->copyForm());
        connect(choice, &QAction::triggered, this, [this, form, opaque] {
            clipboard_->setCopyForm(form);
            clipboard_->copyColourAs(form, opaque);
        });
    }
    return menu;
}

void PanelWindow::showPageAfter(int step)
{
    const QStringList names = pageNames();
    const qsizetype current = names.indexOf(currentPageName());
    const qsizetype count = names.size();
    showPage(names[((current < 0 ? 0 : current) + step + count) % count]);
}

void PanelWindow::restoreRememberedGeometry(const QByteArray& geometry)
{
    keepRestoredSize_ = restoreGeometry(geometry);
}

QStringList PanelWindow::pageNames() const
{
    QStringList names;
    for (const auto& page : pages_)
        names.append(page->name());
    names.append(QString::fromLatin1(standardPageName));
    return names;
}

// Matches the page's name or its class name, ignoring case; the first match in toolbar order wins.
PickerPage* PanelWindow::pickerPage(const QString& name) const
{
    for (const auto& page : pages_)
        if (page->name().compare(name, Qt::CaseInsensitive) == 0
            || page->className().compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}

// Unlike pickerPage this compares case exactly, so it needs the page's own name. showPage sees to
// that: asked for "STANDARD", it looks up standardPageName.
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
    if (!page->isProvided()) {
        // The provision may hold the main thread for seconds: the toolbar is
        // painted now, with one button pressed, not after it.
        if (toolbar_->isVisible())
            toolbar_->repaint();
        page->provide(panel_.color());
        keepRowsBelowThePagesLastInTabOrder();
        // The page's colour wells (its named colour) copy as the swatch does.
        if (QWidget* view = page->view())
            for (QFrame* frame : view->findChildren<QFrame*>())
                if (auto* well = dynamic_cast<platform::qt::ColorWell*>(frame))
                    offerCopyAs(*well);
    }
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
    if (!isVisible() && !keepRestoredSize_)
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
    if (const std::optional<QColor> shown = eightBitColourOf(colour)) {
        description_->showColour(*shown);
        contrast_->showColour(*shown);
    }
    if (historyArmed_)
        historySettle_->start();
    const std::optional<platform::Colour> rgb = colour.usingCalibratedRGB();
    colourText_->setText(rgb ? QString::fromStdString(naming::writeColourText(
                                   naming::componentFromFraction(rgb->redComponent()),
                                   naming::componentFromFraction(rgb->greenComponent()),
                                   naming::componentFromFraction(rgb->blueComponent())))
                             : QString());
    if (standardPage_)
        showColourOnStandardPage(*standardPage_, colour);
    if (historyArmed_ && !changingOnStandardPage_ && !platform::qt::QtControl::sendingStepAction())
        if (const std::optional<QColor> shown = eightBitColourOf(colour); shown && QAccessible::isActive())
            announcer_->announce(colourAnnouncement(*shown, colourReader_));
}

} // namespace tintaro::panel
