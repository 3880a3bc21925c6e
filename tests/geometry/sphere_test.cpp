/*
 * Tests a line against a sphere or ellipsoid, and a moving sphere or ellipsoid against a plane.
 * Each case gives a start and a direction or motion, and expects a hit flag, the parameter t along
 * it and the point touched. The line test accepts t of any sign or size, while the sweeps treat t
 * as a fraction of the motion and report contacts from 0 to 1. Out-parameters start with marker
 * values where a miss must leave them alone.
 */
#include <gtest/gtest.h>

#include "geometry/sphere.h"

namespace GAME_TEST_FILE {

namespace {

CSphere makesphere(float radius)
{
    CSphere s;
    s.radius = radius;
    return s;
}

// An ellipsoid as the character code keeps one: unit-space matrices from its semi-axes.
CSphere makeellipsoid(const CVector3f& centre, float rx, float ry, float rz)
{
    CSphere s;
    s.isellipsoid = 1;
    s.radius = rx;
    // Scaling y by rx / ry turns the ellipsoid into a sphere of radius rx: radii 1, 2, 1 give a
    // yscale of 0.5.
    s.yscale = rx / ry;
    s.zscale = rx / rz;
    s.semiaxislengths = {rx, ry, rz};
    s.semiaxes = {CVector3f(rx, 0, 0), CVector3f(0, ry, 0), CVector3f(0, 0, rz)};
    s.centre = centre;
    s.tounit.at(0, 0) = 1.0f / rx;
    s.tounit.at(1, 1) = 1.0f / ry;
    s.tounit.at(2, 2) = 1.0f / rz;
    // The translation is the negated, scaled centre, so the centre maps to the origin. With ry = 2
    // and centre y = 5 it is -2.5, and 5 * 0.5 - 2.5 = 0.
    s.tounit.m[12] = -(s.tounit.at(0, 0) * centre.x);
    s.tounit.m[13] = -(s.tounit.at(1, 1) * centre.y);
    s.tounit.m[14] = -(s.tounit.at(2, 2) * centre.z);
    // The inverse is taken in place on a copy, once scale and translation are both in.
    s.fromunit = s.tounit;
    EXPECT_TRUE(s.fromunit.invert());
    return s;
}

CPlane groundplane()
{
    CPlane p;
    p.setequation({0, 1, 0}, 0);
    return p;
}

struct LineCase {
    const char* what;
    CSphere shape;
    CVector3f start, dir;
    bool hit;
    float t;
    CVector3f point;
};

TEST(Sphere, IntersectSegmentReturnsTheNearerRootUnranged)
{
    // Radius 2 with yscale 0.5 reaches 2 / 0.5 = 4 along y, so a line from y = -10 enters at t =
    // 6.
    CSphere ellipsoid = makesphere(2);
    ellipsoid.isellipsoid = 1;
    ellipsoid.yscale = 0.5f;
    ellipsoid.zscale = 1.0f;
    const CSphere unit = makesphere(1);
    // From the centre of the unit sphere the roots are -1 and 1, and the smaller is returned
    // although it lies behind the start. A tangent line counts as a hit, and a zero direction as a
    // miss.
    const LineCase cases[] = {
        {"ahead", unit, {-3, 0, 0}, {1, 0, 0}, true, 2, {-1, 0, 0}},
        {"from the centre: negative root", unit, {0, 0, 0}, {1, 0, 0}, true, -1, {-1, 0, 0}},
        {"tangent", unit, {-3, 1, 0}, {1, 0, 0}, true, 3, {0, 1, 0}},
        {"passes by", unit, {-3, 1.5f, 0}, {1, 0, 0}, false, 0, {}},
        {"zero direction", unit, {-3, 0, 0}, {0, 0, 0}, false, 0, {}},
        {"ellipsoid along y", ellipsoid, {0, -10, 0}, {0, 1, 0}, true, 6, {0, -4, 0}},
        {"ellipsoid along x", ellipsoid, {-10, 0, 0}, {1, 0, 0}, true, 8, {-2, 0, 0}},
    };
    const CVector3f centre(0, 0, 0);
    for (const LineCase& c : cases) {
        CVector3f q(9, 9, 9);
        float t = 99;
        EXPECT_EQ(c.shape.intersectsegment(centre, c.start, c.dir, q, t), c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(t, c.t) << c.what;
            EXPECT_EQ(q, c.point) << c.what;
        }
    }
    // The centre argument places the shape, not the member.
    CVector3f q;
    float t = 0;
    ASSERT_TRUE(unit.intersectsegment({10, 0, 0}, {7, 0, 0}, {1, 0, 0}, q, t));
    EXPECT_EQ(t, 2.0f);
}

struct SweepCase {
    const char* what;
    CVector3f start, motion;
    bool hit;
    float t;
    CVector3f contact;
};

TEST(Sphere, SweepAgainstPlane)
{
    const CSphere s = makesphere(1);
    const CPlane ground = groundplane();
    // The sphere touches when its centre is at y = 1, so falling from 5 by 10 gives t = 4 / 10 =
    // 0.4. Both ends, t = 0 and t = 1, count as hits. A centre starting at 0.5 is already past the
    // touching distance and reports none.
    const SweepCase cases[] = {
        {"reaches the plane", {0, 5, 0}, {0, -10, 0}, true, 0.4f, {0, 0, 0}},
        {"ends exactly touching", {3, 5, 0}, {0, -4, 0}, true, 1.0f, {3, 0, 0}},
        {"stops short", {0, 5, 0}, {0, -2, 0}, false, 0, {}},
        {"moves away", {0, 5, 0}, {0, 10, 0}, false, 0, {}},
        {"parallel", {0, 5, 0}, {10, 0, 0}, false, 0, {}},
        {"already touching at the start", {0, 1, 0}, {0, -1, 0}, true, 0.0f, {0, 0, 0}},
        {"starts behind the touching distance", {0, 0.5f, 0}, {0, -1, 0}, false, 0, {}},
    };
    for (const SweepCase& c : cases) {
        CVector3f q(9, 9, 9);
        float t = 99;
        EXPECT_EQ(sweepsphereplane(s, ground, c.start, c.motion, q, t), c.hit) << c.what;
        // A miss must write neither output, so the markers have to survive.
        EXPECT_EQ(t, c.hit ? c.t : 99.0f) << c.what;
        EXPECT_EQ(q, c.hit ? c.contact : CVector3f(9, 9, 9)) << c.what;
    }
}

TEST(Sphere, EllipsoidSweepInUnitSpace)
{
    const CPlane ground = groundplane();
    const CSphere e = makeellipsoid({0, 5, 0}, 1, 2, 1);
    CVector3f q;
    float t = 0;
    // The sweep starts from the shape's own centre. The lower tip is 2 below it, so contact comes
    // after 3 of the 10 units, at t = 0.3.
    ASSERT_TRUE(sweepellipsoidplane(e, ground, {0, -10, 0}, q, t));
    EXPECT_FLOAT_EQ(t, 0.3f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);

    // A slanted approach touches where the stretched shape meets the plane, below its centre.
    ASSERT_TRUE(sweepellipsoidplane(e, ground, {10, -10, 0}, q, t));
    EXPECT_FLOAT_EQ(t, 0.3f);
    EXPECT_NEAR(q.x, 3.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);

    EXPECT_FALSE(sweepellipsoidplane(e, ground, {0, -2, 0}, q, t));   // stops short
    EXPECT_FALSE(sweepellipsoidplane(e, ground, {5, 0, 0}, q, t));    // parallel
    EXPECT_FALSE(sweepellipsoidplane(e, ground, {0, 10, 0}, q, t));   // away

    // With the y scale zeroed the unit matrix can no longer be inverted. The sweep must report a
    // miss and leave t at its marker.
    CSphere flat = e;
    flat.tounit.at(1, 1) = 0.0f;
    t = 42;
    EXPECT_FALSE(sweepellipsoidplane(flat, ground, {0, -10, 0}, q, t));
    EXPECT_EQ(t, 42.0f);
}

}  // namespace

} // namespace GAME_TEST_FILE
