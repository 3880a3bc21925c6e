#include "render/skybox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace GAME_TEST_FILE {

namespace {

// A camera whose far plane lies 20000 units from the eye along the view.
CCamera lookingat(const CVector3f& eye, const CVector3f& centre)
{
    CCamera cam;
    cam.eye = eye;
    cam.center = centre;
    const CVector3f view = normalised(centre - eye);
    const CVector3f n = -view;
    // n . p + d = 0 at p = eye + 20000 view: d = 20000 - n . eye.
    cam.frustumplanes[4].setequation(n, 20000.0f - dot(n, eye));
    return cam;
}

float halfsize(const CScene::CSkyBox& sky)
{
    return sky.cube.axes[0].x * 0.5f;
}

TEST(SkyBox, FitsTheFarPlaneForTheViewDirection)
{
    struct Case {
        const char* what;
        CVector3f eye;
        CVector3f centre;
        float half;
    };
    const Case cases[] = {
        {"along an axis", {100, 20, 300}, {100, 20, 200}, 19990.0f},
        {"along -y", {0, 0, 0}, {0, -3, 0}, 19990.0f},
        {"diagonal: the cube's corner would pass the far plane", {0, 0, 0}, {0.8f, 0.6f, 0}, 20000.0f * 0.5773f},
    };
    for (const Case& c : cases) {
        CScene::CSkyBox sky;
        fittocamera(sky, lookingat(c.eye, c.centre));
        const float h = c.half;
        EXPECT_FLOAT_EQ(halfsize(sky), h) << c.what;
        EXPECT_FLOAT_EQ(sky.cube.axes[1].y, 1.5f * h) << c.what;
        EXPECT_FLOAT_EQ(sky.cube.axes[2].z, 2.0f * h) << c.what;
        EXPECT_FLOAT_EQ(sky.cube.centre.y, c.eye.y + 0.25f * h) << c.what;
        // Corner 0 sits h to the sides and h / 2 below the eye, corner 4 h above.
        EXPECT_NEAR(sky.cube.corners[0].y, c.eye.y - 0.5f * h, 0.01f) << c.what;
        EXPECT_NEAR(sky.cube.corners[4].y, c.eye.y + h, 0.01f) << c.what;
        EXPECT_NEAR(sky.cube.corners[0].x, c.eye.x - h, 0.01f) << c.what;
        // The planes face inward: the eye is inside, a point past the side is not.
        for (const CPlane& p : sky.cube.planes)
            EXPECT_GT(p.distance(c.eye), 0.0f) << c.what;
        EXPECT_LT(sky.cube.planes[0].distance(c.eye + CVector3f(-1.01f * h, 0, 0)), 0.0f) << c.what;
    }
}

TEST(SkyBox, EyeOnTheCentreKeepsASkyThatFitsEveryDirection)
{
    CCamera cam;
    cam.eye = {50, 60, 70};
    cam.center = cam.eye;
    cam.frustumplanes[4].setequation({0, 0, 1}, 1e9f);  // whatever the degenerate view left
    CScene::CSkyBox sky;
    fittocamera(sky, cam);
    EXPECT_FLOAT_EQ(halfsize(sky), 20000.0f * 0.5773f);
    // A world point a few thousand units away stays inside the culling volume.
    const CVector3f near{50 + 3000, 60, 70 - 3000};
    for (const CPlane& p : sky.cube.planes)
        EXPECT_GT(p.distance(near), 0.0f);
}

TEST(HudFlash, BlinksAsOftenAsRequestedThenIdles)
{
    struct Step {
        std::uint32_t tick;
        bool shown;
        std::uint8_t phase;
        std::int32_t count;
        std::int32_t requested;
    };
    struct Case {
        const char* what;
        std::uint32_t start;
        std::int32_t blinks;
        std::vector<Step> steps;  // ticks relative to the start
    };
    const std::vector<Step> twice = {
        {0, true, 1, 0, 2},    {200, true, 1, 0, 2},  {201, false, 0, 1, 2}, {301, false, 0, 1, 2},
        {302, false, 1, 1, 2}, {303, true, 1, 1, 2},  {502, true, 1, 1, 2},  {503, false, 1, 0, 0},
        {504, false, 1, 0, 0},
    };
    const Case cases[] = {
        {"one blink", 1000, 1, {{0, true, 1, 0, 1}, {200, true, 1, 0, 1}, {201, false, 1, 0, 0}, {300, false, 1, 0, 0}}},
        {"two blinks", 1000, 2, twice},
        {"two blinks across the tick wrap", 4294967200u, 2, twice},
    };
    for (const Case& c : cases) {
        CScene::CHUDflash flash;
        flash.flash_texid_vec = {5, 6};
        flash.requested = c.blinks;
        flash.onstart = c.start;
        flash.texindex = 1;
        for (const Step& s : c.steps) {
            const std::uint32_t tick = c.start + s.tick;
            const std::string where = std::string(c.what) + ", +" + std::to_string(s.tick);
            EXPECT_EQ(stephudflash(flash, tick), s.shown) << where;
            EXPECT_EQ(flash.phase, s.phase) << where;
            EXPECT_EQ(flash.count, s.count) << where;
            EXPECT_EQ(flash.requested, s.requested) << where;
        }
        // Back to the values of a new flash, its textures kept.
        CScene::CHUDflash idle;
        idle.flash_texid_vec = {5, 6};
        EXPECT_EQ(flash, idle) << c.what;
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
