#pragma once

#include "apps/panel/PanelOptions.h"

namespace tintaro::panel {

/// tintaro-panel --pick: picks one colour from the screen without showing
/// the panel and prints it named with the Tintaro bundle's table, as
/// `tintaro name` does (--json: as `tintaro name --json`). 0 after a pick;
/// 1 when cancelled, failed or impossible, with the reason on stderr.
/// Needs an application object: a QCoreApplication is enough for the
/// desktop portal, the X11 pick mode needs a QApplication on xcb.
int runPickCommand(const PanelOptions& options);

} // namespace tintaro::panel
