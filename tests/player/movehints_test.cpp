// The hint words by the hero, as the frame's update works them out: what to do before ivy, a
// door, a rim, a top to jump onto or a face that stops him, and which way the nearest valuable
// lies. Each scene is built in code, its octree over the models as a level's is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "geometry/box.h"
#include "geometry/collvolumes.h"
#include "geometry/sweep.h"
#include "import/octreebuild.h"
#include "import/triedges.h"
#include "render/door.h"
#include "scene/scene.h"
#include "tests/common/freshhints.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

// A scene whose hero stands at (100, 50, 100) facing +x, 60 wide, 180 tall and 80 deep.
class HintScene : public testing::Test {
protected:
    void SetUp() override
    {
        scene_ = std::make_unique<CScene>();
        // A valuable left in the world, as in a level that is not finished.
        scene().worldaccess.valuables_vec.emplace_back();
        CAnimModel& hero = scene().hero;
        hero.position = {100.0f, 50.0f, 100.0f};
        // Facing +x, his left -z.
        hero.globalrot.setangle(0.5f * std::numbers::pi_v<float>);
        hero.mainbox.axes = {CVector3f{0.0f, 0.0f, -30.0f}, CVector3f{0.0f, 180.0f, 0.0f}, CVector3f{40.0f, 0.0f, 0.0f}};
        hero.mainbox.centre = hero.position;
        hero.mainbox.computecorners();
    }
    CScene& scene() { return *scene_; }

    std::unique_ptr<CScene> scene_;
};

// The count says which way and how far over the ground the nearest valuable lies from him, by
// his own axes, whatever its height; the farther ones do not count.
TEST_F(HintScene, TheValuablesLeftSayWhichWayTheNearestLies)
{
    CAnimModel& hero = scene().hero;
    struct Case {
        std::vector<CVector3f> at;
        const char* label;
    };
    const Case cases[] = {
        {{{400.0f, 300.0f, 110.0f}}, "1 left (nearest: ahead, 3 m, up high)"},
        {{{400.0f, 140.0f, 110.0f}}, "1 left (nearest: ahead, 3 m)"},
        {{{90.0f, -160.0f, 400.0f}}, "1 left (nearest: right, 3 m, below)"},
        // His feet at -40: a step or so below them is no way down to look for; on the ground
        // beside a low top he stands on, it is.
        {{{90.0f, -60.0f, 400.0f}}, "1 left (nearest: right, 3 m)"},
        {{{90.0f, -79.0f, 400.0f}}, "1 left (nearest: right, 3 m, below)"},
        {{{-300.0f, 0.0f, 60.0f}}, "1 left (nearest: behind, 4 m)"},
        {{{120.0f, 0.0f, -200.0f}}, "1 left (nearest: left, 3 m)"},
        {{{90.0f, 0.0f, 400.0f}}, "1 left (nearest: right, 3 m)"},
        {{{100.0f, 0.0f, 2650.0f}}, "1 left (nearest: right, 26 m)"},
        // Over his head: no nearer than a metre.
        {{{100.0f, 400.0f, 100.0f}}, "1 left (nearest: ahead, 1 m, up high)"},
        // Nearest in a straight line: one on a top right over him lies farther than one on the ground a few steps off.
        {{{130.0f, 300.0f, 100.0f}, {100.0f, 50.0f, -100.0f}}, "2 left (nearest: left, 2 m)"},
        {{{900.0f, 0.0f, 100.0f}, {100.0f, 0.0f, 300.0f}, {-500.0f, 0.0f, 100.0f}}, "3 left (nearest: right, 2 m)"},
    };
    std::vector<CScene::CWorldAccess::CValuable>& lying = scene().worldaccess.valuables_vec;
    for (const Case& c : cases) {
        lying.assign(c.at.size(), {});
        for (std::size_t i = 0; i < c.at.size(); ++i)
            lying[i].position = c.at[i];
        EXPECT_EQ(valuablesleftlabel(scene()), c.label);
    }
    hero.flags[CAnimModel::flag_isdead] = 1;
    EXPECT_EQ(valuablesleftlabel(scene()), "3 left") << "no way for the dead";
    lying.clear();
    EXPECT_EQ(valuablesleftlabel(scene()), "");
}

// The faces of a box from lo to hi: the grab's probes meet faces, not a model's box.
std::vector<CTriangle> boxfaces(const CVector3f& lo, const CVector3f& hi)
{
std::vector<CTriangle> faces;
const auto quad = [&](const CVector3f& a, const CVector3f& b, const CVector3f& c, const CVector3f& d,
                      const CVector3f& n) {
    for (const std::array<CVector3f, 3>& corners : {std::array{a, b, c}, std::array{a, c, d}}) {
        CTriangle tri;
        tri.cornerpoints = corners;
        tri.plane.setequation(n, -dot(n, a));
        faces.push_back(tri);
    }
};
quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0});
quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0});
quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1});
quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {0, 0, 1});
quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0});
quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {0, -1, 0});
return faces;
}

// The climbable wall from x 140 to 260 before him, z 0 .. 200, from below his feet up to 350.
CModelEx climbablewall()
{
    CModelEx wall;
    wall.canclimb = 1;
    wall.model.trifaces_vec = boxfaces({140.0f, -50.0f, 0.0f}, {260.0f, 350.0f, 200.0f});
    wall.modelbox.centre = {200.0f, 175.0f, 100.0f};
    wall.modelbox.axes = {CVector3f{120.0f, 0.0f, 0.0f}, CVector3f{0.0f, 350.0f, 0.0f}, CVector3f{0.0f, 0.0f, 200.0f}};
    wall.modelbox.computecorners();
    return wall;
}

// A block whose top's west rim runs along z from z0 to z1 at x, y, over its west face (or,
// `eaves` on, that face set back 20 under the rim).
CModelEx rimblock(float x, float y, float z1, bool eaves = false, float z0 = 0.0f, float deep = 300.0f)
{
CModelEx block;
block.model.verts_vec = {{x, y, z0}, {x, y, z1}, {x + deep, y, z0}, {x + deep, y, z1}};
CTriangle top;
top.vertindices = {0, 1, 2};
top.neighhangtris_vec = {{0, 0, 1}};
CTriangle back;
back.vertindices = {1, 3, 2};
for (CTriangle* half : {&top, &back}) {
    for (std::size_t k = 0; k < 3; ++k)
        half->cornerpoints[k] = block.model.verts_vec[half->vertindices[k]];
    half->plane.setequation({0.0f, 1.0f, 0.0f}, -y);
}
const float fx = eaves ? x + 20.0f : x;
CTriangle face;
face.cornerpoints = {CVector3f{fx, y - 200.0f, -100.0f}, CVector3f{fx, y - 200.0f, 300.0f}, CVector3f{fx, y, 100.0f}};
face.plane.setequation({-1.0f, 0.0f, 0.0f}, fx);
block.model.trifaces_vec = {top, back, face};
block.modelbox.centre = {x + deep / 2, y / 2, (std::min(z0, -100.0f) + std::max(z1, 300.0f)) / 2};
block.modelbox.axes = {CVector3f{deep, 0.0f, 0.0f}, CVector3f{0.0f, y, 0.0f},
                       CVector3f{0.0f, 0.0f, std::max(z1, 300.0f) - std::min(z0, -100.0f)}};
block.modelbox.computecorners();
return block;
}

// A level slab from x0 to x1 at height y, z -50 .. 250: a roof over a wall's top, eaves over his
// head, or the ground he stands on.
CModelEx slab(float x0, float x1, float y)
{
CModelEx over;
over.model.verts_vec = {{x0, y, -50.0f}, {x1, y, -50.0f}, {x0, y, 250.0f}, {x1, y, 250.0f}};
CTriangle half;
half.vertindices = {0, 1, 2};
half.cornerpoints = {CVector3f{x0, y, -50.0f}, CVector3f{x1, y, -50.0f}, CVector3f{x0, y, 250.0f}};
half.plane.setequation({0.0f, 1.0f, 0.0f}, -y);
CTriangle other = half;
other.vertindices = {1, 3, 2};
other.cornerpoints = {CVector3f{x1, y, -50.0f}, CVector3f{x1, y, 250.0f}, CVector3f{x0, y, 250.0f}};
over.model.trifaces_vec = {half, other};
over.modelbox.centre = {(x0 + x1) / 2, y, 100.0f};
over.modelbox.axes = {CVector3f{x1 - x0, 0.0f, 0.0f}, CVector3f{0.0f, 1.0f, 0.0f}, CVector3f{0.0f, 0.0f, 300.0f}};
over.modelbox.computecorners();
return over;
}

// A face with no ledge on it (a block's side, a wall's end) across his way at x, from far below
// his feet up to `top`.
CModelEx bareface(float x, float top)
{
CModelEx face;
CTriangle tri;
tri.cornerpoints = {CVector3f{x, -240.0f, -100.0f}, CVector3f{x, -240.0f, 300.0f}, CVector3f{x, top, 100.0f}};
tri.plane.setequation({-1.0f, 0.0f, 0.0f}, x);
face.model.trifaces_vec = {tri};
face.modelbox.centre = {x, (top - 240.0f) / 2, 100.0f};
face.modelbox.axes = {CVector3f{1.0f, 0.0f, 0.0f}, CVector3f{0.0f, top + 240.0f, 0.0f}, CVector3f{0.0f, 0.0f, 400.0f}};
face.modelbox.computecorners();
return face;
}

// A wall across his way from x, 20 thick, from far below his feet up to `top`, z -100 .. 300,
// made as a level's wall is: each face two triangles. No ledge is marked on it.
CModelEx wallacross(float x, float top)
{
CModelEx wall;
wall.model.trifaces_vec = boxfaces({x, -240.0f, -100.0f}, {x + 20.0f, top, 300.0f});
wall.modelbox.centre = {x + 10.0f, (top - 240.0f) / 2, 100.0f};
wall.modelbox.axes = {CVector3f{20.0f, 0.0f, 0.0f}, CVector3f{0.0f, top + 240.0f, 0.0f}, CVector3f{0.0f, 0.0f, 400.0f}};
wall.modelbox.computecorners();
return wall;
}

// The hero with the reach, steps and poses the catches and the jump read.
class MoveWords : public HintScene {
protected:
    void SetUp() override
    {
        HintScene::SetUp();
        CAnimModel& hero = scene().hero;
        // The grab's probes reach this far past his box's front.
        hero.collsphere.semiaxes = {CVector3f{0.0f, 0.0f, -15.0f}, CVector3f{0.0f, 90.0f, 0.0f}, CVector3f{25.0f, 0.0f, 0.0f}};
        placeellipsoid();
        // The sample hero's short steps back and aside: a tap carries him their root motions' 26;
        // and his walk on, a frame of which is as far as the walk's own move is asked to go.
        if (hero.bones_vec.empty())
            hero.bones_vec.resize(1);
        for (const samplehero::MotionSpec& m : samplehero::motions())
            if (m.id == ST_BW_RIGHTFOOT_WALK_START || m.id == ST_BW_RIGHTFOOT_WALK_STOP || m.id == ST_LEFT_STRAFE_START ||
                m.id == ST_LEFT_STRAFE_STOP || m.id == ST_FW_RIGHTFOOT_WALK_START || m.id == ST_FW_RIGHTFOOT_WALK_CONTINUE)
                hero.bones_vec[CAnimModel::bone_root].animotions_vec.push_back(samplehero::motiontrack(CAnimModel::bone_root, m));
        // The poses the catches read: hanging, his hands 135 over his pelvis (a hang jump takes a rim
        // 210 to 333 over his feet); squatting 112 high, 50 wide and 60 deep (the pull-up's box).
        const auto pose = [](float top, float halfwidth, float halfdepth) {
            CAnimPoseHelpers h;
            h.points = {CVector3f{0, top, 0}, CVector3f{0, -90, 0}, CVector3f{halfwidth, 0, 0},
                        CVector3f{-halfwidth, 0, 0}, CVector3f{0, 0, halfdepth}, CVector3f{0, 0, -halfdepth}};
            h.rotatedpoints = h.points;
            return h;
        };
        hero.animposehelpers = {pose(90.0f, 15.0f, 20.0f), pose(135.0f, 15.0f, 20.0f), pose(22.0f, 25.0f, 30.0f)};
    }

    // The move words for the scene as a test set it up: its octree built over the models
    // first, as a level's is, since the hints look at the world through it.
    std::string movehint()
    {
        for (CModelEx& object : scene().models_vec) {
            meshfromcorners(object);
            buildtriedges(object.model);
        }
        scene().octreenodes_vec.clear();
        buildworldoctree(scene());
        buildcollisionreach(scene());
        return movehintlabel(scene());
    }
    // The faces made here give their corners; the octree's build reads the mesh's vertices and
    // passes over a model where its box does not reach, as a loaded level's box encloses its
    // mesh. So each face's corners become its vertices, and the box grows round them.
    static void meshfromcorners(CModelEx& object)
    {
        std::vector<CVector3f>& verts = object.model.verts_vec;
        CVector3f lo = object.modelbox.corners[0], hi = lo;
        for (const CVector3f& c : object.modelbox.corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
        for (CTriangle& tri : object.model.trifaces_vec.edit())
            for (std::size_t k = 0; k < 3; ++k) {
                const CVector3f& c = tri.cornerpoints[k];
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
                if (tri.vertindices[k] < verts.size() && verts[tri.vertindices[k]] == c)
                    continue;
                tri.vertindices[k] = static_cast<std::uint32_t>(verts.size());
                verts.push_back(c);
            }
        object.modelbox.centre = (lo + hi) * 0.5f;
        object.modelbox.axes = {CVector3f{hi.x - lo.x, 0.0f, 0.0f}, CVector3f{0.0f, hi.y - lo.y, 0.0f},
                                CVector3f{0.0f, 0.0f, hi.z - lo.z}};
        object.modelbox.computecorners();
        object.modelbox.setupfaces();
        object.modelbox.computeplanes();
    }
    // Turned this far from facing +x, his box and his reach ahead with him.
    void turnhero(float degrees)
    {
        CAnimModel& hero = scene().hero;
        const float t = degrees * 0.017453292f;
        hero.globalrot.setangle(0.5f * std::numbers::pi_v<float> - t);
        hero.mainbox.axes = {CVector3f{30.0f * std::sin(t), 0.0f, -30.0f * std::cos(t)}, CVector3f{0.0f, 180.0f, 0.0f},
                             CVector3f{40.0f * std::cos(t), 0.0f, 40.0f * std::sin(t)}};
        hero.mainbox.computecorners();
        hero.collsphere.semiaxes[2] = CVector3f{25.0f * std::cos(t), 0.0f, 25.0f * std::sin(t)};
        placeellipsoid();
    }
    // His ellipsoid's unit space as the walk's sweeps take it: its extents along the world's
    // axes, centred in his box.
    void placeellipsoid()
    {
        CAnimModel& hero = scene().hero;
        CSphere& body = hero.collsphere;
        body.tounit = CMatrix4x4f{};
        for (int k = 0; k < 3; ++k) {
            float extent = 0.0f;
            for (const CVector3f& e : body.semiaxes)
                extent += e[k] * e[k];
            body.tounit.at(k, k) = 1.0f / std::sqrt(extent);
        }
        for (std::size_t k = 0; k < 3; ++k)
            body.semiaxislengths[k] = length(body.semiaxes[k]);
        setcollvolumespos(hero, hero.position + hero.centreoffset);
    }
    // His box's faces and planes where he stands: the door's reach reads them.
    void boxwithplanes()
    {
        CAnimModel& hero = scene().hero;
        hero.mainbox.centre = hero.position;
        hero.mainbox.computecorners();
        hero.mainbox.setupfaces();
        hero.mainbox.computeplanes();
    }
};

// "hold D, then Up+D: climb" while a climbable wall rises before him within a step (not behind him, out of
// reach, an overhang above his head nor a wall no one climbs); a stride off, the walk up to it.
TEST_F(MoveWords, HoldDClimbsAnIvyWallWithinAStep)
{
    struct Case {
        float x0, y0, x1;   // the wall's extent along x and its foot; z 0 .. 200, up to 350
        bool climbable;
        const char* label;
        float z0 = 0.0f;    // where the wall starts along z: a probe from his side (z 85 .. 115)
                            // past its end misses it, and the grab takes nothing
    };
    const char* climb = "hold D, then Up+D: climb";
    const Case cases[] = {
        // A wall D does not take is a face too high for the jump.
        {140.0f, 0.0f, 260.0f, true, climb},    {140.0f, 0.0f, 260.0f, false, "too high to jump onto"},
        {-160.0f, 0.0f, -40.0f, true, ""},  {200.0f, 0.0f, 320.0f, true, ""},
        {140.0f, 250.0f, 260.0f, true, ""}, {140.0f, 0.0f, 260.0f, true, climb, 80.0f},
        {140.0f, 0.0f, 260.0f, true, "too high to jump onto", 90.0f}, {125.0f, 0.0f, 150.0f, true, climb},
        // Within the hint's reach, but past the grab's (45 from his middle here).
        {150.0f, 0.0f, 260.0f, true, "walk up to the wall, then hold D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall x " << c.x0 << " .. " << c.x1 << " from y " << c.y0 << ", z " << c.z0);
        CModelEx wall;
        wall.canclimb = c.climbable ? 1 : 0;
        // A wall from the ground goes on below his feet (his box reaches 90 below his pelvis).
        wall.model.trifaces_vec = boxfaces({c.x0, c.y0 - 50.0f, c.z0}, {c.x1, 350.0f, 200.0f});
        wall.modelbox.centre = {(c.x0 + c.x1) / 2, (c.y0 + 350.0f) / 2, (c.z0 + 200.0f) / 2};
        wall.modelbox.axes = {CVector3f{c.x1 - c.x0, 0.0f, 0.0f}, CVector3f{0.0f, 350.0f - c.y0, 0.0f},
                              CVector3f{0.0f, 0.0f, 200.0f - c.z0}};
        wall.modelbox.computecorners();
        scene().models_vec = {wall};
        EXPECT_EQ(movehint(), c.label);
    }
}

TEST_F(MoveWords, TurnedFromSquareToIvyHeIsToldWhichWayToTurn)
{
    // Turned from square to the wall, the grab's probes from his far side fall short of it: past
    // some 25 degrees he is asked to turn first.
    scene().models_vec = {climbablewall()};
    for (const auto& [degrees, label] : {std::pair{10.0f, "hold D, then Up+D: climb"}, std::pair{-10.0f, "hold D, then Up+D: climb"},
                                         std::pair{35.0f, "turn left till square to the wall, then hold D"},
                                         std::pair{-35.0f, "turn right till square to the wall, then hold D"}}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " degrees from the wall");
        turnhero(degrees);
        EXPECT_EQ(movehint(), label);
    }
}

// The climbable wall stands before him throughout: the door's words come first.
TEST_F(MoveWords, ADoorHeUsedStoppedInItsSwingAsksHimOutOfItThenCtrl)
{
    // A door before him within his reach: a slab 100 wide, 5 before his front, hinged at its
    // end 60 to his right. Stopped when he used it: one that would swing into him, from where
    // he stands or a short tap off (this hero's taps move him a unit), asks him out of its way;
    // one that swings away from him, or shuts where it stands, goes on at the next press.
    boxwithplanes();
    // The ground he stands on, a unit under his feet: a tap back walks him over it.
    scene().models_vec = {climbablewall(), slab(-100.0f, 400.0f, -41.0f)};
    struct DoorCase {
        std::int32_t state, nextdir;
        float axisy;  // -1 swings its free end towards him
        const char* label;  // "tap Shift+Down": that many taps back, then Ctrl
    };
    for (const DoorCase& d : {DoorCase{2, 0, -1.0f, "tap Shift+Down"},
                              DoorCase{2, 0, 1.0f, "Ctrl: open the door"}, DoorCase{2, 1, -1.0f, "Ctrl: shut the door"},
                              DoorCase{2, -1, -1.0f, "hold D, then Up+D: climb"}, DoorCase{0, -1, -1.0f, "hold D, then Up+D: climb"},
                              DoorCase{1, -1, -1.0f, "hold D, then Up+D: climb"}}) {
        SCOPED_TRACE(testing::Message() << "door state " << d.state << " next " << d.nextdir << " axis " << d.axisy);
        CPhyscAnimModel_Door door;
        door.state = d.state;
        door.nextdir = d.nextdir;
        door.angspeed = 2.0f;
        door.maxangle = 1.5f;
        door.axis = {0.0f, d.axisy, 0.0f};
        door.modelex.model.nodeposition = {127.5f, 50.0f, 40.0f};
        door.modelex.model.verts_vec.clear();
        for (const float x : {125.0f, 130.0f})
            for (const float y : {-40.0f, 140.0f})
                for (const float z : {40.0f, 140.0f})
                    door.modelex.model.verts_vec.push_back({x, y, z});
        door.modelex.modelbox.centre = {127.5f, 50.0f, 90.0f};
        door.modelex.modelbox.axes = {CVector3f{5.0f + 2.0f * cullingboxmargin, 0.0f, 0.0f},
                                      CVector3f{0.0f, 180.0f + 2.0f * cullingboxmargin, 0.0f},
                                      CVector3f{0.0f, 0.0f, 100.0f + 2.0f * cullingboxmargin}};
        door.modelex.modelbox.computecorners();
        scene().scenedoors = {door};
        const std::string words = movehint();
        if (std::string(d.label) == "tap Shift+Down") {
            EXPECT_EQ(words.rfind("tap Shift+Down", 0), 0u) << words;
            EXPECT_TRUE(words.ends_with(", then Ctrl")) << words;
        } else {
            EXPECT_EQ(words, d.label);
        }
    }
}

TEST_F(MoveWords, CtrlOpensAShutDoorAcrossHisWayOrInTheUseKeysReach)
{
    // With no wall's words to give: a shut door across his way within a stride, or off his line
    // but where the use key reaches it, Ctrl opens it; open or opening, or out of reach, nothing.
    boxwithplanes();
    scene().models_vec.clear();
    struct ShutCase {
        float x, z0;  // the door's near face, and its west edge (it is 80 wide)
        std::int32_t state;
        float angle;
        const char* label;
    };
    for (const ShutCase& c : {ShutCase{140.0f, 60.0f, 0, 0.0f, "Ctrl: open the door"}, ShutCase{140.0f, 60.0f, 2, 0.0f, "Ctrl: open the door"},
                              ShutCase{140.0f, 60.0f, 0, 1.0f, ""}, ShutCase{140.0f, 60.0f, 1, 0.0f, ""},
                              ShutCase{140.0f, 110.0f, 0, 0.0f, "Ctrl: open the door"},
                              ShutCase{170.0f, 60.0f, 0, 0.0f, "Ctrl: open the door"}, ShutCase{400.0f, 60.0f, 0, 0.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "door at x " << c.x << " from z " << c.z0 << ", state " << c.state << ", open " << c.angle);
        CPhyscAnimModel_Door shut;
        shut.state = c.state;
        shut.angle = c.angle;
        shut.modelex.model.nodeposition = {c.x, 0.0f, c.z0};
        shut.modelex.model.verts_vec.clear();
        for (const float x : {c.x, c.x + 5.0f})
            for (const float y : {0.0f, 200.0f})
                for (const float z : {c.z0, c.z0 + 80.0f})
                    shut.modelex.model.verts_vec.push_back({x, y, z});
        scene().scenedoors = {shut};
        EXPECT_EQ(movehint(), c.label);
    }
}

TEST_F(MoveWords, HoldDHangsFromARimTheCatchTakesWithRoomOverIt)
{
    // A rim D would catch: 210 to 310 above his feet (his box reaches 90 below his pelvis),
    // within the jump's step of his hands as it rises past; one farther off, after a walk up to
    // the wall. The last one of these, 30 before him at 220, stays for the slabs below.
    boxwithplanes();
    // A rim that ends under his hands (his box spans z 70 .. 130), where it meets the next
    // ledge of a straight rim, is none the catch takes.
    struct RimCase {
        float x, y;
        const char* label;
        float z1 = 200.0f;
        bool eaves = false;
    };
    // Over eaves, the face set back under the rim, the catch takes the rim as over a flush face:
    // it reads the rim and the room to hang, not the face. Walked up under them, the stop stands
    // him a unit off the face set back, his hands 9 past the rim: within the catch's step.
    for (const RimCase& r : {RimCase{140.0f, 130.0f, "too high to jump onto"}, RimCase{140.0f, 300.0f, ""}, RimCase{60.0f, 220.0f, ""},
                             RimCase{200.0f, 220.0f, ""}, RimCase{140.0f, 220.0f, "", 110.0f},
                             RimCase{140.0f, 220.0f, "walk up to the wall, then hold D", 200.0f, true},
                             RimCase{140.0f, 220.0f, "walk up to the wall, then hold D"},
                             RimCase{130.0f, 220.0f, "hold D: hang", 200.0f, true}, RimCase{130.0f, 220.0f, "hold D: hang"}}) {
        SCOPED_TRACE(testing::Message() << "rim at x " << r.x << ", y " << r.y << " to z " << r.z1 << (r.eaves ? ", eaves" : ""));
        scene().models_vec = {rimblock(r.x, r.y, r.z1, r.eaves)};
        EXPECT_EQ(movehint(), r.label);
    }

    // The rim that shows the hint, with a slab laid over it (a roof on a wall's top) or over
    // his head (eaves he stands under): no hint.
    const CModelEx rim = scene().models_vec.front();
    struct Cover {
        float x0, x1, y;
        const char* label;
    };
    for (const Cover& c : {Cover{120.0f, 200.0f, 300.0f, ""}, Cover{80.0f, 130.0f, 200.0f, ""},
                           Cover{120.0f, 200.0f, 500.0f, "hold D: hang"}}) {
        SCOPED_TRACE(testing::Message() << "slab over x " << c.x0 << " .. " << c.x1 << " at " << c.y);
        scene().models_vec = {rim, slab(c.x0, c.x1, c.y)};
        EXPECT_EQ(movehint(), c.label);
    }
    // Turned away from square to the rim, the catch takes it where the hand it measures from
    // comes nearer; turned the other way, that hand swings back out of the jump's reach and a
    // walk up brings it back; farther round (facing into an inner corner), it asks him to turn
    // first.
    scene().models_vec = {rim};
    for (const auto& [degrees, label] : {std::pair{20.0f, "hold D: hang"}, std::pair{-20.0f, "walk up to the wall, then hold D"},
                                         std::pair{35.0f, "turn left till square to the ledge, then hold D"},
                                         std::pair{-35.0f, "turn right till square to the ledge, then hold D"}}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " degrees");
        turnhero(degrees);
        EXPECT_EQ(movehint(), label);
    }
}

TEST_F(MoveWords, UpSpaceJumpsOntoATopFromFarEnoughBackOrAsideOrSaysTooHigh)
{
    boxwithplanes();
    // A rim a front jump takes him up onto: 25 above his feet (40 below his pelvis here) or more,
    // as high as the jump comes down on (95 too), crossed by his line straight ahead within its
    // span and the jump words' reach of 150 and a tap back more (the taps they count may take him
    // there), from where the jump, flown by the game's own frames, lands him on it unhurt, and
    // after taps from 10 nearer too; nearer, he is told how many short steps back (26 each) to
    // take first.
    // Near the top's end his width hangs past it: a tap or two aside brings him under it, and
    // farther off its end the hint says nothing.
    // Before a face too high for the jump and too low for D, within 60, he is told so. A rim
    // for D past the grab's reach (45 from his middle here) wants him to walk up to it first.
    struct JumpCase {
        float x, rise;
        const char* label;
        float z1 = 200.0f;
        bool floor = true;
    };
    for (const JumpCase& j : {JumpCase{200.0f, 60.0f, "Up+Space: jump up"}, JumpCase{170.0f, 60.0f, "Up+Space: jump up"},
                              JumpCase{150.0f, 60.0f, "tap Shift+Down, then Up+Space"},
                              JumpCase{140.0f, 60.0f, "tap Shift+Down twice, then Up+Space"},
                              JumpCase{150.0f, 95.0f, "tap Shift+Down 3 times, then Up+Space"},
                              JumpCase{150.0f, 30.0f, "Up+Space: jump up"}, JumpCase{140.0f, 30.0f, "Up+Space: jump up"},
                              JumpCase{130.0f, 30.0f, "tap Shift+Down, then Up+Space"},
                              JumpCase{200.0f, 20.0f, ""}, JumpCase{200.0f, 95.0f, "Up+Space: jump up"}, JumpCase{240.0f, 60.0f, "Up+Space: jump up"},
                              JumpCase{260.0f, 60.0f, "Up+Space: jump up"}, JumpCase{290.0f, 60.0f, ""},
                              JumpCase{200.0f, 60.0f, "tap Shift+Left, then Up+Space", 90.0f},
                              JumpCase{200.0f, 60.0f, "tap Shift+Left twice, then Up+Space", 60.0f},
                              JumpCase{200.0f, 60.0f, "", 90.0f, false}, JumpCase{60.0f, 60.0f, ""},
                              JumpCase{150.0f, 150.0f, "too high to jump onto"},
                              JumpCase{130.0f, 240.0f, "hold D: hang"}, JumpCase{150.0f, 240.0f, "walk up to the wall, then hold D"},
                              JumpCase{170.0f, 150.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "rim at x " << j.x << ", " << j.rise << " up, to z " << j.z1 << (j.floor ? "" : ", no floor"));
        // The ground he stands on up to the face: a tap aside is hinted only onto a floor.
        scene().models_vec = {rimblock(j.x, -40.0f + j.rise, j.z1)};
        if (j.floor)
            scene().models_vec.push_back(slab(-100.0f, j.x, -41.0f));  // a unit under his feet
        EXPECT_EQ(movehint(), j.label);
    }
}

TEST_F(MoveWords, AFaceThatStopsAWalkSaysBlockedOrTooHigh)
{
    CAnimModel& hero = scene().hero;
    boxwithplanes();
    // A face with no ledge on it (a block's side, a wall's end) that a walk stops at: higher
    // than a step right before him, standing, he is told that no key takes him on there; a
    // step's height, a stride off, or while he walks, nothing; higher than a jump, too high.
    // Right before him is a unit off his ellipsoid's front (25 ahead of his middle), where a
    // walk's stop leaves him. He stands on a floor up to the face, where a tap aside settles
    // him (with none under him it would be a fall), and the face is a wall's, made as a level's
    // faces are of two triangles each.
    for (const auto& [x, rise, legs, label] :
         {std::tuple{126.0f, 80.0f, ST_STAND, "blocked here: turn or step aside"},
          std::tuple{118.0f, 25.0f, ST_STAND, "blocked here: turn or step aside"}, std::tuple{126.0f, 15.0f, ST_STAND, ""},
          std::tuple{150.0f, 80.0f, ST_STAND, ""}, std::tuple{126.0f, 80.0f, ST_FW_RIGHTFOOT_WALK_CONTINUE, ""},
          std::tuple{126.0f, 160.0f, ST_FW_RIGHTFOOT_WALK_CONTINUE, "too high to jump onto"}}) {
        SCOPED_TRACE(testing::Message() << "a bare face at x " << x << ", " << rise << " up, legs " << legs);
        hero.legsmotion = legs;
        scene().models_vec = {wallacross(x, -40.0f + rise), slab(-100.0f, x, -41.0f)};
        EXPECT_EQ(movehint(), label);
    }
}

// A wall a little higher than a step (29 over his feet, below his middle), on the floor he stands
// on: met head-on by a walk on, it stops him right before it and he is told so; turned along it,
// the walk slides him on. Farther back, the walk goes on a stride and more before its top edge
// meets his body, turned a little or not, and nothing is said: the walk's own move says so, where
// a rule by the face's normal alone took a slant walk towards it for one that stops him.
TEST_F(MoveWords, AWallAStepHighBlocksOnlyWhereTheWalksOwnMoveStopsHim)
{
    boxwithplanes();
    scene().hero.legsmotion = ST_STAND;
    // His ellipsoid reaches 25 ahead of his middle at x 100.
    for (const auto& [x, degrees, label] :
         {std::tuple{120.0f, 0.0f, "blocked here: turn or step aside"},
          std::tuple{120.0f, 20.0f, "blocked here: turn or step aside"}, std::tuple{120.0f, 60.0f, ""},
          std::tuple{127.0f, 28.0f, ""}, std::tuple{127.0f, -28.0f, ""}, std::tuple{137.0f, 0.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "a wall at x " << x << ", turned " << degrees);
        turnhero(degrees);
        scene().models_vec = {wallacross(x, -11.0f), slab(-100.0f, x, -41.0f)};
        EXPECT_EQ(movehint(), label);
    }
}

TEST_F(MoveWords, TheJumpWordsAskRoomBehindATopDeepEnoughAndTheNearRim)
{
    boxwithplanes();
    scene().hero.legsmotion = ST_STAND;
    // The ground he stands on, a unit under his feet as a walk leaves him: the jump asked takes
    // off from it.
    const CModelEx floor = slab(-100.0f, 400.0f, -41.0f);
    // Too near a rim to jump with a face right behind him, a tap back would not move him: the
    // hint names no taps back, and no jump that would knock him back.
    scene().models_vec = {rimblock(130.0f, 20.0f, 200.0f), bareface(75.0f, 100.0f), floor};
    EXPECT_EQ(movehint().rfind("tap Shift+Down", 0), std::string::npos) << movehint();
    EXPECT_NE(movehint(), "Up+Space: jump up");
    // A top shallower than the jump flies on past it: he would come down beyond it, or be
    // knocked back off a wall beyond it, and no jump is offered.
    scene().models_vec = {rimblock(200.0f, 20.0f, 200.0f, false, 0.0f, 50.0f), floor};
    EXPECT_EQ(movehint(), "") << "a top 50 deep";
    scene().models_vec = {rimblock(200.0f, 20.0f, 200.0f, false, 0.0f, 50.0f), bareface(250.0f, 200.0f), floor};
    EXPECT_EQ(movehint(), "") << "a top 50 deep before a wall";
    // A long rim is cut into ledges at the top's tiles: under a seam the jump still lands.
    scene().models_vec = {rimblock(200.0f, 20.0f, 100.0f), rimblock(200.0f, 20.0f, 200.0f, false, 100.0f), floor};
    EXPECT_EQ(movehint(), "Up+Space: jump up") << "at a seam";
    // Turned from square, the jump drifts along the rim as it flies: where it still comes down on
    // the top the words name it (here a tap back first), and wherever he is turned too far round
    // for the jump to cross the rim they ask him to square up first; past 60 degrees he is not
    // facing it.
    for (const auto& [degrees, x, z0, z1, label] :
         {std::tuple{25.0f, 200.0f, 0.0f, 200.0f, "tap Shift+Down, then Up+Space"},
          std::tuple{-25.0f, 200.0f, 0.0f, 200.0f, "tap Shift+Down, then Up+Space"},
          std::tuple{25.0f, 200.0f, -300.0f, 500.0f, "Up+Space: jump up"},
          std::tuple{-25.0f, 200.0f, -300.0f, 500.0f, "Up+Space: jump up"},
          std::tuple{50.0f, 200.0f, -300.0f, 500.0f, "turn left till square to the face, then Up+Space"},
          std::tuple{-50.0f, 140.0f, -300.0f, 500.0f, "turn right till square to the face, then step back"},
          std::tuple{65.0f, 200.0f, -300.0f, 500.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " before a rim at x " << x << " from z " << z0 << " to " << z1);
        turnhero(degrees);
        scene().models_vec = {rimblock(x, 20.0f, z1, false, z0), floor};
        EXPECT_EQ(movehint(), label);
    }
    turnhero(0.0f);
    // Where two tops of one height meet across his way, the near one's rim counts, not the seam.
    scene().models_vec = {rimblock(150.0f, 20.0f, 200.0f), rimblock(200.0f, 20.0f, 200.0f), floor};
    EXPECT_EQ(movehint(), "tap Shift+Down, then Up+Space") << "near a rim, far from the seam beyond it";
}

// Up a stair the walk steps up riser by riser onto a top higher than a step: no jump is named
// there, straight ahead, squared up or aside. Where a riser higher than a step stands on the way,
// or the face is one riser, the walk stops and the jump words stand.
TEST_F(MoveWords, NoJumpIsNamedUpAStairTheWalkClimbs)
{
    CAnimModel& hero = scene().hero;
    boxwithplanes();
    hero.legsmotion = ST_STAND;
    // The sample hero's walk on: the hints follow it a frame's stride at a time.
    for (const samplehero::MotionSpec& m : samplehero::motions())
        if (m.id == ST_FW_RIGHTFOOT_WALK_START || m.id == ST_FW_RIGHTFOOT_WALK_CONTINUE)
            hero.bones_vec[CAnimModel::bone_root].animotions_vec.push_back(samplehero::motiontrack(CAnimModel::bone_root, m));
    // His feet at -40 on the floor; the top's rim at x 200, 30 or 40 over them.
    struct Stair {
        float riser;  // the height of the one step before the top over his feet; 0 for none
        float rise;   // the top's over his feet
        float turn;   // degrees from square
        const char* label;
    };
    for (const Stair& c : {Stair{15.0f, 30.0f, 0.0f, ""}, Stair{15.0f, 30.0f, 25.0f, ""}, Stair{15.0f, 30.0f, -25.0f, ""},
                           Stair{0.0f, 30.0f, 0.0f, "Up+Space: jump up"},
                           Stair{20.0f, 40.0f, 0.0f, "Up+Space: jump up"}}) {
        SCOPED_TRACE(testing::Message() << "a step of " << c.riser << " before a top " << c.rise << " up, turned " << c.turn);
        turnhero(c.turn);
        scene().models_vec = {rimblock(200.0f, -40.0f + c.rise, 200.0f, false, -100.0f), slab(-100.0f, 200.0f, -41.0f)};
        if (c.riser > 0.0f) {
            // Whole faces under the risers, as a stair's: the top's own face reaches its rim only
            // at his middle.
            CModelEx steps;
            std::vector<CTriangle> faces = boxfaces({175.0f, -41.0f, -100.0f}, {200.0f, -40.0f + c.riser, 300.0f});
            const std::vector<CTriangle> top = boxfaces({200.0f, -41.0f, -100.0f}, {500.0f, -40.0f + c.rise, 200.0f});
            faces.insert(faces.end(), top.begin(), top.end());
            steps.model.trifaces_vec = faces;
            steps.modelbox.centre = {337.5f, -20.0f, 100.0f};
            steps.modelbox.axes = {CVector3f{325.0f, 0.0f, 0.0f}, CVector3f{0.0f, 60.0f, 0.0f}, CVector3f{0.0f, 0.0f, 400.0f}};
            steps.modelbox.computecorners();
            scene().models_vec.push_back(steps);
        }
        EXPECT_EQ(movehint(), c.label);
    }
}

// Hanging from the rim, or climbing, D must stay held; nothing while he holds nothing, nor for
// the dead.
TEST_F(MoveWords, HangingHeIsToldToKeepDHeldAndClimb)
{
    CAnimModel& hero = scene().hero;
    boxwithplanes();
    hero.legsmotion = ST_STAND;
    const CModelEx rim = rimblock(140.0f, 220.0f, 200.0f);
    // Hanging from the rim, his hands (his box's top front edge) on it two units short of its
    // face: with a roof over its top there is no room to climb up.
    hero.posture = posture_hanging;
    hero.flags[CAnimModel::flag_onledge] = 1;
    hero.edgehangdata.edgepoints = {CVector3f{140.0f, 220.0f, 0.0f}, CVector3f{140.0f, 220.0f, 200.0f}};
    const CVector3f standing = hero.position;
    hero.position = {118.0f, 130.0f, 100.0f};
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    scene().models_vec = {rim};
    EXPECT_EQ(movehint(), "keep D held, Up+D: climb up");
    scene().models_vec = {rim, slab(120.0f, 200.0f, 300.0f)};
    EXPECT_EQ(movehint(), "no room above: Shift+Left/Right+D moves along");
    // On a climbable wall, the climb words only where Up with D moves him: the climb's four
    // probes from his box's back corners must all meet the wall. With his box (30 wide) reaching
    // past the wall's end, Up with D does nothing and no few taps aside move him either (this hero
    // has no climb aside).
    hero.flags[CAnimModel::flag_onledge] = 0;
    scene().models_vec = {climbablewall()};
    for (const auto& [z, label] : {std::pair{standing.z, "keep D held, Up+D: climb"}, std::pair{16.0f, "keep D held, Up+D: climb"},
                                   std::pair{14.0f, ""}, std::pair{184.0f, "keep D held, Up+D: climb"}, std::pair{186.0f, ""}}) {
        SCOPED_TRACE(testing::Message() << "on the wall at z " << z);
        hero.position = {standing.x, standing.y, z};
        hero.mainbox.centre = hero.position;
        hero.mainbox.computecorners();
        EXPECT_EQ(movehint(), label);
    }
    scene().models_vec = {rim};
    hero.position = standing;
    hero.mainbox.centre = hero.position;
    hero.mainbox.computecorners();
    EXPECT_EQ(movehint(), "") << "against a wall no one climbs";
    hero.legsmotion = HA_UP_HANGJUMP;
    EXPECT_EQ(movehint(), "") << "springing up to a rim, nothing caught yet";
    hero.legsmotion = HA_HANG_WHENFALLING;
    EXPECT_EQ(movehint(), "") << "falling with his arms up, nothing held";
    hero.flags[CAnimModel::flag_isdead] = 1;
    EXPECT_EQ(movehint(), "") << "not for the dead";
}

} // namespace

} // namespace GAME_TEST_FILE
