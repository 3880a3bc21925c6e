/*
 * Runs renderscene on scenes filled by hand and checks the order of its steps, what a second pass
 * at the same tick may change, and how a GL error is reported. The fixture opens a headless
 * window, builds the COGL and sets up the hero and camera; the tests then fill the visible lists
 * themselves in place of the update chain. The order test reads the steps from a
 * RenderPassRecorder, while the others compare the scene's state or the message boxes after a
 * pass.
 */
#include "shell/renderscene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "shell/oncebox.h"
#include "support/framesupport.h"
#include "support/shellsupport.h"
#include "tests/common/levelparts.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

using frametest::RenderPassRecorder;
using frametest::Step;

namespace {

constexpr std::uint32_t kTick = 500000;

CPhyscAnimModel_Door boxdoor(const CVector3f& hinge) { return testsupport::boxdoor(hinge, {100.0f, 200.0f, 10.0f}, 0); }

CModelEx floormodel()
{
    CModelEx m;
    m.model = samplelevel::makefloormesh("floor", 0.0f, 100.0f, 0);
    m.modelbox = samplelevel::makeaxisbox({0.0f, 0.0f, 0.0f}, {200.0f, 1.0f, 200.0f});
    return m;
}

// The running level as the update chain leaves it: lists filled, camera placed.
class RenderPass : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        forgetshownboxes();
        frametest::opengamewindow(64, 48);
        app = std::make_unique<COGL>();
        CScene& s = app->gameworld;
        // A valuable still lies about, so the heads-up display does not finish the level.
        s.worldaccess.valuables_vec.resize(1);
        s.hero.mainbox = samplelevel::makeaxisbox({0.0f, 0.0f, 5000.0f}, {50.0f, 180.0f, 50.0f});
        s.camera.eye = {0.0f, 100.0f, 400.0f};
        s.camera.projectionmatrix = CMatrix4x4f{};
    }
    void TearDown() override
    {
        // The app has to go here. As a fixture member it would otherwise be destroyed after
        // TearDown, when the window is already closed.
        app.reset();
        frametest::closegamewindow();
    }

    frametest::GameFolder folder;
    std::unique_ptr<COGL> app;
};

TEST_F(RenderPass, DrawsInItsFixedOrderOverTheFramesLists)
{
    CScene& s = app->gameworld;
    s.models_vec = {floormodel(), floormodel(), floormodel()};
    // Out of index order and without model 1, so the pass has to follow the list and not the
    // models themselves. Door 0 and civilian 0 are left out of their lists in the same way.
    s.visiblemodels_vec = {2, 0};
    s.scenedoors = {boxdoor({0, 100, -300}), boxdoor({300, 100, -300})};
    s.visibledoors_vec = {1};
    s.NPCs_vec = {CNPC(CNPC_Template{}), CNPC(CNPC_Template{})};
    s.visiblenpcs_vec = {1};

    RenderPassRecorder recorder;
    app->renderscene(kTick);

    using R = RenderStep;
    // Decal update and drawing alternate model by model, while hits and emitters finish for both
    // models before the next kind of step starts. The emitters come before the scene's billboards,
    // to whose list they add, so a new spark can be drawn in the pass that emitted it.
    const std::vector<Step> pass = {
        {R::world, 0},           {R::modelhits, 2},       {R::modelhits, 0},    {R::doorhits, 1},
        {R::doorupdate, 1},      {R::doorrender, 1},      {R::decalupdate, 2},  {R::decalrender, 2},
        {R::decalupdate, 0},     {R::decalrender, 0},     {R::emitters, 2},     {R::emitters, 0},
        {R::scenebillboards, 0}, {R::modelbillboards, 2}, {R::modelbillboards, 0}, {R::skybox, 0},
        {R::civilian, 1},        {R::hero, 0},            {R::hud, 0},          {R::glerror, 0},
    };
    EXPECT_EQ(recorder.steps(), pass);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "a pass leaves blending off";

    // The translucent pass starts blended and walks the same lists.
    recorder.clear();
    glEnable(GL_BLEND);
    app->renderscene(kTick);
    EXPECT_EQ(recorder.steps(), pass);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The second pass of a frame runs with the same tick and finds nothing due: hits are
// decals already, the door has turned, the emitter has emitted, the flip-book has stepped.
TEST_F(RenderPass, TheSecondPassOfAFrameOnlyDraws)
{
    CScene& s = app->gameworld;
    CWeaponProperties weapon;
    CWeaponProperties::CDecalData look;
    look.texid = 0;
    look.width = 10.0f;
    look.length = 10.0f;
    look.fadetimethresh = 1000;
    look.timetolive = 10000;
    weapon.decaldata_vec.push_back(look);
    s.worldweapons = {weapon};

    s.models_vec = {floormodel()};
    s.visiblemodels_vec = {0};
    // This reference and the one to the door further down point into vectors, so the test must not
    // resize those lists from here on.
    CModelEx& floor = s.models_vec[0];
    // The hero and a civilian hit the same floor in the same frame.
    for (const CVector3f& point : {CVector3f{10.0f, 0.0f, 10.0f}, CVector3f{-40.0f, 0.0f, -30.0f}}) {
        CAssulted hit;
        hit.weaponindex = 0;
        hit.triangleindex = 0;
        hit.hitpoint = point;
        hit.shotdir = {0.0f, -1.0f, 0.0f};
        floor.assulted_vec.push_back(hit);
    }
    floor.assulted_vec[1].triangleindex = 1;

    CParticleEmitter emitter;
    emitter.interval = 100;
    // Ten intervals overdue, yet a single spark is expected. If the clock moved on by one interval
    // of 100 only, the emitter would still be due and the second pass would emit again.
    emitter.lastemission = kTick - 1000;
    CBillBoard spark;
    spark.texture_ids_vec = {1};
    spark.width = spark.length = 5.0f;
    emitter.emitterbillboards = {spark};
    floor.particleemittermanager_model.particleemitter_vec = {emitter};

    CBillBoard smoke;
    smoke.texture_ids_vec = {1, 2, 3};
    smoke.animatetextures = 1;
    smoke.textureinterval = 50;
    // Twice the texture interval of 50 has gone by, but the texture expected after the first pass
    // is index 1, not 2.
    smoke.lasttexturechange = kTick - 100;
    smoke.starttick = kTick - 100;
    smoke.width = smoke.length = 5.0f;
    s.billboardsmanager.billboards_vec = {smoke};

    s.scenedoors = {boxdoor({0, 100, -300})};
    s.visibledoors_vec = {0};
    CPhyscAnimModel_Door& door = s.scenedoors[0];
    door.state = 1;
    door.angspeed = 1.0f;
    door.maxangle = 1.5f;
    // 100 ticks at a speed of 1.0 give the expected angle: 1.0 * 100 / 1000 = 0.1. That is well
    // short of maxangle, so the limit plays no part.
    door.lasttick = static_cast<std::int32_t>(kTick - 100);

    app->renderscene(kTick);
    EXPECT_TRUE(floor.assulted_vec.empty());
    EXPECT_EQ(floor.decalsmanager_model.decals_vec.size(), 2u) << "one decal per queued hit";
    EXPECT_FLOAT_EQ(door.angle, 0.1f);
    ASSERT_EQ(s.billboardsmanager.billboards_vec.size(), 2u) << "the smoke and one emitted spark";
    EXPECT_EQ(s.billboardsmanager.billboards_vec[0].currenttexture, 1u);

    // Copies, because the second pass works on the live objects. Comparing whole models takes in
    // the decals, the emptied hit queue and the emitter's clock together.
    const std::vector<CModelEx> models = s.models_vec;
    const float angle = door.angle;
    const std::int32_t doorstep = door.lasttick;
    const CBillBoardsManager billboards = s.billboardsmanager;
    app->renderscene(kTick);
    EXPECT_EQ(s.models_vec, models);
    EXPECT_EQ(door.angle, angle);
    EXPECT_EQ(door.lasttick, doorstep);
    EXPECT_EQ(s.billboardsmanager, billboards);
}

TEST_F(RenderPass, AGlErrorIsBoxedAtTheEndOfThePassThatFindsIt)
{
    // GL keeps the error from this unknown capability until it is read, so the check that ends the
    // pass finds it although it arose before the pass began.
    glEnable(0xFFFF);
    app->renderscene(kTick);
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{"invalid enumerant"});
    // The headless platform goes on collecting boxes, so the first one has to be dropped before
    // the second pass can be seen to add none.
    platform::headless::clearmessageboxes();
    app->renderscene(kTick);
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{}) << "nothing new was raised";
}

} // namespace

} // namespace GAME_TEST_FILE
