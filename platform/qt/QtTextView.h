#pragma once

#include "platform/Application.h"
#include "platform/qt/QtControl.h"

#include <QTextEdit>

namespace tintaro::platform::qt {

/// TextView over a QTextEdit or QTextBrowser; the document is its text
/// storage, and holds what the view shows: a text past the bounds of
/// shownStyledText is shown, and read back, as bounded there. A browser's links open through the workspace (http and https
/// only) instead of navigating inside the view.
class QtTextView final : public QtControl, public TextView, private TextStorage {
public:
    QtTextView(QTextEdit* textEdit, Workspace& workspace);

    TextStorage& textStorage() override { return *this; }
    std::string string() const override;

private:
    void setAttributedString(const StyledText* text) override;
    StyledText attributedString() const override;

    QPointer<QTextEdit> textEdit_;
};

} // namespace tintaro::platform::qt
