#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::headingto;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::walkto;
using testsupport::wrappedangle;

float yardholdsflat(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void yardholdssettle(PlayTest& play)
{
    play.releaseall();
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
}

// Turns him with taps of the arrow keys, each held a quarter of a second as a player taps, until
// he faces within half of one turn's eighth of a circle of `heading`. False when 20 taps do not
// bring him round.
bool yardholdstapround(PlayTest& play, float heading)
{
    for (int tap = 0; tap < 20; ++tap) {
        const float turn = wrappedangle(heading - play.hero().globalrot.angle);
        if (std::fabs(turn) < 0.41f)
            return true;
        // Left turns him the way his heading grows.
        play.press(turn > 0.0f ? platform::key_left : platform::key_right);
        play.frames(PlayTest::framespersecond / 4);
        yardholdssettle(play);
    }
    return false;
}

// A place where a player was held: where he comes from, the keys he comes in with (with Space,
// a front jump tapped a quarter of a second), where he heads once there, and how far he must
// then get with Up held.
struct YardHold {
    const char* name;
    CVector3f from;         // his feet
    CVector3f into;         // where he heads in to, on the ground plan
    bool jump;              // a front jump at it, else Up held for `inseconds`
    double inseconds;
    float outheading;       // the way out he turns to with the arrow keys
    float outdistance;      // how far from where he was held he gets with Up held
    float maxfeet = 1.0e9f; // where he comes to a stand, his feet no higher than this
    bool slides = false;    // on the way in he goes on along what he brushes, still for a moment at most
};

// Frames he stood still on the ground plan in a row, at most, over `seconds` of play.
int yardholdsstillest(PlayTest& play, double seconds)
{
    const CAnimModel& hero = play.hero();
    int still = 0, longest = 0;
    CVector3f last = hero.position;
    play.play(seconds, [&](int) {
        still = yardholdsflat(hero.position, last) < 0.5f ? still + 1 : 0;
        longest = std::max(longest, still);
        last = hero.position;
    });
    return longest;
}

// Each former hold walked (or jumped) into as a player comes to it, then left by the arrow keys
// and Up: he turns round and walks clear, never standing held with Up down. The first is
// walked to from where Begin leaves him; each later one starts where he is put.
void yardholdswalkinandout(PlayTest& play, const std::vector<YardHold>& holds)
{
    CAnimModel& hero = play.hero();
    bool first = true;
    for (const YardHold& hold : holds) {
        SCOPED_TRACE(hold.name);
        if (first) {
            first = false;
            ASSERT_TRUE(walkto(play, hold.from, {platform::key_up}, 20.0f));
            ASSERT_TRUE(testsupport::faceto(play, headingto(hero.position, hold.into)));
        } else {
            testsupport::standat(play, hold.from, headingto(hold.from, hold.into));
        }
        if (hold.jump) {
            play.press({platform::key_up, platform::key_space});
            play.frames(PlayTest::framespersecond / 4);
            play.releaseall();
            play.play(2.5);
        } else {
            play.press(platform::key_up);
            const int stillest = yardholdsstillest(play, hold.inseconds);
            if (hold.slides) {
                EXPECT_LT(stillest, 8) << "stopped dead on his way in";
            }
        }
        yardholdssettle(play);
        EXPECT_LE(feetheight(hero), hold.maxfeet) << "up on it";
        const CVector3f held = hero.position;
        ASSERT_TRUE(yardholdstapround(play, hold.outheading))
            << "turned from " << hero.globalrot.angle << " at " << held.x << ", " << held.z;
        int still = 0, longest = 0;
        CVector3f last = hero.position;
        play.press(platform::key_up);
        const bool out = play.until(6.0, [&] {
            still = yardholdsflat(hero.position, last) < 0.5f ? still + 1 : 0;
            longest = std::max(longest, still);
            last = hero.position;
            return yardholdsflat(hero.position, held) > hold.outdistance;
        });
        yardholdssettle(play);
        EXPECT_TRUE(out) << "held at " << held.x << ", " << held.z << ", still at " << hero.position.x << ", "
                         << feetheight(hero) << ", " << hero.position.z;
        EXPECT_LT(longest, 8) << "stood still with Up held";
        if (::testing::Test::HasFailure())
            return;
    }
    play.expectnoboxes();
}

// The places a blind player had to fight his way out of, each walked into the way he came and
// left by the keys: the braziers by the start (a front jump at one landed him in its bowl, every
// edge too far a drop to walk off), the slot along the north wall by the slide ramp and the
// trench between the ramp's high face and the terrace's lowest step; and a walker who brushes
// the ramp's low end slides past it, where its bare slope stopped him dead.
TEST(PlayYardHolds, FromBeginHeWalksIntoEachFormerHoldAndOutByKeys)
{
    const std::vector<YardHold> holds{
        {"a front jump at the east brazier from the path", {250.0f, 0.0f, -1000.0f}, {450.0f, 0.0f, -1000.0f}, true,
         0.0, -kPi / 2.0f, 150.0f, 20.0f},
        {"a front jump at the west brazier from the north", {-450.0f, 0.0f, -1180.0f}, {-450.0f, 0.0f, -1000.0f}, true,
         0.0, kPi, 150.0f, 20.0f},
        {"run into the west brazier from the south-east", {-300.0f, 0.0f, -850.0f}, {-450.0f, 0.0f, -1000.0f}, false,
         2.0, kPi / 4.0f, 150.0f, 5.0f},
        {"west along the north wall past the ramp", {-250.0f, 0.0f, -1470.0f}, {-900.0f, 0.0f, -1470.0f}, false, 3.0,
         kPi / 2.0f, 150.0f},
        {"brushing the ramp's low end, heading for the terrace's stairs", {-250.0f, 0.0f, -1400.0f},
         {-700.0f, 0.0f, -1200.0f}, false, 1.5, kPi / 2.0f, 150.0f, 5.0f, true},
        {"down the terrace's stairs east into the ramp's high face", {-780.0f, 136.0f, -1400.0f},
         {-560.0f, 0.0f, -1450.0f}, false, 3.0, 0.0f, 250.0f},
    };
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    yardholdswalkinandout(play, holds);
}

// Every wall lamp reads as a lamp, not as an item lying on a ledge: over each light a lantern
// whose lit glass encloses the light, a frame of the walls' stone round it, and a glow before
// it; nothing of it is drawn with any item's texture, and all of it hangs above a walker's head.
TEST(PlayYardHolds, EveryWallLampIsALitLanternWithAGlow)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CScene& scene = play.scene();
    ASSERT_FALSE(scene.lightobjects_vec.empty());
    std::vector<std::uint32_t> itemtextures;
    const CScene::CWorldAccess& w = scene.worldaccess;
    for (const auto& item : w.weapons_vec)
        itemtextures.push_back(item.texid);
    for (const auto& item : w.ammunitionpacks_vec)
        itemtextures.push_back(item.texid);
    for (const auto& item : w.valuables_vec)
        itemtextures.push_back(item.texid);
    for (const auto& item : w.smallhealthpacks_vec)
        itemtextures.push_back(item.texid);
    for (const CLightObject& lamp : scene.lightobjects_vec) {
        const CVector3f p = lamp.position;
        SCOPED_TRACE(testing::Message() << "the lamp at " << p.x << ", " << p.y << ", " << p.z);
        bool glass = false, frame = false, glow = false;
        for (const CModelEx& object : scene.models_vec) {
            const CModel& m = object.model;
            std::vector<CVector3f> near;
            for (const CVector3f& v : m.verts_vec)
                if (std::fabs(v.x - p.x) < 60.0f && std::fabs(v.z - p.z) < 60.0f && std::fabs(v.y - p.y) < 60.0f)
                    near.push_back(v);
            for (const CBillBoard& b : object.billboardsmanager_model.billboards_vec)
                glow = glow || (length(b.basepos - p) < 40.0f && b.width >= 60.0f && b.color.w > 0.2f);
            if (near.empty())
                continue;
            for (const auto& layer : m.textures_vec)
                for (const auto& frameex : layer.texturesex_vec)
                    EXPECT_EQ(std::count(itemtextures.begin(), itemtextures.end(), frameex.texture), 0) << m.name;
            float lowest = 1.0e9f;
            CVector3f lo = near.front(), hi = near.front();
            for (const CVector3f& v : near) {
                lowest = std::min(lowest, v.y);
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
            EXPECT_GT(lowest, 200.0f) << m.name << ": above a walker's head";
            const bool round = lo.x < p.x && hi.x > p.x && lo.y < p.y && hi.y > p.y && lo.z < p.z && hi.z > p.z;
            // The glass shines: its colours are the lamp's own, far brighter than the stone's.
            float brightest = 0.0f;
            for (const CVector3f& c : m.vertcolors_vec)
                brightest = std::max(brightest, c.x + c.y + c.z);
            if (m.name == "lamp_glass") {
                glass = round && brightest > 2.4f;
            } else {
                frame = true;
            }
        }
        EXPECT_TRUE(glass);
        EXPECT_TRUE(frame);
        EXPECT_TRUE(glow);
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
