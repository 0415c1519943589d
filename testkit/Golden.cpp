/*
 * Checks drawn pictures against reviewed PNGs and counts how pictures differ. ExpectMatchesGolden
 * finds its file under the source root: with WARD_UPDATE_GOLDEN set it writes the picture there
 * and skips the test, otherwise it loads the file and compares pixel by pixel within a
 * GoldenTolerance. DifferingPixels and BlackShare give plain counts without failing anything.
 * SaveForReview writes a picture into a pictures folder beside the program's folder.
 */
#include "testkit/Golden.h"

#include "platform/gdi/WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace testkit {

platform::Image Capture(HWND hwnd) { return platform::CaptureWindow(hwnd); }

namespace {

// Largest difference over the three low bytes; the top byte (alpha) is never looked at. For
// 0x102030 against 0x122A30 the bytes differ by 0, 10 and 2, giving 10.
int ChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift : { 0, 8, 16 })
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

} // namespace

void ExpectMatchesGolden(const platform::Image& actual, const std::string& relative, GoldenTolerance tolerance)
{
    const std::string golden = SourcePath(relative);
    // GTEST_SKIP returns from this function, so a rewritten golden is never compared with itself.
    if (std::getenv("WARD_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(actual.SavePng(golden.c_str())) << actual.LastError();
        GTEST_SKIP() << "rewrote " << golden;
    }
    platform::Image expected;
    ASSERT_TRUE(expected.LoadPng(golden.c_str())) << golden << ": " << expected.LastError();
    // Sizes must agree first: the loop reads both pictures at the same x and y.
    ASSERT_EQ(expected.Width(), actual.Width());
    ASSERT_EQ(expected.Height(), actual.Height());
    long differing = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (ChannelDistance(actual.Pixel(x, y), expected.Pixel(x, y)) <= tolerance.channel)
                continue;
            // Single pixels are reported only when no share of differences is allowed, and only
            // the first five.
            if (differing++ < 5 && tolerance.share == 0.0)
                ADD_FAILURE() << "pixel " << x << "," << y << " differs";
        }
    }
    // Truncated: a share of 0.001 over 200 x 100 pixels allows 20; a share of 0 allows none.
    const long allowed = static_cast<long>(tolerance.share * actual.Width() * actual.Height());
    EXPECT_LE(differing, allowed) << differing << " pixels differ from " << golden;
}

int DifferingPixels(const platform::Image& a, const platform::Image& b)
{
    if (a.IsNull() || b.IsNull() || a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differing += (a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return differing;
}

double BlackShare(const platform::Image& image)
{
    if (image.IsNull() || image.Width() == 0 || image.Height() == 0)
        return 0.0;
    long black = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            black += (image.Pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    // For example 50 black pixels in a 20 x 10 picture give 0.25.
    return double(black) / (double(image.Width()) * image.Height());
}

bool SaveForReview(const platform::Image& image, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(ProgramFolder()).parent_path() / "pictures";
    std::error_code ec;
    // A failure to make the folder is left to show up as a failed save.
    std::filesystem::create_directories(folder, ec);
    return image.SavePng((folder / (name + ".png")).c_str());
}

} // namespace testkit
