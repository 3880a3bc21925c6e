/*
 * Checks how position, scale and rotation tracks turn a frame time into a value blended between
 * two keys. Each test fills a track's keys, sets its start time and calls sample with absolute
 * times, then reads the output and the motion's finished flag, and in places the key cursors and
 * the elapsed time. The cursors live in the track, so where one track is sampled several times the
 * order of the calls is part of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "support/skeleton.h"

namespace GAME_TEST_FILE {

namespace {

// Not zero, so a sampler that forgot to subtract the track's start from the frame time would fail
// the cases.
constexpr std::uint32_t kStart = 1000;

// One row: the keys, the time, and the state expected after a single sample. The elapsed time is
// not always trackms: 301 on a track ending at 300 leaves 300.
struct PosSampleCase {
    const char* name;
    std::vector<CPosKey> keys;
    std::uint32_t trackms;  // frame time minus the track's start
    CVector3f value;
    // Once a track has run out, currkey equals the number of keys and is no valid index, while
    // prevkey names the last key: three keys end at 2 and 3.
    std::int32_t prevkey, currkey;
    std::uint8_t finished;
    std::uint32_t elapsed;
};

class PositionSampling : public testing::TestWithParam<PosSampleCase> {};

// A fresh track sampled once: where the cursors stop, what comes out, and whether the
// motion counts as run out.
TEST_P(PositionSampling, FromAFreshTrack)
{
    const PosSampleCase& c = GetParam();
    CAnimPos track;
    track.poskeys = c.keys;
    track.starttime = kStart;
    CAnimotion motion;
    // Starts as the opposite of the expected flag, so the check passes only if sample writes it.
    motion.finished = 1 - c.finished;
    CVector3f out{-1.0f, -1.0f, -1.0f};

    track.sample(kStart + c.trackms, out, motion);

    EXPECT_EQ(out, c.value);
    EXPECT_EQ(track.prevkey, c.prevkey);
    EXPECT_EQ(track.currkey, c.currkey);
    EXPECT_EQ(motion.finished, c.finished);
    EXPECT_EQ(track.elapsedtime, c.elapsed);
}

// The intervals last 100 and 200 ms, so dividing by the wrong length shows: at 200 the factor is
// (200 - 100) / 200 = 0.5 and x goes from 10 to 20.
const std::vector<CPosKey> kThree = {{0, {0, 0, 0}}, {100, {10, 20, -40}}, {300, {30, 0, 0}}};

// A key's own time still belongs to the interval it ends: at 100 the cursors stay at 0 and 1, and
// they move on only when the time is past the key. Two first keys at time 0 form an interval of no
// length, which must give the second key rather than a division by zero. Before a late first key
// its value is held and the motion is not finished.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionSampling,
    testing::Values(PosSampleCase{"startOfTrack", kThree, 0, {0, 0, 0}, 0, 1, 0, 0},
                    PosSampleCase{"halfWay", kThree, 50, {5, 10, -20}, 0, 1, 0, 50},
                    PosSampleCase{"onAKeyStopsBeforeIt", kThree, 100, {10, 20, -40}, 0, 1, 0, 100},
                    PosSampleCase{"secondInterval", kThree, 200, {20, 10, -20}, 1, 2, 0, 200},
                    PosSampleCase{"onTheLastKeyStillPlays", kThree, 300, {30, 0, 0}, 1, 2, 0, 300},
                    PosSampleCase{"pastTheEndClamps", kThree, 301, {30, 0, 0}, 2, 3, 1, 300},
                    PosSampleCase{"farAheadPassesEveryKey", kThree, 4000000, {30, 0, 0}, 2, 3, 1, 300},
                    PosSampleCase{"oneKeyIsAlwaysFinished", {{40, {7, 8, 9}}}, 0, {7, 8, 9}, 0, 1, 1, 40},
                    PosSampleCase{"equalFirstKeysGiveTheSecond",
                                  {{0, {1, 1, 1}}, {0, {2, 2, 2}}, {100, {3, 3, 3}}}, 0, {2, 2, 2}, 0, 1, 0, 0},
                    PosSampleCase{"beforeALateFirstKeyHoldsIt", {{10, {4, 0, 0}}, {20, {8, 0, 0}}}, 5, {4, 0, 0},
                                  0, 1, 0, 5}),
    [](const testing::TestParamInfo<PosSampleCase>& info) { return std::string(info.param.name); });

// The factor is formed in double from the unsigned differences; the blend weights the
// first key by (1 - t) rounded to a float.
TEST(PositionSampling, BlendsWithTheFloatComplementOfTheFactor)
{
    CAnimPos track;
    track.poskeys = {{0, {16777216.0f, 0.1f, -3.0f}}, {3, {1.0f, 0.7f, 1e-7f}}};
    track.starttime = kStart;
    CAnimotion motion;
    CVector3f out;
    track.sample(kStart + 1, out, motion);

    const float t = static_cast<float>(1.0 / 3.0);
    const float s = 1.0f - t;
    // The expected sum repeats the blend in float because EXPECT_EQ leaves no room for rounding; a
    // + t * (b - a) is equal on paper but can round differently.
    EXPECT_EQ(out, (CVector3f{s * 16777216.0f + t * 1.0f, s * 0.1f + t * 0.7f, s * -3.0f + t * 1e-7f}));
}

// Cursors only move forward, and a run-out track stays run out.
TEST(PositionSampling, KeepsItsCursorsFromFrameToFrame)
{
    CAnimPos track;
    track.poskeys = kThree;
    track.starttime = kStart;
    CAnimotion motion;
    CVector3f out;
    // The repeated 150 must move nothing, and the step back to 20 after 350 must not rewind the
    // cursors.
    const std::uint32_t frames[] = {kStart + 10, kStart + 150, kStart + 150, kStart + 350, kStart + 20};
    const std::int32_t expectedcurr[] = {1, 2, 2, 3, 3};
    const std::uint8_t expectedfinished[] = {0, 0, 0, 1, 1};
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        track.sample(frames[f], out, motion);
        EXPECT_EQ(track.currkey, expectedcurr[f]) << f;
        EXPECT_EQ(track.prevkey, expectedcurr[f] - 1) << f;
        EXPECT_EQ(motion.finished, expectedfinished[f]) << f;
    }
    EXPECT_EQ(out, (CVector3f{30, 0, 0}));
}

TEST(ScaleSampling, BlendsAndClampsLikePositions)
{
    CAnimScale track;
    track.scalekeys = {{0, {1, 1, 1}}, {200, {3, 1, 0}}};
    track.starttime = kStart;
    CAnimotion motion;
    CVector3f out;
    track.sample(kStart + 100, out, motion);
    EXPECT_EQ(out, (CVector3f{2, 1, 0.5f}));
    EXPECT_EQ(motion.finished, 0);
    track.sample(kStart + 201, out, motion);
    EXPECT_EQ(out, (CVector3f{3, 1, 0}));
    EXPECT_EQ(motion.finished, 1);
    EXPECT_EQ(track.elapsedtime, 200u);
}

using animtest::turnaboutz;

CRotKey rotkey(std::uint32_t time, const CQuaternion& q, std::uint8_t marker)
{
    CRotKey k;
    k.time = time;
    k.rot = q;
    k.marker = marker;
    return k;
}

TEST(RotationSampling, BlendsAlongTheShorterArcAndReportsTheEndingKeysMarker)
{
    CAnimRot track;
    const CQuaternion quarter = turnaboutz(1.5707964f);
    // The second key is stored negated: the same rotation on the far side.
    const CQuaternion negated{-quarter.w, -quarter.x, -quarter.y, -quarter.z};
    track.rotkeys = {rotkey(0, CQuaternion{}, 5), rotkey(100, negated, 6), rotkey(200, {2, 0, 0, 0}, 7)};
    track.starttime = kStart;
    CAnimotion motion;
    CQuaternion out;
    std::uint8_t marker = 0;

    track.sample(kStart + 50, out, motion, marker);
    const CQuaternion eighth = turnaboutz(0.7853982f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::fabs(dot(out, eighth)), 1.0f, 1e-6f);
    EXPECT_NEAR(out.w * out.w + out.z * out.z, 1.0f, 1e-6f) << "normalised";
    EXPECT_EQ(marker, 6) << "the key ending the interval, not the one passed";
    EXPECT_EQ(motion.finished, 0);

    // Past the end the last key comes out exactly as stored, unnormalised.
    track.sample(kStart + 250, out, motion, marker);
    EXPECT_EQ(out, (CQuaternion{2, 0, 0, 0}));
    EXPECT_EQ(marker, 7);
    EXPECT_EQ(motion.finished, 1);
    EXPECT_EQ(track.elapsedtime, 200u);
}

}  // namespace

} // namespace GAME_TEST_FILE
