// The program in a window on a virtual X display: a tap on a toggle shows in the window's pixels,
// and the window shows what the headless run of the same script draws.
//
// Run by CTest as "WindowUnderXvfb", which names the program in $TESSARY_PROGRAM. The X screen is
// captured with `xwd -root` while the script waits after each of its screenshots (the screenshot
// file appearing is the signal), and the capture is decoded here.

#include "platform/Files/Files.h"
#include "platform/Render/Image.h"
#include "platform/Window/FrameOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Platform::Render::Image;
using Platform::Render::Rgba8;

constexpr int Width = 540, Height = 1170;
const std::string Check = "/WidgetGallery/Column/Toggles/ToggleB/ToggleBCheck";

// An X window dump in ZPixmap form with 24 or 32 bits per pixel, as RGBA rows top first.
Image DecodeXwd(const std::vector<uint8_t>& bytes) {
    auto card32 = [&](size_t at) -> uint32_t {
        if (at + 4 > bytes.size())
            throw std::runtime_error("xwd: cut short in its header");
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    const uint32_t headerSize = card32(0), version = card32(4), format = card32(8);
    const uint32_t width = card32(16), height = card32(20), byteOrder = card32(28);
    const uint32_t bitsPerPixel = card32(44), bytesPerLine = card32(48);
    const uint32_t masks[3] = {card32(56), card32(60), card32(64)};
    const uint32_t colours = card32(76);
    if (version != 7 || format != 2)
        throw std::runtime_error("xwd: not a version 7 ZPixmap dump");
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw std::runtime_error("xwd: " + std::to_string(bitsPerPixel) + " bits per pixel");
    const size_t start = size_t{headerSize} + size_t{colours} * 12;
    if (width < 1 || height < 1 || width > 8192 || height > 8192 ||
        start + size_t{bytesPerLine} * height > bytes.size() || bytesPerLine < width * (bitsPerPixel / 8))
        throw std::runtime_error("xwd: the pixels do not fit the file");
    Image out(static_cast<int>(width), static_cast<int>(height));
    const uint32_t step = bitsPerPixel / 8;
    auto channel = [](uint32_t pixel, uint32_t mask) -> uint8_t {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const uint32_t max = mask >> shift;
        return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
    };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = bytes.data() + start + size_t{y} * bytesPerLine + size_t{x} * step;
            uint32_t pixel = 0;
            for (uint32_t i = 0; i < step; ++i)
                pixel |= uint32_t{p[byteOrder == 0 ? i : step - 1 - i]} << (8 * i);
            out.At(static_cast<int>(x), static_cast<int>(y)) = {
                channel(pixel, masks[0]), channel(pixel, masks[1]), channel(pixel, masks[2]), 255};
        }
    return out;
}

// The centre of an element's rectangle in a screen dump, as image pixels (rows top first).
std::optional<std::pair<int, int>> CentreIn(const std::string& dump, const std::string& path) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(path + " ", 0) != 0)
            continue;
        auto at = line.find("rect=");
        if (at == std::string::npos)
            return std::nullopt;
        float x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str() + at, "rect=%f,%f,%f,%f", &x, &y, &w, &h) != 4)
            return std::nullopt;
        return std::pair{static_cast<int>(x + w / 2), Height - 1 - static_cast<int>(y + h / 2)};
    }
    return std::nullopt;
}

int Distance(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Quote(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class WindowUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("TESSARY_PROGRAM");
        if (!program || !*program)
            GTEST_SKIP() << "run through CTest (it names the program in TESSARY_PROGRAM)";
        program_ = program;
        dir_ = fs::temp_directory_path() / ("tessary-xvfb-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "window");
        fs::create_directories(dir_ / "headless");
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure())
            fs::remove_all(dir_, ec);
    }

    fs::path program_, dir_;
};

// The script: the gallery settles, a picture; a tap on toggle B, a picture. After each picture it
// waits, so the X screen can be captured showing that frame. The gallery's dial is a plain square, as
// in gallery.play.
const std::string AllowDial = "allow /WidgetGallery/Column/Dial/DialImage \"the dial is a plain square\"\n";
const std::string Script = "wait-for-text \"Ready\"\n"
                           "wait 5\n" +
                           AllowDial +
                           "screenshot before.png\n"
                           "wait 120\n"
                           "tap ToggleB\n"
                           "wait 5\n"
                           "assert ToggleBCheck visible\n"
                           "dump after.txt\n" +
                           AllowDial +
                           "screenshot after.png\n"
                           "wait 120\n";

TEST_F(WindowUnderXvfb, ATapShowsInTheWindowAsInTheHeadlessPicture) {
    for (const char* where : {"window", "headless"})
        Platform::Files::WriteAllText(dir_ / where / "tap.play", Script);

    // Leak checks stay off for the window's run: the display libraries SDL loads keep their
    // allocations past exit. The headless run below keeps them on.
    const fs::path w = dir_ / "window";
    std::ostringstream sh;
    sh << "set -u\n"
       << "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " << Quote(program_) << " --window --screen " << Width
       << "x" << Height << " --scene WidgetGallery --data-dir " << Quote(w / "data") << " --play "
       << Quote(w / "tap.play") << " > " << Quote(w / "log") << " 2>&1 &\n"
       << "pid=$!\n"
       << "capture() {\n"
       << "  i=0\n"
       << "  while [ ! -f \"$1\" ]; do\n"
       << "    kill -0 $pid 2>/dev/null || return 1\n"
       << "    i=$((i+1)); [ $i -lt 800 ] || return 1\n"
       << "    sleep 0.05\n"
       << "  done\n"
       << "  xwd -root -silent > \"$2\"\n"
       << "}\n"
       << "capture " << Quote(w / "before.png") << " " << Quote(w / "before.xwd") << "\n"
       << "capture " << Quote(w / "after.png") << " " << Quote(w / "after.xwd") << "\n"
       << "wait $pid\n"
       << "echo $? > " << Quote(w / "code") << "\n";
    Platform::Files::WriteAllText(dir_ / "run.sh", sh.str());
    const std::string command = "xvfb-run -a -s '-screen 0 " + std::to_string(Width) + "x" +
                                std::to_string(Height) + "x24' sh " + Quote(dir_ / "run.sh") + " > " +
                                Quote(dir_ / "xvfb.log") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << Platform::Files::ReadAllText(dir_ / "xvfb.log").value_or("");
    const std::string log = Platform::Files::ReadAllText(w / "log").value_or("");
    ASSERT_EQ(Platform::Files::ReadAllText(w / "code").value_or("?"), "0\n") << log;
    EXPECT_NE(log.find("play: 10 steps passed"), std::string::npos) << log;
    EXPECT_NE(log.find("Tessary: window frames"), std::string::npos) << log;

    const fs::path h = dir_ / "headless";
    const std::string headless = Quote(program_) + " --headless --screen " + std::to_string(Width) + "x" +
                                 std::to_string(Height) + " --scene WidgetGallery --data-dir " +
                                 Quote(h / "data") + " --play " + Quote(h / "tap.play") + " > " +
                                 Quote(h / "log") + " 2>&1";
    ASSERT_EQ(std::system(headless.c_str()), 0) << Platform::Files::ReadAllText(h / "log").value_or("");

    Image before = DecodeXwd(*Platform::Files::ReadAllBytes(w / "before.xwd"));
    Image after = DecodeXwd(*Platform::Files::ReadAllBytes(w / "after.xwd"));
    Image picture = Platform::Render::ReadPng(h / "after.png");
    ASSERT_EQ(after.Width(), Width);
    ASSERT_EQ(after.Height(), Height);
    ASSERT_EQ(picture.Width(), Width);
    ASSERT_EQ(picture.Height(), Height);

    // The checkmark of toggle B: absent before the tap (the window shows what the headless picture
    // shows there), the mark's green after it.
    auto centre = CentreIn(*Platform::Files::ReadAllText(h / "after.txt"), Check);
    ASSERT_TRUE(centre) << "no " << Check << " in the dump";
    const auto [cx, cy] = *centre;
    const Rgba8 mark{51, 153, 77, 255};
    const Image pictureBefore = Platform::Render::ReadPng(h / "before.png");
    EXPECT_GT(Distance(before.At(cx, cy), mark), 30);
    EXPECT_LE(Distance(before.At(cx, cy), pictureBefore.At(cx, cy)), 3);
    EXPECT_LE(Distance(after.At(cx, cy), mark), 3);
    EXPECT_LE(Distance(picture.At(cx, cy), mark), 3);

    // The whole window against the headless picture of the same script, but for the development
    // overlay's corner (the window's own, never in a screenshot), which is dark behind its text.
    const Platform::Render::PixelRect overlay = Platform::Window::FrameOverlayBox(Width, Height);
    if (!overlay.IsEmpty()) {
        const int ox = overlay.x + 1, oy = overlay.Bottom() - 2;
        EXPECT_LT(after.At(ox, oy).r + 10, std::max(picture.At(ox, oy).r, uint8_t{12}))
            << "no overlay in the corner";
    }
    int off = 0, worst = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (x >= overlay.x && x < overlay.Right() && y >= overlay.y && y < overlay.Bottom())
                continue;
            int d = Distance(after.At(x, y), picture.At(x, y));
            worst = std::max(worst, d);
            off += d > 3;
        }
    EXPECT_LE(off, Width * Height / 1000) << "pixels off by more than 3 levels; worst " << worst;
}

} // namespace
