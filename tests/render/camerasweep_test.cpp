#include "render/camera.h"

#include "render/model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

// Sweeps start here, so every case also checks that positions are taken relative to it.
const CVector3f kStart{1000.0f, -250.0f, 40.0f};

CTriangle triangle(const CVector3f& a, const CVector3f& b, const CVector3f& c)
{
    CTriangle tri;
    tri.cornerpoints = {kStart + a, kStart + b, kStart + c};
    return tri;
}

}  // namespace

TEST(CameraSweep, EdgesAndCornersOfOneTriangle)
{
    struct Case {
        const char* what;
        CTriangle tri;
        CVector3f motion;
        float bound;
        bool found;
        float t;   // bound when no contact counts
    };
    const float tol = 1e-4f;
    // Corner 29.9 to the side and 3 ahead: met at 3 - sqrt(900 - 29.9^2) along the motion,
    // in a direction 84.3 degrees off it (|cos| 0.0998).
    const float sidehit = (3.0f - std::sqrt(900.0f - 29.9f * 29.9f)) / 100.0f;
    const std::vector<Case> cases = {
        {"zero motion", triangle({0, 0, 100}, {0, 100, 150}, {0, -100, 150}), {0, 0, 0}, 1.0f, false, 1.0f},
        // The sphere has radius 30: a corner 100 ahead is met 70 along a 200 run.
        {"straight at a corner", triangle({0, 0, 100}, {0, 100, 150}, {0, -100, 150}), {0, 0, 200}, 1.0f, true, 0.35f},
        {"straight at an edge", triangle({-100, 0, 100}, {100, 0, 100}, {0, 0, 200}), {0, 0, 200}, 1.0f, true, 0.35f},
        {"bound 0.3: edge at 0.35 ignored", triangle({-100, 0, 100}, {100, 0, 100}, {0, 0, 200}), {0, 0, 200}, 0.3f,
         false, 0.3f},
        {"bound 0.3: edge at 0.25 taken", triangle({-100, 0, 80}, {100, 0, 80}, {0, 0, 180}), {0, 0, 200}, 0.3f, true,
         0.25f},
        // Corner 20 off the path at 100: (100 - z)^2 + 400 = 900. The edge's foot lies off
        // its segment, so only the corner counts.
        {"edge foot beyond its end: the corner decides", triangle({20, 0, 100}, {150, 0, 100}, {150, 0, 200}),
         {0, 0, 200}, 1.0f, true, (100.0f - std::sqrt(500.0f)) / 200.0f},
        // Start 22 from the corner and 1 from the far edge: both are already touched.
        {"start within 30 of a corner and an edge", triangle({0, 20, 10}, {0, 200, 10}, {0, 200, 110}), {0, 0, 200},
         1.0f, false, 1.0f},
        {"contact square to the motion lowers t but is not found",
         triangle({3.0f, 29.9f, 0}, {3.0f, 300.0f, 0}, {3.0f, 300.0f, 100.0f}), {100, 0, 0}, 1.0f, false, sidehit},
        {"motion stops short of every feature", triangle({0, 0, 300}, {0, 100, 350}, {0, -100, 350}), {0, 0, 200}, 1.0f,
         false, 1.0f},
    };
    for (const Case& c : cases) {
        float t = c.bound;
        EXPECT_EQ(CCamera::sweepspheretriedges(kStart, c.motion, t, c.tri), c.found) << c.what;
        EXPECT_NEAR(t, c.t, tol) << c.what;
    }
}

TEST(CameraSweep, FoundContactSurvivesALaterSquareOne)
{
    // One corner is met head-on at 0.35; the other, square to the motion, is met earlier
    // and lowers t, yet the triangle still reports the head-on contact as found.
    const CTriangle tri = triangle({0, 0, 100}, {29.9f, 0, 3.0f}, {0, 300, 300});
    float t = 1.0f;
    EXPECT_TRUE(CCamera::sweepspheretriedges(kStart, {0, 0, 200}, t, tri));
    EXPECT_LT(t, 0.01f);
}

TEST(CameraSweep, EdgeAndPointPrimitives)
{
    CVector3f point;
    float u = -1.0f;
    // Segment across the path 100 ahead, radius 30: touched at 70 of 200 at its middle.
    ASSERT_TRUE(CCamera::sweepsphereedge({0, 0, 0}, {0, 0, 200}, {-50, 0, 100}, {100, 0, 0}, 30.0f, point, u));
    EXPECT_NEAR(u, 0.35f, 1e-5f);
    EXPECT_NEAR(point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(point.z, 100.0f, 1e-4f);
    // A start mid-way along the segment's line is the same contact at the same fraction.
    ASSERT_TRUE(CCamera::sweepsphereedge({0, 0, -200}, {0, 0, 200}, {-50, 0, 100}, {100, 0, 0}, 30.0f, point, u));
    EXPECT_NEAR(u, 0.675f, 1e-5f);

    u = -1.0f;
    EXPECT_FALSE(CCamera::sweepsphereedge({0, 0, 0}, {0, 0, 200}, {10, 0, 100}, {100, 0, 0}, 30.0f, point, u))
        << "foot before the segment's start";
    EXPECT_FALSE(CCamera::sweepsphereedge({0, 0, 0}, {0, 0, 200}, {-110, 0, 100}, {100, 0, 0}, 30.0f, point, u))
        << "foot beyond the segment's end";
    EXPECT_FALSE(CCamera::sweepsphereedge({0, 0, 0}, {0, 0, 200}, {-50, 0, 100}, {0, 0, 0}, 30.0f, point, u))
        << "zero-length edge";
    EXPECT_FALSE(CCamera::sweepsphereedge({0, 0, 0}, {0, 0, 0}, {-50, 0, 100}, {100, 0, 0}, 30.0f, point, u))
        << "zero motion";
    EXPECT_EQ(u, -1.0f) << "no fraction written without a contact";

    ASSERT_TRUE(CCamera::sweepspherepoint({0, 0, 200}, {0, 0, 100}, 900.0f, point, u));
    EXPECT_NEAR(u, 0.35f, 1e-5f);
    EXPECT_EQ(point, (CVector3f{0, 0, 100}));
    EXPECT_FALSE(CCamera::sweepspherepoint({0, 0, 200}, {0, 31, 100}, 900.0f, point, u)) << "passes by";
    EXPECT_FALSE(CCamera::sweepspherepoint({0, 0, 50}, {0, 0, 100}, 900.0f, point, u)) << "stops short";
    EXPECT_FALSE(CCamera::sweepspherepoint({0, 0, 200}, {0, 0, 10}, 900.0f, point, u)) << "starts inside";
}

TEST(CameraSweep, ClearanceFromEitherSideOfAFaceAndFromEdgesSeenEdgeOn)
{
    // A triangle with its plane, facing along (b - a) x (c - a).
    const auto faced = [](const CVector3f& a, const CVector3f& b, const CVector3f& c) {
        CTriangle tri = triangle(a, b, c);
        const CVector3f n = cross(tri.cornerpoints[1] - tri.cornerpoints[0], tri.cornerpoints[2] - tri.cornerpoints[0]);
        tri.plane.setequation(n, -dot(n, tri.cornerpoints[0]));
        return tri;
    };
    struct Case {
        const char* what;
        CTriangle tri;
        bool met;
        float t;
    };
    // Runs of 200 along +z with a clearance of 15.
    const std::vector<Case> cases = {
        {"face 100 ahead, seen from its front", faced({-200, -200, 100}, {0, 200, 100}, {200, -200, 100}), true, 0.425f},
        {"face 100 ahead, seen from behind", faced({-200, -200, 100}, {200, -200, 100}, {0, 200, 100}), true, 0.425f},
        // In the plane x = 10, along the motion: its near edge, z = 50, is met 15 off.
        {"face edge-on 10 beside the path", faced({10, -100, 50}, {10, 100, 50}, {10, 0, 150}), true,
         (50.0f - std::sqrt(125.0f)) / 200.0f},
        {"face edge-on 16 beside the path", faced({16, -100, 50}, {16, 100, 50}, {16, 0, 150}), false, 1.0f},
        {"face 10 behind the start, moving off", faced({-200, -200, -10}, {0, 200, -10}, {200, -200, -10}), false, 1.0f},
        {"face 10 ahead of the start, moving in", faced({-200, -200, 10}, {200, -200, 10}, {0, 200, 10}), true, 0.0f},
        {"face beyond the run", faced({-200, -200, 300}, {0, 200, 300}, {200, -200, 300}), false, 1.0f},
        {"no area", faced({0, 0, 100}, {0, 0, 100}, {10, 0, 100}), false, 1.0f},
    };
    for (const Case& c : cases) {
        float t = 1.0f;
        EXPECT_EQ(CCamera::sweepclearance(kStart, {0, 0, 200}, 15.0f, c.tri, t), c.met) << c.what;
        EXPECT_NEAR(t, c.t, 1e-4f) << c.what;
    }
}

} // namespace GAME_TEST_FILE
