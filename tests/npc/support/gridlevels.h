#pragma once
// Levels built in code for the world grid build: an octree root cube and world models
// that are nothing but culling boxes. Shared by the tests and the grid benchmark.

#include <cmath>
#include <cstdint>

#include "base/random.h"
#include "scene/scene.h"

namespace gridlevels {

// A box from its centre and its three full-length edges (right-handed), with the
// corners and planes the level file would carry.
inline CBox makebox(const CVector3f& centre, const CVector3f& a0, const CVector3f& a1, const CVector3f& a2)
{
    CBox box;
    box.centre = centre;
    box.axes = {a0, a1, a2};
    box.sizes = {length(a0), length(a1), length(a2)};
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    box.setupfaceedges();
    return box;
}

// Axis-aligned box spanning [x0, x1] x [y0, y1] x [z0, z1].
inline CBox aabox(float x0, float x1, float y0, float y1, float z0, float z1)
{
    return makebox({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, 0, 0}, {0, y1 - y0, 0},
                   {0, 0, z1 - z0});
}

// A scene whose octree root is the cube with minimum corner (x, y, z) and edge `edge`.
inline CScene levelwithroot(float x, float y, float z, float edge)
{
    CScene scene;
    COctreeNode& root = scene.octreenodes_vec.emplace_back();
    root.box = aabox(x, x + edge, y, y + edge, z, z + edge);
    return scene;
}

inline CModelEx model(const CBox& box, std::int32_t digit, std::uint8_t collides = 1)
{
    CModelEx m;
    m.modelbox = box;
    m.worldgriddigit = digit;
    m.colltest = collides;
    return m;
}

// `count` boxes of 50 to 3000 units, turned about y and tilted, of every grid digit,
// some not colliding, spread over a root cube of edge `edge` at (-edge / 3, 0, -edge / 4).
// Every seventh box keeps the corners of one box but the planes of a moved one, as a
// hand-edited level file may.
inline CScene randomlevel(float edge, int count, std::uint32_t seed)
{
    gamesrand(seed);
    auto uniform = [](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gamerand()) / gamerandmax; };
    const float x0 = -edge / 3.0f;
    const float z0 = -edge / 4.0f;
    CScene scene = levelwithroot(x0, 0.0f, z0, edge);
    for (int i = 0; i < count; ++i) {
        const float yaw = uniform(0.0f, 6.2831855f);
        const float tilt = (i % 3 == 0) ? uniform(-0.6f, 0.6f) : 0.0f;
        const float cy = std::cos(yaw), sy = std::sin(yaw), ct = std::cos(tilt), st = std::sin(tilt);
        const float w = uniform(50.0f, 3000.0f), h = uniform(50.0f, 800.0f), d = uniform(50.0f, 3000.0f);
        // Yaw about y after a tilt about x: still right-handed.
        const CVector3f a0{w * cy, 0.0f, -w * sy};
        const CVector3f a1{h * sy * st, h * ct, h * cy * st};
        const CVector3f a2{d * sy * ct, -d * st, d * cy * ct};
        const CVector3f centre{uniform(x0 - 500.0f, x0 + edge + 500.0f), uniform(-200.0f, 200.0f),
                               uniform(z0 - 500.0f, z0 + edge + 500.0f)};
        CBox box = makebox(centre, a0, a1, a2);
        if (i % 7 == 6) {
            const CBox moved = makebox(centre + CVector3f{uniform(-400, 400), 0.0f, uniform(-400, 400)}, a0, a1, a2);
            box.planes = moved.planes;
        }
        const std::int32_t digit = static_cast<std::int32_t>(gamerand() % 11) - 1;  // -1 .. 9
        scene.models_vec.push_back(model(box, digit, gamerand() % 8 != 0));
    }
    return scene;
}

}  // namespace gridlevels
