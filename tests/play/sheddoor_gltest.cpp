#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "anim/animotions.h"
#include "base/framerate.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::faceto;
using testsupport::followthedoorwords;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;

const CPhyscAnimModel_Door& northdoor(const CScene& scene)
{
    for (const CPhyscAnimModel_Door& door : scene.scenedoors)
        if (std::fabs(door.modelex.model.nodeposition.z - 455.0f) < 1.0f)
            return door;
    throw std::logic_error("no north door");
}

// Walks him on with Up and Shift until the closed door stops him, then lets go.
void walkagainstthedoor(PlayTest& play)
{
    const CAnimModel& hero = play.hero();
    play.press(platform::key_up);
    play.press(platform::key_shift);
    float last = hero.position.z;
    int still = 0;
    play.until(6.0, [&] {
        still = hero.position.z - last < 0.01f ? still + 1 : 0;
        last = hero.position.z;
        return still > 5;
    });
    play.releaseall();
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
}

// A press of Ctrl; true once the door has swung fully open, or shut when `shut`.
bool usedoor(PlayTest& play, const CPhyscAnimModel_Door& door, bool shut = false)
{
    play.press(platform::key_control);
    play.frames(3);
    play.release(platform::key_control);
    return play.until(3.0, [&] { return shut ? door.state == 0 : door.angle >= door.maxangle; });
}

// A step back out of the door's way, then a press of Ctrl that shuts it; true once it is shut.
bool stepbackandshut(PlayTest& play, const CPhyscAnimModel_Door& door)
{
    play.press(platform::key_down);
    play.play(0.25);
    play.releaseall();
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    return usedoor(play, door, true);
}

// The shed's north door from the yard, as a player comes to it from Begin: across the yard to
// the door, facing it but turned a little east, away from its hinge at the doorway's west post,
// he walks on until it stops him. Against it the hinge is not before him and Ctrl does nothing:
// the words count the taps back that put it before him, and doing what they say opens the door.
// Then, stood before it here and there along the doorway and turned either way, walked up
// against it, the words open it each time; a step back and the next press shuts it.
TEST(PlayShedDoor, AgainstTheNorthDoorFromOutsideTheWordsOpenItHoweverHeFacesIt)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& door = northdoor(play.scene());
    ASSERT_TRUE(walkto(play, {750.0f, 0.0f, 300.0f}, {platform::key_up}, 20.0f));
    ASSERT_TRUE(faceto(play, 0.25f));
    walkagainstthedoor(play);
    ASSERT_GT(hero.position.z, 370.0f) << "against the door";
    ASSERT_EQ(door.state, 0);
    EXPECT_FALSE(door.inusereach(hero.position, hero.mainbox)) << "the hinge behind his front face";
    EXPECT_EQ(movehintlabel(play.scene()).rfind("tap Shift+Down", 0), 0u) << movehintlabel(play.scene());
    std::string words;
    EXPECT_TRUE(followthedoorwords(play, door, words))
        << "after \"" << words << "\" at " << hero.position.x << ", " << hero.position.z << " facing "
        << hero.globalrot.angle;
    EXPECT_NE(movehintlabel(play.scene()), "Ctrl: open the door") << "open";
    ASSERT_TRUE(stepbackandshut(play, door));

    for (const float x : {715.0f, 750.0f, 785.0f})
        for (const float heading : {-0.2f, 0.0f, 0.2f}) {
            SCOPED_TRACE(testing::Message() << "from x " << x << " facing " << heading);
            testsupport::standat(play, {x, 0.0f, 330.0f}, heading);
            walkagainstthedoor(play);
            ASSERT_GT(hero.position.z, 370.0f) << "against the door";
            EXPECT_TRUE(followthedoorwords(play, door, words))
                << "after \"" << words << "\" at " << hero.position.x << ", " << hero.position.z;
            ASSERT_TRUE(stepbackandshut(play, door));
        }
    play.expectnoboxes();
}

// Wherever a press of Ctrl would set the shut door going, the words say so, also a few taps
// back from it, where the counted taps lead; at least they never go blank there.
TEST(PlayShedDoor, WhereverCtrlWouldOpenTheShutDoorTheWordsSayCtrl)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& door = northdoor(play.scene());
    int opens = 0, others = 0;
    for (float z = 250.0f; z <= 370.0f; z += 15.0f)
        for (const float x : {720.0f, 750.0f, 780.0f})
            for (const float heading : {-0.3f, 0.0f, 0.3f}) {
                testsupport::standat(play, {x, 0.0f, z}, heading);
                ASSERT_EQ(door.state, 0);
                if (!door.inusereach(hero.position, hero.mainbox) ||
                    !door.swingsclearof(hero.mainbox, 1.0f / static_cast<float>(kFramesPerSecond)))
                    continue;
                ++opens;
                // A move the words rank first (a hang from the eaves over the door) may stand in
                // their place; none leaves him with no words where a press would open it.
                const std::string words = movehintlabel(play.scene());
                if (words != "Ctrl: open the door")
                    ++others;
                EXPECT_TRUE(words == "Ctrl: open the door" ||
                            (!words.empty() && words.find("door") == std::string::npos))
                    << "\"" << words << "\" at " << hero.position.x << ", " << hero.position.z << " facing "
                    << hero.globalrot.angle;
            }
    EXPECT_GT(opens, 0);
    EXPECT_LT(others, opens) << "the door's own words where a press opens it, mostly";
    play.expectnoboxes();
}

const CPhyscAnimModel_Door& southdoor(const CScene& scene)
{
    for (const CPhyscAnimModel_Door& door : scene.scenedoors)
        if (door.modelex.model.nodeposition.z > 700.0f)
            return door;
    throw std::logic_error("no south door");
}

// Inside the shed, against the shut south door: it swings into the shed, towards him, and
// stops on him at its first step. The hint says to step back; a step back out of its swing
// and Ctrl take it on open, and he walks out through the doorway into the yard.
TEST(PlayShedDoor, FromInsideTheDoorStopsOnHimAndOpensOnceHeStepsBack)
{
    PlayTest play("Tolvan2");
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& south = southdoor(play.scene());
    const float hingez = south.modelex.model.nodeposition.z;
    for (const float x : {720.0f, 750.0f, 780.0f}) {
        SCOPED_TRACE(testing::Message() << "from x " << x);
        testsupport::standat(play, {x, 0.0f, 650.0f}, 0.0f);
        walkagainstthedoor(play);
        ASSERT_GT(hero.position.z, 680.0f) << "against the door";
        EXPECT_FALSE(usedoor(play, south)) << "opened through him";
        EXPECT_EQ(south.state, 2);
        EXPECT_EQ(south.nextdir, 0) << "stopped on him while opening";
        EXPECT_EQ(movehintlabel(play.scene()).rfind("tap Shift+Down", 0), 0u) << movehintlabel(play.scene());
        for (int taps = 0; taps < 6 && south.angle < south.maxangle; ++taps) {
            play.press({platform::key_down, platform::key_shift});
            play.frames(6);
            play.releaseall();
            play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
            usedoor(play, south);
        }
        EXPECT_GE(south.angle, south.maxangle) << "open at " << hero.position.x << ", " << hero.position.z;
        EXPECT_LT(south.modelex.modelbox.centre.z, hingez - 20.0f) << "swung into the shed";
        // The open door stands along the doorway's west side: round it, out through the middle.
        EXPECT_TRUE(walkto(play, {770.0f, 0.0f, 900.0f}, {platform::key_up, platform::key_shift}, 20.0f));
        EXPECT_GT(hero.position.z, 850.0f) << "out through the doorway";
        // Back in, and the door shut from a step inside its swing, for the next try.
        const CVector3f clear{790.0f, 0.0f, 620.0f};
        testsupport::standat(play, clear, testsupport::headingto(clear, south.modelex.model.nodeposition));
        ASSERT_TRUE(usedoor(play, south, true));
    }
    play.expectnoboxes();
}

// Inside the shed, against the shut south door, which swings towards him and stops on him. Then
// stepped back some way with Shift+Down held (a player took two or three steps back on "step
// back", out of the use key's reach, where the words went and Ctrl did nothing): every frame the
// door stands held on him within a few steps, the words say what to do, and doing it, frame by
// frame with the keys, opens the door.
TEST(PlayShedDoor, HeldOnHimTheDoorWordsLeadToTheUseThatOpensIt)
{
    PlayTest play("Tolvan2");
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CScene& scene = play.scene();
    const CPhyscAnimModel_Door& south = southdoor(scene);
    struct Case {
        float x;
        int backframes;  // frames Shift+Down is held after the door stopped on him
    };
    for (const Case& c : {Case{750.0f, 0}, Case{720.0f, 0}, Case{780.0f, 0}, Case{750.0f, 12}, Case{750.0f, 26},
                          Case{720.0f, 30}, Case{780.0f, 40}}) {
        SCOPED_TRACE(testing::Message() << "from x " << c.x << ", Shift+Down held " << c.backframes << " frames");
        testsupport::standat(play, {c.x, 0.0f, 650.0f}, 0.0f);
        walkagainstthedoor(play);
        ASSERT_FALSE(usedoor(play, south)) << "opened through him";
        ASSERT_TRUE(south.heldbyhero());
        if (c.backframes > 0) {
            play.press({platform::key_down, platform::key_shift});
            play.frames(c.backframes);
            play.releaseall();
            play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
        }
        std::string words;
        EXPECT_TRUE(followthedoorwords(play, south, words))
            << "after \"" << words << "\" at " << hero.position.x << ", " << hero.position.z;
        // Shut again for the next case, from a step inside its swing.
        const CVector3f clear{790.0f, 0.0f, 620.0f};
        testsupport::standat(play, clear, testsupport::headingto(clear, south.modelex.model.nodeposition));
        ASSERT_TRUE(usedoor(play, south, true));
    }
    play.expectnoboxes();
}

// Inside the shed, against the shut south door: Ctrl and then the door words open it, and it
// lies along the doorway's west side, in the shed. Then, stood inside along lines that pass the
// open door's side closer and closer, Up held walks him straight out through the doorway into
// the yard: nothing stops him in the doorway, where the door stood shut.
TEST(PlayShedDoor, OutThroughTheOpenedSouthDoorPastItsSide)
{
    PlayTest play("Tolvan2");
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& south = southdoor(play.scene());
    testsupport::standat(play, {750.0f, 0.0f, 650.0f}, 0.0f);
    walkagainstthedoor(play);
    ASSERT_GT(hero.position.z, 680.0f) << "against the door";
    usedoor(play, south);
    std::string words;
    ASSERT_TRUE(followthedoorwords(play, south, words)) << "after \"" << words << "\"";
    // Open, its face towards the doorway's middle runs along the doorway's west post, a few
    // units east of it.
    float doorface = -1.0e9f;
    for (const CVector3f& v : south.modelex.model.verts_vec)
        doorface = std::max(doorface, v.x);
    ASSERT_LT(doorface, 712.0f);

    for (const float x : {750.0f, 740.0f, 730.0f}) {
        SCOPED_TRACE(testing::Message() << "along x " << x << ", " << x - doorface << " off the door's face");
        testsupport::standat(play, {x, 0.0f, 600.0f}, 0.0f);
        const auto out = [&] { return hero.position.z > 850.0f; };
        EXPECT_LT(testsupport::holdupuntil(play, 6.0, out), 4)
            << "left standing at " << hero.position.x << ", " << hero.position.z;
        EXPECT_TRUE(out()) << "at " << hero.position.x << ", " << hero.position.z;
        EXPECT_GE(south.angle, south.maxangle) << "the door stays open";
    }
    play.expectnoboxes();
}

bool boxesmeet(const CBox& a, const CBox& b) { return !(a.outsideplanes(b) || b.outsideplanes(a)); }

// Inside the shed, the north door open along the doorway's west side: he stands against it,
// his box reaching into it, facing its hinge, and Ctrl would shut it through him. It stays
// open, stopped, until he has stepped out of its swing; then Ctrl shuts it.
TEST(PlayShedDoor, ADoorHeStandsInDoesNotShutThroughHim)
{
    PlayTest play("Tolvan2");
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    const CPhyscAnimModel_Door& door = northdoor(play.scene());
    testsupport::standat(play, {750.0f, 0.0f, 330.0f}, 0.0f);
    walkagainstthedoor(play);
    std::string words;
    ASSERT_TRUE(followthedoorwords(play, door, words)) << "after \"" << words << "\"";

    const CVector3f hinge = door.modelex.model.nodeposition;
    bool inthedoor = false;
    for (float x = 730.0f; x > 700.0f && !inthedoor; x -= 2.0f) {
        const CVector3f feet{x, 0.0f, 505.0f};
        testsupport::standat(play, feet, testsupport::headingto(feet, hinge));
        inthedoor = boxesmeet(hero.mainbox, door.modelex.modelbox);
    }
    ASSERT_TRUE(inthedoor) << "his box should reach into the open door where he stands against it";
    const float open = door.angle;
    const CVector3f stood = hero.position;
    play.press(platform::key_control);
    play.frames(3);
    play.release(platform::key_control);
    play.play(1.0);
    EXPECT_EQ(door.state, 2);
    EXPECT_EQ(door.nextdir, 1) << "the use tried to shut it";
    EXPECT_NEAR(door.angle, open, 0.01f) << "shut through him at " << stood.x << ", " << stood.z;
    EXPECT_LT(length(hero.position - stood), 1.0f) << "pushed aside by the door to " << hero.position.x << ", "
                                                   << hero.position.z;

    // Out of its swing, facing the hinge from within reach: the next press shuts it.
    const CVector3f clear{790.0f, 0.0f, 580.0f};
    testsupport::standat(play, clear, testsupport::headingto(clear, hinge));
    EXPECT_TRUE(usedoor(play, door, true));
    play.expectnoboxes();
}

// Held, the use key works the door every frame it is at rest: stood clear of its swing, within
// reach and facing it, Ctrl held on opens the door, shuts it once it stands open, and opens it
// again, for as long as it is held.
TEST(PlayShedDoor, CtrlHeldBesideTheDoorOpensShutsAndOpensItAgain)
{
    PlayTest play("Tolvan2");
    ASSERT_TRUE(play.loaded());
    const CPhyscAnimModel_Door& door = northdoor(play.scene());
    const CVector3f clear{790.0f, 0.0f, 330.0f};
    testsupport::standat(play, clear, testsupport::headingto(clear, door.modelex.model.nodeposition));
    ASSERT_EQ(door.state, 0);
    int opened = 0, shut = 0;
    std::int32_t last = door.state;
    play.press(platform::key_control);
    play.play(4.0, [&](int) {
        if (door.state != last && door.state == 2 && door.angle >= door.maxangle)
            ++opened;
        if (door.state != last && door.state == 0)
            ++shut;
        last = door.state;
    });
    play.releaseall();
    EXPECT_GE(opened, 2) << "opened while held";
    EXPECT_GE(shut, 1) << "shut while held";
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
