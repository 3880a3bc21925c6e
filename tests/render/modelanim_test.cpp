/*
 * Feeds CModel::updatetextureanimation hand-picked ticks and checks the two animations of a
 * texture layer, the moving texture matrix and the flip book. A layer remembers when it last
 * stepped, so the ticks have to be given in order. A step is due once strictly more than the
 * interval has passed.
 */
#include "render/model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

TEST(TextureAnimation, MatrixStepsWhenMoreThanTheIntervalHasPassed)
{
    CModel m;
    CModel::CTextureData layer;
    layer.animatematrix = 1;
    layer.matrixinterval = 100;
    layer.translstepx = 0.3f;
    layer.translstepy = 0.1f;
    layer.rotstep = 2.5f;
    m.textures_vec = {layer, layer};
    m.textures_vec[1].animatematrix = 0;

    struct Step {
        std::uint32_t tick;
        float u;
        float v;
        float angle;
    };
    // Time is measured from the last step: 400 - 251 = 149 gives one step and 501 - 400 = 101
    // another. At 7.5 the angle passes a full turn and loses 2 pi, leaving about 1.217.
    const Step steps[] = {
        {150, 0.3f, 0.1f, 2.5f},
        {251, 0.6f, 0.2f, 5.0f},
        {300, 0.6f, 0.2f, 5.0f},   // 49 ms: no step
        {400, 0.9f, 0.3f, 7.5f - 6.2831855f},
        {501, 0.2f, 0.4f, 10.0f - 6.2831855f - 0.0f},  // u 1.2 wraps to about 0.2
    };
    for (const Step& s : steps) {
        m.updatetextureanimation(s.tick);
        const CModel::CTextureData& l = m.textures_vec[0];
        EXPECT_NEAR(l.uoffset, s.u, 1e-5f) << "tick " << s.tick;
        EXPECT_NEAR(l.voffset, s.v, 1e-5f) << "tick " << s.tick;
        EXPECT_NEAR(l.angle, s.angle, 1e-5f) << "tick " << s.tick;
    }
    EXPECT_EQ(m.textures_vec[0].lastmatrixstep, 501u);
    EXPECT_EQ(m.textures_vec[1].uoffset, 0.0f) << "a layer without matrix animation stays";
    EXPECT_EQ(m.textures_vec[1].lastmatrixstep, 0u);
}

TEST(TextureAnimation, ZeroIntervalStepsWheneverTheTickChanges)
{
    CModel m;
    CModel::CTextureData layer;
    layer.animatematrix = 1;
    layer.translstepx = 0.25f;
    // Tick 7 matches the last step and moves nothing; 8 and 9 each add 0.25, the repeated 8
    // nothing, which makes 0.5.
    layer.lastmatrixstep = 7;
    m.textures_vec = {layer};
    for (std::uint32_t tick : {7u, 8u, 8u, 9u})
        m.updatetextureanimation(tick);
    EXPECT_FLOAT_EQ(m.textures_vec[0].uoffset, 0.5f);
}

TEST(TextureAnimation, FlipBookCyclesThroughItsFrames)
{
    struct Case {
        std::size_t frames;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {3, {1, 2, 0, 1, 2, 0}},
        {1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CModel m;
        CModel::CTextureData layer;
        layer.animatetextures = 1;
        layer.flipinterval = 50;
        layer.texturesex_vec.resize(c.frames);
        m.textures_vec = {layer};
        std::vector<std::uint32_t> shown;
        // On the second round 4294967251 + 51 wraps to 6, and unsigned subtraction still gives 51,
        // more than the 50 required.
        std::uint32_t tick = 4294967200u;  // steps across the tick wrap as well
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            tick += 51;
            m.updatetextureanimation(tick);
            // If this early call moved the stored tick, the next round would see 41 passed and
            // miss its step.
            m.updatetextureanimation(tick + 10);  // not due again
            shown.push_back(m.textures_vec[0].currentframe);
        }
        EXPECT_EQ(shown, c.expected) << c.frames << " frames";
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
