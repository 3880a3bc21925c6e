/*
 * Checks the starting values of CGuiQuad and that it copies as a plain value. Textures are held as
 * id numbers, so a copy names the same textures while its own list can change freely.
 */
#include <gtest/gtest.h>

#include "gui/guiquad.h"

namespace GAME_TEST_FILE {

namespace {

TEST(GuiQuad, DefaultIsBlackTransparentSingleColourQuadWithoutTextures)
{
    const CGuiQuad q;
    const CVector3f zero3;
    const CVector4f zero4;
    EXPECT_EQ(q.singlecolour, 1);
    EXPECT_EQ(q.fadeout, 0);
    EXPECT_EQ(q.frametime, 0u);
    EXPECT_EQ(q.currframe, 0);
    EXPECT_EQ(q.lastframetick, 0u);
    EXPECT_EQ(q.motionstarttick, 0u);
    EXPECT_EQ(q.motiondelay, 0u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(q.corners[k], zero3) << k;
        EXPECT_EQ(q.startcorners[k], zero3) << k;
        EXPECT_EQ(q.cornercolours[k], zero4) << k;
    }
    EXPECT_EQ(q.openmotion, zero3);
    EXPECT_EQ(q.closemotion, zero3);
    EXPECT_TRUE(q.unique_textid_vec.empty());
    EXPECT_EQ(q.quadcolour, zero4);
}

// Builds the same quad anew on each call, with several members away from their defaults so that a
// copy which skipped one of them would differ.
CGuiQuad texturedquad()
{
    CGuiQuad q;
    q.singlecolour = 0;
    q.frametime = 100;
    q.currframe = 1;
    q.corners = {CVector3f(80, 60, 0), CVector3f(10, 60, 0), CVector3f(10, 20, 0), CVector3f(80, 20, 0)};
    q.openmotion = CVector3f(-320, 0, 0);
    q.unique_textid_vec = {7, 9};
    q.cornercolours[2] = CVector4f(0.5f, 0.5f, 0.5f, 1);
    q.quadcolour = CVector4f(1, 1, 1, 0.8f);
    return q;
}

TEST(GuiQuad, CopiesAreIndependentAndNameTheSameTextures)
{
    const CGuiQuad source = texturedquad();

    CGuiQuad copied(source);
    CGuiQuad assigned;
    assigned = source;
    EXPECT_EQ(copied, source);
    EXPECT_EQ(assigned, source);

    // Changes go to array elements and to the vector, in both copies, because shared storage would
    // show up there.
    copied.corners[0].x += 5;
    copied.unique_textid_vec.push_back(11);
    assigned.unique_textid_vec[0] = 3;
    assigned.cornercolours[2].x = 0.1f;

    // Comparing with a second, freshly built quad shows that the source kept its values.
    const CGuiQuad pristine = texturedquad();
    EXPECT_EQ(source, pristine);
    EXPECT_EQ(copied.unique_textid_vec[0], 7u);
}

}  // namespace

} // namespace GAME_TEST_FILE
