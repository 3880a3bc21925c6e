#include "render/characterdraw.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "anim/skinning.h"
#include "platform/headless/headless.h"
#include "scene/worldrecords.h"
#include "support/meshes.h"

namespace GAME_TEST_FILE {

namespace {

constexpr int kSize = 64;

using Pixel = std::array<std::uint8_t, 4>;

void expectpixel(int x, int y, const std::array<int, 3>& rgb, const std::string& what)
{
    const Pixel p = platform::headless::readpixel(x, kSize - 1 - y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[static_cast<std::size_t>(i)], rgb[static_cast<std::size_t>(i)], 2) << what << ", channel " << i;
}

class CharacterDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(kSize, kSize));
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override
    {
        glFinish();
        platform::headless::destroycontext();
    }
};

// A mesh covering the unit square in one colour.
CModel square(const CVector3f& colour)
{
    return rendertest::rectangle(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, &colour);
}

CAnimModelAccess::CWeapon weapon(const CVector3f& colour, bool owned)
{
    CAnimModelAccess::CWeapon w;
    w.owned = owned ? 1 : 0;
    w.weaponmesh = square(colour);
    return w;
}

// Half opacity at every corner. A copied mesh rebuilds its arrays, so this comes last.
void halfopaque(CModel& mesh)
{
    for (std::size_t corner = 0; corner < 3 * mesh.trifaces_vec.size(); ++corner)
        mesh.vertcolors_array[4 * corner + 3] = 0.5f;
}

// Red, green and blue owned weapons and an unowned white one, half opaque over black: the
// last one drawn contributes a half, the one before a quarter, the first an eighth.
TEST_F(CharacterDraw, CurrentOwnedWeaponFirstThenTheOtherOwnedOnesInOrder)
{
    struct Case {
        std::int32_t current;
        std::array<int, 3> rgb;
    };
    const Case cases[] = {
        {2, {64, 128, 32}},   // blue, red, green
        {-1, {32, 64, 128}},  // red, green, blue
        {3, {32, 64, 128}},   // the unowned current one is not drawn
        {1, {64, 32, 128}},   // green, red, blue
    };
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Case& k : cases) {
        CAnimModelAccess carried;
        carried.weapons_vec = {weapon({1, 0, 0}, true), weapon({0, 1, 0}, true), weapon({0, 0, 1}, true),
                               weapon({1, 1, 1}, false)};
        carried.curweapon_index = k.current;
        for (CAnimModelAccess::CWeapon& w : carried.weapons_vec)
            halfopaque(w.weaponmesh);
        glClear(GL_COLOR_BUFFER_BIT);
        renderweapons(carried);
        expectpixel(kSize / 2, kSize / 2, k.rgb, "current " + std::to_string(k.current));
    }
    glDisable(GL_BLEND);
}

TEST_F(CharacterDraw, BackpacksDrawInOrder)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CAnimModelAccess carried;
    carried.backpacks_vec.resize(2);
    carried.backpacks_vec[0].backpackmesh = square({1, 0, 0});
    carried.backpacks_vec[1].backpackmesh = square({0, 1, 0});
    for (CAnimModelAccess::CBackPack& pack : carried.backpacks_vec)
        halfopaque(pack.backpackmesh);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    renderbackpacks(carried);
    glDisable(GL_BLEND);
    expectpixel(kSize / 2, kSize / 2, {64, 128, 0}, "red, then green");
}

// A strip of two 10 x 10 squares along +x in the z = 0 plane, each with its own four
// vertices; bone 1, at the joint x = 10, turns the second square a quarter turn about +y,
// so it runs from the joint towards -z. Triangles wind counter-clockwise seen from +z, the
// front the game draws (+x after the turn for the second square).
CAnimModel bentstrip()
{
    const CVector3f grey{0.5f, 0.5f, 0.5f};
    CAnimModel c;
    CModel& skin = c.modelpos0;
    skin.verts_vec = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}, {10, 0, 0}, {10, 10, 0}, {20, 0, 0}, {20, 10, 0}};
    skin.vertcolors_vec = {grey};
    for (std::uint32_t first : {0u, 4u}) {
        CTriangle a;
        a.vertindices = {first, first + 2, first + 1};
        CTriangle b;
        b.vertindices = {first + 2, first + 3, first + 1};
        skin.trifaces_vec.push_back(a);
        skin.trifaces_vec.push_back(b);
    }
    skin.buildarrays();
    c.initrenderverts();

    const float h = std::sqrt(0.5f);
    c.bones_vec.resize(2);
    for (CBone& bone : c.bones_vec)
        bone.scale = {1.0f, 1.0f, 1.0f};
    c.bones_vec[1].position = {10.0f, 0.0f, 0.0f};
    c.bones_vec[1].rotation = {h, 0.0f, h, 0.0f};
    for (std::uint32_t v = 0; v < 4; ++v) {
        c.bones_vec[0].influencedverts_vec.push_back({v, 1.0f, skin.verts_vec[v], {}});
        c.bones_vec[1].influencedverts_vec.push_back({v + 4, 1.0f, skin.verts_vec[v + 4] - CVector3f{10, 0, 0}, {}});
    }
    return c;
}

// Window position of a world point under the current matrices.
std::array<int, 2> project(const CVector3f& p)
{
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0;
    GLdouble y = 0;
    GLdouble z = 0;
    gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
    return {static_cast<int>(x), static_cast<int>(y)};
}

TEST_F(CharacterDraw, BentSkinIsDrawnWhereItsBonesPutItAndLitFacingItsLight)
{
    CAnimModel c = bentstrip();
    c.position = {100.0f, 0.0f, 0.0f};
    CLightObject light;
    light.position = {105.0f, 5.0f, 100000.0f};  // far along +z: the first square faces it
    light.color = {1.0f, 0.0f, 0.0f};
    c.nearestlight_index = 0;

    skincharacter(c);
    buildrenderdata(c, {light}, {0.2f, 0.2f, 0.2f});

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 500.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(122.0, 5.0, 25.0, 109.0, 5.0, -3.0, 0.0, 1.0, 0.0);
    // As the game draws: counter-clockwise fronts, backs culled.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    render(c);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    // Lit: 0.5 x 1 + 0.5 x 0.2 red; the turned square only gets the ambient term.
    const std::array<int, 2> first = project({105.0f, 5.0f, 0.0f});
    const std::array<int, 2> second = project({110.0f, 5.0f, -5.0f});
    expectpixel(first[0], first[1], {153, 26, 26}, "first square");
    expectpixel(second[0], second[1], {26, 26, 26}, "second square");
    // Unbent, the second square would lie across this line of sight, facing the light.
    const std::array<int, 2> straight = project({115.0f, 5.0f, 0.0f});
    expectpixel(straight[0], straight[1], {0, 0, 0}, "where the unbent square would be");
}

}  // namespace

} // namespace GAME_TEST_FILE
