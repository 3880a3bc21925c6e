#pragma once
#include <cstdint>
#include "geometry/vector.h"

// Texture-matrix animation shared by mesh layers and billboards: both carry the same
// members (scale, rotstep, translstepx/y, angle, uoffset, voffset, rotaxis, matrixinterval,
// lastmatrixstep).

// One full turn of the running angle. GL reads the angle in degrees, so it wraps after
// 6.28 degrees rather than 360: the authored speeds were tuned against that.
inline constexpr float texanglewrap = 6.2831855f;

// Steps the running rotation and offsets when more than the interval has passed since the
// last step. Only the upper bounds wrap; negative steps fall without limit.
template <class T>
void steptexturematrix(T& s, std::uint32_t now)
{
    if (now - s.lastmatrixstep <= s.matrixinterval)
        return;
    s.lastmatrixstep = now;
    s.angle += s.rotstep;
    if (s.angle > texanglewrap)
        s.angle -= texanglewrap;
    s.uoffset += s.translstepx;
    if (s.uoffset > 1.0f)
        s.uoffset -= 1.0f;
    s.voffset += s.translstepy;
    if (s.voffset > 1.0f)
        s.voffset -= 1.0f;
}

// Loads scale, rotation (angle in degrees) and translation into the active unit's texture
// matrix, then makes the modelview matrix current again.
void loadtexturematrix(float scale, float angle, const CVector3f& axis, float u, float v);

template <class T>
void loadtexturematrix(const T& s)
{
    loadtexturematrix(s.scale, s.angle, s.rotaxis, s.uoffset, s.voffset);
}

// Identity into the active unit's texture matrix; the modelview matrix current again.
void resettexturematrix();
