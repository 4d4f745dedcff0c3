/*
 * Builds a bundle on disk inside a temporary folder, fills it with the given layout text and then
 * opens it, while shippedLayout reads the real layout for use as that text.
 */
#include "LayoutBundle.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tintaro::qttest {

LayoutBundle::LayoutBundle(const std::string* layout)
{
    const std::filesystem::path root = std::filesystem::path(folder_.path().toStdString()) / "Test.colorPicker";
    std::filesystem::create_directories(root / "Contents" / "Resources");
    // Null leaves Resources empty, whereas an empty string still writes an empty colorView.ui.
    if (layout)
        std::ofstream(root / "Contents" / "Resources" / "colorView.ui", std::ios::binary) << *layout;
    bundle_ = platform::Bundle::atPath(root);
}

std::string LayoutBundle::shippedLayout()
{
    std::ifstream file(TINTARO_SOURCE_DIR "/resources/colorView.ui", std::ios::binary);
    if (!file)
        throw std::runtime_error("resources/colorView.ui cannot be read");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace tintaro::qttest
