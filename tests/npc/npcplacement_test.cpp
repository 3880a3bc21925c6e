#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/rootbone.h"
#include "npc/npcspawn.h"
#include "scene/scene.h"
#include "support/populationworld.h"
#include "tests/geometry/support/collisionworld.h"

namespace {

using collisionworld::makequad;

constexpr std::uint32_t kTick = 90000;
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
struct Drop {
    CScene scene = popworld::spawnlevel();

    explicit Drop(std::vector<CModelEx> models)
    {
        for (CModelEx& m : models)
            collisionworld::addmodel(scene, std::move(m));
        collisionworld::makerootleaf(scene);
        scene.NPCs_vec.emplace_back(scene.NPC_templates_vec.front());
    }
    CNPC& run(bool walker)
    {
        placenpconground(scene, 0, popworld::cellindex(scene.worldgrid, kCellX, kCellZ), kTick, {0}, walker);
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
    Drop drop({marked(collisionworld::makefloor(-20.0f, 5000.0f), c.digit)});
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

TEST(GroundPlacement, NothingBelowMarksForRemovalAndStillRefitsTheBody)
{
    Drop drop({});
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
    updaterootbone(probe.animmodel, kTick, view, false);
    const float r = probe.animmodel.collsphere.semiaxislengths[0];
    const float w = 0.955f * r + 1.0f;
    const float y = 100000.0f + 40.0f;
    const float zlo = kCentreZ - 5000.0f, zhi = kCentreZ + 5000.0f;
    Drop drop({marked(makequad({kCentreX - 3000.0f, y, zhi}, {kCentreX - w, y, zhi}, {kCentreX - w, y, zlo},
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
