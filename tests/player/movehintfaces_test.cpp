// The faces the movement hints read are the faces the movement collides with: a wall it walks
// through is none to the hints either, and a door is one where it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/sightline.h"
#include "player/airborne.h"
#include "player/ledgegeometry.h"
#include "player/movehints.h"
#include "support/ledgeworld.h"
#include "tests/common/freshhints.h"

namespace GAME_TEST_FILE {

namespace {

using namespace ledgeworld;
using heroworld::World;

// The hero of `models`, on his feet at `feet`, facing +z with his volumes fitted to his pose.
World standing(std::vector<CModelEx> models, const CVector3f& feet)
{
    World w(std::move(models), feet);
    makeposable(w.hero());
    w.hero().legsmotion = w.hero().armsmotion = ST_STAND;
    w.hero().refreshrootpose(w.tick);
    w.hero().mainbox.computecorners();
    return w;
}

// Before a climbable wall the words say D climbs it exactly where the hang jump's wall catch
// takes it: a wall the movement does not collide with is no wall to climb, and no words send
// him at it.
TEST(HintFaces, HoldDClimbsOnlyAWallTheHangJumpsCatchTakes)
{
    struct Case {
        const char* what;
        bool climbable, collided;
        bool climbs;
    };
    const Case cases[] = {
        {"climbable", true, true, true},
        {"climbable, the movement passing through it", true, false, false},
        {"not climbable", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModelEx wall = turnedwall(0.0f, -300.0f, 300.0f, c.climbable);
        wall.colltest = c.collided ? 1 : 0;
        World w = standing({wall}, {0.0f, 0.0f, -45.0f});
        const std::string words = movehintlabel(w.scene);
        EXPECT_EQ(words == "hold D, then Up+D: climb", c.climbs) << words;
        if (!c.climbs) {
            EXPECT_EQ(words.find("hold D"), std::string::npos) << words;
        }

        w.hero().legsmotion = w.hero().armsmotion = HA_UP_HANGJUMP;
        CLocomotionFrame frame = framefor(w, HA_UP_HANGJUMP);
        CAirborneFrame air{frame, w.hero().position, {}, {0, 10, 0}};
        hangjumpcatch(air);
        EXPECT_EQ(w.hero().legsmotion == HA_TOCLIMB_HANG, c.climbs);
    }
}

// A door listed by the leaves round him is a face for the hints' probes as for the movement's:
// shut before him, both meet it at the same point of the same triangle; swung out of the way
// (its mesh where the swing put it), both pass; a door the movement does not collide with,
// neither meets.
TEST(HintFaces, ADoorIsAFaceWhereItStandsAsForTheMovement)
{
    struct Case {
        const char* what;
        CVector3f lo, hi;  // the door's mesh as it stands
        bool collided;
        bool met;
    };
    const Case cases[] = {
        {"shut across his way", {-60, -10, 20}, {60, 200, 25}, true, true},
        {"swung open beside his way", {60, -10, 20}, {65, 200, 140}, true, false},
        {"shut, not collided with", {-60, -10, 20}, {60, 200, 25}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = standing({block({-500, -20, -500}, {500, 0, 500})}, {0.0f, 1.0f, -20.0f});
        CModelEx door = block(c.lo, c.hi);
        door.colltest = c.collided ? 1 : 0;
        collisionworld::adddoor(w.scene, std::move(door));
        w.scene.octreenodes_vec.clear();
        collisionworld::makerootleaf(w.scene);
        const CSightFaces faces = hintfaces(w);
        CLocomotionFrame frame = framefor(w, ST_STAND);
        // Straight ahead from below, at and above his middle.
        const CVector3f centre = w.hero().position + w.hero().centreoffset;
        for (const float up : {-60.0f, 0.0f, 60.0f}) {
            const CVector3f from = centre + CVector3f{0.0f, up, 0.0f};
            const CVector3f along{0.0f, 0.0f, 150.0f};
            const CCollResult hint = faces.nearest(w.scene, from, along, false);
            const CCollResult movement = segmentprobe(frame, from, along);
            EXPECT_EQ(hint.hit != 0 && hint.isdoor != 0, c.met) << up;
            EXPECT_EQ(hint.hit, movement.hit) << up;
            EXPECT_EQ(hint.isdoor, movement.isdoor) << up;
            EXPECT_EQ(hint.model, movement.model) << up;
            EXPECT_EQ(hint.triangle, movement.triangle) << up;
            EXPECT_FLOAT_EQ(hint.t, movement.t) << up;
            // A door is never a wall to climb.
            EXPECT_EQ(faces.nearest(w.scene, from, along, true).hit, 0) << up;
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
