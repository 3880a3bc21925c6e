/*
 * Checks the geometric tests on one mesh triangle: point, sphere and segment against its face.
 * maketriangle derives the plane from the corners the way an import does, so a test can keep that
 * pairing or overwrite the plane to break it. The tables give their rows names, which are printed
 * with a failure. Together the tests fix the border rules: edges belong to the face, a sphere's
 * radius is exclusive, and a segment has a small tolerance past both ends.
 */
#include <gtest/gtest.h>

#include "geometry/triangle.h"

namespace GAME_TEST_FILE {

namespace {

// The two members the triangle tests read of a mesh triangle.
struct TestTriangle {
    CVector3f cornerpoints[3];
    CPlane plane;
};

// The plane as a mesh import builds it: raw normal from the winding, all four rows.
TestTriangle maketriangle(const CVector3f& a, const CVector3f& b, const CVector3f& c)
{
    TestTriangle t{{a, b, c}, {}};
    // The winding decides which side the normal points to, and its length is twice the area, not
    // 1. For the floor triangle cross((0,0,4), (4,0,0)) is (0,16,0), so the plane faces up.
    const CVector3f n = cross(b - a, c - a);
    t.plane.setequation(n, -dot(n, a));
    return t;
}

// In the plane y = 0 around (1, 0, 1).
TestTriangle floortriangle()
{
    return maketriangle({0, 0, 0}, {0, 0, 4}, {4, 0, 0});
}

struct InsideCase {
    const char* what;
    CVector3f q;
    bool inside;
};

TEST(PointInTriangle, BordersCountAsInside)
{
    const TestTriangle t = floortriangle();
    // The hypotenuse is the line x + z = 4: (2,0,2) lies on it and counts, while (2.01,0,2) sums
    // to 4.01 and does not. The last row passes at height 7 because the height above the plane
    // plays no part.
    const InsideCase cases[] = {
        {"interior", {1, 0, 1}, true},
        {"corner", {4, 0, 0}, true},
        {"on an edge", {2, 0, 2}, true},
        {"just outside the hypotenuse", {2.01f, 0, 2}, false},
        {"on the line of an edge, outside the triangle", {-1, 0, 0}, false},
        {"outside", {-0.5f, 0, 1}, false},
        {"off the plane, inside the shadow", {1, 7, 1}, true},
    };
    for (const InsideCase& c : cases)
        EXPECT_EQ(pointintriangle(t, c.q), c.inside) << c.what;
}

TEST(PointInTriangle, NormalTiesDropTheEarlierAxis)
{
    // Normal (-1, -1, 0): x and y tie, so the test runs in (y, z). The query point lies off
    // the plane: inside the (y, z) shadow, outside the (x, z) one.
    const TestTriangle t = maketriangle({0, 0, 0}, {1, -1, 0}, {0, 0, 1});
    // Both queries depend on x and y tying exactly, so that is asserted first. With x dropped, the
    // first query reads (-0.2, 0.1), inside the corners (0,0), (-1,0), (0,1); the second reads (5,
    // 0.1), outside them.
    ASSERT_EQ(t.plane.equation, CVector4f(-1, -1, 0, 0));
    EXPECT_TRUE(pointintriangle(t, {5, -0.2f, 0.1f}));
    EXPECT_FALSE(pointintriangle(t, {0.2f, 5, 0.1f}));
}

TEST(DegenerateTriangle, AcceptsEveryPointButIsNeverHit)
{
    // Three corners on one line: a face of no area.
    const TestTriangle line = maketriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    // A proper face whose stored plane has no normal.
    TestTriangle stale = floortriangle();
    // The corners still span a proper area, so the degenerate verdict on this one can only come
    // from the stored plane.
    stale.plane.equation = {0, 0, 0, 0};
    const TestTriangle good = floortriangle();

    EXPECT_TRUE(istriangledegenerate(line));
    EXPECT_TRUE(istriangledegenerate(stale));
    EXPECT_FALSE(istriangledegenerate(good));

    const CVector3f far(50, 3, -20);
    // The bare inside test accepts even this far point on a face without a normal, so the face,
    // sphere and segment tests have to turn a degenerate triangle away themselves.
    EXPECT_TRUE(pointintriangle(line, far));
    EXPECT_FALSE(pointontriangleface(line, far));
    EXPECT_FALSE(pointontriangleface(stale, {1, 0, 1}));
    EXPECT_TRUE(pointontriangleface(good, {1, 0, 1}));

    CSphere s;
    s.radius = 1;
    EXPECT_FALSE(spheretriangle(s, line, {1, 0, 0}));
    EXPECT_FALSE(spheretriangle(s, stale, {1, 0.5f, 1}));

    CVector3f q;
    float t = 0;
    EXPECT_FALSE(segmenttriangle(line, {1, 5, 0}, {0, -10, 0}, q, t));
    EXPECT_FALSE(segmenttriangle(stale, {1, 5, 1}, {0, -10, 0}, q, t));
}

struct SphereCase {
    const char* what;
    CVector3f centre;
    bool touches;
};

TEST(SphereTriangle, StrictRadius)
{
    const TestTriangle t = floortriangle();
    CSphere s;
    s.radius = 1;
    // The centre (-0.5, 0.5, 1) is about 0.71 from the nearest edge, less than the radius, yet it
    // misses: its foot on the plane falls outside the triangle, and nearness to an edge does not
    // count.
    const SphereCase cases[] = {
        {"half a radius above", {1, 0.5f, 1}, true},
        {"half a radius below", {1, -0.5f, 1}, true},
        {"exactly a radius above", {1, 1, 1}, false},
        {"close but beside the face", {-0.5f, 0.5f, 1}, false},
    };
    for (const SphereCase& c : cases)
        EXPECT_EQ(spheretriangle(s, t, c.centre), c.touches) << c.what;
}

struct SegmentCase {
    const char* what;
    CVector3f p, v;
    bool hit;
    float t;
    CVector3f point;
};

TEST(SegmentTriangle, BothWaysWithTolerance)
{
    const TestTriangle tri = floortriangle();
    // t counts lengths of v and runs from -1 to 1. From y = 10.005 with v.y = -10 the plane is met
    // at 1.0005, which is accepted but pinned to 1, so the point stays at y = 0.005. From 10.02 it
    // would be 1.002, which is refused.
    const SegmentCase cases[] = {
        {"forward", {1, 5, 1}, {0, -10, 0}, true, 0.5f, {1, 0, 1}},
        {"backward", {1, -5, 1}, {0, -10, 0}, true, -0.5f, {1, 0, 1}},
        {"a hair beyond the end", {1, 10.005f, 1}, {0, -10, 0}, true, 1.0f, {1, 0.005f, 1}},
        {"too far beyond the end", {1, 10.02f, 1}, {0, -10, 0}, false, 0, {}},
        {"a hair before the start", {1, -10.005f, 1}, {0, -10, 0}, true, -1.0f, {1, -0.005f, 1}},
        {"parallel", {1, 5, 1}, {10, 0, 0}, false, 0, {}},
        {"crosses the plane beside the face", {-1, 5, 1}, {0, -10, 0}, false, 0, {}},
    };
    for (const SegmentCase& c : cases) {
        // Marker values: a miss must leave both the point and t as the caller had them.
        CVector3f q(9, 9, 9);
        float t = 99;
        EXPECT_EQ(segmenttriangle(tri, c.p, c.v, q, t), c.hit) << c.what;
        EXPECT_EQ(t, c.hit ? c.t : 99.0f) << c.what;
        if (c.hit) {
            EXPECT_EQ(q.x, c.point.x) << c.what;
            EXPECT_NEAR(q.y, c.point.y, 1e-5f) << c.what;
            EXPECT_EQ(q.z, c.point.z) << c.what;
        } else {
            EXPECT_EQ(q, CVector3f(9, 9, 9)) << c.what;
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
