#pragma once

#include "platform/ColorPicker.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace tintaro::panel {

/// One picker and its page in the panel. The page is provided once, when it
/// is first shown (an initial request), and that view is kept while the
/// panel lives: a provision runs the picker's version check, which may hold
/// the main thread for seconds, so a switch back to the page must not ask
/// again. A provision that fails leaves a "page unavailable" placeholder and
/// says why on stderr.
class PickerPage {
public:
    /// `explainFailure` may add detail to a failed provision (why a layout did not load).
    PickerPage(std::unique_ptr<platform::ColorPicker> picker, QString className,
        std::function<std::string()> explainFailure, QWidget* parent);
    /// The picker's widgets go first, then the picker.
    ~PickerPage();
    PickerPage(const PickerPage&) = delete;
    PickerPage& operator=(const PickerPage&) = delete;

    platform::ColorPicker& picker() const { return *picker_; }
    const QString& className() const { return className_; }
    const QString& toolTip() const { return toolTip_; }
    /// The tool-tip, or the class name when the picker gives none.
    QString name() const { return toolTip_.isEmpty() ? className_ : toolTip_; }
    QIcon icon() const { return icon_; }

    /// The widget that holds the page in the panel; its Qt parent owns it.
    QWidget* container() const { return container_; }
    /// The picker's own view, once provided.
    QWidget* view() const { return view_; }
    bool isUnavailable() const { return placeholder_ != nullptr; }

    /// provideNewView, then shows the panel's colour on the new page.
    void provide(const platform::Colour& colour);
    /// Whether the page has been asked for its view (successfully or not).
    bool isProvided() const { return provided_; }
    /// Opens the picker's about sheet, as its own button does; false when
    /// the picker has none or the page is not provided.
    bool showAboutSheet();

private:
    void showUnavailable(const std::string& reason);

    std::unique_ptr<platform::ColorPicker> picker_;
    QString className_;
    QString toolTip_;
    QIcon icon_;
    std::function<std::string()> explainFailure_;
    QWidget* container_;
    QPointer<QWidget> view_;
    platform::View* providedView_ = nullptr; // the picker's, valid while view_ is
    QLabel* placeholder_ = nullptr;
    bool provided_ = false;
};

} // namespace tintaro::panel
