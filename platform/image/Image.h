#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tintaro::platform {

/// An image read from a file: its pixels at their own resolution and the
/// size at which it is to be drawn.
class Image {
public:
    /// initWithContentsOfFile: reads a TIFF file (its first page). An image
    /// that could not be read has no pixels.
    static Image withContentsOfFile(const std::string& path);

    bool isValid() const { return !pixels_.empty(); }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    /// Rows from the top, each pixel 0xAARRGGBB, not premultiplied.
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    void setScalesWhenResized(bool scales) { scalesWhenResized_ = scales; }
    bool scalesWhenResized() const { return scalesWhenResized_; }
    /// The drawing size in points; the pixels are scaled to it when drawn.
    void setSize(double width, double height) { width_ = width; height_ = height; }
    double width() const { return width_; }
    double height() const { return height_; }

private:
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    std::vector<uint32_t> pixels_;
    bool scalesWhenResized_ = false;
    double width_ = 0.0;
    double height_ = 0.0;
};

} // namespace tintaro::platform
