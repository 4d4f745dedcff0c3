/*
 * Runs the page of one picker: asks the picker for a view, sets it in a container widget, and
 * shows a message in its place when that fails. The failures that provide detects all end in
 * showUnavailable, which hides an earlier view, and a later success removes the message again. The
 * about sheet can be opened only while a provided view is in place.
 */
#include "apps/panel/PickerPage.h"

#include "apps/panel/ButtonIcon.h"
#include "apps/panel/MessageText.h"
#include "platform/AssertionHandler.h"
#include "platform/Nib.h"
#include "platform/qt/ActionBinding.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>
#include <string_view>

namespace tintaro::panel {

namespace {

/// The busy cursor over the application's windows while it lives.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore; a copy of
    // this object would restore twice.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

PickerPage::PickerPage(std::unique_ptr<platform::ColorPicker> picker, QString className,
    std::function<std::string()> explainFailure, QWidget* parent)
    : picker_(std::move(picker)), className_(std::move(className)), explainFailure_(std::move(explainFailure)),
      container_(new QWidget(parent))
{
    platform::qt::callGuarded("_buttonToolTip", [&] { toolTip_ = QString::fromStdString(picker_->_buttonToolTip()); });
    platform::qt::callGuarded("provideNewButtonImage", [&] { icon_ = iconFromImage(picker_->provideNewButtonImage()); });
    auto* layout = new QVBoxLayout(container_);
    layout->setContentsMargins(0, 0, 0, 0);
}

PickerPage::~PickerPage()
{
    // The view sits in the container, which belongs to its Qt parent and not to this object, so it
    // is deleted here while its picker still exists. If Qt has already deleted it, the QPointer is
    // null and the delete does nothing.
    delete view_.data();
    picker_.reset();
}

void PickerPage::provide(const platform::Colour& colour)
{
    // Recorded before the attempt, so that a failed one counts too: the first call passes true to
    // the picker, a second passes false.
    const bool initialRequest = !provided_;
    provided_ = true;
    platform::View* provided = nullptr;
    try {
        // A provision waits for the version check's fetch.
        const BusyCursor busy;
        provided = &picker_->provideNewView(initialRequest);
    } catch (const platform::AssertionFailure& failure) {
        std::string reason = failure.report().description;
        if (explainFailure_)
            if (const std::string detail = explainFailure_(); !detail.empty())
                reason += " (" + detail + ")";
        showUnavailable(reason);
        return;
    } catch (const std::exception& error) {
        showUnavailable(error.what());
        return;
    }

    auto* view = static_cast<QWidget*>(provided->nativeHandle());
    if (!view) {
        showUnavailable("the page is not a Qt widget");
        return;
    }
    // A picker may hand back the same widget, which then stays where it is. A new one replaces the
    // old, and adding it to the layout makes the container its parent.
    if (view != view_) {
        delete view_.data();
        view_ = view;
        container_->layout()->addWidget(view);
    }
    if (placeholder_) {
        delete placeholder_;
        placeholder_ = nullptr;
    }
    providedView_ = provided;
    view->show();
    platform::qt::callGuarded("setColor:", [&] { picker_->setColor(colour); });
}

bool PickerPage::showAboutSheet()
{
    constexpr std::string_view showAboutPanel = "showAboutPanel:";
    auto* target = dynamic_cast<platform::ActionTarget*>(picker_.get());
    // `providedView_` is a plain pointer that is not cleared when the widget goes, so `view_`,
    // which Qt clears, is tested before it is used.
    if (!target || !providedView_ || !view_ || isUnavailable() || !target->respondsToAction(showAboutPanel))
        return false;
    bool shown = false;
    platform::qt::callGuarded("showAboutPanel:", [&] {
        target->performAction(showAboutPanel, *providedView_);
        shown = true;
    });
    return shown;
}

void PickerPage::showUnavailable(const std::string& reason)
{
    std::fprintf(stderr, "tintaro-panel: the %s page is unavailable: %s\n", messageText(name()).c_str(),
        messageText(reason).c_str());
    if (view_)
        view_->hide();
    if (!placeholder_) {
        placeholder_ = new QLabel(container_);
        placeholder_->setAlignment(Qt::AlignCenter);
        placeholder_->setWordWrap(true);
        // As plain text, a "<" in the reason is shown and not read as markup.
        placeholder_->setTextFormat(Qt::PlainText);
        container_->layout()->addWidget(placeholder_);
    }
    placeholder_->setText(QStringLiteral("This page is unavailable.\n\n") + QString::fromStdString(reason));
}

} // namespace tintaro::panel
