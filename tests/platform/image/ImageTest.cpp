/*
 * Writes small TIFF files with libtiff, reads them back through Image and compares size, validity
 * and pixels. Expected pixels are 32-bit values with alpha in the top byte, then red, green and
 * blue, with straight alpha and rows from the top. The ImageFile fixture gives each test an empty
 * folder and removes it afterwards, and StderrCapture shows that failed reads print nothing. The
 * last test reads the shipped icon from the source tree instead.
 */
#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tintaro::platform {
namespace {

namespace fs = std::filesystem;

/// One page of a TIFF: 8-bit samples, interleaved, rows from the top.
struct Page {
    uint32_t width;
    uint32_t height;
    uint16_t samples;          // 3 (RGB) or 4 (RGB and alpha)
    uint16_t alphaKind;        // EXTRASAMPLE_UNASSALPHA or EXTRASAMPLE_ASSOCALPHA when samples is 4
    // Holds width * height * samples bytes, because writeTiff cuts its rows out of it one after
    // another: a 2 by 2 page with alpha needs 16.
    std::vector<uint8_t> bytes;
};

// Writes the pages in order into a new file, replacing an old one. Returns false if the file
// cannot be opened or if a row or a directory fails to be written.
bool writeTiff(const fs::path& path, const std::vector<Page>& pages)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    // Once this turns false, the short-circuit below skips further writes, but the loop still runs
    // out and the file is closed.
    bool ok = true;
    for (const Page& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.height);
        // Tells the reader whether the fourth sample is straight or premultiplied alpha; RGB pages
        // have no extra sample and leave the tag out.
        if (page.samples == 4) {
            const uint16_t extra[] = {page.alphaKind};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        const tmsize_t rowBytes = static_cast<tmsize_t>(page.width) * page.samples;
        for (uint32_t row = 0; row < page.height; ++row) {
            // A copy of the row, since TIFFWriteScanline takes a pointer to non-const data.
            std::vector<uint8_t> line(page.bytes.begin() + row * rowBytes, page.bytes.begin() + (row + 1) * rowBytes);
            ok = ok && TIFFWriteScanline(tiff, line.data(), row, 0) == 1;
        }
        // Finishes this page and starts the next with no tags set, which is why the loop sets them
        // again for each page.
        ok = ok && TIFFWriteDirectory(tiff) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

// A uniform grey RGB page for tests that care about size and not colour. The alpha kind is 0
// because it is not read for three samples.
Page solid(uint32_t width, uint32_t height)
{
    return {width, height, 3, 0, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3, 0x80)};
}

/// Whatever is written to standard error while it lives.
class StderrCapture {
public:
    // Redirects the file descriptor and not just the C++ stream, so that messages a C library
    // prints are caught too. The flush comes first, so that output buffered earlier still goes to
    // the real standard error.
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        file_ = std::tmpfile();
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(file_);
    }

    // Ends the capture before reading: restore() flushes what is still buffered into the file, and
    // without that the tail of the text could be lost.
    std::string text()
    {
        restore();
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            out += static_cast<char>(c);
        return out;
    }

private:
    // Runs once; later calls, such as the destructor's after text(), return at the check. The
    // flush has to precede dup2, or buffered text would land in the real standard error.
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    // The duplicate of the original descriptor, or -1 once it has been put back.
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

class ImageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        directory_ = fs::temp_directory_path() / ("tintaro-image-" + std::to_string(::getpid()));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    fs::path path(const std::string& name) const { return directory_ / name; }

    fs::path directory_;
};

// Channels of a pixel whose alpha is partial may be off by one: libtiff
// premultiplies straight alpha, and dividing again rounds.
void expectPixelNear(uint32_t actual, uint32_t expected)
{
    // Compares alpha, red, green and blue one by one, as signed ints so that the difference can be
    // negative. A comparison of whole words would let a carry from one channel hide in the next.
    for (int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), 1) << std::hex << "pixel " << actual << " expected " << expected;
    }
}

TEST_F(ImageFile, ReadsStraightAlphaRowsFromTheTop)
{
    // Top row: opaque red, opaque sky blue; bottom row: clear, half-covered orange.
    const Page page{2, 2, 4, EXTRASAMPLE_UNASSALPHA,
        {255, 0, 0, 255, 0, 128, 255, 255, 0, 0, 0, 0, 200, 100, 50, 128}};
    ASSERT_TRUE(writeTiff(path("rgba.tiff"), {page}));

    const Image image = Image::withContentsOfFile(path("rgba.tiff").string());
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.pixelWidth(), 2);
    EXPECT_EQ(image.pixelHeight(), 2);
    ASSERT_EQ(image.pixels().size(), 4u);
    EXPECT_EQ(image.pixels()[0], 0xFFFF0000u);
    // The bytes 0, 128, 255, 255 are packed as alpha FF, red 00, green 80, blue FF. Opaque pixels
    // are compared exactly.
    EXPECT_EQ(image.pixels()[1], 0xFF0080FFu);
    EXPECT_EQ(image.pixels()[2], 0x00000000u);
    // Red 200 at alpha 128 is premultiplied to about 100, and 100 * 255 / 128 gives about 199, one
    // off the stored value.
    expectPixelNear(image.pixels()[3], 0x80C86432u);
}

TEST_F(ImageFile, PremultipliedAlphaComesOutStraight)
{
    // (200, 100, 50) at alpha 128, stored premultiplied.
    const Page page{1, 1, 4, EXTRASAMPLE_ASSOCALPHA, {100, 50, 25, 128}};
    ASSERT_TRUE(writeTiff(path("associated.tiff"), {page}));
    const Image image = Image::withContentsOfFile(path("associated.tiff").string());
    ASSERT_TRUE(image.isValid());
    // Dividing the alpha out again: 100 * 255 / 128 is about 199 and 50 * 255 / 128 about 99.6,
    // both within one of 200 and 100.
    expectPixelNear(image.pixels()[0], 0x80C86432u);
}

TEST_F(ImageFile, WithoutAlphaIsOpaque)
{
    const Page page{1, 2, 3, 0, {10, 20, 30, 40, 50, 60}};
    ASSERT_TRUE(writeTiff(path("rgb.tiff"), {page}));
    const Image image = Image::withContentsOfFile(path("rgb.tiff").string());
    ASSERT_EQ(image.pixels().size(), 2u);
    // 10, 20, 30 is 0A 14 1E in hex, and the missing alpha is filled in as FF.
    EXPECT_EQ(image.pixels()[0], 0xFF0A141Eu);
    EXPECT_EQ(image.pixels()[1], 0xFF28323Cu);
}

TEST_F(ImageFile, ReadsTheFirstPageOnly)
{
    // The pages differ in both dimensions, so reading the second one, or mixing the two, would
    // show in the size.
    ASSERT_TRUE(writeTiff(path("pages.tiff"), {solid(3, 1), solid(1, 5)}));
    const Image image = Image::withContentsOfFile(path("pages.tiff").string());
    EXPECT_EQ(image.pixelWidth(), 3);
    EXPECT_EQ(image.pixelHeight(), 1);
}

TEST_F(ImageFile, DimensionLimitHoldsExactly)
{
    struct Row {
        uint32_t width;
        uint32_t height;
        bool valid;
    };
    // Each side is tried past 4096 by itself, with the other side at 1, so a limit on the pixel
    // count cannot be mistaken for the limit on a side.
    for (const Row& row : {Row{4096, 1, true}, Row{4097, 1, false}, Row{1, 4097, false}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        ASSERT_TRUE(writeTiff(path("wide.tiff"), {solid(row.width, row.height)}));
        EXPECT_EQ(Image::withContentsOfFile(path("wide.tiff").string()).isValid(), row.valid);
    }
}

TEST_F(ImageFile, UnreadableFilesGiveNoPixelsQuietly)
{
    // A readable file whose bytes supply the two truncated ones below.
    ASSERT_TRUE(writeTiff(path("good.tiff"), {solid(16, 16)}));
    std::ifstream good(path("good.tiff"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), {});
    const auto write = [this](const std::string& name, const std::string& contents) {
        // The temporary stream is closed at the end of this statement, so the contents are in the
        // file before anyone reads it.
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    };

    // Covers a path that does not exist, files with no TIFF header, a bare eight-byte header
    // without the directory it points to, a file cut in the middle, and a folder in place of a
    // file.
    const fs::path broken[] = {
        path("missing.tiff"),
        write("empty.tiff", ""),
        write("text.tiff", "this is no image at all"),
        write("header-only.tiff", bytes.substr(0, 8)),
        write("half.tiff", bytes.substr(0, bytes.size() / 2)),
        directory_,
    };
    // Starts after the files are written, so that only messages from reading them are counted.
    StderrCapture stderrText;
    for (const fs::path& file : broken) {
        SCOPED_TRACE(file.filename().string());
        const Image image = Image::withContentsOfFile(file.string());
        EXPECT_FALSE(image.isValid());
        EXPECT_EQ(image.pixelWidth(), 0);
        EXPECT_TRUE(image.pixels().empty());
    }
    EXPECT_EQ(stderrText.text(), "");
}

TEST(ShippedIcon, IsA64By64ColourWheelWithATag)
{
    const Image icon = Image::withContentsOfFile(TINTARO_SOURCE_DIR "/resources/icon.tiff");
    ASSERT_TRUE(icon.isValid());
    // The size is asserted before any pixel is looked up, because at() below relies on a row being
    // 64 pixels wide.
    ASSERT_EQ(icon.pixelWidth(), 64);
    ASSERT_EQ(icon.pixelHeight(), 64);
    // Rows are stored one after another, so (28, 28) is index 28 * 64 + 28 = 1820.
    const auto at = [&icon](int x, int y) { return icon.pixels()[static_cast<std::size_t>(y) * 64 + x]; };
    EXPECT_EQ(at(0, 0) >> 24, 0u) << "corners are clear";
    EXPECT_EQ(at(63, 0) >> 24, 0u);
    EXPECT_EQ(at(28, 28) >> 24, 0xFFu) << "the wheel is opaque";
    // The mask drops the alpha byte, so a difference in opacity alone would not pass for a
    // difference in hue.
    EXPECT_NE(at(48, 16) & 0xFFFFFF, at(10, 40) & 0xFFFFFF) << "hues differ around the wheel";
    EXPECT_EQ(at(40, 50), 0xFFFFFFFFu) << "the tag is white";
}

} // namespace
} // namespace tintaro::platform
