#pragma once
// What the menu tests share: a game folder to work in, the screen size the menus
// read, image files and the menus built in one call.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/guiengine.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"

namespace menutest {

using testsupport::Bytes;

// The game folder the menus read and write: the working directory while it lives.
using GameFolder = testsupport::WorkingFolder;

// Sets the configured screen size the menus read; the old one comes back afterwards.
class Screen {
public:
    Screen(int width, int height);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

private:
    int width_, height_;
    float fwidth_, fheight_;
};

// Four little-endian 32-bit integers, as "gamcfg.cfg" holds them.
Bytes configbytes(std::int32_t width, std::int32_t height, std::int32_t reserved, std::int32_t volume);

// A ".gtx" image of one colour (RGBA, w x h).
Bytes solidgtx(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

using testsupport::boxes;

// The menus built from the game's own image lists.
void buildmenus(CGuiEngine& gui);

// Window row (top-left origin) of an upward y on the current screen.
int row(int y);

} // namespace menutest
