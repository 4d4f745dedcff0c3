#pragma once

// Reads a Qt Designer layout (.ui) into headless controls, with the
// connections it declares, without binding anything.

#include "base/Result.h"
#include "platform/headless/HeadlessNib.h"
#include "platform/headless/NibLoadFailure.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace tintaro::platform::headless {

/// Limits that keep a hostile layout file from costing much.
struct UiLayoutLimits {
    std::size_t maxBytes = 1 << 20;
    int maxDepth = 64;
    std::size_t maxControls = 4096;
};

/// The classes become controls as follows (every other class is structure:
/// no control, but its children are read):
///   the top widget, whatever its class -> HeadlessView (the page)
///   QLineEdit -> HeadlessTextControl, editable unless readOnly or disabled
///   QLabel -> HeadlessTextControl, not editable
///   QSlider -> HeadlessSlider (minimum, maximum, value)
///   QProgressBar -> HeadlessLevelControl (minimum, maximum, value)
///   ColorWell -> HeadlessColourWell
///   QPushButton, QToolButton -> HeadlessButton (text as title, enabled)
///   QTextBrowser, QTextEdit -> HeadlessTextView (plainText)
///   QDialog -> HeadlessPanel, hidden
/// The dynamic properties "action" and "delegate" are kept in each entry.
Result<std::unique_ptr<HeadlessNib>, NibLoadFailure> readUiLayout(std::string_view xml, const UiLayoutLimits& limits = {});
Result<std::unique_ptr<HeadlessNib>, NibLoadFailure> readUiLayoutFile(const std::filesystem::path& path,
    const UiLayoutLimits& limits = {});

} // namespace tintaro::platform::headless
