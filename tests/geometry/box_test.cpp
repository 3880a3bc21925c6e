/*
 * Checks a box given by its centre and three full edge vectors: first the corners and face planes
 * derived from them, then the queries that rest on that geometry. Face f belongs to axis f / 2,
 * the even face at the axis's negative end and the odd one at its positive end, and with
 * right-handed axes the normals point inwards, so a point inside has positive distances. The
 * queries run over tables of cases, each naming itself in the failure message. No test leaves
 * state behind for another.
 */
#include <gtest/gtest.h>

#include "geometry/box.h"
#include "support/collisionworld.h"

namespace GAME_TEST_FILE {

using collisionworld::makebox;

namespace {

TEST(Box, CornersAndPlanesOfAnAxisAlignedBox)
{
    const CBox b = makebox({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 6});
    // The order matters as much as the values, because the face quads refer to corners by index.
    // Corners 0 to 3 lie at z = -3 and 4 to 7 at z = 3, but corner 4 stands over corner 2, not
    // over corner 0.
    const CVector3f corners[8] = {{-1, -2, -3}, {-1, 2, -3}, {1, 2, -3}, {1, -2, -3},
                                  {1, 2, 3},    {1, -2, 3},  {-1, 2, 3}, {-1, -2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.corners[i], corners[i]) << i;
    const CVector4f planes[6] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 2},
                                 {0, -1, 0, 2}, {0, 0, 1, 3},  {0, 0, -1, 3}};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(b.planes[f].unitequation, planes[f]) << f;
    // The plain equation is not normalised: its normal has the length of the face's area, 2 x 4 =
    // 8, so the constant is 8 x 3 = 24.
    EXPECT_EQ(b.planes[4].equation, CVector4f(0, 0, 8, 24));
}

TEST(Box, FaceTablesAgreeOnARotatedBox)
{
    // Right-handed, turned off the world axes: every face quad lies in its own plane and
    // every plane faces inwards, half an extent from the centre.
    const CVector3f a0(3, 4, 0), a1(-8, 6, 0), a2(0, 0, 2);
    const CBox b = makebox({5, -1, 2}, a0, a1, a2);
    // Half the edge lengths: |(3, 4, 0)| / 2 = 2.5, |(-8, 6, 0)| / 2 = 5 and 2 / 2 = 1.
    const float half[3] = {2.5f, 5.0f, 1.0f};
    for (int f = 0; f < 6; ++f) {
        const CPlane& p = b.planes[f];
        for (std::uint32_t idx : b.quads[f].indices)
            EXPECT_NEAR(p.distance(b.corners[idx]), 0.0f, 1e-4f) << "face " << f << " corner " << idx;
        EXPECT_NEAR(p.distance(b.centre), half[f / 2], 1e-4f) << f;
        const CVector3f axis = normalised(b.axes[f / 2]) * (f % 2 == 0 ? 1.0f : -1.0f);
        EXPECT_NEAR(dot(p.unitnormal(), axis), 1.0f, 1e-6f) << f;
    }
}

// Negating one axis mirrors the box, which flips the normals: the centre then has a negative
// distance to each of the six planes.
TEST(Box, LeftHandedAxesTurnThePlanesOutwards)
{
    const CBox b = makebox({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, -6});
    for (int f = 0; f < 6; ++f)
        EXPECT_LT(b.planes[f].distance(b.centre), 0.0f) << f;
}

TEST(Box, DegenerateFaceKeepsItsUnitRows)
{
    CBox b = makebox({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 6});
    b.axes[2] = {0, 0, 0};
    b.computecorners();
    b.computeplanes();
    // Faces 0 to 3 collapse to lines; their unit rows stay those of the full box.
    EXPECT_EQ(b.planes[0].equation, CVector4f(0, 0, 0, 0));
    EXPECT_EQ(b.planes[0].unitequation, CVector4f(1, 0, 0, 1));
    // Face 4 still has its 2 x 4 area, so its row is recomputed; with no depth left it passes
    // through the centre and the constant drops from 3 to 0.
    EXPECT_EQ(b.planes[4].unitequation, CVector4f(0, 0, 1, 0));
}

struct OutsideCase {
    const char* what;
    CVector3f centre, a0, a1, a2;
    bool outside;
};

TEST(Box, OutsidePlanes)
{
    const CBox h = makebox({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 6});
    const OutsideCase cases[] = {
        {"touching face 0 from outside", {-2, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, true},
        {"touching face 5 from outside", {0, 0, 4}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, true},
        {"straddling face 0", {-1.5f, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, false},
        {"inside", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},
        {"far away", {0, 50, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, true},
        // Turned 45 degrees: its half extent along x is 1, so it just touches x = -1.
        {"turned, touching", {-2, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}, true},
        {"turned, reaching in", {-1.9f, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}, false},
        // Beyond a corner but behind no single face: conservative answer.
        {"diagonal beyond corner", {-1.8f, -2.8f, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}, false},
    };
    for (const OutsideCase& c : cases)
        EXPECT_EQ(h.outsideplanes(makebox(c.centre, c.a0, c.a1, c.a2)), c.outside) << c.what;
}

struct EntryCase {
    const char* what;
    CVector3f p, v;
    bool enters;
    // Expected entry point as a fraction of v, so p + t * v lies on the face; unused when enters
    // is false.
    float t;
};

// From x = -5 with v.x = 10 the face at x = -1 is met at t = 4 / 10 = 0.4. Only entries count, so
// a start inside gives false, while t = 1 exactly is still a hit. A tiny component along an axis
// rules out that axis's faces, not the others: with v.x = 0.00005 the box is still entered through
// y = -2 at t = 0.3.
TEST(BoxCollision, AxisAlignedEntries)
{
    const CBox b = makebox({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 6});
    const EntryCase cases[] = {
        {"through face 0", {-5, 0, 0}, {10, 0, 0}, true, 0.4f},
        {"through face 1", {5, 1, 1}, {-10, 0, 0}, true, 0.4f},
        {"too short", {-5, 0, 0}, {3, 0, 0}, false, 0},
        {"starts inside", {0, 0, 0}, {10, 0, 0}, false, 0},
        {"ends exactly on the face", {-5, 0, 0}, {4, 0, 0}, true, 1.0f},
        {"a0 component below the limit", {0, -5, 0}, {0.00005f, 10, 0}, true, 0.3f},
        {"along a face, outside", {-5, 2.5f, 0}, {10, 0, 0}, false, 0},
        {"on the border edge", {-5, 2, 0}, {10, 0, 0}, true, 0.4f},
        {"through a shared edge", {-5, -6, 0}, {8, 8, 0}, true, 0.5f},
        {"parallel to every face it could enter", {-5, 0, 0}, {0.00005f, 0.00005f, 0}, false, 0},
    };
    for (const EntryCase& c : cases) {
        // A value no hit can produce, showing that a miss leaves the caller's t untouched.
        float t = -7.0f;
        EXPECT_EQ(BoxCollision(b, c.p, c.v, t), c.enters) << c.what;
        EXPECT_FLOAT_EQ(t, c.enters ? c.t : -7.0f) << c.what;
    }
}

TEST(BoxCollision, WorksInTheBoxFrame)
{
    // a0 along world +Y, a1 along world -X: entry from below meets face 0, from +X face 2.
    const CBox b = makebox({10, 0, 0}, {0, 2, 0}, {-4, 0, 0}, {0, 0, 6});
    float t = 0;
    EXPECT_TRUE(BoxCollision(b, {10, -5, 0}, {0, 10, 0}, t));
    EXPECT_FLOAT_EQ(t, 0.4f);
    EXPECT_TRUE(BoxCollision(b, {20, 0, 0}, {-10, 0, 0}, t));
    EXPECT_FLOAT_EQ(t, 0.8f);
    // This path would hit the box if it stood at the origin, so a query that ignored the centre
    // would fail here.
    EXPECT_FALSE(BoxCollision(b, {0, -5, 0}, {0, 10, 0}, t));
}

// The segment a..b against a box 2 x 4 x 6 at the origin, and the same box turned a quarter
// about y and moved to (10, 0, 0), grown by a margin of 0.5.
TEST(SegmentMeetsBox, InsideCrossingMissingAndWithinTheMargin)
{
    const CBox plain = makebox({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 6});
    const CBox turned = makebox({10, 0, 0}, {0, 0, -2}, {0, 4, 0}, {6, 0, 0});
    struct Case {
        const char* what;
        // A reference, so both boxes must be declared before the table and outlive it.
        const CBox& box;
        CVector3f a, b;
        bool meets;
    };
    // With the margin the plain box spans x to 1.5, y to 2.5 and z to 3.5 either side; the turned
    // one spans x from 6.5 to 13.5 and z to 1.5. The slanted miss overlaps the box's range on each
    // axis taken alone, but at x = -1.5 it is already at y = 3.5.
    const Case cases[] = {
        {"wholly inside", plain, {0, 0, 0}, {0.5f, 1, 2}, true},
        {"starts inside", plain, {0, 0, 0}, {10, 10, 10}, true},
        {"through it", plain, {-5, 0, 0}, {5, 0, 0}, true},
        {"stops short of it", plain, {-5, 0, 0}, {-1.6f, 0, 0}, false},
        {"stops within the margin", plain, {-5, 0, 0}, {-1.4f, 0, 0}, true},
        {"passes beside it", plain, {-5, 2.6f, 0}, {5, 2.6f, 0}, false},
        {"passes within the margin", plain, {-5, 2.4f, 0}, {5, 2.4f, 0}, true},
        {"misses its corner on a slant", plain, {-5, 0, 0}, {0, 5, 0}, false},
        {"clips its corner on a slant", plain, {-2, 0, 0}, {0, 4, 0}, true},
        {"a point outside", plain, {0, 3, 0}, {0, 3, 0}, false},
        {"turned: along its long side, inside", turned, {7.5f, 0, 0}, {12.5f, 0, 0}, true},
        {"turned: where the plain one would stand", turned, {0, 0, -2}, {0, 0, 2}, false},
        {"turned: across its thin side", turned, {10, 0, -5}, {10, 0, 5}, true},
        {"turned: beyond its thin side", turned, {10, 0, 1.6f}, {10, 0, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentmeetsbox(c.box, c.a, c.b, 0.5f), c.meets) << c.what;
        // Swapping the ends must not change the answer; it also turns the case that starts inside
        // into one that ends inside.
        EXPECT_EQ(segmentmeetsbox(c.box, c.b, c.a, 0.5f), c.meets) << c.what << ", the other way";
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
