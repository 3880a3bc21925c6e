#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "geometry/geometry.h"

// One textured screen rectangle of the menus and the letters reader: corners in
// pixels (0 right top, 1 left top, 2 left bottom, 3 right bottom; texture
// coordinates (1,1), (0,1), (0,0), (1,0)), a flip-book, hover darkening, an
// alpha fade and an open and a close slide.
// The quad names GL textures but owns none: they belong to the texture table
// they were loaded into, so copies may share them freely.
// The shade hover takes a quad's colour down to.
inline constexpr float guiquadhoverdarkest = 0.4f;

class CGuiQuad {
public:
    std::uint8_t singlecolour = 1;  // set: drawn and shaded with quadcolour; clear: per corner
    std::uint8_t fadeout = 0;       // set: alpha falls towards 0; clear: rises towards 1
    std::uint32_t frametime = 0;    // ms each flip-book frame stays
    std::int32_t currframe = 0;     // index into unique_textid_vec
    std::uint32_t lastframetick = 0;  // 0: flip-book not started
    std::uint32_t motionstarttick = 0;
    std::uint32_t motiondelay = 0;  // wait after motionstarttick before sliding
    std::array<CVector3f, 4> corners{};
    std::array<CVector3f, 4> startcorners{};  // corners when the slide began
    CVector3f openmotion{};
    CVector3f closemotion{};
    std::vector<std::uint32_t> unique_textid_vec;  // flip-book frames (GL texture names)
    std::array<CVector4f, 4> cornercolours{};
    CVector4f quadcolour{};

    bool operator==(const CGuiQuad&) const = default;

    // One frame's step: flip-book, hover shading (0.06 towards 0.4 while hovered,
    // back towards 1.0 otherwise) and the alpha fade. Steps are per call, not per ms.
    void update(std::uint32_t tick, bool hovered);

    // Cursor (x right, y up, window pixels) strictly inside corners 2 and 0, each
    // corner cut to whole pixels: a cursor on the border is outside.
    bool contains(int x, int y) const;
    // The same for the rectangle moved by (dx, dy) whole pixels.
    bool contains(int x, int y, int dx, int dy) const;

    // A slide starts from where the quad stands now.
    void beginslide(std::uint32_t tick);

    // Texture of the current flip-book frame; 0 (untextured) when there is none.
    std::uint32_t currenttexture() const;

    // Draws the quad as one GL quad with its current texture, in quadcolour (or per
    // corner when singlecolour is clear and `forcequadcolour` is false).
    void draw(bool forcequadcolour = false) const;
    // The same, and while hover has shaded it darker, its texture once more added onto it as
    // much as the shade has fallen: a button under the cursor reads lit, not greyed out.
    void drawlit(bool forcequadcolour = false) const;
};
