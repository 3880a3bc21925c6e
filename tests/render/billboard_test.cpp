/*
 * Drives billboards and particle emitters with hand-picked ticks and eye positions and compares
 * the resulting state with worked values. Some tests call update on one CBillBoard directly.
 * Others go through CBillBoardsManager, whose updatebillboards also removes what has expired, and
 * the emitter test fills such a manager from templates. Billboards and emitters carry state from
 * one update to the next, so the ticks in a step table must be run in their listed order. The flip
 * book test also depends on the headless clock and the game's random generator, which live outside
 * the objects under test.
 */
#include "render/billboard.h"

#include "base/random.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

const CVector3f kEye{0.0f, 0.0f, 100.0f};

// The one texture id matters: billboarddrawable rejects a default billboard, which has none.
CBillBoard textured()
{
    CBillBoard b;
    b.texture_ids_vec = {7};
    return b;
}

// The tolerance is absolute and applies to each component, so it suits the small coordinates used
// here; what names the failing case.
void expectvec(const CVector3f& actual, const CVector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(BillboardLife, FadeSizeAndRemovalOverTicks)
{
    // Lives 1000 ms from tick 5000, fades after 600 ms, grows from 2 x 4 to 6 x 12.
    CBillBoard b = textured();
    b.starttick = 5000;
    b.timetolive = 1000;
    b.fade = 1;
    b.fadetime = 600;
    b.color = {1.0f, 1.0f, 1.0f, 0.9f};
    b.widthanim = 1;
    b.lengthanim = 1;
    b.width = 2.0f;
    b.maxwidth = 6.0f;
    b.length = 4.0f;
    b.maxlength = 12.0f;
    CBillBoardsManager list;
    // One list runs through every step, so the alpha written at one tick is still there at the
    // next. Size follows age over time to live: at age 600 the width is 2 + 4 * 0.6 = 4.4 and the
    // length 4 + 8 * 0.6 = 8.8. Once fading, the alpha is 1 - age / 1000 and replaces the 0.9
    // instead of scaling it.
    list.billboards_vec = {b};

    struct Step {
        std::uint32_t tick;
        bool alive;
        float alpha;
        float width;
        float length;
    };
    const Step steps[] = {
        {5000, true, 0.9f, 2.0f, 4.0f},    // age 0
        {5600, true, 0.9f, 4.4f, 8.8f},    // at the fade time the alpha is untouched
        {5800, true, 0.2f, 5.2f, 10.4f},   // 1 - 0.8
        {6000, true, 0.0f, 6.0f, 12.0f},   // the last tick of its life
        {6001, false, 0.0f, 0.0f, 0.0f},   // one past: removed
    };
    for (const Step& s : steps) {
        list.updatebillboards(s.tick, kEye);
        // This must stop the test on a wrong size, because element 0 is read below.
        ASSERT_EQ(list.billboards_vec.size(), s.alive ? 1u : 0u) << "tick " << s.tick;
        if (!s.alive)
            continue;
        const CBillBoard& live = list.billboards_vec[0];
        EXPECT_NEAR(live.color.w, s.alpha, 1e-6f) << "tick " << s.tick;
        EXPECT_NEAR(live.currentwidth, s.width, 1e-5f) << "tick " << s.tick;
        EXPECT_NEAR(live.currentlength, s.length, 1e-5f) << "tick " << s.tick;
    }
}

TEST(BillboardLife, CasesOfTimeToLiveAndFade)
{
    // The alpha column is compared only where no fade applies, that is with the flag off or a time
    // to live of 0. For a fading case the expected alpha is derived from the width instead.
    struct Case {
        const char* what;
        std::uint32_t start;
        std::uint32_t ttl;
        std::uint8_t fade;
        std::uint32_t tick;
        bool alive;
        float alpha;
        float width;  // widthanim from 1 to 3
    };
    const Case cases[] = {
        {"time to live 0 lives forever at full size, unfaded", 0, 0, 1, 4000000000u, true, 0.5f, 3.0f},
        {"no fade flag keeps the alpha", 0, 1000, 0, 900, true, 0.5f, 2.8f},
        {"age counts across the tick wrap", 4294967000u, 1000, 1, 200, true, 0.5f, 1.992f},
        {"across the wrap, expired", 4294967000u, 1000, 1, 800, false, 0, 0},
        {"read with the level at tick 0: expired once the clock is past", 0, 1000, 0, 3600000, false, 0, 0},
    };
    for (const Case& c : cases) {
        CBillBoard b = textured();
        b.starttick = c.start;
        b.timetolive = c.ttl;
        b.fade = c.fade;
        // With a fade time of 0 the fade runs from birth.
        b.fadetime = 0;
        b.color.w = 0.5f;
        b.widthanim = 1;
        b.width = 1.0f;
        b.maxwidth = 3.0f;
        CBillBoardsManager list;
        list.billboards_vec = {b};
        list.updatebillboards(c.tick, kEye);
        ASSERT_EQ(list.billboards_vec.size(), c.alive ? 1u : 0u) << c.what;
        if (c.alive) {
            // The width grows from 1 to 3 over the life, so (width - 1) / 2 is the fraction lived.
            // In the wrap case the age is 296 + 200 = 496 ms, giving a width of 1.992 and an alpha
            // of 0.504.
            if (c.fade && c.ttl != 0)
                EXPECT_NEAR(list.billboards_vec[0].color.w, 1.0f - (c.width - 1.0f) / 2.0f, 1e-5f) << c.what;
            else
                EXPECT_EQ(list.billboards_vec[0].color.w, c.alpha) << c.what;
            EXPECT_NEAR(list.billboards_vec[0].currentwidth, c.width, 1e-5f) << c.what;
        }
    }
}

TEST(BillboardLife, ExpiredBillboardsLeaveTheOthersInOrderUpdated)
{
    CBillBoardsManager list;
    for (std::uint32_t ttl : {0u, 10u, 10u, 0u, 10u, 0u}) {
        CBillBoard b = textured();
        b.timetolive = ttl;
        // The width records the position at insertion, 0 to 5, so the survivors can be told apart
        // after the removal.
        b.width = static_cast<float>(list.billboards_vec.size());
        list.billboards_vec.push_back(b);
    }
    // An unchanged capacity afterwards shows that the list was compacted in its own buffer.
    const std::size_t capacity = list.billboards_vec.capacity();
    list.updatebillboards(100, kEye);
    ASSERT_EQ(list.billboards_vec.size(), 3u);
    const float kept[] = {0.0f, 3.0f, 5.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.billboards_vec[i].width, kept[i]);
        EXPECT_EQ(list.billboards_vec[i].currentwidth, kept[i]) << "updated";
    }
    EXPECT_EQ(list.billboards_vec.capacity(), capacity);
}

// A fraction of 1 puts the billboard at basepos + pathvector and 0 at basepos. A new run begins
// only when more than the interval has passed, and it counts from the tick that noticed this: the
// run begun at 1001 is half done at 1501 and over at 2002. With pathupdown set, the new run goes
// the other way instead of jumping back. The repeated tick 1 at interval 0 checks that no elapsed
// time means no new run.
TEST(BillboardPath, RunsAlongThePathAndTurnsBack)
{
    struct Step {
        std::uint32_t tick;
        float fraction;
    };
    struct Case {
        const char* what;
        std::uint8_t updown;
        std::uint32_t interval;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one way: from the path's end back to the base, then again",
         0,
         1000,
         {{0, 1.0f}, {500, 0.5f}, {1000, 0.0f}, {1001, 1.0f}, {1501, 0.5f}, {2002, 1.0f}}},
        {"back and forth",
         1,
         1000,
         {{0, 1.0f}, {500, 0.5f}, {1001, 0.0f}, {1501, 0.5f}, {2002, 1.0f}, {2502, 0.5f}}},
        {"interval 0 stays at the run's start", 0, 0, {{0, 1.0f}, {1, 1.0f}, {1, 1.0f}, {7, 1.0f}}},
        {"interval 0, back and forth", 1, 0, {{0, 1.0f}, {1, 0.0f}, {1, 0.0f}, {2, 1.0f}}},
    };
    for (const Case& c : cases) {
        CBillBoard b = textured();
        b.haspath = 1;
        b.pathupdown = c.updown;
        b.pathinterval = c.interval;
        b.basepos = {10.0f, 0.0f, 0.0f};
        b.pathvector = {0.0f, 8.0f, 0.0f};
        // The same billboard takes all steps of a case, since the run's start and direction carry
        // over.
        for (const Step& s : c.steps) {
            b.update(s.tick, s.tick, kEye);
            EXPECT_FLOAT_EQ(b.pathfrac, s.fraction) << c.what << ", tick " << s.tick;
            expectvec(b.pos, {10.0f, 8.0f * s.fraction, 0.0f}, std::string(c.what) + ", tick " + std::to_string(s.tick));
        }
    }
}

TEST(BillboardTextures, FlipBookShufflesWithTheGameGeneratorAfterTheLastPage)
{
    platform::headless::reset();
    // This tick has to match the seed given to gamesrand below, or the expected order will differ.
    platform::headless::settick(424242);
    CBillBoard b = textured();
    b.animatetextures = 1;
    b.textureinterval = 10;
    b.texture_ids_vec = {10, 20, 30, 40, 50};

    std::vector<std::uint32_t> shown;
    // Steps of 11 ms exceed the 10 ms interval, so each of the five updates turns one page; the
    // fifth, at 55, wraps to page 0 and shuffles.
    for (std::uint32_t tick = 11; tick <= 55; tick += 11) {
        b.update(tick, 0, kEye);
        shown.push_back(b.currenttexture);
    }
    b.update(60, 0, kEye);  // 5 ms later: not due
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(b.currenttexture, 0u);

    std::vector<std::uint32_t> expected = {10, 20, 30, 40, 50};
    gamesrand(424242);
    // Replays the shuffle draw by draw: entry k swaps with one of the entries 0 to k, so five ids
    // take four draws. Another loop direction or range would give a different order from the same
    // seed.
    for (std::size_t k = 1; k < expected.size(); ++k)
        std::swap(expected[k], expected[static_cast<std::size_t>(gamerand()) % (k + 1)]);
    EXPECT_EQ(b.texture_ids_vec, expected);
}

TEST(BillboardTextures, MatrixStepsWrapAtTheirBounds)
{
    CBillBoard b = textured();
    b.animatematrix = 1;
    b.matrixinterval = 100;
    b.rotstep = 4.0f;
    b.translstepx = 0.3f;
    b.translstepy = -0.5f;
    // Each wait counts from the last step taken, not from multiples of the interval: 300 is only
    // 49 ms after 251, while 400 is 149 ms after it.
    for (std::uint32_t tick : {150u, 251u, 300u, 400u, 501u})
        b.update(tick, 0, kEye);
    // Steps at 150, 251, 400 and 501, not at 300.
    EXPECT_EQ(b.lastmatrixstep, 501u);
    // Four steps of 4 radians make 16, less two full turns. Likewise uoffset reaches 1.2 and wraps
    // to 0.2.
    EXPECT_NEAR(b.angle, 16.0f - 2 * 6.2831855f, 1e-5f);
    EXPECT_NEAR(b.uoffset, 0.2f, 1e-5f);
    EXPECT_NEAR(b.voffset, -2.0f, 1e-5f) << "only the upper bound wraps";
}

// Corners lie half the width and half the length from the centre, and run counterclockwise from
// the upper right as the eye sees them.
TEST(BillboardShape, QuadCornersFaceTheEyeOrTurnAboutTheAxis)
{
    CBillBoard b = textured();
    b.width = 2.0f;
    b.length = 4.0f;
    b.basepos = {0.0f, 0.0f, 0.0f};
    b.update(0, 0, {0.0f, 0.0f, 10.0f});
    expectvec(b.corners[0], {1, 2, 0}, "facing 0");
    expectvec(b.corners[1], {-1, 2, 0}, "facing 1");
    expectvec(b.corners[2], {-1, -2, 0}, "facing 2");
    expectvec(b.corners[3], {1, -2, 0}, "facing 3");

    b.hasconstraintaxis = 1;
    b.constraintaxis = {0.0f, 1.0f, 0.0f};
    // The eye is 5 above the quad, yet the corners stay in the plane x = 0: about a fixed axis the
    // quad turns but does not tilt.
    b.update(0, 0, {10.0f, 5.0f, 0.0f});
    expectvec(b.corners[0], {0, 2, -1}, "axis 0");
    expectvec(b.corners[2], {0, -2, 1}, "axis 2");
}

TEST(BillboardShape, StripHasTwoVerticesPerPointAndCollapsesAlongItsTangent)
{
    CBillBoard b = textured();
    b.isstrip = 1;
    b.qstripwidth = 0.5f;
    b.polylinepoints_vec = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    b.update(0, 0, {1.0f, 10.0f, 0.0f});
    ASSERT_EQ(b.stripverts_vec.size(), 6u);
    // Side = tangent x view = (1, 0, 0) x (0, 1, 0)-ish: along z.
    EXPECT_NEAR(b.stripverts_vec[2].z, -0.5f, 1e-5f);
    // The two sides lie 0.5 either way from the point, so qstripwidth is half the strip's full
    // width.
    EXPECT_NEAR(b.stripverts_vec[3].z, 0.5f, 1e-5f);

    // From here the view is parallel to the strip, so there is no sideways direction and both
    // vertices of a pair must coincide.
    b.update(0, 0, {100.0f, 0.0f, 0.0f});
    ASSERT_EQ(b.stripverts_vec.size(), 6u) << "rebuilt, not appended";
    for (std::size_t i = 0; i < 6; i += 2)
        expectvec(b.stripverts_vec[i], b.stripverts_vec[i + 1], "seen along the tangent");
}

TEST(BillboardLoad, UndrawableBillboardsAreDropped)
{
    CBillBoard strip = textured();
    strip.isstrip = 1;
    strip.polylinepoints_vec = {{0, 0, 0}, {1, 0, 0}};
    CBillBoard shortstrip = strip;
    shortstrip.polylinepoints_vec.resize(1);
    CBillBoard untextured;
    CBillBoard quad = textured();  // a quad needs no points
    quad.width = 5.0f;

    EXPECT_TRUE(billboarddrawable(strip));
    EXPECT_FALSE(billboarddrawable(shortstrip));
    EXPECT_FALSE(billboarddrawable(untextured));
    EXPECT_TRUE(billboarddrawable(quad));

    // Dropped and kept entries alternate, so the checks below also cover the order of the
    // survivors.
    std::vector<CBillBoard> list = {shortstrip, strip, untextured, quad};
    EXPECT_EQ(dropundrawablebillboards(list), 2u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], strip);
    EXPECT_EQ(list[1], quad);
}

// At most one emitter fires per update, and only the one whose turn it is. At 301 both have waited
// long enough, but only the second fires; the first follows at 302. An emitter not yet due keeps
// its turn, as at 300 and 500, and exactly the interval is not enough.
TEST(Emitters, TakeTurnsEachOnItsOwnInterval)
{
    CParticleEmitterManager emitters;
    for (std::uint32_t interval : {100u, 300u}) {
        CParticleEmitter e;
        e.interval = interval;
        CBillBoard a = textured();
        // The width marks which emitter a billboard came from; the start tick of 1 must be
        // replaced by the tick of emission.
        a.width = static_cast<float>(interval);
        a.starttick = 1;
        e.emitterbillboards = {a, a};
        emitters.particleemitter_vec.push_back(e);
    }
    // Kept to show that emitting stamps the copies and leaves the emitters' own billboards
    // unchanged.
    const CParticleEmitterManager templates = emitters;
    CBillBoardsManager target;

    struct Step {
        std::uint32_t tick;
        std::size_t total;       // billboards in the target afterwards
        std::uint32_t current;   // emitter whose turn it is afterwards
    };
    const Step steps[] = {
        {100, 0, 0}, {101, 2, 1}, {300, 2, 1}, {301, 4, 0}, {302, 6, 1}, {500, 6, 1}, {602, 8, 0},
    };
    for (const Step& s : steps) {
        emitters.update(s.tick, target);
        EXPECT_EQ(target.billboards_vec.size(), s.total) << "tick " << s.tick;
        EXPECT_EQ(emitters.currentemitter, s.current) << "tick " << s.tick;
    }
    const float widths[] = {100, 100, 300, 300, 100, 100, 300, 300};
    const std::uint32_t starts[] = {101, 101, 301, 301, 302, 302, 602, 602};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(target.billboards_vec[i].width, widths[i]) << i;
        EXPECT_EQ(target.billboards_vec[i].starttick, starts[i]) << i;
    }
    for (std::size_t e = 0; e < 2; ++e)
        EXPECT_EQ(emitters.particleemitter_vec[e].emitterbillboards, templates.particleemitter_vec[e].emitterbillboards);

    // Without emitters there is no current one to read, so both calls must add nothing.
    CParticleEmitterManager none;
    none.update(1000, target);
    none.emit(1000, target);
    EXPECT_EQ(target.billboards_vec.size(), 8u);
}

}  // namespace

} // namespace GAME_TEST_FILE
