#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/rootbone.h"
#include "npc/npcspawn.h"
#include "scene/scene.h"
#include "support/populationworld.h"
#include "tests/geometry/support/collisionworld.h"

namespace GAME_TEST_FILE {

namespace {

using collisionworld::makequad;

constexpr std::uint32_t kPlaceTick = 90000;
constexpr std::uint32_t kCellX = 30;
constexpr std::uint32_t kCellZ = 30;
constexpr float kCentreX = 3050.0f;
constexpr float kCentreZ = 3050.0f;

CModelEx marked(CModelEx model, std::int32_t digit)
{
    model.worldgriddigit = digit;
    return model;
}

// A civilian of the sample skeleton over a world of the given models under one root leaf.
struct DropWorld {
    CScene scene = popworld::spawnlevel();

    explicit DropWorld(std::vector<CModelEx> models)
    {
        for (CModelEx& m : models)
            collisionworld::addmodel(scene, std::move(m));
        collisionworld::makerootleaf(scene);
        scene.NPCs_vec.emplace_back(scene.NPC_templates_vec.front());
    }
    CNPC& run(bool walker)
    {
        placenpconground(scene, 0, popworld::cellindex(scene.worldgrid, kCellX, kCellZ), kPlaceTick, {0}, walker);
        return scene.NPCs_vec.front();
    }
};

// Where the feet stand when the ellipsoid rests on height `y`, one unit up.
float restingheight(const CAnimModel& body, float y)
{
    return y + body.collsphere.semiaxislengths[1] - body.centreoffset.y + 1.0f;
}

struct FloorCase {
    const char* name;
    std::int32_t digit;
    bool walker;
    bool lands;
};

class GroundFloor : public testing::TestWithParam<FloorCase> {};

TEST_P(GroundFloor, LandsOnlyOnTheFloorsItMay)
{
    const FloorCase& c = GetParam();
    DropWorld drop({marked(collisionworld::makefloor(-20.0f, 5000.0f), c.digit)});
    const CNPC& npc = drop.run(c.walker);
    EXPECT_EQ(npc.removeflag, c.lands ? 0 : 1);
    const CVector3f& at = npc.animmodel.position;
    EXPECT_NEAR(at.x, kCentreX, 0.001f);
    EXPECT_NEAR(at.z, kCentreZ, 0.001f);
    if (c.lands)
        EXPECT_NEAR(at.y, restingheight(npc.animmodel, -20.0f), 0.05f);
    else
        EXPECT_EQ(at.y, 100000.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundFloor,
                         testing::Values(FloorCase{"markedStanding", 3, false, true},
                                         FloorCase{"markedWalker", 1, true, true},
                                         FloorCase{"unmarkedStandingFallsThrough", -1, false, false},
                                         FloorCase{"unmarkedWalker", -1, true, true},
                                         FloorCase{"digitZeroStanding", 0, false, false},
                                         FloorCase{"digitZeroWalker", 0, true, false}),
                         [](const testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

// Sharp tops under the drop: the top edge of a thin upright wall (parallel to the fall, so
// its plane is never met and its edge is) and the tip of an upright needle. The body is
// put where its ellipsoid's lowest point would sit on the contact, lifted by one: the feet
// go to the contact point, also when it lies off the cell centre.
struct RidgeCase {
    const char* name;
    CVector3f top;     // the contact: a point of the wall's top edge, or the tip
    bool alongx;       // a wall whose top edge runs along x (else along z)
    bool tip;
};

class GroundRidge : public testing::TestWithParam<RidgeCase> {};

TEST_P(GroundRidge, FeetGoOnTheContactOneUp)
{
    const RidgeCase& c = GetParam();
    const CVector3f& p = c.top;
    const float drop = 300.0f;
    CModelEx model;
    if (c.tip)
        model = collisionworld::makemesh({{p.x - 3.0f, p.y - drop, p.z}, {p.x + 3.0f, p.y - drop, p.z}, p}, {{{0, 1, 2}}});
    else if (c.alongx)
        model = makequad({p.x - 500.0f, p.y, p.z}, {p.x + 500.0f, p.y, p.z}, {p.x + 500.0f, p.y - drop, p.z},
                         {p.x - 500.0f, p.y - drop, p.z});
    else
        model = makequad({p.x, p.y, p.z - 500.0f}, {p.x, p.y, p.z + 500.0f}, {p.x, p.y - drop, p.z + 500.0f},
                         {p.x, p.y - drop, p.z - 500.0f});
    DropWorld ridge({marked(model, 3)});
    const CNPC& npc = ridge.run(false);
    EXPECT_EQ(npc.removeflag, 0);
    const CVector3f& at = npc.animmodel.position;
    EXPECT_NEAR(at.x, p.x, 0.05f);
    EXPECT_NEAR(at.y, p.y + 1.0f, 0.05f);
    EXPECT_NEAR(at.z, p.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroundRidge,
    testing::Values(RidgeCase{"wallAlongXUnderTheCentre", {kCentreX, 50.0f, kCentreZ}, true, false},
                    RidgeCase{"wallAlongZUnderTheCentre", {kCentreX, -30.0f, kCentreZ}, false, false},
                    RidgeCase{"wallAlongXBesideTheCentre", {kCentreX, 50.0f, kCentreZ + 10.0f}, true, false},
                    RidgeCase{"wallAlongZBesideTheCentre", {kCentreX - 20.0f, 50.0f, kCentreZ}, false, false},
                    RidgeCase{"tipOffTheCentre", {kCentreX + 12.0f, 20.0f, kCentreZ - 6.0f}, false, true}),
    [](const testing::TestParamInfo<RidgeCase>& info) { return std::string(info.param.name); });

TEST(GroundPlacement, NothingBelowMarksForRemovalAndStillRefitsTheBody)
{
    DropWorld drop({});
    const CNPC& npc = drop.run(true);
    EXPECT_EQ(npc.removeflag, 1);
    EXPECT_EQ(npc.animmodel.position, (CVector3f{kCentreX, 100000.0f, kCentreZ}));
    EXPECT_NEAR(npc.animmodel.collsphere.centre.y, 100000.0f + npc.animmodel.centreoffset.y, 0.01f);
}

// Two floor strips at the drop height with a slot narrower than the body between them: every
// contact lies too high, each slide pushes the body onto the other edge, and after 100
// slides it stays up there, not marked.
TEST(GroundPlacement, SlideLimitLeavesTheCivilianAtTheDropHeight)
{
    CNPC probe(popworld::civilian());
    CQuaternion view;
    updaterootbone(probe.animmodel, kPlaceTick, view, false);
    const float r = probe.animmodel.collsphere.semiaxislengths[0];
    const float w = 0.955f * r + 1.0f;
    const float y = 100000.0f + 40.0f;
    const float zlo = kCentreZ - 5000.0f, zhi = kCentreZ + 5000.0f;
    DropWorld drop({marked(makequad({kCentreX - 3000.0f, y, zhi}, {kCentreX - w, y, zhi}, {kCentreX - w, y, zlo},
                               {kCentreX - 3000.0f, y, zlo}),
                      3),
               marked(makequad({kCentreX + w, y, zhi}, {kCentreX + 3000.0f, y, zhi}, {kCentreX + 3000.0f, y, zlo},
                               {kCentreX + w, y, zlo}),
                      3)});
    const CNPC& npc = drop.run(false);
    EXPECT_EQ(npc.removeflag, 0);
    EXPECT_EQ(npc.animmodel.position.y, 100000.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
