#include <gtest/gtest.h>

#include <cmath>

#include "anim/animmodel.h"
#include "player/locomotionframe.h"
#include "player/usekey.h"
#include "tests/geometry/support/collisionworld.h"

namespace GAME_TEST_FILE {

namespace {

// The use key's reach, asked for him where he stands or where a step would put him (his box
// moved with him): his centre (0, 90, 0), ellipsoid semi-axes 30, 90, 30 (reach: under 92.42
// from his centre), main box x and z -30..30, y 0..180.
TEST(UseKeyReach, RoundHisCentreAndWithinTenOfHisBoxFromWhereverHeIsAsked)
{
    const CAnimModel hero = collisionworld::makecharacter({0, 90, 0}, {30, 90, 30});
    const CBox box = hero.mainbox;
    struct Case {
        CVector3f by;    // where he is asked from, off where he stands
        CVector3f item;
        bool reached;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, true, "at his feet, 90 below his centre"},
        {{0, 0, 0}, {0, 0, 25}, false, "a stride before his feet: past the reach round his centre"},
        {{0, 0, 0}, {39.9f, 90, 0}, true, "9.9 outside his box's side"},
        {{0, 0, 0}, {40.1f, 90, 0}, false, "10.1 outside his box's side"},
        {{0, 0, 0}, {0, 182, 0}, true, "over his head, within the reach and 2 over his box"},
        {{0, 0, 30}, {0, 0, 30}, true, "at the feet of the spot a step ends on"},
        {{0, 0, 30}, {0, 0, 0}, false, "at his feet, a step behind that spot"},
        {{45, 0, 0}, {39.9f, 90, 0}, true, "beside him, inside the box moved aside"},
        {{45, 0, 0}, {0, 0, 0}, false, "at his feet, moved aside from them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBox moved = box;
        moved.centre = moved.centre + c.by;
        moved.computecorners();
        moved.setupfaces();
        moved.computeplanes();
        EXPECT_EQ(reachesitem(hero, hero.position + c.by, moved, c.item), c.reached);
    }
}

// A walk into a wall higher than a step: within 45 degrees of its normal it stops him there;
// farther round, it slides him along.
TEST(WalkHeadOn, WithinFortyFiveDegreesOfTheWallsNormalAWalkStops)
{
    const CVector3f away{0, 0, -1};  // from the wall before him back to his middle
    for (const auto& [degrees, headon] : {std::pair{0.0f, true}, std::pair{44.0f, true}, std::pair{46.0f, false},
                                          std::pair{90.0f, false}, std::pair{180.0f, false}}) {
        SCOPED_TRACE(degrees);
        const float a = degrees * 3.14159265f / 180.0f;
        EXPECT_EQ(meetsheadon({std::sin(a) * 40.0f, 0.0f, std::cos(a) * 40.0f}, away), headon);
    }
}

} // namespace

} // namespace GAME_TEST_FILE
