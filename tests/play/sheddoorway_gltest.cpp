#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::holdupuntil;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;

// Up held against a closed door until it stops him, then a press of Ctrl; where the door stops
// on him, what the door words then say (a step back, and Ctrl). True once it has swung fully open.
bool walkupandopen(PlayTest& play, const CPhyscAnimModel_Door& door)
{
    holdupuntil(play, 4.0, [] { return false; });
    play.press(platform::key_control);
    play.frames(3);
    play.release(platform::key_control);
    const auto open = [&] { return door.angle >= door.maxangle; };
    play.until(3.0, [&] { return open() || door.heldbyhero(); });
    std::string words;
    return open() || testsupport::followthedoorwords(play, door, words);
}

const CPhyscAnimModel_Door& doornear(const CScene& scene, float z)
{
    const CPhyscAnimModel_Door* nearest = &scene.scenedoors.front();
    for (const CPhyscAnimModel_Door& door : scene.scenedoors)
        if (std::fabs(door.modelex.model.nodeposition.z - z) < std::fabs(nearest->modelex.model.nodeposition.z - z))
            nearest = &door;
    return *nearest;
}

// From Begin the player walks across the yard to the shed's north door and opens it with Ctrl;
// the south one he opens from outside as well. Then, heading for either doorway a little off
// its middle (his line meets the wall's face `offset` east of the doorway's middle) and turned
// a little either way, he walks through it with Up held, sliding along whatever face he meets,
// never left standing. And walkers along the walls outside pass the doorways unstopped.
TEST(PlayShedDoorway, OffItsMiddleHeWalksThroughEitherDoorwayAndAlongTheWallPastIt)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& north = doornear(play.scene(), 400.0f);
    const CPhyscAnimModel_Door& south = doornear(play.scene(), 800.0f);

    // Each time turned towards the hinge's post, so that he comes to stand against the door by it.
    ASSERT_TRUE(testsupport::walkto(play, {730.0f, 0.0f, 300.0f}, {platform::key_up}, 20.0f));
    ASSERT_TRUE(testsupport::faceto(play, -0.3f));
    ASSERT_TRUE(walkupandopen(play, north)) << "at " << hero.position.x << ", " << hero.position.z;
    testsupport::standat(play, {800.0f, 0.0f, 950.0f}, kPi + 0.45f);
    ASSERT_TRUE(walkupandopen(play, south)) << "at " << hero.position.x << ", " << hero.position.z;

    struct Case {
        bool fromnorth;
        float offset;  // where his line meets the wall's outer face, east of the doorway's middle
        float turn;    // his heading's turn east of straight through
    };
    const Case cases[] = {
        {true, 0.0f, 0.0f},     {true, 20.0f, 0.0f},    {true, -20.0f, 0.0f},   {true, 40.0f, 0.0f},
        {true, -40.0f, 0.0f},   {true, 30.0f, -0.2f},   {true, -30.0f, 0.2f},   {true, 40.0f, -0.3f},
        {true, -40.0f, 0.3f},   {true, 20.0f, 0.2f},    {true, -20.0f, -0.2f},  {true, 35.0f, 0.15f},
        {true, -35.0f, -0.15f}, {false, 30.0f, -0.2f},  {false, -30.0f, 0.2f},  {false, 40.0f, 0.0f},
        {false, -40.0f, 0.0f},  {false, 20.0f, 0.2f},   {false, -20.0f, -0.2f},
        // Turned towards the hinge's post, he slides along it and the open door.
        {true, -45.0f, -0.35f}, {true, -32.0f, -0.5f},  {false, -45.0f, -0.35f}, {false, -32.0f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fromnorth ? "north" : "south") << " doorway, " << c.offset
                                        << " off its middle, turned " << c.turn);
        // 150 out from the wall's outer face.
        const float face = c.fromnorth ? 400.0f : 800.0f, out = c.fromnorth ? -150.0f : 150.0f;
        const float heading = (c.fromnorth ? 0.0f : kPi) + (c.fromnorth ? c.turn : -c.turn);
        const float x = 750.0f + c.offset - std::tan(c.turn) * 150.0f;
        testsupport::standat(play, {x, 0.0f, face + out}, heading);
        const auto inside = [&] { return c.fromnorth ? hero.position.z > 540.0f : hero.position.z < 660.0f; };
        EXPECT_LT(holdupuntil(play, 6.0, inside), 4) << "left standing at " << hero.position.x << ", "
                                                     << hero.position.z;
        EXPECT_TRUE(inside()) << "at " << hero.position.x << ", " << hero.position.z;
    }

    for (const float z : {370.0f, 830.0f})
        for (const float heading : {kPi / 2, -kPi / 2}) {
            SCOPED_TRACE(testing::Message() << "along the wall at z " << z << " heading " << heading);
            testsupport::standat(play, {heading > 0.0f ? 460.0f : 1040.0f, 0.0f, z}, heading);
            const auto past = [&] { return heading > 0.0f ? hero.position.x > 1040.0f : hero.position.x < 460.0f; };
            EXPECT_LT(holdupuntil(play, 8.0, past), 4) << "left standing at " << hero.position.x << ", "
                                                       << hero.position.z;
            EXPECT_TRUE(past()) << "at " << hero.position.x << ", " << hero.position.z;
        }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
