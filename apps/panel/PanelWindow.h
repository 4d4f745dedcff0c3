#pragma once

#include "apps/panel/HostColorPanel.h"
#include "apps/panel/PickerBundleLoader.h"
#include "apps/panel/PickerPage.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QColorDialog;
class QLabel;
class QStackedWidget;
class QToolBar;

namespace tintaro::platform::qt {
class ColorWell;
}

namespace tintaro::panel {

class ScreenPickButton;

/// The colour panel: a toolbar with a button for each picker and one for
/// the standard page, a swatch of the panel's colour, and the pages.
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

    HostColorPanel& colorPanel() { return panel_; }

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

private:
    void showColour(const platform::Colour& colour);
    /// Makes `page` the current page; fits the window to it while hidden.
    void setCurrentPage(QWidget* page);
    void addPageButton(const QString& name, const QIcon& icon, const QString& toolTip, QWidget* page);

    HostColorPanel panel_;
    std::vector<std::unique_ptr<PickerPage>> pages_;
    QStackedWidget* stack_;
    /// The standard page's place in the stack, and the dialog once made in it.
    QWidget* standardPageHolder_;
    QColorDialog* standardPage_ = nullptr;
    platform::qt::ColorWell* swatch_;
    QLabel* colourText_;
    ScreenPickButton* pickButton_;
    QToolBar* toolbar_;
    QActionGroup* pageButtons_;
};

} // namespace tintaro::panel
