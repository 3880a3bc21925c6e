#include "shell/renderscene.h"

#include <GL/gl.h>

#include "render/alphapass.h"
#include "render/characterdraw.h"
#include "render/decals.h"
#include "render/skybox.h"
#include "render/visibility.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "shell/oncebox.h"

namespace {

void watch(RenderStep step, std::uint32_t index = 0)
{
    if (renderpasswatch)
        renderpasswatch(step, index);
}

std::uint32_t listed(std::int32_t index) { return static_cast<std::uint32_t>(index); }

// Characters are drawn blended in both passes; a see-through one (alpha below 0.5)
// fails the opaque pass's alpha test and shows in the translucent pass alone.
void drawcharacter(const CAnimModel& character)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    renderweapons(character.animmodelaccess);
    render(character);
    renderbackpacks(character.animmodelaccess);
    glDisable(GL_BLEND);
}

} // namespace

void COGL::renderscene(std::uint32_t tick)
{
    CScene& scene = gameworld;
    // The lists were built this frame from checked level data: their indices hold.
    const std::vector<std::int32_t>& models = scene.visiblemodels_vec;
    const std::vector<std::uint32_t>& doors = scene.visibledoors_vec;
    const CMatrix4x4f projection = scene.camera.projectionmatrix;
    const CVector3f& eye = scene.camera.eye;
    const std::uint32_t depth = static_cast<std::uint32_t>(depthbits);

    watch(RenderStep::world);
    drawvisibleworld(scene);

    // Hits queued by this frame's shots; the queues are empty for the second pass.
    for (std::int32_t m : models) {
        watch(RenderStep::modelhits, listed(m));
        adddecalsfromhits(scene.models_vec[listed(m)], scene.worldweapons, tick);
    }
    for (std::uint32_t d : doors) {
        watch(RenderStep::doorhits, d);
        adddecalsfromhits(scene.scenedoors[d].modelex, scene.worldweapons, tick);
    }

    // A door turns by the time since its last step, nothing in the second pass.
    for (std::uint32_t d : doors) {
        CPhyscAnimModel_Door& door = scene.scenedoors[d];
        watch(RenderStep::doorupdate, d);
        door.update(tick, scene.hero.mainbox);
        watch(RenderStep::doorrender, d);
        door.render(farplane, nearplane, depth, projection);
    }

    for (std::int32_t m : models) {
        CDecalsManager& decals = scene.models_vec[listed(m)].decalsmanager_model;
        watch(RenderStep::decalupdate, listed(m));
        decals.updatedecals(tick);
        watch(RenderStep::decalrender, listed(m));
        decals.renderdecals(farplane, nearplane, depth, projection);
    }

    // An emitter emits once its interval has passed since its last emission.
    for (std::int32_t m : models) {
        watch(RenderStep::emitters, listed(m));
        scene.models_vec[listed(m)].particleemittermanager_model.update(tick, scene.billboardsmanager);
    }

    watch(RenderStep::scenebillboards);
    scene.billboardsmanager.updatebillboards(tick, eye);
    scene.billboardsmanager.renderbillboards();

    for (std::int32_t m : models) {
        CBillBoardsManager& billboards = scene.models_vec[listed(m)].billboardsmanager_model;
        watch(RenderStep::modelbillboards, listed(m));
        billboards.updatebillboards(tick, eye);
        billboards.renderbillboards();
    }

    watch(RenderStep::skybox);
    drawskybox(scene.skybox, scene.atmosphere.fog);

    for (std::uint32_t n : scene.visiblenpcs_vec) {
        watch(RenderStep::civilian, n);
        drawcharacter(scene.NPCs_vec[n].animmodel);
    }
    // The hero's alpha changes with the camera (0.2 while looking round with the head): he
    // is drawn in both passes, leaving the alpha test alone to split him.
    watch(RenderStep::hero);
    const AlphaPass pass = alphapass();
    setalphapass(AlphaPass::all);
    drawcharacter(scene.hero);
    setalphapass(pass);

    watch(RenderStep::hud);
    renderhud(*this, tick, runninglevel);

    // Once per cause: the same error would otherwise stop every frame with a box.
    watch(RenderStep::glerror);
    reportglerror();
}

void rendergamepasses(COGL& app, std::uint32_t tick)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    setalphapass(AlphaPass::opaque);
    app.renderscene(tick);
    glAlphaFunc(GL_LESS, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setalphapass(AlphaPass::translucent);
    app.renderscene(tick);
    setalphapass(AlphaPass::all);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}
