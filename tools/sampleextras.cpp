#include "tools/sampleextras.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "tools/gamefolder_images.h"

namespace gamefolder {

namespace {

// Higher than a front jump lifts his feet, so nobody lands in the fire: on its bowl he stood
// in the flames with every edge too far a drop to walk off.
constexpr float kBowlTop = 140.0f;

// A square frustum round `foot`'s vertical from `y0` (half width `half0`) to `y1` (`half1`).
void frustum(MeshBuilder& mesh, const CVector3f& foot, float y0, float half0, float y1, float half1)
{
    std::vector<CVector3f> corners;
    for (const auto& [y, half] : {std::pair{y0, half0}, std::pair{y1, half1}})
        for (const auto& [sx, sz] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
            corners.push_back(foot + CVector3f{sx * half, y, sz * half});
    mesh.convex(corners, {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

CBillBoard effect(const CVector3f& at, float width, float length, const CVector4f& colour, TextureTable& tex,
                  std::initializer_list<const char*> images)
{
    CBillBoard b;
    b.basepos = at;
    b.width = b.maxwidth = width;
    b.length = b.maxlength = length;
    b.color = colour;
    for (const char* image : images)
        b.texture_ids_vec.push_back(tex(image));
    return b;
}

// An emitted billboard that runs along `path` over its life of `life` ms, from its far end back
// to its base, growing to `grown` and fading after `fadeafter` ms.
void travelling(CBillBoard& b, float grown, std::uint32_t fadeafter, std::uint32_t life, const CVector3f& path)
{
    b.maxwidth = b.maxlength = grown;
    b.widthanim = b.lengthanim = 1;
    b.fade = 1;
    b.fadetime = fadeafter;
    b.timetolive = life;
    b.haspath = 1;
    b.pathvector = path;
    b.pathinterval = life;
}

} // namespace

CModelEx brazier(const CVector3f& foot, TextureTable& tex, const Lighting* light)
{
    // A pillar narrowing upwards and the bowl flaring out from its top: no rim stands out over a
    // walker's legs, and the fire burns above his reach.
    MeshBuilder mesh("brazier", tex(imagepath::stone), 200.0f);
    constexpr float neck = 105.0f;
    frustum(mesh, foot, 0.0f, 38.0f, neck, 26.0f);
    frustum(mesh, foot, neck, 26.0f, kBowlTop, 44.0f);
    CModelEx object = worldobject(mesh.build(light), obstacle, false);

    // Read with the level, these start at tick 0: only billboards that never expire stay.
    const CVector3f top = foot + CVector3f{0, kBowlTop, 0};
    CBillBoard flames = effect(top + CVector3f{0, 35, 0}, 55.0f, 70.0f, {1.0f, 0.85f, 0.55f, 0.95f}, tex,
                               {imagepath::blasts[0], imagepath::blasts[1], imagepath::blasts[2], imagepath::blasts[3]});
    // Upright flames turn about the vertical only, flickering through the four blast images.
    flames.hasconstraintaxis = 1;
    flames.constraintaxis = {0.0f, 1.0f, 0.0f};
    flames.animatetextures = 1;
    flames.textureinterval = 90;
    CBillBoard glow = effect(top + CVector3f{0, 30, 0}, 140.0f, 140.0f, {1.0f, 0.6f, 0.3f, 0.35f}, tex, {imagepath::blasts[1]});
    object.billboardsmanager_model.billboards_vec = {glow, flames};

    // A puff of smoke rises 220 over two seconds, swelling and fading as it goes: a path runs
    // from its far end back to the base, so the base is the top of the rise.
    CBillBoard smoke = effect(top + CVector3f{0, 260, 0}, 30.0f, 30.0f, {0.45f, 0.45f, 0.45f, 0.5f}, tex,
                              {imagepath::blasts[2]});
    travelling(smoke, 110.0f, 600, 2000, {0.0f, -220.0f, 0.0f});
    CParticleEmitter puffs;
    puffs.interval = 400;
    puffs.emitterbillboards = {smoke};
    object.particleemittermanager_model.particleemitter_vec = {puffs};
    return object;
}

CBillBoard lampglow(const CVector3f& light, TextureTable& tex)
{
    // Steady, unlike the brazier's: a lamp does not flicker.
    return effect(light, 90.0f, 90.0f, {1.0f, 0.85f, 0.55f, 0.5f}, tex, {imagepath::blasts[1]});
}

CModelEx fountainspray(const CVector3f& spout, float drop, TextureTable& tex)
{
    MeshBuilder mesh("fountain_spray", tex(imagepath::stone), 200.0f);
    mesh.box(spout + CVector3f{-20, -20, -20}, spout + CVector3f{20, -4, 20});
    CModelEx object = worldobject(mesh.build(nullptr), obstacle, false);
    object.colltest = 0;

    // Each jet falls from the spout to the basin 160 out: its path runs from the spout back to
    // where it lands, its base. Two emitters take turns, each throwing four jets a quarter
    // turn apart, the second set turned by an eighth.
    for (int set = 0; set < 2; ++set) {
        CParticleEmitter jets;
        jets.interval = 150;
        for (int k = 0; k < 4; ++k) {
            const float a = 1.5707964f * static_cast<float>(k) + 0.7853982f * static_cast<float>(set);
            const CVector3f out{160.0f * std::sin(a), -drop, 160.0f * std::cos(a)};
            CBillBoard jet = effect(spout + out, 24.0f, 24.0f, {0.8f, 0.9f, 1.0f, 0.75f}, tex, {imagepath::droplet});
            travelling(jet, 60.0f, 500, 900, out * -1.0f);
            jets.emitterbillboards.push_back(std::move(jet));
        }
        object.particleemittermanager_model.particleemitter_vec.push_back(std::move(jets));
    }
    return object;
}

// The idle camera takes a point only from a leaf the last view saw, so a point he walks towards
// looks back at his face. Each stands behind a walker going the way most come through its
// reach, between him and the follow camera's eye, so the switch keeps the view's heading: the
// first behind the start, over the path south; the second over the shed's roof, behind one
// going down the corridor east of the shed to the crawl tunnel (the roof hides it from him
// until he is well past the shed's corner).
std::vector<CVector3f> yardcamerapoints() { return {{0.0f, 150.0f, -1300.0f}, {900.0f, 380.0f, 700.0f}}; }

void addyardextras(CScene& scene, TextureTable& tex, const Lighting& light)
{
    for (const float x : {-450.0f, 450.0f})
        scene.models_vec.push_back(brazier({x, 0, -1000}, tex, &light));
    scene.auxcams_vec = yardcamerapoints();

    // A ramp east of the terrace, its steep face to the east: walking takes nobody down a slope
    // that steep (he stops at the top edge), so he jumps from the terrace's edge, lands on it and
    // slides down it.
    // It runs from the north wall, and the terrace's lowest step runs on to its high face: a
    // slot between it and the wall and a trench between it and the step were pockets a walker
    // went into along the wall or down the stairs, and stood in facing a wall every way.
    // Its foot is a face 20 high, a little above a step: a walker who brushes the slope's low end
    // or its side there slides along it, where the bare slope stopped him dead.
    MeshBuilder slope("slide_ramp", tex(imagepath::stone), 200.0f);
    constexpr float foot = 20.0f;
    const float run = (200.0f - foot) / std::tan(40.0f * 0.017453292f);
    slope.prism({{-600.0f, 0.0f, -1500.0f}, {-600.0f, 200.0f, -1500.0f}, {-600.0f + run, foot, -1500.0f},
                 {-600.0f + run, 0.0f, -1500.0f}},
                {0.0f, 0.0f, 250.0f});
    slope.box({-620.0f, 0.0f, -1500.0f}, {-600.0f, 15.0f, -1250.0f});
    scene.models_vec.push_back(worldobject(slope.build(&light), obstacle, false));

    // A stone ledge jutting 60 from the west wall, its rim 330 up and its underside cut back at
    // 45 degrees. A far leap at it meets the rim with the top of the body: nothing below the rim
    // stands out to stop him first, so his hands close on the rim itself as he flies into it.
    MeshBuilder ledge("wall_ledge", tex(imagepath::stone), 200.0f);
    ledge.prism({{kWallLedgeRimX, kWallLedgeRim, kWallLedgeZ0},
                 {-1510.0f, kWallLedgeRim, kWallLedgeZ0},
                 {-1510.0f, kWallLedgeRim - 70.0f, kWallLedgeZ0}},
                {0.0f, 0.0f, kWallLedgeZ1 - kWallLedgeZ0});
    scene.models_vec.push_back(worldobject(ledge.build(&light), obstacle, false));
}

void addtownextras(CScene& scene, TextureTable& tex, const Lighting& light)
{
    for (const float x : {-350.0f, 350.0f})
        scene.models_vec.push_back(brazier({x, 0, -5000}, tex, &light));
    scene.models_vec.push_back(fountainspray({0, 320, 1500}, 200.0f, tex));
}

} // namespace gamefolder

namespace samplehero {

void addslidejumps(CAnimModel& hero)
{
    std::int32_t jump = -1;
    for (std::size_t d = 0; d < hero.animodata_vec.size(); ++d)
        if (hero.animodata_vec[d].animoid == ST_FRONT_NORMALJUMP && jump < 0)
            jump = static_cast<std::int32_t>(d);
    if (jump < 0)
        return;
    const std::vector<std::string> keys{"UP", "RALT"};
    for (CAnimotion_Data& data : hero.animodata_vec) {
        if (data.animoid != ST_FRONT_SLIDE && data.animoid != ST_BACK_SLIDE)
            continue;
        for (CPressedKeysSettings& rule : data.pressedkeyssettings_vec)
            if (rule.pressedkeys_vec == keys) {
                rule.immediate = 1;
                rule.instepanimodata_index = rule.legsanimodata_index = jump;
                rule.instepanimoid = rule.legsanimoid = ST_FRONT_NORMALJUMP;
                rule.funccalls_vec = {0};
            }
    }
}

} // namespace samplehero
