/*
 * Hands web addresses to the desktop's browser through a replaceable opener function. openURL
 * refuses anything but an http or https address with a host, returning false without a message;
 * only a failed hand-over brings up the message box, and that call returns false as well.
 */
#include "platform/qt/QtWorkspace.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

#include <utility>

namespace tintaro::platform::qt {

namespace {

/// Says, without waiting for an answer, that the page could not be opened.
void tellNotOpened(const QUrl& page)
{
    auto* message = new QMessageBox(QMessageBox::Warning, QStringLiteral("Cannot open the page"),
        QStringLiteral("No web browser could be started to open the page."), QMessageBox::Ok,
        QApplication::activeWindow());
    message->setObjectName(QStringLiteral("pageNotOpenedMessage"));
    message->setInformativeText(QStringLiteral("Open this address in a browser: ") + page.toString());
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // open() returns at once, so the box has to outlive this function; it deletes itself when it
    // is closed.
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

} // namespace

QtWorkspace::QtWorkspace() : opener_([](const QUrl& page) { return QDesktopServices::openUrl(page); }) {}

QtWorkspace::QtWorkspace(Opener opener) : opener_(std::move(opener)) {}

bool QtWorkspace::openURL(const std::string& url)
{
    const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
    if (!target.isValid() || target.host().isEmpty())
        return false;
    if (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))
        return false;
    if (opener_(target))
        return true;
    tellNotOpened(target);
    return false;
}

} // namespace tintaro::platform::qt
