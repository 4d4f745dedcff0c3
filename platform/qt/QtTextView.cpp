#include "platform/qt/QtTextView.h"

#include "platform/qt/ShownStyledText.h"
#include "platform/qt/StyledTextDocument.h"

#include <QPalette>
#include <QTextBrowser>

namespace tintaro::platform::qt {

QtTextView::QtTextView(QTextEdit* textEdit, Workspace& workspace) : QtControl(textEdit), textEdit_(textEdit)
{
    if (auto* browser = qobject_cast<QTextBrowser*>(textEdit)) {
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        connect(browser, &QTextBrowser::anchorClicked, this, [&workspace](const QUrl& url) {
            callGuarded("opening a link", [&] { workspace.openURL(url.toString().toStdString()); });
        });
    }
}

std::string QtTextView::string() const
{
    return attributedString().text;
}

void QtTextView::setAttributedString(const StyledText* text)
{
    if (!textEdit_)
        return;
    // A document's link colour is chosen for a light page; on a dark one it
    // may not be readable, and the theme's link colour takes its place.
    const QPalette& palette = textEdit_->palette();
    const LinkLegibility legibility{palette.color(QPalette::Base), palette.color(QPalette::Link)};
    if (text)
        writeStyledText(*textEdit_->document(), shownStyledText(*text), legibility);
    else
        textEdit_->document()->clear();
    // A new text is read from its beginning.
    textEdit_->moveCursor(QTextCursor::Start);
    textEdit_->ensureCursorVisible();
}

StyledText QtTextView::attributedString() const
{
    return textEdit_ ? readStyledText(*textEdit_->document()) : StyledText{};
}

} // namespace tintaro::platform::qt
