/*
 * Pins down the conventions of the small maths types: component order, matrix layout, rotation
 * sense, and what happens to zero or singular input. The expected results are worked out by hand
 * and compared exactly where the arithmetic allows it, otherwise within a tolerance. Matrices come
 * from affine, which relies on a new matrix being the identity. Tests of functions that may refuse
 * their input fill the outputs with marker values first, so a stray write shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/quaternion.h"
#include "geometry/vector.h"
#include "tests/common/nearchecks.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;
// Rotations by 90 degrees use the square root of one half, which a float cannot hold exactly, so
// their results need this slack.
constexpr float kValueTolerance = 1e-6f;

namespace {

// Takes the block written row by row, as it reads on paper, and lets at() place it in the
// column-major storage. The bottom row is left alone, so it keeps the identity's 0 0 0 1.
CMatrix4x4f affine(const float block[3][3], const CVector3f& t)
{
    CMatrix4x4f m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.at(r, c) = block[r][c];
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

TEST(Defaults, ValuesStartAsTheFileAndCallersExpect)
{
    EXPECT_EQ(CVector3f(), CVector3f(0, 0, 0));
    EXPECT_EQ(CQuaternion(), CQuaternion(1, 0, 0, 0));
    const CMatrix4x4f m;
    // The diagonal of a 4x4 array sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(m.at(0, 3), m.m[12]);  // column-major: translation x is row 0, column 3
}

struct ClassCase {
    const char* what;
    CVector3f v, w;
    int cls;
};

TEST(UnitVector, KeepsVeryShortVectors)
{
    EXPECT_EQ(unit({3.0f, 0.0f, 4.0f}), CVector3f(0.6f, 0.0f, 0.8f));
    // A vector this short comes back unchanged instead of being scaled up, and so does the zero
    // vector, which has no direction to keep. Callers therefore cannot count on a result of length
    // 1.
    EXPECT_EQ(unit({0.00001f, 0.0f, 0.0f}), CVector3f(0.00001f, 0.0f, 0.0f));
    EXPECT_EQ(unit({}), CVector3f());
}

TEST(ProjectionClass, TieRules)
{
    // The class follows from dot(v, w) against dot(w, w), here 4. A dot of 0 gives 2, which also
    // covers a zero v or w; above 0 and up to 4 gives 1, so (2,5,0) with exactly 4 is still 1; 5
    // or a negative dot gives 0.
    const ClassCase cases[] = {
        {"perpendicular", {0, 3, 0}, {2, 0, 0}, 2},
        {"zero v", {0, 0, 0}, {2, 0, 0}, 2},
        {"zero w", {1, 1, 0}, {0, 0, 0}, 2},
        {"exactly as long as w", {2, 5, 0}, {2, 0, 0}, 1},
        {"inside", {1, -5, 0}, {2, 0, 0}, 1},
        {"longer than w", {2.5f, 1, 0}, {2, 0, 0}, 0},
        {"against w", {-1, 1, 0}, {2, 0, 0}, 0},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(projectionclass(c.v, c.w), c.cls) << c.what;
}

struct DistCase {
    const char* what;
    CVector3f p, a, b;
    bool onsegment;
    float d2;
};

TEST(PointSegmentDistSq, FootInsideOutsideAndDegenerate)
{
    // Off the ends the distance is to the endless line, not to the nearer end: (9,4,1) is 3 above
    // the line, giving 9, where the distance to b would give 16 + 9 = 25. When a equals b there is
    // no line, and the offset (3,4,0) gives 25.
    const DistCase cases[] = {
        {"p at a", {1, 1, 1}, {1, 1, 1}, {5, 1, 1}, true, 0.0f},
        {"foot on segment", {3, 2, 1}, {1, 1, 1}, {5, 1, 1}, true, 1.0f},
        {"beyond b: line distance", {9, 4, 1}, {1, 1, 1}, {5, 1, 1}, false, 9.0f},
        {"before a: line distance", {-3, 1, 3}, {1, 1, 1}, {5, 1, 1}, false, 4.0f},
        {"a == b: distance from a", {4, 5, 1}, {1, 1, 1}, {1, 1, 1}, true, 25.0f},
        {"foot is a", {1, 3, 1}, {1, 1, 1}, {5, 1, 1}, true, 4.0f},
    };
    for (const DistCase& c : cases) {
        // A squared distance cannot be negative, so -1 surviving the call would show that d2 was
        // not written. It is filled in even when the function returns false.
        float d2 = -1.0f;
        EXPECT_EQ(pointsegmentdistsq(c.p, c.a, c.b, d2), c.onsegment) << c.what;
        EXPECT_EQ(d2, c.d2) << c.what;
    }
}

TEST(Quaternion, HamiltonProductAppliesRightOperandFirst)
{
    // The constructor takes w first, then x, y, z. Swapping the factors of i * j flips the sign,
    // so the order of a product matters.
    const CQuaternion i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, CQuaternion(0, 0, 0, -1));
    EXPECT_EQ(i * i, CQuaternion(-1, 0, 0, 0));

    const float h = std::sqrt(0.5f);
    const CQuaternion aboutz(h, 0, 0, h);  // 90 degrees about +Z
    const CQuaternion aboutx(h, h, 0, 0);  // 90 degrees about +X
    const CVector3f v(0, 1, 0);
    // x first takes +Y to +Z, which z leaves; z first would take +Y to -X.
    expectnear(rotatebyquaternion(aboutz * aboutx, v), {0, 0, 1}, kValueTolerance);
    expectnear(rotatebyquaternion(aboutx * aboutz, v), {-1, 0, 0}, kValueTolerance);
    // One product must turn a vector just as the two rotations do one after the other, right-hand
    // factor first.
    expectnear(rotatebyquaternion(aboutz * aboutx, v), rotatebyquaternion(aboutz, rotatebyquaternion(aboutx, v)), kValueTolerance);
}

TEST(Quaternion, RotateIsRightHanded)
{
    const CVector3f v(1.5f, -2, 3);
    EXPECT_EQ(rotatebyquaternion(CQuaternion(), v), v);
    const float h = std::sqrt(0.5f);
    // 90 degrees about +Y takes +X to -Z; a left-handed rotation would give +Z.
    expectnear(rotatebyquaternion(CQuaternion(h, 0, h, 0), {1, 0, 0}), {0, 0, -1}, kValueTolerance);
}

TEST(Quaternion, Nlerp)
{
    const CQuaternion a(0.6f, 0.8f, 0, 0);
    const CQuaternion b(0.6f, 0, 0.8f, 0);
    CQuaternion out;

    nlerp(b, b, out, 0.3f);
    EXPECT_EQ(out, b);
    // Unnormalised equal inputs are copied, not normalised.
    const CQuaternion big(2, 0, 0, 0);
    nlerp(big, big, out, 0.5f);
    EXPECT_EQ(out, big);

    nlerp(a, b, out, 0.0f);
    EXPECT_NEAR(out.w, 0.6f, 1e-6f);
    EXPECT_NEAR(out.x, 0.8f, 1e-6f);

    nlerp(a, b, out, 0.5f);
    // Halfway, the plain average is (0.6, 0.4, 0.4, 0). Its squared length is 0.36 + 0.16 + 0.16 =
    // 0.68, and dividing by the root of that brings it back to length 1.
    EXPECT_NEAR(out.w, 0.6f / std::sqrt(0.36f + 0.32f), 1e-6f);
    EXPECT_NEAR(out.x, out.y, 1e-7f);

    // The negated rotation is the same rotation: every t stays at the first.
    const CQuaternion nega(-a.w, -a.x, -a.y, -a.z);
    // Blending a with -a as they stand would cancel to zero at t = 0.5, leaving nothing to
    // normalise. The sign of the second has to be turned first, which is why even t = 1 gives a
    // and not -a.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        nlerp(a, nega, out, t);
        EXPECT_NEAR(out.w, a.w, 1e-6f) << t;
        EXPECT_NEAR(out.x, a.x, 1e-6f) << t;
    }
}

TEST(MatrixInvert, RotationGivesItsTranspose)
{
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const float rot[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    CMatrix4x4f m = affine(rot, {0, 0, 0});
    ASSERT_TRUE(m.invert());
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(m.at(r, col), rot[col][r], 1e-6f) << r << "," << col;
}

TEST(MatrixInvert, ScaleAndTranslation)
{
    const float diag[3][3] = {{2, 0, 0}, {0, 4, 0}, {0, 0, 5}};
    CMatrix4x4f m = affine(diag, {1, 2, 3});
    m.m[3] = 7.0f;  // the bottom row of the input is not read; the result's is 0 0 0 1
    ASSERT_TRUE(m.invert());
    // Listed column by column, so the last four are the translation. It is the old one undone
    // through the inverse scale: -1/2, -2/4, -3/5.
    const float want[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.2f, 0, -0.5f, -0.5f, -0.6f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m.m[i], want[i]) << i;

    // Inverting twice comes back to the start.
    ASSERT_TRUE(m.invert());
    // The restored matrix scales and then moves: 2 + 1, 4 + 2, 5 + 3.
    expectnear(transformpoint(m, {1, 1, 1}), {3, 6, 8}, 1e-5f);
}

TEST(MatrixInvert, SingularIsReportedAndLeavesTheMatrix)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float zerocolumn[3][3] = {{1, 0, 2}, {0, 0, 3}, {0, 0, 4}};
    const float flat[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
    const float notanumber[3][3] = {{nan, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Three ways to have no inverse: a column of zeros, a second row that is twice the first, and
    // a NaN. The last needs its own care, since NaN compares unequal to zero and would slip past a
    // plain zero check.
    for (const auto* block : {zerocolumn, flat, notanumber}) {
        CMatrix4x4f m = affine(block, {1, 2, 3});
        const CMatrix4x4f before = m;
        EXPECT_FALSE(m.invert());
        // NaN is not equal to itself, so an untouched NaN entry has to be recognised with isnan.
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(m.m[i] == before.m[i] || (std::isnan(m.m[i]) && std::isnan(before.m[i]))) << i;
    }
}

TEST(TransformPoint, AffineAndHomogeneous)
{
    const CVector3f p(1.25f, -3, 7);
    EXPECT_EQ(transformpoint(CMatrix4x4f(), p), p);
    const float diag[3][3] = {{2, 0, 0}, {0, 4, 0}, {0, 0, 5}};
    EXPECT_EQ(transformpoint(affine(diag, {1, 2, 3}), {1, 1, 1}), CVector3f(3, 6, 8));
    CMatrix4x4f w;
    // With 2 in the corner the result has w = 2, and x, y, z must be divided by it: (2,4,6)
    // becomes (1,2,3).
    w.m[15] = 2.0f;
    EXPECT_EQ(transformpoint(w, {2, 4, 6}), CVector3f(1, 2, 3));
}

TEST(TransformPlane, TranslationMovesThePlane)
{
    CPlane ground;
    ground.setequation({0, 1, 0}, 0);
    const float ident[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CPlane q;
    q.negequation = {9, 9, 9, 9};
    CMatrix4x4f x;
    ASSERT_TRUE(transformplane(ground, affine(ident, {0, 10, 0}), q, x));
    EXPECT_EQ(q.unitequation, CVector4f(0, 1, 0, -10));
    EXPECT_EQ(q.negequation, CVector4f(9, 9, 9, 9));  // the negated rows are not written
    // The inverse moves by -10 in row 1, column 3. Transposed, that lands in row 3, column 1,
    // which column-major storage keeps at index 3 + 4 * 1 = 7.
    EXPECT_EQ(x.m[7], -10.0f);                        // transposed inverse: translation in the bottom row
}

TEST(TransformPlane, ScaleRenormalises)
{
    // The plane x = 1 under x scaled by 4 becomes x = 4; its raw row is no longer unit.
    CPlane p;
    p.setequation({1, 0, 0}, -1);
    const float scale[3][3] = {{4, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CPlane q;
    CMatrix4x4f x;
    ASSERT_TRUE(transformplane(p, affine(scale, {0, 0, 0}), q, x));
    // The normal goes through the inverse scale, 1/4, while the constant stays -1. Dividing the
    // row by its length 0.25 then gives x - 4 = 0.
    EXPECT_EQ(q.equation, CVector4f(0.25f, 0, 0, -1));
    EXPECT_EQ(q.unitequation, CVector4f(1, 0, 0, -4));
}

TEST(TransformPlane, SingularWritesNothing)
{
    CPlane p;
    p.setequation({0, 1, 0}, 0);
    const float flat[3][3] = {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    CPlane q;
    // Markers in the plane and the matrix: a caller may keep using both after a failed call.
    q.unitequation = {5, 5, 5, 5};
    CMatrix4x4f x;
    x.m[1] = 3.0f;
    EXPECT_FALSE(transformplane(p, affine(flat, {0, 0, 0}), q, x));
    EXPECT_EQ(q.unitequation, CVector4f(5, 5, 5, 5));
    EXPECT_EQ(x.m[1], 3.0f);
}

TEST(Plane, RowsAndZeroNormal)
{
    CPlane p;
    // The normal (0,3,4) has length 5, and the unit row divides the constant by it as well: 10 / 5
    // = 2. Scaling only the normal would move the plane.
    p.setequation({0, 3, 4}, 10);
    EXPECT_EQ(p.equation, CVector4f(0, 3, 4, 10));
    EXPECT_EQ(p.unitequation, CVector4f(0, 0.6f, 0.8f, 2));
    EXPECT_EQ(p.negequation, CVector4f(0, -3, -4, -10));
    EXPECT_EQ(p.negunitequation, CVector4f(0, -0.6f, -0.8f, -2));

    // A collapsed face cannot be normalised: the unit rows keep their old content.
    p.setequation({0, 0, 0}, 7);
    // The raw rows do follow the new input, so after a zero normal the raw and unit rows describe
    // different planes.
    EXPECT_EQ(p.equation, CVector4f(0, 0, 0, 7));
    EXPECT_EQ(p.negequation, CVector4f(0, 0, 0, -7));
    EXPECT_EQ(p.unitequation, CVector4f(0, 0.6f, 0.8f, 2));
    EXPECT_EQ(p.negunitequation, CVector4f(0, -0.6f, -0.8f, -2));
}

TEST(Plane, ProjectPointAndProjectOnto)
{
    CPlane p;
    p.setequation({0, 2, 0}, -4);  // y = 2
    EXPECT_EQ(projectpointonplane(p, {3, 7, -1}), CVector3f(3, 2, -1));
    EXPECT_EQ(projectpointonplane(p, {3, -1, -1}), CVector3f(3, 2, -1));
    EXPECT_EQ(projectonto({3, 4, 5}, {0, 2, 0}), CVector3f(0, 4, 0));
    // The zero target leads to 0 / 0, which turns all three components into NaN. Callers must rule
    // out a zero second argument themselves.
    const CVector3f nanv = projectonto({1, 2, 3}, {0, 0, 0});
    EXPECT_TRUE(std::isnan(nanv.x) && std::isnan(nanv.y) && std::isnan(nanv.z));
}

}  // namespace

} // namespace GAME_TEST_FILE
