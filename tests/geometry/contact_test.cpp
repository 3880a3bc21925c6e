#include <gtest/gtest.h>

#include <cmath>

#include "base/oncebox.h"
#include "geometry/contact.h"
#include "platform/headless/headless.h"
#include "support/collisionworld.h"
#include "tests/common/nearchecks.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;

using namespace collisionworld;

namespace {

TEST(Contact, PointOffsetMovesTheContactOntoTheUnitSphere)
{
    struct Case {
        const char* what;
        CVector3f k;
        CVector3f out;
    };
    const Case cases[] = {
        {"on the equator", {0.6f, 0, 0}, {-0.4f, 0, 0}},
        {"above the equator: horizontal push", {0.3f, 0.4f, 0}, {0.3f - std::sqrt(0.84f), 0, 0}},
        {"below the equator, along z", {0, -0.6f, -0.5f}, {0, 0, 0.3f}},
        {"on the vertical axis: vertical push", {0, 0.5f, 0}, {0, -0.5f, 0}},
        {"within 10 degrees of the axis", {0.05f, -0.5f, 0}, {0, std::sqrt(1 - 0.0025f) - 0.5f, 0}},
    };
    for (const Case& c : cases) {
        CVector3f out;
        EXPECT_TRUE(animmodelpointoffset(c.k, out)) << c.what;
        // The intersection starts 50 units out, which costs a few bits of precision.
        expectnear(out, c.out, 2e-4f, c.what);
        // The moved point lies on the sphere.
        EXPECT_NEAR(length(c.k - out), 1.0f, 2e-4f) << c.what;
    }
}

TEST(Contact, PointOffsetAtTheCentreWarnsOncePerLevelAndDoesNotPush)
{
    platform::headless::reset();
    forgetshownboxes();
    CVector3f out{9, 9, 9};
    EXPECT_FALSE(animmodelpointoffset({}, out));
    EXPECT_EQ(out, CVector3f());
    ASSERT_EQ(platform::headless::messageboxes().size(), 1u);
    EXPECT_EQ(platform::headless::messageboxes()[0].caption, "ERROR");
    EXPECT_EQ(platform::headless::messageboxes()[0].text, "animmodelpointoffset(...) edge offset");

    EXPECT_FALSE(animmodelpointoffset({}, out));
    EXPECT_EQ(platform::headless::messageboxes().size(), 1u);

    forgetshownboxes();
    EXPECT_FALSE(animmodelpointoffset({}, out));
    EXPECT_EQ(platform::headless::messageboxes().size(), 2u);
    platform::headless::reset();
    forgetshownboxes();
}

struct PushCase {
    const char* what;
    CModelEx model;
    std::uint32_t triangle;
    CVector3f centre;
    CVector3f radii;
    std::int32_t rootmotion;
    bool pushed;
    CVector3f push;
};

TEST(Contact, CorrectByTrianglePushesOffFaceEdgeAndCorner)
{
    const CScene scene;
    // x + 0.5 y = 100, facing -x and down: an overhang.
    const CModelEx overhang = makemesh({{100, 0, -100}, {100, 0, 100}, {50, 100, 0}}, {{0, 1, 2}});
    const CVector3f n = normalised({-2, -1, 0});
    const float depth = 20.0f - 20.0f / std::sqrt(5.0f);  // the radius less the centre's distance
    // Floor ending at x = 0; its edge there belongs to triangle 1.
    const CModelEx ledge = makequad({-200, 0, -200}, {-200, 0, 200}, {0, 0, 200}, {0, 0, -200});
    // Corner (12, -10, 0) pointing at the sphere, the rest of the triangle beyond reach.
    const CModelEx spike = makemesh({{12, -10, 0}, {60, -10, 20}, {60, -10, -20}}, {{0, 1, 2}});
    const PushCase cases[] = {
        {"resting 0.5 deep on a floor: up by 0.5 x ry + 1", makefloor(0, 200), 0, {-50, 25, 50}, {20, 50, 20},
         ST_STAND, true, {0, 26, 0}},
        {"centre behind the floor: through to the front", makefloor(0, 200), 0, {-50, -10, 50}, {20, 50, 20},
         ST_STAND, true, {0, 61, 0}},
        {"half a radius into a wall", makewallfacingminusx(100, 200), 0, {90, 0, 50}, {20, 50, 20}, ST_STAND, true,
         {-11, 0, 0}},
        {"overhang: downward part dropped", overhang, 0, {90, 0, 0}, {20, 20, 20}, ST_STAND, true,
         {(depth + 1) * n.x, 0, 0}},
        {"overhang while bumping on a jump: kept", overhang, 0, {90, 0, 0}, {20, 20, 20}, ST_BUMPONJUMP, true,
         n * (depth + 1)},
        {"over a floor's end: horizontal push off the edge", ledge, 1, {10, 12, 0}, {20, 20, 20}, ST_STAND, true,
         {7, 0, 0}},
        {"a corner inside the sphere", spike, 0, {0, 0, 0}, {20, 20, 20}, ST_STAND, true,
         {20 * (0.6f - std::sqrt(0.75f)) - 1, 0, 0}},
        {"zero-area triangle with a doubled corner: off the corner, never its face",
         makemesh({{12, -10, 0}, {60, -10, 0}}, {{0, 0, 1}}), 0, {0, 0, 0}, {20, 20, 20}, ST_STAND, true,
         {20 * (0.6f - std::sqrt(0.75f)) - 1, 0, 0}},
        {"out of reach", makefloor(0, 200), 0, {0, 60, 0}, {20, 50, 20}, ST_STAND, false, {}},
    };
    for (const PushCase& c : cases) {
        CAnimModel character = makecharacter(c.centre, c.radii);
        character.bones_vec[0].currid = c.rootmotion;
        const CVector3f before = character.position;
        const bool pushed =
            correctbytriangle(scene, character, c.model.model.trifaces_vec[c.triangle], c.model);
        EXPECT_EQ(pushed, c.pushed) << c.what;
        expectnear(character.position - before, c.push, 5e-3f, c.what);
        if (c.push.y == 0.0f) {
            EXPECT_EQ(character.position.y, before.y) << c.what;
        }
        // The ellipsoid follows the character.
        expectnear(transformpoint(character.collsphere.tounit, character.position), {}, 1e-5f, c.what);
    }
}

TEST(Contact, CorrectByTriangleRefusesASingularEllipsoid)
{
    const CScene scene;
    const CModelEx floor = makefloor(0, 200);
    CAnimModel character = makecharacter({0, 25, 0}, {20, 50, 20});
    character.collsphere.tounit.at(1, 1) = 0.0f;
    EXPECT_FALSE(correctbytriangle(scene, character, floor.model.trifaces_vec[0], floor));
    EXPECT_EQ(character.position, CVector3f(0, 25, 0));
}

// A floor (model 0) and a wall facing -x at x = 100 (model 1) under a root leaf; the
// character's centre 10 units into the wall (half its x radius) and 40 above the floor.
struct WallCorner {
    CScene scene;
    CAnimModel character = makecharacter({90, 40, 60}, {20, 50, 20});

    explicit WallCorner(bool walldoor = false, bool wallcollides = true)
    {
        addmodel(scene, makefloor(0, 200));
        CModelEx wall = makewallfacingminusx(100, 200);
        wall.colltest = wallcollides ? 1 : 0;
        if (walldoor)
            adddoor(scene, std::move(wall));
        else
            addmodel(scene, std::move(wall));
        makerootleaf(scene);
    }
};

struct Gathered {
    std::int32_t model;
    std::uint8_t isdoor;
    std::int32_t triangle;
    float distance;
};

void expectgathered(const CScene& scene, const std::vector<Gathered>& want, const char* what)
{
    ASSERT_EQ(scene.collgeomcorrect_vec.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const CScene::CCollGeomCorrect& got = scene.collgeomcorrect_vec[i];
        EXPECT_EQ(got.model, want[i].model) << what << " record " << i;
        EXPECT_EQ(got.isdoor, want[i].isdoor) << what << " record " << i;
        EXPECT_EQ(got.triangle, want[i].triangle) << what << " record " << i;
        EXPECT_EQ(got.distance, want[i].distance) << what << " record " << i;
    }
}

TEST(Contact, CollGeomCorrectPushesOutOfWallAndFloorNearestFirst)
{
    WallCorner world;
    collgeomcorrect(world.scene, world.character, {0});
    // Gathered floor first; sorted by distance, equal distances in gathering order.
    expectgathered(world.scene, {{1, 0, 0, 10}, {1, 0, 1, 10}, {0, 0, 0, 40}, {0, 0, 1, 40}}, "wall and floor");
    // Out of the wall by its depth plus one unit, then off the floor likewise; the second
    // wall triangle and the first floor triangle no longer reach the sphere.
    expectnear(world.character.position, {79, 51, 60}, 1e-5f, "pushed");
    expectnear(transformpoint(world.character.collsphere.tounit, {79, 51, 60}), {}, 1e-6f, "volumes placed");
}

TEST(Contact, CollGeomCorrectKeepsGatheringOrderForEqualDistances)
{
    // The wall's triangles listed the other way round: the triangle without the centre's
    // foot comes first and pushes sideways off the shared diagonal.
    WallCorner world;
    std::vector<std::uint32_t>& faces = world.scene.octreenodes_vec[0].model_octree_rep_vec[1].face_indices_vec;
    faces = {1, 0};
    collgeomcorrect(world.scene, world.character, {0});
    expectgathered(world.scene, {{1, 0, 1, 10}, {1, 0, 0, 10}, {0, 0, 0, 40}, {0, 0, 1, 40}}, "reversed");
    EXPECT_LE(world.character.position.x, 80.0f);
    EXPECT_GT(world.character.position.z, 61.0f);
}

TEST(Contact, CollGeomCorrectGathersPerNodeDoorsAndSkipsNonColliding)
{
    {
        // A second leaf listing the wall again: its triangles are gathered and corrected
        // twice, the second time without contact.
        WallCorner world;
        addleaf(world.scene, makecube({}, 1000), {1});
        collgeomcorrect(world.scene, world.character, {0, 1});
        expectgathered(world.scene,
                       {{1, 0, 0, 10}, {1, 0, 1, 10}, {1, 0, 0, 10}, {1, 0, 1, 10}, {0, 0, 0, 40}, {0, 0, 1, 40}},
                       "listed twice");
        expectnear(world.character.position, {79, 51, 60}, 1e-5f, "pushed");
    }
    {
        WallCorner world(true);
        collgeomcorrect(world.scene, world.character, {0});
        expectgathered(world.scene, {{0, 1, 0, 10}, {0, 1, 1, 10}, {0, 0, 0, 40}, {0, 0, 1, 40}}, "door");
        expectnear(world.character.position, {79, 51, 60}, 1e-5f, "pushed");
    }
    {
        WallCorner world(false, false);
        collgeomcorrect(world.scene, world.character, {0});
        expectgathered(world.scene, {{0, 0, 0, 40}, {0, 0, 1, 40}}, "wall without collision");
        expectnear(world.character.position, {90, 51, 60}, 1e-5f, "floor only");
    }
    {
        WallCorner world;
        collgeomcorrect(world.scene, world.character, {});
        EXPECT_TRUE(world.scene.collgeomcorrect_vec.empty());
        EXPECT_EQ(world.character.position, CVector3f(90, 40, 60));
    }
}

TEST(Contact, CollGeomCorrectMotionGate)
{
    struct Case {
        const char* what;
        std::int32_t legs;
        std::uint8_t marker;
        bool runs;
    };
    const Case cases[] = {
        {"squatting to pick", ST_SQUOTING_TOPICK, 1, false},
        {"dying", DEATH_FALL, 0, false},
        {"hang turn", HA_LEFT_HANGTURN, 1, false},
        {"falling before the marker", ST_FALLING, 0, false},
        {"long jump before the marker", ST_FRONT_NORMALLONGJUMP, 0, false},
        {"falling after the marker", ST_FALLING, 1, true},
        {"standing", ST_STAND, 0, true},
        {"bumping on a jump", ST_BUMPONJUMP, 0, true},
    };
    for (const Case& c : cases) {
        WallCorner world;
        world.character.legsmotion = c.legs;
        world.character.flags[CAnimModel::flag_markerreached] = c.marker;
        world.character.collsphere.tounit.m[12] = 12345.0f;
        world.scene.collgeomcorrect_vec.resize(1);
        collgeomcorrect(world.scene, world.character, {0});
        if (c.runs) {
            expectnear(world.character.position, {79, 51, 60}, 1e-5f, c.what);
            EXPECT_EQ(world.scene.collgeomcorrect_vec.size(), 4u) << c.what;
        } else {
            // Not even the volumes are placed, and the last records stay.
            EXPECT_EQ(world.character.position, CVector3f(90, 40, 60)) << c.what;
            EXPECT_EQ(world.character.collsphere.tounit.m[12], 12345.0f) << c.what;
            EXPECT_EQ(world.scene.collgeomcorrect_vec.size(), 1u) << c.what;
        }
    }
}

}  // namespace

namespace {

// The correction inverts the ellipsoid's matrix once per placement; pushing triangle by
// triangle in the gathered order with correctbytriangle, which inverts every time, must
// end at the very same point.
TEST(Contact, CollGeomCorrectMatchesCorrectByTriangleInOrder)
{
    WallCorner world;
    const CAnimModel start = world.character;
    collgeomcorrect(world.scene, world.character, {0});

    CAnimModel plain = start;
    for (const CScene::CCollGeomCorrect& contact : world.scene.collgeomcorrect_vec) {
        const CModelEx& model = world.scene.collmodel(contact);
        correctbytriangle(world.scene, plain, model.model.trifaces_vec[static_cast<std::size_t>(contact.triangle)],
                          model);
    }
    EXPECT_EQ(plain.position, world.character.position);
    EXPECT_EQ(plain.collsphere.tounit, world.character.collsphere.tounit);
}

}  // namespace

} // namespace GAME_TEST_FILE
