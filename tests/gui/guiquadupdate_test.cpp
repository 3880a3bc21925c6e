/*
 * Drives CGuiQuad::update with chosen ticks and hover flags and checks the three things it
 * advances: shading, alpha and the current texture. Shade and alpha move by 0.06 per call,
 * whatever the tick, while the flip book goes by the tick. The last test covers contains, which
 * decides whether a cursor position is on the quad.
 */
#include <gtest/gtest.h>

#include "gui/guiquad.h"

namespace GAME_TEST_FILE {

namespace {

CGuiQuad whitequad()
{
    CGuiQuad q;
    q.quadcolour = CVector4f(1, 1, 1, 1);
    return q;
}

TEST(GuiQuadUpdate, HoverDarkensToTheBoundOnTheTenthCallAndBrightensBackOnTheTenth)
{
    CGuiQuad q = whitequad();
    // Nine steps of 0.06 reach 0.46, still above the bound. The tenth lands on 0.4, and the bound
    // itself is stored, so the exact comparison below holds without rounding error.
    for (int call = 1; call <= 9; ++call) {
        q.update(1000, true);
        EXPECT_NEAR(q.quadcolour.x, 1.0f - 0.06f * call, 1e-5f) << "call " << call;
        EXPECT_GT(q.quadcolour.x, 0.4f) << "call " << call;
    }
    q.update(1000, true);
    EXPECT_EQ(q.quadcolour.x, 0.4f) << "tenth call stores the bound";
    q.update(1000, true);
    EXPECT_EQ(q.quadcolour.x, 0.4f) << "and holds it";
    EXPECT_EQ(q.quadcolour.y, 0.4f);
    EXPECT_EQ(q.quadcolour.z, 0.4f);
    EXPECT_EQ(q.quadcolour.w, 1.0f) << "shading leaves the alpha";

    for (int call = 1; call <= 9; ++call) {
        q.update(1000, false);
        EXPECT_LT(q.quadcolour.x, 1.0f) << "call " << call;
    }
    q.update(1000, false);
    EXPECT_EQ(q.quadcolour.x, 1.0f) << "tenth call back to full brightness";
    EXPECT_EQ(q.quadcolour.z, 1.0f);
}

TEST(GuiQuadUpdate, FadeStepsTheAlphaToItsBounds)
{
    CGuiQuad in = whitequad();
    in.quadcolour.w = 0.8f;
    // The fourth step would reach 1.04 and is cut to 1.
    const float expected[] = {0.86f, 0.92f, 0.98f, 1.0f};
    for (float e : expected) {
        in.update(0, false);
        EXPECT_NEAR(in.quadcolour.w, e, 1e-5f);
    }
    EXPECT_EQ(in.quadcolour.w, 1.0f);

    CGuiQuad out = whitequad();
    out.fadeout = 1;
    // Sixteen steps leave 1 - 0.96 = 0.04, and the seventeenth would go below zero, so it is cut
    // to 0.
    for (int call = 1; call <= 16; ++call) {
        out.update(0, false);
        EXPECT_GT(out.quadcolour.w, 0.0f) << "call " << call;
    }
    out.update(0, false);
    EXPECT_EQ(out.quadcolour.w, 0.0f) << "seventeenth call";
}

TEST(GuiQuadUpdate, CornerColoursMoveTogetherAndMeetAtTheBound)
{
    CGuiQuad q;
    q.singlecolour = 0;
    q.cornercolours = {CVector4f(0.5f, 0.5f, 0.5f, 1), CVector4f(0.9f, 0.8f, 0.7f, 1), CVector4f(1, 1, 1, 1),
                       CVector4f(0.7f, 0.7f, 0.7f, 0.5f)};
    q.update(0, true);
    EXPECT_NEAR(q.cornercolours[0].x, 0.44f, 1e-5f);
    EXPECT_NEAR(q.cornercolours[1].y, 0.74f, 1e-5f) << "other corners keep their differences";
    EXPECT_NEAR(q.cornercolours[2].z, 0.94f, 1e-5f);
    // Corner 0 would fall from 0.44 to 0.38, below the bound, and that sets all four corners to
    // 0.4 at once. Corner 2 jumps there from 0.94, so the corners' differences are lost from here
    // on.
    q.update(0, true);
    for (const CVector4f& c : q.cornercolours) {
        EXPECT_EQ(c.x, 0.4f);
        EXPECT_EQ(c.y, 0.4f);
        EXPECT_EQ(c.z, 0.4f);
        EXPECT_EQ(c.w, 1.0f) << "alphas follow corner 0's, already opaque";
    }
    EXPECT_EQ(q.quadcolour, CVector4f()) << "the single colour is not touched";
}

TEST(GuiQuadUpdate, FlipBookStepsOnlyAfterMoreThanItsFrameTime)
{
    CGuiQuad q;
    q.frametime = 100;
    q.unique_textid_vec = {5, 6};
    struct Step {
        std::uint32_t tick;
        int frame;
        std::uint32_t last;
    };
    // The first call only stores its tick. At 1100 exactly 100 ticks have passed, which is not
    // more than the frame time; at 1101 the frame steps and the stamp moves along. The step at
    // 1300 wraps from the last texture to the first.
    const Step steps[] = {{1000, 0, 1000}, {1050, 0, 1000}, {1100, 0, 1000}, {1101, 1, 1101}, {1300, 0, 1300}};
    for (const Step& s : steps) {
        q.update(s.tick, false);
        EXPECT_EQ(q.currframe, s.frame) << "tick " << s.tick;
        EXPECT_EQ(q.lastframetick, s.last) << "tick " << s.tick;
    }

    // With a frame time of 0, one tick of difference is enough to step, so the frame changes on
    // each new tick after the first.
    CGuiQuad three;
    three.unique_textid_vec = {1, 2, 3};
    std::vector<int> frames;
    for (std::uint32_t tick = 10; tick < 16; ++tick) {
        three.update(tick, false);
        frames.push_back(three.currframe);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    three.update(15, false);
    EXPECT_EQ(three.currframe, 2) << "a second call with the same tick does not step";

    CGuiQuad single;
    single.unique_textid_vec = {9};
    single.update(5000, false);
    single.update(900000, false);
    EXPECT_EQ(single.currframe, 0);
    // With one texture there is nothing to step to, and not even the tick is stored.
    EXPECT_EQ(single.lastframetick, 0u);
}

TEST(GuiQuadUpdate, ContainsIsStrictOnCornersCutToWholePixels)
{
    CGuiQuad q;
    // Cutting turns 549.996 into 549 and 499.998 into 499, so the rows that count run from 500 to
    // 548. Rounding would shift both borders up by one.
    q.corners = {CVector3f(475, 549.996f, 0), CVector3f(325, 549.996f, 0), CVector3f(325, 499.998f, 0),
                 CVector3f(475, 499.998f, 0)};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{326, 500, true}, {474, 548, true}, {325, 520, false}, {475, 520, false},
                          {400, 499, false}, {400, 549, false}};
    for (const Case& c : cases)
        EXPECT_EQ(q.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The last two arguments move the quad: 1326 - 1000 and 510 - 10 give (326, 500), just inside.
    // Without that offset in the cursor position, the same quad is missed.
    EXPECT_TRUE(q.contains(1326, 510, 1000, 10));
    EXPECT_FALSE(q.contains(326, 510, 1000, 10));
}

}  // namespace

} // namespace GAME_TEST_FILE
