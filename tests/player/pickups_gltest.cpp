#include "player/pickups.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "player/itemkinds.h"
#include "scene/levelload.h"
#include "scene/scene.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "tests/common/scratchfolder.h"
#include "tests/player/support/pickuplevel.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using namespace pickuptest;

constexpr std::uint32_t T = 7000000;
const std::string at = " @" + std::to_string(T);

struct LetterCase {
    const char* name;
    std::uint8_t fog;
};

class Letter : public testing::TestWithParam<LetterCase> {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(16, 16));
    }
    void TearDown() override { platform::headless::destroycontext(); }
};

// Always taken: the new letter is current, the reader opens on it in this frame, fog goes
// off only when the level uses it.
TEST_P(Letter, IsTakenAndOpensTheReaderOnIt)
{
    CScene s = level();
    s.atmosphere.fog.enabled = GetParam().fog;
    glEnable(GL_FOG);
    s.hero.animmodelaccess.letters_vec = {{1, 41}};
    place(s, itemkind_letter, 0);
    place(s, itemkind_letter, 1);
    s.worldaccess.letters_vec[1].contenttexid = 42;
    s.visibleletters_vec = {0, 1};

    takeworldletter(s, 1, 1, T);

    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    EXPECT_EQ(carried.letters_vec, (std::vector<CAnimModelAccess::CLetter>{{1, 41}, {1, 42}}));
    EXPECT_EQ(carried.curletter_index, 1);
    EXPECT_EQ(carried.letterdisplayengine.readeropen, 1);
    EXPECT_EQ(carried.letterdisplayengine.readerstate, -1);
    EXPECT_EQ(carried.letterdisplayengine.readeropentick, T);
    EXPECT_EQ(platform::headless::showcounter(), 1) << "the cursor shows";
    EXPECT_EQ(glIsEnabled(GL_FOG) == GL_TRUE, GetParam().fog == 0);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"5 1 500" + at}));
    EXPECT_EQ(s.worldaccess.letters_vec.size(), 1u);
    EXPECT_EQ(s.visibleletters_vec, (std::vector<std::uint32_t>{0}));
    expectlisted(s);
}

INSTANTIATE_TEST_SUITE_P(Fog, Letter, testing::Values(LetterCase{"fog_on", 1}, LetterCase{"fog_off", 0}),
                         [](const testing::TestParamInfo<LetterCase>& info) { return std::string(info.param.name); });

// ---- The sample level: its real placements taken one kind after another, until the last
// valuable finishes the level. (Walking there and pressing the use key comes with the hero's
// input and locomotion.) The dusk yard: it holds the spare guns and backpack the default
// level leaves out.

constexpr const char* kLevel = "Courtyard";

// The level of the sample game folder and the images it names, made once.
const std::vector<gamefolder::GameFile>& samplefiles()
{
    static const std::vector<gamefolder::GameFile> files = [] {
        std::vector<gamefolder::GameFile> all = gamefolder::levelimages();
        const std::vector<gamefolder::SampleLevel> levels = gamefolder::samplelevels();
        const auto level = std::find_if(levels.begin(), levels.end(),
                                        [](const gamefolder::SampleLevel& l) { return l.name == kLevel; });
        all.push_back({std::string("levels/") + kLevel + "/level.lbn", writelevel(level->level)});
        return all;
    }();
    return files;
}

class SampleLevel : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        screenwidth = 800;
        screenheight = 600;
        fscreenwidth = 800.0f;
        fscreenheight = 600.0f;
        ASSERT_TRUE(platform::createwindow("pickups", 800, 600, 24));
        for (const gamefolder::GameFile& file : samplefiles())
            folder.write(file.path, file.bytes);
        app = std::make_unique<COGL>();
        ASSERT_TRUE(loadlevel(*app, kLevel, levelmode_binary));
        lasthomepress = 0;
    }
    void TearDown() override
    {
        app.reset();
        platform::destroywindow();
        screenwidth = screenheight = 0;
        fscreenwidth = fscreenheight = 0.0f;
    }

    CScene& scene() { return app->gameworld; }
    CAnimModelAccess& carried() { return app->gameworld.hero.animmodelaccess; }

    // Index of the first placement of the list that `match` accepts.
    template <class Placement, class Match>
    static std::int32_t first(const std::vector<Placement>& list, Match match)
    {
        const auto found = std::find_if(list.begin(), list.end(), match);
        EXPECT_NE(found, list.end());
        return static_cast<std::int32_t>(found - list.begin());
    }
    std::int32_t weaponoftype(std::int32_t type)
    {
        return first(scene().worldaccess.weapons_vec, [type](const auto& w) { return w.weapontype == type; });
    }
    // The weapon records the hero carries, "type:owned:packs" each.
    std::vector<std::string> records()
    {
        std::vector<std::string> out;
        for (const CAnimModelAccess::CWeapon& w : carried().weapons_vec)
            out.push_back(std::to_string(w.weapontype) + ":" + std::to_string(w.owned) + ":" +
                          std::to_string(w.ammunitionpacks_vec.size()));
        return out;
    }
    std::string icon(std::uint32_t texid) { return " " + std::to_string(texid); }

    testsupport::WorkingFolder folder;
    std::unique_ptr<COGL> app;
};

TEST_F(SampleLevel, EveryKindIsTakenWithItsNotice)
{
    const CScene::CWorldAccess& world = scene().worldaccess;
    ASSERT_GE(std::count_if(world.weapons_vec.begin(), world.weapons_vec.end(),
                            [](const auto& w) { return w.weapontype == 0; }),
              2)
        << "a second pair of Berettas";
    ASSERT_EQ(world.backpacks_vec.size(), 2u);
    const std::uint32_t berettas = scene().worldweapons[0].hudtexid;
    // Every ammunition template has the same icon.
    const std::uint32_t ammunition = scene().worldammunitionpacks_vec[0].hudtexid;
    const std::uint32_t backpack = scene().worldbackpacks_vec[0].backpackmesh.textures_vec[0].texturesex_vec[0].texture;
    const std::uint32_t medkit = scene().worldsmallhealthpacks_vec[0].hudtexid;
    std::vector<std::string> expected;

    // A weapon of a new type: carried, drawn, its rounds loaded.
    takeworldweapon(scene(), weaponoftype(0), -1, T);
    EXPECT_EQ(records(), (std::vector<std::string>{"0:1:0"}));
    EXPECT_EQ(carried().curweapon_index, 0);
    EXPECT_EQ(carried().weapons_vec[0].ammunition, 15);
    expected = {"12 1" + icon(berettas) + at, "7 15" + icon(ammunition) + at};
    EXPECT_EQ(notices(scene()), expected);

    // The second of the type gives up its rounds as a pack and stays, empty.
    const std::size_t weapons = world.weapons_vec.size();
    const std::int32_t second = weaponoftype(0);
    takeworldweapon(scene(), second, -1, T);
    EXPECT_EQ(records(), (std::vector<std::string>{"0:1:1"}));
    EXPECT_EQ(world.weapons_vec.size(), weapons);
    EXPECT_EQ(world.weapons_vec[static_cast<std::size_t>(second)].ammunition, 0);
    expected[1] = "7 30" + icon(ammunition) + at;
    EXPECT_EQ(notices(scene()), expected);

    // An ammunition pack of a type not carried yet: a pack slot.
    const std::int32_t shells = first(world.ammunitionpacks_vec, [](const auto& a) { return a.weapontype == 2; });
    takeworldammunitionpack(scene(), shells, -1, T);
    EXPECT_EQ(records(), (std::vector<std::string>{"0:1:1", "2:0:1"}));
    expected.push_back("9 8" + icon(ammunition) + at);
    EXPECT_EQ(notices(scene()), expected);

    // A small health pack, loose.
    takeworldsmallhealthpack(scene(), 0, -1, T);
    EXPECT_EQ(carried().smallhealthpacks.count, 1u);
    expected.push_back("4 1" + icon(medkit) + at);
    EXPECT_EQ(notices(scene()), expected);

    // The first backpack: carried, its rounds for the Berettas and the AK, its pack and the
    // loose one counted in it.
    ASSERT_EQ(world.backpacks_vec[0].contents_vec.size(), 2u);
    takeworldbackpack(scene(), 0, -1, T);
    EXPECT_EQ(records(), (std::vector<std::string>{"0:1:2", "2:0:1", "4:0:1"}));
    ASSERT_EQ(carried().backpacks_vec.size(), 1u);
    EXPECT_EQ(carried().backpacks_vec[0].smallhealthpacks, 2);
    ASSERT_EQ(world.backpacks_vec.size(), 1u);
    expected = {"12 1" + icon(berettas) + at, "7 60" + icon(ammunition) + at, "9 8" + icon(ammunition) + at,
                "4 2" + icon(medkit) + at,    "11 60" + icon(ammunition) + at, "2 1" + icon(backpack) + at};
    EXPECT_EQ(notices(scene()), expected);

    // The second stays, giving up its rounds and its two packs.
    takeworldbackpack(scene(), 0, -1, T);
    EXPECT_EQ(records(), (std::vector<std::string>{"0:1:2", "2:0:2", "4:0:1", "1:0:1"}));
    ASSERT_EQ(world.backpacks_vec.size(), 1u) << "only one backpack is carried";
    EXPECT_TRUE(world.backpacks_vec[0].contents_vec.empty());
    EXPECT_EQ(world.backpacks_vec[0].quantity, 0);
    EXPECT_EQ(carried().backpacks_vec[0].smallhealthpacks, 4);
    expected[2] = "9 16" + icon(ammunition) + at;
    expected[3] = "4 4" + icon(medkit) + at;
    expected.push_back("8 7" + icon(ammunition) + at);
    EXPECT_EQ(notices(scene()), expected);

    // A small health pack now goes into the backpack.
    takeworldsmallhealthpack(scene(), 0, -1, T);
    EXPECT_EQ(carried().backpacks_vec[0].smallhealthpacks, 5);
    EXPECT_EQ(carried().smallhealthpacks.count, 1u);
    expectlisted(scene());
}

TEST_F(SampleLevel, TheMissionLetterOpensTheReader)
{
    glEnable(GL_FOG);
    ASSERT_EQ(scene().atmosphere.fog.enabled, 1);
    const std::uint32_t page = scene().worldaccess.letters_vec.at(0).contenttexid;
    takeworldletter(scene(), 0, -1, T);
    EXPECT_EQ(carried().letters_vec, (std::vector<CAnimModelAccess::CLetter>{{1, page}}));
    EXPECT_EQ(carried().curletter_index, 0);
    EXPECT_EQ(carried().letterdisplayengine.readeropen, 1);
    EXPECT_EQ(carried().letterdisplayengine.readeropentick, T);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(notices(scene()), (std::vector<std::string>{"5 1" + icon(scene().worldlettersprops_vec[0].hudtexid) + at}));
    EXPECT_TRUE(scene().worldaccess.letters_vec.empty());
}

TEST_F(SampleLevel, TakingEveryValuableFinishesTheLevel)
{
    const std::size_t valuables = scene().worldaccess.valuables_vec.size();
    ASSERT_GT(valuables, 1u);
    std::uint32_t tick = T;
    for (std::size_t i = 0; i < valuables; ++i) {
        // The HUD sees the level unfinished while one is left.
        renderhud(*app, tick, kLevel);
        EXPECT_EQ(app->levelfinishedtime, 0u);
        takeworldvaluable(scene(), static_cast<std::int32_t>(scene().worldaccess.valuables_vec.size() - 1), -1, ++tick);
    }
    EXPECT_TRUE(scene().worldaccess.valuables_vec.empty());
    EXPECT_EQ(carried().valuables.worth, 1000u * valuables);
    EXPECT_EQ(notices(scene()), (std::vector<std::string>{"6 " + std::to_string(1000 * valuables) +
                                                          icon(scene().worldvaluables_vec[0].hudtexid) + " @" +
                                                          std::to_string(tick)}));
    expectlisted(scene());

    renderhud(*app, tick, kLevel);
    EXPECT_EQ(app->levelfinishedtime, tick);
    EXPECT_EQ(folder.read("ldata.lbn").size(), 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(folder.read("ldata.lbn").data())), kLevel);
    renderhud(*app, tick + 10000, kLevel);
    EXPECT_EQ(scene().menurequest, 0);
    renderhud(*app, tick + 10001, kLevel);
    EXPECT_EQ(scene().menurequest, 1) << "the menu follows ten seconds later";
}

}  // namespace

} // namespace GAME_TEST_FILE
