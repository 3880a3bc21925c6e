// Carried weapons and backpacks brought into the world by their matrices and lit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/cameraupdate.h"
#include "scene/worldrecords.h"
#include "support/armedhero.h"

namespace GAME_TEST_FILE {

using namespace weapontest;

namespace {

// Two triangles over four vertices, one texture layer with one frame of distinct
// coordinates, vertex colours (1, 0.5, 0.25) and (0.5, 0.5, 0.5), draw arrays built.
CModel carriedmesh()
{
    CModel mesh;
    mesh.verts_vec = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    mesh.vertnormals_vec = {{0.0f, 0.0f, 1.0f}};
    mesh.vertcolors_vec = {{1.0f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.5f}};
    CTriangle t0;
    t0.vertindices = {0, 1, 2};
    t0.colorindices = {0, 0, 0};
    CTriangle t1;
    t1.vertindices = {1, 3, 2};
    t1.colorindices = {1, 1, 0};
    mesh.trifaces_vec = {t0, t1};
    CModel::CTextureData layer;
    CModel::CTextureData::TexturesEx frame;
    frame.textcoords_vec = {{0.0f, 0.0f}, {0.1f, 0.2f}, {0.7f, 0.9f}};
    frame.textfaces_vec = {{{0, 1, 0}}, {{1, 0, 2}}};
    layer.texturesex_vec.push_back(frame);
    mesh.textures_vec.push_back(layer);
    mesh.buildarrays();
    return mesh;
}

CMatrix4x4f shifted(const CVector3f& by)
{
    // The translation sits in elements 12 to 14. The rest keeps its default, which the tests rely
    // on being the identity: vertex (0, 1, 0) moved by (10, 20, 30) must come out at (10, 21, 30).
    CMatrix4x4f m;
    m.m[12] = by.x;
    m.m[13] = by.y;
    m.m[14] = by.z;
    return m;
}

} // namespace

// Light index -1 means unlit even though the list holds a light. The ambient colour then lands
// unmixed in each corner, not multiplied by the mesh's vertex colours, and the fourth channel is
// the alpha passed in.
TEST(CarriedMesh, WithoutLightAmbientAndOwnerAlpha)
{
    CAnimModelAccess::CWeapon weapon;
    weapon.owned = 1;
    weapon.weaponmesh = carriedmesh();
    weapon.weaponmatrix = shifted({10.0f, 20.0f, 30.0f});
    const std::vector<CLightObject> lights(1);
    weapon.transformandlight(0.4f, lights, -1, {0.1f, 0.2f, 0.3f});
    const std::vector<float>& colours = weapon.weaponmesh.vertcolors_array;
    ASSERT_EQ(colours.size(), 24u);
    for (std::size_t corner = 0; corner < 6; ++corner) {
        EXPECT_EQ(colours[4 * corner], 0.1f);
        EXPECT_EQ(colours[4 * corner + 1], 0.2f);
        EXPECT_EQ(colours[4 * corner + 2], 0.3f);
        EXPECT_EQ(colours[4 * corner + 3], 0.4f);
    }
    ASSERT_EQ(weapon.renderverts_vec.size(), 4u) << "render vertices sized to the mesh";
    EXPECT_EQ(weapon.renderverts_vec[3].normal, CVector3f{}) << "no light: no normals";
    // Triangle 1 corner 2 is vertex 2 at (0, 1, 0), texture coordinate 2.
    const std::vector<float>& positions = weapon.weaponmesh.verts_array;
    // Corner 2 of triangle 1 has index 5 among the six corners, so its position starts at 5 * 3 =
    // 15 and its texture coordinate at 5 * 2 = 10.
    EXPECT_EQ(positions[15], 10.0f);
    EXPECT_EQ(positions[16], 21.0f);
    EXPECT_EQ(positions[17], 30.0f);
    const std::vector<float>& uv = weapon.weaponmesh.textures_vec[0].texturesex_vec[0].texture_array;
    EXPECT_EQ(uv[10], 0.7f);
    EXPECT_EQ(uv[11], 0.9f);
}

TEST(CarriedMesh, LitCornerLandsAtItsSlots)
{
    CAnimModelAccess::CBackPack pack;
    pack.backpackmesh = carriedmesh();
    std::vector<CLightObject> lights(2);
    lights[1].position = {0.0f, 1.0f, 4.0f};  // in front: the triangles run counter-clockwise seen from +z
    // With the linear term at 0 the distance of 4 from vertex 2 plays no part, and the constant 2
    // alone gives the expected factor 1 / 2.
    lights[1].constantattenuation = 2.0f;
    lights[1].linearattenuation = 0.0f;
    lights[1].color = {1.0f, 1.0f, 1.0f};
    pack.transformandlight(0.5f, lights, 1, {0.1f, 0.1f, 0.1f});
    const std::vector<float>& colours = pack.backpackmesh.vertcolors_array;
    // Triangle 1 corner 2: vertex 2 straight in front of the light (f = 1, a = 1/2), colour 0.
    EXPECT_FLOAT_EQ(colours[20], 1.0f * 0.1f + 1.0f * 0.5f);
    // Ambient and light are each scaled by the vertex colour and then added: green gives 0.05 +
    // 0.25 = 0.3, blue 0.025 + 0.125 = 0.15. Alpha stays out of the lighting.
    EXPECT_FLOAT_EQ(colours[21], 0.5f * 0.1f + 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(colours[22], 0.25f * 0.1f + 0.25f * 0.5f);
    EXPECT_EQ(colours[23], 0.5f);
}

// The whole mesh is compared with a copy taken before the call, so neither the shift by 5 nor the
// white ambient may reach its arrays while owned is not set.
TEST(CarriedMesh, UnownedWeaponKeepsItsArrays)
{
    CAnimModelAccess::CWeapon weapon;
    weapon.weaponmesh = carriedmesh();
    const CModel before = weapon.weaponmesh;
    weapon.weaponmatrix = shifted({5.0f, 0.0f, 0.0f});
    weapon.transformandlight(1.0f, {}, -1, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(weapon.weaponmesh, before);
}

TEST(CarriedMesh, NoCoordinatesWithoutATextureFacePerTriangle)
{
    CAnimModelAccess::CBackPack pack;
    pack.backpackmesh = carriedmesh();
    auto& frame = pack.backpackmesh.textures_vec[0].texturesex_vec[0];
    const std::vector<float> coordinates = frame.texture_array;
    // One texture face is left for two triangles, so the frame's coordinates must stay as built
    // rather than be filled in part.
    frame.textfaces_vec.edit().pop_back();
    pack.transformandlight(1.0f, {}, -1, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(frame.texture_array, coordinates);
    EXPECT_EQ(pack.backpackmesh.verts_array[3], 1.0f) << "positions all the same";
}

TEST(CarriedMesh, BackpackPlacedWithUnitAxesOnItsBone)
{
    CAnimModel owner = armedhero();
    owner.alpha = 0.3f;
    CAnimModelAccess::CBackPack pack;
    pack.backpackmesh = carriedmesh();
    pack.linkbone = 9;
    pack.linkoffset = {0.0f, 0.0f, 2.0f};
    pack.axes_vec = {{2.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.5f}};
    // The quarter turn swings the link offset (0, 0, 2) to (2, 0, 0), but the expected matrix axes
    // stay unturned: the pack's own axes are only brought to unit length.
    owner.bones_vec[9].rotation = axisrotation({0.0f, 1.0f, 0.0f}, 1.5707964f);  // +z turns to +x
    pack.update(owner, {}, {1.0f, 1.0f, 1.0f});
    const float* m = pack.backpackmatrix.m;
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The translation in 12 to 14 is compared apart, with a tolerance, because the turned offset
    // carries rounding.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
    const CVector3f origin = owner.position + owner.bones_vec[9].position + CVector3f{2.0f, 0.0f, 0.0f};
    EXPECT_NEAR(m[12], origin.x, 1e-4);
    EXPECT_NEAR(m[13], origin.y, 1e-4);
    EXPECT_NEAR(m[14], origin.z, 1e-4);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(pack.backpackmesh.vertcolors_array[3], 0.3f) << "lit with the owner's alpha";
}

} // namespace GAME_TEST_FILE
