#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::faceto;
using testsupport::headingto;
using testsupport::PlayTest;
using testsupport::walkto;

float flatdistance(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The world objects that carry billboards or emitters of their own, nearest to `from` first.
std::vector<std::size_t> effectmodels(const CScene& scene, const CVector3f& from)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < scene.models_vec.size(); ++i) {
        const CModelEx& m = scene.models_vec[i];
        if (!m.billboardsmanager_model.billboards_vec.empty() || !m.particleemittermanager_model.particleemitter_vec.empty())
            found.push_back(i);
    }
    std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
        return flatdistance(scene.models_vec[a].modelbox.centre, from) < flatdistance(scene.models_vec[b].modelbox.centre, from);
    });
    return found;
}

bool visible(const CScene& scene, std::size_t model)
{
    const std::vector<std::int32_t>& list = scene.visiblemodels_vec;
    return std::find(list.begin(), list.end(), static_cast<std::int32_t>(model)) != list.end();
}

// The live billboards of the scene's own list within `reach` of `centre` on the ground plan.
std::vector<CBillBoard> puffsnear(const CScene& scene, const CVector3f& centre, float reach)
{
    std::vector<CBillBoard> near;
    for (const CBillBoard& b : scene.billboardsmanager.billboards_vec)
        if (flatdistance(b.pos, centre) < reach)
            near.push_back(b);
    return near;
}

// A brazier burns by the way from the start: turned towards it with the mouse, he walks up to it.
// Its flames stand over the bowl facing him and flicker through their images, and its smoke puffs
// rise from it into the scene, swelling and fading as they go.
TEST(PlayWorldEffects, TheBrazierByTheStartBurnsAndSmokesAsHeWalksUpToIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    play.frame();
    const CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    const std::vector<std::size_t> effects = effectmodels(scene, hero.position);
    ASSERT_GE(effects.size(), 2u) << "braziers in the yard";
    const CModelEx& brazier = scene.models_vec[effects.front()];
    const CVector3f at = brazier.modelbox.centre;
    ASSERT_LT(flatdistance(at, hero.position), 800.0f) << "near the start";

    ASSERT_TRUE(faceto(play, headingto(hero.position, at)));
    ASSERT_TRUE(walkto(play, at, {platform::key_up, platform::key_shift}, 200.0f));
    ASSERT_TRUE(faceto(play, headingto(hero.position, at)));

    const std::vector<CBillBoard>& flames = brazier.billboardsmanager_model.billboards_vec;
    ASSERT_FALSE(flames.empty());
    std::set<std::uint32_t> images;
    std::vector<float> heights;
    float widest = 0.0f;
    play.play(2.0, [&](int) {
        ASSERT_TRUE(visible(scene, effects.front()));
        for (const CBillBoard& b : flames) {
            // Live for the whole level: never expired, drawn round its place over the bowl.
            EXPECT_EQ(b.timetolive, 0u);
            EXPECT_NEAR(length(b.corners[0] - b.pos), 0.5f * std::hypot(b.width, b.length), 0.5f);
            EXPECT_GT(b.pos.y, brazier.modelbox.centre.y);
            EXPECT_LT(flatdistance(b.pos, at), 1.0f);
            if (b.animatetextures)
                images.insert(b.texture_ids_vec[b.currenttexture]);
        }
        for (const CBillBoard& puff : puffsnear(scene, at, 5.0f)) {
            heights.push_back(puff.pos.y);
            widest = std::max(widest, puff.currentwidth);
        }
    });
    EXPECT_GE(images.size(), 3u) << "the flames flicker";
    ASSERT_FALSE(heights.empty()) << "smoke rises from it";
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*high - *low, 100.0f) << "the puffs rise";
    EXPECT_GT(widest, 2.0f * puffsnear(scene, at, 5.0f).front().width) << "and swell";
    // Puffs come every 400 ms and last two seconds: about five in the air at once.
    const std::size_t airborne = puffsnear(scene, at, 5.0f).size();
    EXPECT_GE(airborne, 4u);
    EXPECT_LE(airborne, 6u);
    play.expectnoboxes();
}

// In the town, braziers burn either side of the main street ahead of the start, and the
// fountain on the square throws its spray: walked up to, its jets fall all round it into the
// basin, the two sets of jets taking turns.
TEST(PlayWorldEffects, InTheTownTheBraziersBurnAheadAndTheFountainSprays)
{
    PlayTest play("Town");
    ASSERT_TRUE(play.loaded());
    play.play(1.0);
    const CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    const std::vector<std::size_t> effects = effectmodels(scene, hero.position);
    ASSERT_GE(effects.size(), 3u);
    for (std::size_t k = 0; k < 2; ++k) {
        const CModelEx& brazier = scene.models_vec[effects[k]];
        EXPECT_TRUE(visible(scene, effects[k])) << k;
        EXPECT_FALSE(brazier.billboardsmanager_model.billboards_vec.empty()) << k;
        EXPECT_FALSE(puffsnear(scene, brazier.modelbox.centre, 5.0f).empty()) << k;
    }

    // The fountain is the effect farthest up the street.
    const CModelEx& fountain = scene.models_vec[effects.back()];
    const CVector3f spout = fountain.modelbox.centre;
    ASSERT_GT(spout.z, hero.position.z + 5000.0f);
    testsupport::standat(play, {spout.x, 0.0f, spout.z - 700.0f}, 0.0f);
    ASSERT_TRUE(walkto(play, {spout.x, 0.0f, spout.z - 450.0f}, {platform::key_up, platform::key_shift}, 20.0f));
    std::set<std::pair<int, int>> landings;
    float highest = 0.0f, lowest = 1.0e9f;
    play.play(2.0, [&](int) {
        EXPECT_TRUE(visible(scene, effects.back()));
        for (const CBillBoard& jet : puffsnear(scene, spout, 200.0f)) {
            landings.insert({static_cast<int>(std::lround(jet.basepos.x)), static_cast<int>(std::lround(jet.basepos.z))});
            highest = std::max(highest, jet.pos.y);
            lowest = std::min(lowest, jet.pos.y);
        }
    });
    EXPECT_EQ(landings.size(), 8u) << "four jets a turn, two sets";
    EXPECT_GT(highest - lowest, 120.0f) << "falling into the basin";
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
