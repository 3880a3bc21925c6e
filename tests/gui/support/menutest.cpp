#include "menutest.h"

#include <fstream>
#include <iterator>
#include <random>

#include "base/bytes.h"
#include "gui/guitextures.h"
#include "platform/headless/headless.h"
#include "shell/ogl.h"

namespace menutest {

GameFolder::GameFolder() : previous_(std::filesystem::current_path())
{
    std::random_device seed;
    root_ = std::filesystem::temp_directory_path() / ("menutest-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
}

GameFolder::~GameFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void GameFolder::write(const std::string& relative, const Bytes& bytes) const
{
    const std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes GameFolder::read(const std::string& relative) const
{
    std::ifstream in(root_ / relative, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void GameFolder::makefolder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }

bool GameFolder::exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }

Screen::Screen(int width, int height)
    : width_(screenwidth), height_(screenheight), fwidth_(fscreenwidth), fheight_(fscreenheight)
{
    screenwidth = width;
    screenheight = height;
    fscreenwidth = static_cast<float>(width);
    fscreenheight = static_cast<float>(height);
}

Screen::~Screen()
{
    screenwidth = width_;
    screenheight = height_;
    fscreenwidth = fwidth_;
    fscreenheight = fheight_;
}

Bytes configbytes(std::int32_t width, std::int32_t height, std::int32_t reserved, std::int32_t volume)
{
    ByteWriter w;
    w.i32(width);
    w.i32(height);
    w.i32(reserved);
    w.i32(volume);
    return w.data();
}

Bytes solidgtx(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    constexpr std::int32_t glrgba = 0x1908;
    ByteWriter w;
    w.i32(4);
    w.i32(width);
    w.i32(height);
    w.i32(glrgba);
    for (int i = 0; i < width * height; ++i) {
        w.u8(r);
        w.u8(g);
        w.u8(b);
        w.u8(a);
    }
    return w.data();
}

std::vector<std::string> boxes()
{
    std::vector<std::string> out;
    for (const platform::headless::Box& box : platform::headless::messageboxes())
        out.push_back(box.caption + ": " + box.text);
    return out;
}

void buildmenus(CGuiEngine& gui) { loadguitextures(gui, 1); }

int row(int y) { return screenheight - y; }

} // namespace menutest
