#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace tintaro::qttest {

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices calls this by the name given in SetUp, through the meta-object, so it must
    // stay a slot and be renamed in both places.
    void open(const QUrl& url) { openedUrls().append(url); }
};

class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // CTest sets the platform; a test run by hand gets the same.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Settings go to a folder of the run's own, never the user's.
        configHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", configHome_->path().toLocal8Bit());
        // The environment variables come first because the constructor already picks the platform
        // plugin.
        application_ = std::make_unique<QApplication>(argc_, argv_);
        recorder_ = std::make_unique<UrlRecorder>();
        for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), recorder_.get(), "open");
    }

    void TearDown() override
    {
        // Handlers go before the recorder, or QDesktopServices would keep a pointer to a destroyed
        // object.
        for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        recorder_.reset();
        application_.reset();
        configHome_.reset();
    }

private:
    // QApplication keeps references to argc_ and argv_, so they are members declared ahead of it
    // and outlive it.
    int argc_ = 1;
    char name_[16] = "tintaro_qt_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QTemporaryDir> configHome_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<UrlRecorder> recorder_;
};

// GoogleTest takes ownership of the environment and deletes it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QList<QUrl>& openedUrls()
{
    // One list for the whole run: entries from earlier tests stay until a caller clears them.
    static QList<QUrl> urls;
    return urls;
}

void processEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace tintaro::qttest

#include "QtTestEnvironment.moc"
