#include "tools/sampletowncalm.h"

#include <string>
#include <vector>

namespace gamefolder {

namespace {

constexpr float kThick = 60.0f;
constexpr float kHigh = 300.0f;
constexpr std::int32_t kClipRounds = 2;

} // namespace

void addtownyard(CScene& scene, TextureTable& tex, const Lighting& light)
{
    constexpr float w = townyardwest, e = townyardeast, s = townyardsouth, n = townyardnorth;
    constexpr float x = townyardgatex, g = townyardgatehalf;
    constexpr float screen = townyardscreensouth, half = townyardscreenhalf;
    const std::vector<Box> walls{
        {{w - kThick, 0, s - kThick}, {x - g, kHigh, s}},
        {{x + g, 0, s - kThick}, {e + kThick, kHigh, s}},
        {{w - kThick, 0, n}, {e + kThick, kHigh, n + kThick}},
        {{w - kThick, 0, s}, {w, kHigh, n}},
        {{e, 0, s}, {e + kThick, kHigh, n}},
        // Inside the gate: a line of fire in through the gap ends on it.
        {{x - half, 0, screen}, {x + half, kHigh, screen + kThick}},
    };
    // One world object a wall, so that the grid marks each wall's cells alone, and each is
    // its own box in a line of fire.
    int k = 0;
    for (const Box& b : walls) {
        MeshBuilder mesh("town_yard_wall_" + std::to_string(++k), tex(imagepath::stone), 300.0f);
        mesh.box(b.lo, b.hi);
        scene.models_vec.push_back(worldobject(mesh.build(&light), obstacle, false));
    }
    const CVector3f c{x, 0.0f, (s + n) * 0.5f};
    MeshBuilder well("town_yard_well", tex(imagepath::brick), 100.0f);
    well.box({c.x - 100, 0, c.z - 100}, {c.x + 100, 90, c.z + 100});
    scene.models_vec.push_back(worldobject(well.build(&light), obstacle, false));
}

void shorttownclips(CScene& scene)
{
    for (CAmmunitionPackProperties& pack : scene.worldammunitionpacks_vec)
        pack.fullstock = kClipRounds;
}

} // namespace gamefolder
