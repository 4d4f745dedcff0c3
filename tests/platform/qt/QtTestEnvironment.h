#pragma once

// Every Qt test executable links QtTestEnvironment.cpp: it makes the one
// QApplication for the run, and takes the place of the desktop's browser
// so that no test ever opens a real one.

#include <QList>
#include <QUrl>

namespace tintaro::qttest {

/// The URLs handed to the desktop (QDesktopServices::openUrl) so far.
QList<QUrl>& openedUrls();

/// Lets posted events (layouts, deferred deletes, paints) run.
void processEvents();

} // namespace tintaro::qttest
