#pragma once

#include "apps/panel/PanelOptions.h"

namespace tintaro::panel {

/// `tintaro-panel --history [--json]`: prints the colours the panel took
/// last, newest first, named as `tintaro name` (or `tintaro name --json`)
/// names them with the Tintaro bundle's table; needs no display. Returns
/// the exit status: 0, also for an empty history; 1 when the colours
/// cannot be named.
int runHistoryCommand(const PanelOptions& options);

} // namespace tintaro::panel
