/*
 * Checks how a character's skinned mesh becomes the per-corner positions, colours and texture
 * coordinates that are drawn, and how the light for it is picked. A small square skin with
 * hand-computed results goes through buildrenderdata, which reads the light index and alpha stored
 * on the character. Attenuation and the nearest-light choice are tested by themselves with tables
 * of numbers. The closing test runs buildlitmesh and buildlitmeshplain on equal copies of a larger
 * body and demands identical arrays, so a change to the lighting in one has to be made in the
 * other too.
 */
#include "render/characterlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "render/characterdraw.h"
#include "scene/worldrecords.h"
#include "support/meshes.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

// The three coordinates differ and none is zero, so a result that dropped the character's offset
// or swapped two axes could not match.
const CVector3f kPosition{10.0f, 20.0f, 30.0f};
const CVector3f kVertexColour{0.5f, 0.5f, 0.5f};

// The three colour channels differ (full, half, none), so a lit corner shows how much light
// reached it: red rises most, blue stays at the ambient term. With the default range of 0 such a
// light can't pass nearestlight's strict quarter-range test, so tests that use it for shading set
// the index by hand.
CLightObject light(const CVector3f& position, float constant, float range = 0.0f)
{
    CLightObject l;
    l.position = position;
    l.constantattenuation = constant;
    l.color = {1.0f, 0.5f, 0.0f};
    l.range = range;
    return l;
}

// A character whose skin is a 2 x 2 square in the z = 0 plane (two triangles, corner 0 at
// the origin), skinned where it was bound. Its corners run counter-clockwise seen from +z:
// drawn, it shows its front to +z.
CAnimModel squarecharacter(bool textured)
{
    CAnimModel c;
    c.modelpos0 = rendertest::rectangle(0.0f, 0.0f, 2.0f, 2.0f, 0.0f, &kVertexColour);
    if (textured)
        c.modelpos0.textures_vec.push_back(rendertest::rectanglelayer(7));
    c.modelpos0.buildarrays();
    c.initrenderverts();
    // The loop writes by mesh vertex index, so skinnedverts_vec must already hold an entry for
    // each vertex. Copying the bound positions unchanged keeps corner 0 at the character's own
    // origin.
    for (std::size_t v = 0; v < c.modelpos0.verts_vec.size(); ++v)
        c.skinnedverts_vec[v].position = c.modelpos0.verts_vec[v];
    c.position = kPosition;
    return c;
}

CVector4f cornercolour(const CModel& mesh, std::size_t corner)
{
    // Colours are stored unrolled, four floats for each triangle corner and not for each vertex:
    // corner 5 starts at float 20.
    const float* c = mesh.vertcolors_array.data() + 4 * corner;
    return {c[0], c[1], c[2], c[3]};
}

void expectcolour(const CVector4f& actual, const CVector4f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    EXPECT_EQ(actual.w, expected.w) << what;
}

TEST(CharacterLight, CornerColoursFromTheNearestLightAndTheAmbient)
{
    struct Case {
        const char* name;
        std::vector<CLightObject> lights;
        std::int32_t light;
        CVector3f ambient;
        float alpha;
        CVector4f corner0;  // the first corner, at the character's position
    };
    const CVector3f one{1.0f, 1.0f, 1.0f};
    // With a light, a corner is vertex colour * (ambient + light colour * attenuation * cosine).
    // Straight in front that gives red 0.5 * (1 + 1) = 1, green 0.5 * (1 + 0.5) = 0.75 and blue
    // 0.5 * (1 + 0) = 0.5. Without a light the ambient is written as it is, neither multiplied by
    // the vertex colour nor cut off at 1, hence 1.2. In the row with two lights the first lies
    // behind the square, so picking it by mistake would give 0.5 throughout.
    const Case cases[] = {
        {"no light: the ambient whatever the vertex colour", {light(kPosition, 1.0f)}, -1, {1.2f, 1.2f, 1.2f}, 1.0f,
         {1.2f, 1.2f, 1.2f, 1.0f}},
        {"100 in front, along the normal", {light(kPosition + CVector3f{0.0f, 0.0f, 100.0f}, 1.0f)}, 0, one, 1.0f,
         {1.0f, 0.75f, 0.5f, 1.0f}},
        {"light behind: ambient term only", {light(kPosition + CVector3f{0.0f, 0.0f, -100.0f}, 1.0f)}, 0, one, 1.0f,
         {0.5f, 0.5f, 0.5f, 1.0f}},
        {"at the light without constant term", {light(kPosition, 0.0f)}, 0, one, 1.0f, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"the second light of the scene", {light({}, 1.0f), light(kPosition + CVector3f{0.0f, 0.0f, 100.0f}, 1.0f)},
         1, one, 1.0f, {1.0f, 0.75f, 0.5f, 1.0f}},
        {"see-through", {}, -1, one, 0.2f, {1.0f, 1.0f, 1.0f, 0.2f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CAnimModel c = squarecharacter(false);
        c.nearestlight_index = k.light;
        c.alpha = k.alpha;
        buildrenderdata(c, k.lights, k.ambient);
        expectcolour(cornercolour(c.modelpos0, 0), k.corner0, "corner 0");
        // Two triangles make six corners. Corner 4, for example, is vertex 1 of triangle 1, and
        // its position starts at float 12 because positions take three floats. The comparison is
        // exact: the drawn position has to be the plain sum of skinned position and character
        // position.
        for (std::size_t corner = 0; corner < 6; ++corner) {
            EXPECT_EQ(cornercolour(c.modelpos0, corner).w, k.alpha) << corner;
            const CVector3f& p = c.skinnedverts_vec[c.modelpos0.trifaces_vec[corner / 3].vertindices[corner % 3]].position;
            const float* drawn = c.modelpos0.verts_array.data() + 3 * corner;
            EXPECT_EQ((CVector3f{drawn[0], drawn[1], drawn[2]}), p + kPosition) << corner;
        }
    }
}

TEST(CharacterLight, NormalsAreSummedOnlyWithALight)
{
    // Index 0 picks a light at the world origin, behind the square, yet the normals are still
    // summed: having a light decides it, not whether the light reaches the front. The sums keep
    // their length of 4 or 8, and without a light they stay zero.
    for (const std::int32_t index : {-1, 0}) {
        CAnimModel c = squarecharacter(false);
        c.nearestlight_index = index;
        buildrenderdata(c, {light({}, 1.0f)}, {1.0f, 1.0f, 1.0f});
        // Each triangle adds (0, 0, 4), out of its front: the corners on the diagonal belong to both.
        const std::vector<CVector3f> lit = {{0, 0, 8}, {0, 0, 4}, {0, 0, 8}, {0, 0, 4}};
        for (std::size_t v = 0; v < 4; ++v)
            EXPECT_EQ(c.skinnedverts_vec[v].normal, index < 0 ? CVector3f{} : lit[v]) << v;
    }
}

TEST(CharacterLight, TextureCoordinatesOnlyWhereTheFirstFrameHasThem)
{
    CAnimModel textured = squarecharacter(true);
    std::vector<float>& coordinates = textured.modelpos0.textures_vec[0].texturesex_vec[0].texture_array;
    const std::vector<float> unrolled = coordinates;
    // Overwriting the array with 9 proves that buildrenderdata writes the coordinates again, since
    // values left over from buildarrays would pass unnoticed.
    std::fill(coordinates.begin(), coordinates.end(), 9.0f);
    buildrenderdata(textured, {}, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(coordinates, unrolled);

    // A skin with triangles and a texture frame without faces is lit and placed all the same.
    CAnimModel plain = squarecharacter(false);
    plain.modelpos0.textures_vec.push_back(rendertest::layerof({}));
    buildrenderdata(plain, {}, {0.3f, 0.3f, 0.3f});
    // The plain 0.3 shows the path without a light, as the vertex colour of 0.5 would have brought
    // it down to 0.15.
    expectcolour(cornercolour(plain.modelpos0, 5), {0.3f, 0.3f, 0.3f, 1.0f}, "last corner");
}

// A skin read from authoring text has no colour vertices: it is lit as a white one.
TEST(CharacterLight, ASkinWithoutColourVerticesIsLitAsWhite)
{
    const std::vector<CLightObject> lights{light(kPosition + CVector3f{0.0f, 0.0f, 100.0f}, 1.0f)};
    CAnimModel white = squarecharacter(false);
    for (CVector3f& colour : white.modelpos0.vertcolors_vec.edit())
        colour = {1.0f, 1.0f, 1.0f};
    CAnimModel bare = squarecharacter(false);
    bare.modelpos0.vertcolors_vec.clear();
    for (CAnimModel* c : {&white, &bare}) {
        c->nearestlight_index = 0;
        buildrenderdata(*c, lights, {0.5f, 0.5f, 0.5f});
    }
    EXPECT_EQ(bare.modelpos0.vertcolors_array, white.modelpos0.vertcolors_array);
    // Green is 0.5 + 0.5 = 1 and blue 0.5 + 0 = 0.5. Were they equal, both skins might have
    // matched through the ambient alone, with the light never used.
    EXPECT_NE(cornercolour(bare.modelpos0, 0).y, cornercolour(bare.modelpos0, 0).z);
}

TEST(CharacterLight, AttenuationIsOneWhereItsDenominatorIsZeroOrNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float constant, linear, quadratic, distance, attenuation;
    };
    // The factor is 1 / (constant + linear * d + quadratic * d * d), as in 2 + 3 + 9 = 14. A sum
    // of zero, infinity or NaN gives 1, so an infinite constant does not darken to 0. A negative
    // sum is passed through: -2 gives -0.5.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 100.0f, 1.0f},
        {1.0f, 0.5f, 0.0f, 2.0f, 0.5f},
        {1.0f, 0.0f, 0.25f, 2.0f, 0.5f},
        {2.0f, 1.0f, 1.0f, 3.0f, 1.0f / 14.0f},
        {0.0f, 0.0f, 0.0f, 5.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {inf, 0.0f, 0.0f, 1.0f, 1.0f},
        {nan, 0.0f, 0.0f, 1.0f, 1.0f},
        {-2.0f, 0.0f, 0.0f, 1.0f, -0.5f},
    };
    for (const Case& k : cases) {
        CLightObject l;
        l.constantattenuation = k.constant;
        l.linearattenuation = k.linear;
        l.quadraticattenuation = k.quadratic;
        EXPECT_FLOAT_EQ(lightattenuation(l, k.distance), k.attenuation)
            << k.constant << " + " << k.linear << " d + " << k.quadratic << " d^2 at " << k.distance;
    }
}

TEST(NearestLight, SmallestQuarterRangeHoldingTheCharacterStrictly)
{
    // Light k at distance 100 + 100 k along +x from the origin; ranges as given.
    const auto lights = [](std::vector<float> ranges) {
        std::vector<CLightObject> out;
        for (std::size_t k = 0; k < ranges.size(); ++k)
            out.push_back(light({100.0f + 100.0f * static_cast<float>(k), 0.0f, 0.0f}, 1.0f, ranges[k]));
        return out;
    };
    struct Case {
        const char* name;
        std::vector<float> ranges;
        std::vector<std::uint32_t> visible;
        std::int32_t expected;
    };
    // A light qualifies when its distance is below range / 4: at distance 100 a range of 400 gives
    // exactly 100 and fails, while 400.01 passes. Among those that qualify the smallest range
    // wins, not the shortest distance: 1000 at distance 200 beats 2000 at distance 100. On a tie
    // the order of the visible list decides, and the result is an index into the lights, not into
    // that list.
    const Case cases[] = {
        {"none visible", {1000.0f}, {}, -1},
        {"out of every quarter range", {300.0f, 500.0f}, {0, 1}, -1},
        {"exactly a quarter range away", {400.0f}, {0}, -1},
        {"just inside", {400.01f}, {0}, 0},
        {"the smaller range wins though farther", {2000.0f, 1000.0f}, {0, 1}, 1},
        {"equal ranges: the first listed", {2000.0f, 2000.0f, 2000.0f}, {2, 1, 0}, 2},
        {"listed twice", {2000.0f, 1000.0f}, {1, 0, 1}, 1},
        {"only visible lights count", {2000.0f, 1000.0f}, {0}, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(nearestlight(lights(k.ranges), k.visible, {}), k.expected) << k.name;
}

}  // namespace

namespace {

// Lighting each vertex once for all its corners gives every corner what lighting it afresh
// gives, to the bit: the sample body (vertices shared by many corners, coloured bands) bent
// out of its bind pose, under a near light, a far one, one on a vertex, one behind, and none.
TEST(CharacterLight, EachVertexLitOnceMatchesEveryCornerLitAfresh)
{
    CAnimModel body = samplehero::makehero({0.0f, 0.0f, 0.0f}, 5);
    ASSERT_FALSE(body.modelpos0.trifaces_vec.empty());
    // Without shared vertices, lighting once per vertex and once per corner would be the same
    // work, and the comparison would prove nothing.
    ASSERT_LT(body.modelpos0.verts_vec.size(), 3 * body.modelpos0.trifaces_vec.size()) << "corners share vertices";
    body.initrenderverts();
    const CVector3f ambient{0.4f, 0.45f, 0.5f};
    std::vector<CLightObject> lights = {light({30.0f, 120.0f, 40.0f}, 1.0f), light({900.0f, 50.0f, -700.0f}, 0.2f),
                                        light(body.modelpos0.verts_vec[3], 1.0f), light({0.0f, 100.0f, -60.0f}, 0.0f)};
    lights[1].linearattenuation = 0.001f;
    lights[3].quadraticattenuation = 0.0002f;
    for (int l = -1; l < static_cast<int>(lights.size()); ++l) {
        const CLightObject* chosen = l < 0 ? nullptr : &lights[static_cast<std::size_t>(l)];
        // Fresh copies for each light keep one round's normals and arrays out of the next.
        CAnimModel fast = body, plain = body;
        for (CAnimModel* c : {&fast, &plain})
            for (std::size_t v = 0; v < c->modelpos0.verts_vec.size(); ++v) {
                const CVector3f& p = c->modelpos0.verts_vec[v];
                // A shear that depends on the position: (10, 100, 0) becomes (20, 100, -0.5). It
                // changes the angles between triangles, so normals from the bind pose would no
                // longer fit.
                c->skinnedverts_vec[v].position = {p.x + 0.1f * p.y, p.y, p.z - 0.05f * p.x};
                c->skinnedverts_vec[v].normal = {};
            }
        buildlitmesh(fast.modelpos0, fast.skinnedverts_vec, kPosition, 0.8f, chosen, ambient);
        buildlitmeshplain(plain.modelpos0, plain.skinnedverts_vec, kPosition, 0.8f, chosen, ambient);
        // Exact equality, with no tolerance: reordering a floating-point sum in one of the two
        // builders can be enough to fail here, and so is a NaN in either array.
        EXPECT_EQ(fast.modelpos0.vertcolors_array, plain.modelpos0.vertcolors_array) << "light " << l;
        EXPECT_EQ(fast.modelpos0.verts_array, plain.modelpos0.verts_array) << "light " << l;
        EXPECT_EQ(fast.modelpos0.textures_vec[0].texturesex_vec[0].texture_array,
                  plain.modelpos0.textures_vec[0].texturesex_vec[0].texture_array);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
