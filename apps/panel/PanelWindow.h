#pragma once

#include "apps/panel/HostColourPanel.h"
#include "apps/panel/PanelColourReader.h"
#include "apps/panel/PickerBundleLoader.h"
#include "apps/panel/PickerPage.h"

#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QColorDialog;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace tintaro::platform::qt {
class ColorWell;
}

namespace tintaro::panel {

class ColourAnnouncer;
class ColourClipboard;
class ContrastRow;
class DescriptionRow;
class HistoryStrip;
class NameListChooser;
class ScreenPickButton;
class ToolColourNames;

/// The colour panel: a toolbar with a button for each picker and one for
/// the standard page, a swatch of the panel's colour, and the pages. By
/// keyboard: Tab goes from the page buttons to Pick and into the page;
/// Ctrl+PgDn / Ctrl+PgUp (and Ctrl+Tab / Ctrl+Shift+Tab) show the next and
/// previous page, Ctrl+1 to Ctrl+9 a page by its place; Ctrl+Shift+A opens
/// the swatch's "Copy as" menu; Ctrl+W closes the window and Ctrl+Q quits.
/// It owns the panel's colour and the pickers; at its end the pickers'
/// widgets go first, then the pickers.
class PanelWindow final : public QMainWindow {
public:
    /// The mask handed to every picker: all of the panel's modes.
    static constexpr uint64_t allModesMask = 0xffff;
    static constexpr const char* standardPageName = "standard";

    /// Makes a picker of each class. `explainFailure` may tell more about a
    /// page that fails to be provided.
    PanelWindow(const std::vector<PickerModule>& modules, const platform::Colour& colour,
        std::function<std::string()> explainFailure = {}, QWidget* parent = nullptr);
    ~PanelWindow() override;

    HostColourPanel& colorPanel() { return panel_; }

    /// The pages' names in toolbar order: each picker's tool-tip, then "standard".
    QStringList pageNames() const;
    /// Shows the page of a picker, named by its tool-tip or class name, or
    /// the standard page; false when no page has that name.
    bool showPage(const QString& name);
    QString currentPageName() const;
    /// Shows the window on that page, provided first so that the window
    /// never appears unpainted; false, and still hidden, when no page has
    /// that name.
    bool showOnPage(const QString& name);

    /// The picker page of that name, or null.
    PickerPage* pickerPage(const QString& name) const;
    /// The standard page's colour dialog, made the first time it is wanted.
    QColorDialog* standardPage();
    platform::qt::ColorWell* swatch() const { return swatch_; }
    QAction* pageAction(const QString& name) const;
    /// The button that picks a colour from the screen.
    ScreenPickButton* pickButton() const { return pickButton_; }
    /// The contrast of the panel's colour against a second one.
    ContrastRow* contrast() const { return contrast_; }
    /// The panel's colour in plain words and its hue family, below the pages.
    DescriptionRow* description() const { return description_; }
    /// The colours the panel took last.
    HistoryStrip* history() const { return history_; }
    /// Uses the Tintaro bundle's colour table: pasted and dropped names are
    /// read with it, "Copy as" names colours with it, and the history's
    /// colours are named with it through the command-line tool `tool` (the
    /// one beside the panel).
    void useTintaroTable(const QString& tool, const std::filesystem::path& table);
    /// Shows the choice of the Tintaro page's name list below the history;
    /// the window owns it from then on.
    void offerNameLists(NameListChooser* chooser);
    NameListChooser* nameLists() const { return nameLists_; }
    /// Reads colours given as text (paste, drop): every form tintaro name reads.
    const PanelColourReader& colourReader() const { return colourReader_; }
    ColourClipboard& clipboard() const { return *clipboard_; }
    /// The "Copy as" menu of a colour (the swatch's, a well's), or null for
    /// no colour; it deletes itself when closed.
    QMenu* copyAsMenu(const QColor& colour, QWidget* parent);
    /// How long a colour must stay, with no mouse button held, before the
    /// history takes it: a slider drag or a run of arrow keys gives one
    /// entry, not one a step.
    static constexpr int historySettleMs = 600;
    /// Takes the panel's colour into the history now, if it changed since.
    void takeColourIntoHistory();
    /// Tells a screen reader the panel's colour; done at each change but
    /// those made in steps (a slider, the standard page's controls), whose
    /// own controls are read out.
    ColourAnnouncer* announcer() const { return announcer_; }

    /// Puts the window where, and at the size, it was last (saveGeometry's
    /// bytes); the pages then keep that size. Bytes that are no geometry
    /// change nothing.
    void restoreRememberedGeometry(const QByteArray& geometry);

private:
    void showColour(const platform::Colour& colour);
    /// Makes `page` the current page; fits the window to it while hidden.
    void setCurrentPage(QWidget* page);
    void addPageButton(const QString& name, const QIcon& icon, const QString& toolTip, QWidget* page);
    void addKeyboardCommands();
    void keepRowsBelowThePagesLastInTabOrder();
    /// Gives a colour well the table's names for what a screen reader says of it.
    void nameColoursOf(platform::qt::ColorWell& well);
    /// Gives a colour well the "Copy as" menu on a right click, and the names.
    void offerCopyAs(platform::qt::ColorWell& well);
    /// Shows the page `step` places after the current one, round the end.
    void showPageAfter(int step);

    HostColourPanel panel_;
    PanelColourReader colourReader_;
    ColourClipboard* clipboard_ = nullptr;
    std::vector<std::unique_ptr<PickerPage>> pages_;
    QStackedWidget* stack_;
    /// The standard page's place in the stack, and the dialog once made in it.
    QWidget* standardPageHolder_;
    QColorDialog* standardPage_ = nullptr;
    platform::qt::ColorWell* swatch_;
    QLabel* colourText_;
    ScreenPickButton* pickButton_;
    DescriptionRow* description_;
    ContrastRow* contrast_;
    HistoryStrip* history_;
    ColourAnnouncer* announcer_;
    /// Set while the standard page hands the panel a colour.
    bool changingOnStandardPage_ = false;
    ToolColourNames* historyNames_ = nullptr;
    NameListChooser* nameLists_ = nullptr;
    /// The name-list button's and the room's before it in the toolbar.
    QList<QAction*> nameListsActions_;
    QTimer* historySettle_;
    bool historyArmed_ = false;
    QToolBar* toolbar_;
    QActionGroup* pageButtons_;
    bool keepRestoredSize_ = false;
};

} // namespace tintaro::panel
