#pragma once

#include "platform/Application.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace tintaro::platform::qt {

/// Sheets as window-modal dialogs (QDialog::open) over the given window.
///
/// beginSheet shows the sheet and returns; endSheet calls the delegate's
/// sheetDidEnd with return code 0 and leaves hiding it to the delegate
/// (orderOut). A sheet that the user closes (Escape, the window's close
/// button) ends the same way. Beginning a sheet that is already up only
/// raises it.
class QtApplication final : public QObject, public Application {
public:
    void beginSheet(Window& sheet, Window* window, SheetDelegate& delegate, void* contextInfo) override;
    void endSheet(Window& sheet) override;

    /// Whether a sheet has begun and not yet ended.
    bool isSheetUp(const Window& sheet) const;

private:
    struct Sheet {
        Window* sheet;
        QPointer<QWidget> widget;
        SheetDelegate* delegate;
        void* contextInfo;
    };

    std::vector<Sheet> sheets_;
};

} // namespace tintaro::platform::qt
