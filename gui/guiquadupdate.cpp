/*
 * Steps a menu quad once per call and tests whether the cursor is over it. The hover result only
 * picks the bound that the shade moves towards, while `fadeout` picks the one for alpha. Both move
 * by a fixed amount per call, whereas the flip-book runs on elapsed ticks.
 */
#include "gui/guiquad.h"

#include <initializer_list>

namespace {

constexpr float shadestep = 0.06f;
constexpr float brightest = 1.0f;
constexpr float transparent = 0.0f;
constexpr float opaque = 1.0f;

// Moves every component one step towards `bound`, deciding on the first alone so that
// components that start equal stay equal; `down` gives the direction.
void stepcomponents(float first, std::initializer_list<float*> all, float step, float bound, bool down)
{
    // Computed and compared in single precision, as stored: with double sums the
    // bright bound would be reached one call late.
    const float moved = down ? first - step : first + step;
    // Testing the moved value stops overshoot: 0.98 rising by 0.06 gives 1.04, so all components
    // become exactly 1.0. A value already past the bound lands on it at once: 0 while hovered goes
    // straight to 0.4.
    const bool reached = down ? !(moved > bound) : moved >= bound;
    for (float* c : all)
        *c = reached ? bound : (down ? *c - step : *c + step);
}

} // namespace

void CGuiQuad::update(std::uint32_t tick, bool hovered)
{
    if (unique_textid_vec.size() >= 2) {
        if (lastframetick == 0)
            lastframetick = tick;
        // Unsigned subtraction stays right when the tick counter wraps. A late call still advances
        // one frame only.
        if (tick - lastframetick > frametime) {
            lastframetick = tick;
            currframe = static_cast<std::size_t>(currframe) + 1 >= unique_textid_vec.size() ? 0 : currframe + 1;
        }
    }

    const float shadebound = hovered ? guiquadhoverdarkest : brightest;
    const float fadebound = fadeout ? transparent : opaque;
    if (singlecolour) {
        CVector4f& c = quadcolour;
        stepcomponents(c.x, {&c.x, &c.y, &c.z}, shadestep, shadebound, hovered);
        stepcomponents(c.w, {&c.w}, shadestep, fadebound, fadeout != 0);
    } else {
        std::array<CVector4f, 4>& c = cornercolours;
        // Corner 0 decides for all four, so differing corners keep their differences until it
        // reaches the bound.
        stepcomponents(c[0].x,
                       {&c[0].x, &c[0].y, &c[0].z, &c[1].x, &c[1].y, &c[1].z, &c[2].x, &c[2].y, &c[2].z, &c[3].x,
                        &c[3].y, &c[3].z},
                       shadestep, shadebound, hovered);
        stepcomponents(c[0].w, {&c[0].w, &c[1].w, &c[2].w, &c[3].w}, shadestep, fadebound, fadeout != 0);
    }
}

bool CGuiQuad::contains(int x, int y, int dx, int dy) const
{
    // The cut comes before the shift: 10.7 with dx 5 gives 15, so x 16 can be inside but 15
    // cannot.
    const int left = static_cast<int>(corners[2].x) + dx;
    const int bottom = static_cast<int>(corners[2].y) + dy;
    const int right = static_cast<int>(corners[0].x) + dx;
    const int top = static_cast<int>(corners[0].y) + dy;
    return left < x && x < right && bottom < y && y < top;
}

bool CGuiQuad::contains(int x, int y) const { return contains(x, y, 0, 0); }

void CGuiQuad::beginslide(std::uint32_t tick)
{
    motionstarttick = tick;
    startcorners = corners;
}

std::uint32_t CGuiQuad::currenttexture() const
{
    if (currframe < 0 || static_cast<std::size_t>(currframe) >= unique_textid_vec.size())
        return 0;
    return unique_textid_vec[static_cast<std::size_t>(currframe)];
}
