#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "anim/motionswitch.h"
#include "geometry/octreequery.h"
#include "platform/headless/headless.h"
#include "render/image.h"
#include "render/maps.h"
#include "scene/levelfile.h"
#include "scene/levelvalidate.h"
#include "tests/common/boxes.h"
#include "tests/tools/support/generated.h"
#include "tools/gamefolder.h"
#include "tools/samplecivilians.h"

namespace GAME_TEST_FILE {

namespace {

namespace fs = std::filesystem;
using testsupport::boxes;

// Runs in the generated folder, as the game does, with an offscreen GL context.
class InGameFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        fs::current_path(generated::folder());
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(64, 64));
    }
    void TearDown() override
    {
        platform::headless::destroycontext();
        fs::current_path(previous_);
    }

private:
    fs::path previous_;
};

TEST_F(InGameFolder, MenuImagesBecomeTexturesQuietly)
{
    for (const std::string& path : generated::menuimagepaths()) {
        CMaps entry(path);
        createtexture(entry, loadimage(entry.path));
        EXPECT_NE(entry.texid, 0u) << path;
    }
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

// Heights of the level's floors: the distinct heights of its upward-facing triangles.
std::set<int> floorheights(const CScene& scene)
{
    std::set<int> heights;
    for (const CModelEx& object : scene.models_vec)
        for (const CTriangle& tri : object.model.trifaces_vec)
            if (tri.plane.unitnormal().y > 0.99f)
                heights.insert(static_cast<int>(std::lround(tri.cornerpoints[0].y)));
    return heights;
}

TEST_F(InGameFolder, EverySampleLevelLoadsAndPassesTheLevelCheck)
{
    const std::vector<gamefolder::SampleLevel> samples = gamefolder::samplelevels();
    ASSERT_GE(samples.size(), 2u);
    EXPECT_EQ(samples.front().name, "Tolvan2") << "Begin loads the first level";
    for (const gamefolder::SampleLevel& sample : samples) {
        SCOPED_TRACE(sample.name);
        platform::headless::clearmessageboxes();
        std::vector<std::uint8_t> bytes = generated::bytes("levels/" + sample.name + "/level.lbn");
        ASSERT_FALSE(bytes.empty());
        CScene scene;
        std::uint32_t npclimit = 99;
        ASSERT_TRUE(readlevelbin(scene, bytes, npclimit)) << ::testing::PrintToString(boxes());
        EXPECT_EQ(boxes(), std::vector<std::string>{}) << "every image loads, nothing is refused";
        EXPECT_EQ(validatelevel(scene), "");

        // Every texture the level names was made.
        for (const CMaps& entry : scene.maps_vec)
            EXPECT_NE(entry.texid, 0u) << entry.path;
        EXPECT_NE(scene.skybox.texid, 0u);
        EXPECT_NE(scene.crosshair_texid, 0u);
        EXPECT_EQ(scene.hudflash.flash_texid_vec.size(), 2u);
        EXPECT_EQ(scene.gunblast_texids_vec.size(), 4u);
        EXPECT_EQ(scene.atmosphere.fog.enabled, 1);

        // The hero: a biped skeleton in its bind pose, standing first, then the motions of his
        // locomotion on the ground, his deaths, the squat to pick and the rise from a fall.
        ASSERT_GE(scene.hero.bones_vec.size(), 33u);
        for (const CBone& bone : scene.hero.bones_vec) {
            EXPECT_EQ(bone.name.rfind("Bip01", 0), 0u) << bone.name;
            ASSERT_GE(bone.animotions_vec.size(), 8u);
            EXPECT_EQ(bone.animotions_vec.front().id, ST_STAND);
        }
        EXPECT_EQ(scene.hero.animposehelpers.size(), 3u);
        // The squat's root passes the pick keys 30 to 36; the rise from a fall stands up.
        const CBone& root = scene.hero.bones_vec[0];
        const std::int32_t pick = findmotion(root, ST_SQUOTING_TOPICK);
        ASSERT_GE(pick, 0);
        EXPECT_GE(root.animotions_vec[static_cast<std::size_t>(pick)].transforms.animrot.rotkeys.size(), 37u);
        bool risestands = false;
        for (const CAnimotion_Data& data : scene.hero.animodata_vec)
            for (const CPressedKeysSettings& rule : data.pressedkeyssettings_vec)
                risestands |= data.animoid == ST_RISEFROMFALL && rule.instepanimoid == ST_STAND;
        EXPECT_TRUE(risestands);
        // Tolvan2's sniper guards a zone away from the start.
        if (sample.name == "Tolvan2") {
            ASSERT_EQ(scene.sniperboxes_vec.size(), 1u);
            const CSnipeBox& zone = scene.sniperboxes_vec[0];
            EXPECT_EQ(zone.sniper.damage, 3u);
            EXPECT_EQ(zone.sniper.interval, 4000u);
            EXPECT_FALSE(pointinsidevolume(zone.box, scene.hero.position, -500.0f));
        }

        // Townsfolk walk the town only; the yards keep their civilians out by their limit. Every
        // level carries the five templates its text build reads, in that order.
        EXPECT_EQ(npclimit, sample.name == "Town" ? 12u : 0u);
        std::vector<std::int32_t> kinds;
        for (const CNPC_Template& t : scene.NPC_templates_vec)
            kinds.push_back(t.npctype);
        EXPECT_EQ(kinds, (std::vector<std::int32_t>{samplecivilians::old_woman, samplecivilians::old_man,
                                                    samplecivilians::young_man, samplecivilians::young_woman,
                                                    samplecivilians::child}));
        if (sample.name == "Town")
            continue;

        // The yard: floors at several heights, ledges, a climbable wall, two doors, lights.
        EXPECT_GE(floorheights(scene).size(), 6u);
        std::size_t ledges = 0;
        bool climbable = false;
        for (const CModelEx& object : scene.models_vec) {
            climbable = climbable || object.canclimb;
            for (const CModel::CTriEdges& edge : object.model.triedges_vec)
                ledges += edge.hangable;
        }
        EXPECT_GT(ledges, 10u);
        EXPECT_TRUE(climbable);
        EXPECT_EQ(scene.scenedoors.size(), 2u);
        EXPECT_GE(scene.lightobjects_vec.size(), 2u);
        EXPECT_GT(scene.octreenodes_vec.size(), 1u);

        // Every kind of item, weapons of all five types, the mission letter at the hero's feet.
        const CScene::CWorldAccess& w = scene.worldaccess;
        std::set<std::int32_t> types;
        for (const auto& weapon : w.weapons_vec)
            types.insert(weapon.weapontype);
        EXPECT_EQ(types, (std::set<std::int32_t>{0, 1, 2, 3, 4}));
        EXPECT_FALSE(w.backpacks_vec.empty());
        EXPECT_GE(w.ammunitionpacks_vec.size(), 5u);
        EXPECT_FALSE(w.smallhealthpacks_vec.empty());
        EXPECT_FALSE(w.valuables_vec.empty());
        ASSERT_EQ(w.letters_vec.size(), 1u);
        EXPECT_EQ(w.letters_vec[0].missionflag, 1);
        EXPECT_NE(w.letters_vec[0].contenttexid, 0u) << "the page the reader shows";
        EXPECT_EQ(w.letters_vec[0].position, scene.hero.position + CVector3f(0.0f, -80.0f, 0.0f));
    }
}

} // namespace

} // namespace GAME_TEST_FILE
