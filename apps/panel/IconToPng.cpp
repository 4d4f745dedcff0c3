// Build step: the application icon as PNG, from the bundle's TIFF icon.
// Usage: tintaro-icon-png INPUT.tiff OUTPUT.png

#include "platform/image/Image.h"

#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT.tiff OUTPUT.png\n", argv[0]);
        return 2;
    }
    const tintaro::platform::Image image = tintaro::platform::Image::withContentsOfFile(argv[1]);
    if (!image.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    // The QImage borrows the pixel memory without copying it, so `image` must outlive `pixels`.
    // Rows are packed at four bytes a pixel: one 128 pixels wide takes 512 bytes. Format_ARGB32
    // means alpha not multiplied into the colours.
    const QImage pixels(reinterpret_cast<const uchar*>(image.pixels().data()), image.pixelWidth(),
        image.pixelHeight(), static_cast<qsizetype>(image.pixelWidth()) * 4, QImage::Format_ARGB32);
    // The status tells a failed write (1) from wrong usage (2).
    if (!pixels.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
