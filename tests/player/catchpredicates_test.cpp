// The catch questions the hints share with the movement code: asked before a frame, of the
// faces the hints read (their own gather round him, not the frame's gathered list), they say
// what the frame then does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/sightline.h"
#include "geometry/triangle.h"
#include "platform/headless/headless.h"
#include "player/airborne.h"
#include "player/climbing.h"
#include "player/hanging.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "support/ledgeworld.h"

namespace GAME_TEST_FILE {

namespace {

using namespace ledgeworld;
using heroworld::World;

// The tables give angles in degrees; the walls and the hero are turned in radians.
constexpr float kDeg = 3.1415927f / 180.0f;
// Height of the rim in the hang and pull-up tests: the roof at 270 leaves 20 units above it, the
// ceiling at 300 leaves 50.
constexpr float kTop = 250.0f;

// `object` as a model the movement does not collide with.
CModelEx notcollided(CModelEx object)
{
    // The parameter is a copy, so the caller's block keeps its own collision setting.
    object.colltest = 0;
    return object;
}

// The hero facing +z turned by `yaw`, his feet at `feety`, z at `z`, in a hang jump.
World jumping(std::vector<CModelEx> models, float feety, float z, float yaw, float x = 0.0f)
{
    World w(std::move(models), {x, feety, z});
    makeposable(w.hero());
    w.hero().legsmotion = w.hero().armsmotion = HA_UP_HANGJUMP;
    w.hero().globalrot.setangle(yaw);
    // The pose follows the turn and the corners follow the pose; the questions are asked of this
    // box, so it must match how he now stands.
    w.hero().refreshrootpose(w.tick);
    w.hero().mainbox.computecorners();
    return w;
}

// The table names no expected outcome: each case asks the question first, runs the real catch
// second and demands that the two agree. A rule changed on one side alone fails here.
TEST(SharedCatch, TheClimbGrabsProbesSayWhetherTheWallCatchTakesTheWall)
{
    struct Case {
        const char* what;
        // The wall is what turns; the hero faces +z at x = 0. A negative z puts him in front of
        // the wall.
        float yaw, x0, x1;
        bool climbable;
        float z;
        bool collided = true;  // the movement collides with the wall
    };
    const Case cases[] = {
        {"square", 0, -300, 300, true, -45},
        {"20 degrees", 20, -300, 300, true, -45},
        {"-20 degrees", -20, -300, 300, true, -45},
        {"a corner's probe past its end", 0, -25, 300, true, -45},
        {"not climbable", 0, -300, 300, false, -45},
        {"out of the probes' reach", 0, -300, 300, true, -120},
        {"climbable, not collided with", 0, -300, 300, true, -45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModelEx wall = turnedwall(c.yaw * kDeg, c.x0, c.x1, c.climbable);
        wall.colltest = c.collided ? 1 : 0;
        World w = jumping({wall}, 65.0f, c.z, 0.0f);
        const CScene& scene = w.scene;
        // Gathered while he still stands where the frame will start, since the catch may move and
        // turn him.
        const CSightFaces faces = hintfaces(w);
        float angle = 0.0f;
        // The lambda supplies the ray lookup over the hints' own faces, and angle receives the
        // turn the catch would make.
        const bool takes = wallgrabturn(
            w.hero().mainbox, climbgrabprobe(w.hero()),
            [&](const CVector3f& from, const CVector3f& along) { return faces.nearest(scene, from, along, true); },
            angle);
        const float before = w.hero().globalrot.angle;
        CLocomotionFrame frame = framefor(w, HA_UP_HANGJUMP);
        CAirborneFrame air{frame, w.hero().position, {}, {0, 10, 0}};
        hangjumpcatch(air);
        // Comparing the two booleans catches a promise the frame does not keep as well as a catch
        // the question missed.
        EXPECT_EQ(takes, w.hero().legsmotion == HA_TOCLIMB_HANG);
        if (takes) {
            EXPECT_NEAR(w.hero().globalrot.angle - before, angle, 1e-4f);
        }
    }
}

TEST(SharedCatch, TheHangCatchsQuestionsSayWhetherTheHangJumpTakesTheRim)
{
    // Unlike in the wall test, the hero is turned and shifted while the block stays square; step
    // is how far up he moves in this frame.
    struct Case {
        const char* what;
        float yaw, x, step;
        bool roofed;
    };
    // At x = 185 he is 15 units from the rim's end at 200, so one hand lies past it.
    const Case cases[] = {
        {"square", 0, 0, 40, false},     {"25 degrees", 25, 0, 40, false},   {"26 degrees", 26, 0, 40, false},
        {"-25 degrees", -25, 0, 40, false}, {"a hand off its end", 0, 185, 40, false}, {"short step", 0, 0, 5, false},
        {"roofed", 0, 0, 40, true},      {"roofed at a slant", 10, 0, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CModelEx> models{block({-200, 0, 0}, {200, kTop, 400})};
        if (c.roofed)
            models.push_back(block({-200, 270, -300}, {200, 300, 400}));
        World w = jumping(models, 65.0f, -50.0f, c.yaw * kDeg, c.x);
        const CVector3f step{0, c.step, 0};
        // Any ledge of the world the catch's questions take.
        bool takes = false;
        const CBox& box = w.hero().mainbox;
        // The roof's edges are asked about too. An edge met through more than one triangle does no
        // harm, as takes is only ever set to true.
        for (const CModelEx& object : w.scene.models_vec)
            for (const CTriangle& tri : object.model.trifaces_vec)
                for (const CTriangle::CNeighHangTri& e : tri.neighhangtris_vec) {
                    const CVector3f& a = object.model.verts_vec[e.vertindex0];
                    const CVector3f& b = object.model.verts_vec[e.vertindex1];
                    // Filled by hangcatchtakes, so the order of the && matters: both are read only
                    // after it has accepted the edge. d4 is a squared distance, held against the
                    // squared step: a step of 40 allows up to 1600, a step of 5 only 25.
                    float d4 = 0.0f, cosine = 0.0f;
                    if (hangcatchtakes(box, a, b, d4, cosine) && d4 <= lengthsq(step) &&
                        hangroomfree(w.scene, w.nodes, box, ledgeturn(w.hero(), box, a, b, cosine)))
                        takes = true;
                }
        CLocomotionFrame frame = framefor(w, HA_UP_HANGJUMP);
        CAirborneFrame air{frame, w.hero().position, {}, step};
        hangjumpcatch(air);
        // The ledge flag is read, not the legs' motion alone, because the same call can also end
        // in a wall catch, which holds no ledge.
        EXPECT_EQ(takes, w.hero().flags[CAnimModel::flag_onledge] != 0);
    }
}

class SharedPullUp : public ::testing::Test {
protected:
    // Pressed keys live in the headless platform, outside the World, so they are cleared on both
    // sides of a test.
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }
};

TEST_F(SharedPullUp, TheSquatBoxsRoomAndFootingSayWhetherHeClimbsUp)
{
    struct Case {
        const char* what;
        std::vector<CModelEx> extra;
        bool livingcivilian, deadcivilian;
        float depth;   // of the top behind the rim
    };
    // With a second block beginning at z = 30, his footing is shared by two objects. The plate
    // covers the shallow top as well, but its collision test is off.
    const Case cases[] = {
        {"free", {}, false, false, 400},
        {"ceiling", {block({-300, 300, 0}, {300, 320, 300})}, false, false, 400},
        {"a post on the top", {block({90, kTop, 20}, {110, kTop + 40, 40})}, false, false, 400},
        {"living civilian", {}, true, false, 400},
        {"dead civilian", {}, false, true, 400},
        {"a top too shallow for his feet", {}, false, false, 30},
        {"two objects under him", {block({-200, 0, 30}, {200, kTop, 400})}, false, false, 30},
        {"a shallow top under a plate he passes through",
         {notcollided(block({-300, kTop + 1, -100}, {300, kTop + 3, 400}))}, false, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys still down from the previous case would act in this case's settling frame, before
        // the question is asked.
        platform::headless::reset();
        // The ledge's block goes in first, as the hang below names model 0.
        std::vector<CModelEx> models{block({-200, 0, 0}, {200, kTop, c.depth})};
        models.insert(models.end(), c.extra.begin(), c.extra.end());
        World w(models, {100, 60, -40});
        for (const bool dead : {false, true}) {
            if (dead ? !c.deadcivilian : !c.livingcivilian)
                continue;
            w.scene.NPCs_vec.push_back(heroworld::makenpc({100, kTop, 40}, {0, 0}, false, {}));
            // A centre at 250 + 90 with a half height of 90 puts the civilian's feet on the top.
            // The dead flag is set afterwards because this assignment replaces the whole body,
            // flags included.
            w.scene.NPCs_vec.back().animmodel = collisionworld::makecharacter({100, kTop + 90, 40}, {30, 90, 30});
            w.scene.NPCs_vec.back().animmodel.flags[CAnimModel::flag_isdead] = dead ? 1 : 0;
        }
        // The World was made before the civilians were added, so its tree is dropped and a root
        // leaf made anew for the full scene.
        w.scene.octreenodes_vec.clear();
        collisionworld::makerootleaf(w.scene);
        makeposable(w.hero());
        const CModel& mesh = w.scene.models_vec[0].model;
        hangon(w, 0, static_cast<std::uint32_t>(vertexat(mesh, {-200, kTop, 0})),
               static_cast<std::uint32_t>(vertexat(mesh, {200, kTop, 0})));
        // A frame without keys settles him on the ledge; the question is then asked of the settled
        // box, with its corners brought up to date.
        w.run(HA_HANG);
        ASSERT_EQ(w.hero().legsmotion, HA_HANG);
        w.hero().mainbox.computecorners();
        const CScene& scene = w.scene;
        const CSightFaces faces = hintfaces(w);
        const CBox squat = pullupbox(w.hero());
        const bool fits = pulluproomfree(scene, w.nodes, squat) &&
                          pullupstands(squat, [&](const CVector3f& from, const CVector3f& along) {
                              return faces.nearest(scene, from, along, false);
                          });
        w.hero().flags[CAnimModel::flag_collisiontest] = 0;
        // Both keys go down only now, so the next frame is the first that can start the climb.
        platform::headless::setkey(platform::key_up, true);
        platform::headless::setkey(platform::key_d, true);
        w.run(HA_HANG);
        EXPECT_EQ(fits, w.hero().legsmotion == HA_HANG_TOSQUOTED);
    }
}

class SharedBackCrawl : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }
};

// A squatting hero facing +z turned by `yaw`, one unit above the floor at 0.
World squatting(std::vector<CModelEx> models, float z, float yaw)
{
    World w(std::move(models), {0.0f, 0.0f, z});
    makeposable(w.hero());
    w.hero().posture = posture_squatting;
    w.hero().globalrot.setangle(yaw);
    // The height set next is worked out from bodyheight and centreoffset, so the squatting pose
    // must be in place first.
    w.hero().refreshrootpose(w.tick);
    // His centre is position plus centreoffset, so this puts it half a height above 1: with a
    // height of 100 and no offset, y is 51 and the box's bottom is at 1. The second refresh
    // carries the new position into the pose.
    w.hero().position.y = 1.0f + w.hero().bodyheight * 0.5f - w.hero().centreoffset.y;
    w.hero().refreshrootpose(w.tick);
    w.hero().mainbox.computecorners();
    return w;
}

TEST_F(SharedBackCrawl, TheCrawlsQuestionsOfHisSquattingBoxSayWhetherHeHangsDown)
{
    // The block's top is the floor and its edge runs along z = 0; he squats on the z > 0 side with
    // his back to the drop.
    const auto rim = [](float x0 = -200.0f, float x1 = 200.0f) { return block({x0, -400, 0}, {x1, 0, 400}); };
    struct Case {
        std::string what;
        std::vector<CModelEx> models;
        float z, yaw;
    };
    // The distances in the first two names run from his back to the rim, 30 less than z: 59 gives
    // 29, 61 gives 31.
    const Case cases[] = {
        {"29 units", {rim()}, 59, 0},
        {"31 units", {rim()}, 61, 0},
        {"shorter than his back", {rim(-20, 20)}, 35, 0},
        {"20 degrees off", {rim()}, 35, 20},
        {"30 degrees off", {rim()}, 35, 30},
        {"railing 40 beyond", {rim(), block({-200, -50, -45}, {200, 50, -40})}, 35, 10},
        {"ground 150 below", {rim(), block({-200, -400, -300}, {200, -150, 0})}, 35, 10},
        {"ground 250 below", {rim(), block({-200, -400, -300}, {200, -250, 0})}, 35, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = squatting(c.models, c.z, c.yaw * kDeg);
        const CAnimModel& h = w.hero();
        // The box the hints build for him has the axes the pose fit gave him (the fixture's
        // centre offset is not the fit's: the boxes are compared about their centres).
        const CBox shape = postureboxat(h, posture_squatting, h.globalrot.angle, h.position);
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_LT(length((shape.corners[k] - shape.centre) - (h.mainbox.corners[k] - h.mainbox.centre)), 1e-3f)
                << k;
        // His back turned square to the rim (the turn the crawl makes), where he squats.
        CBox square = postureboxat(h, posture_squatting, 0.0f, h.position);
        square.centre = h.mainbox.centre;
        square.computecorners();
        bool takes = false;
        // Ledges are taken from the rim's block alone; the railing and the ground matter here as
        // obstacles.
        const CModel& mesh = w.scene.models_vec[0].model;
        for (const CTriangle& tri : mesh.trifaces_vec)
            for (const CTriangle::CNeighHangTri& e : tri.neighhangtris_vec) {
                const CVector3f& a = mesh.verts_vec[e.vertindex0];
                const CVector3f& b = mesh.verts_vec[e.vertindex1];
                if (backcrawlreaches(h.mainbox, a, b) &&
                    backcrawlroom(w.scene, w.nodes, square, backedgeontoledge(h.position, square, a, b)))
                    takes = true;
            }
        // The keys may stay down from case to case: all want the same two, and no frame runs
        // before they are set.
        platform::headless::setkey(platform::key_d, true);
        platform::headless::setkey(platform::key_down, true);
        w.hero().rootdisplacement = {0, 0, -10};
        w.run(SQ_BC_LEFTFOOT_CRAWL_START);
        EXPECT_EQ(takes, w.hero().legsmotion == HA_SQ_TOHANG);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
