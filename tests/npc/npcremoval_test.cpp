/*
 * Checks which civilians a removal pass drops from a scene and what list it leaves behind. Each
 * test builds a scene with a fixed query box, fills its civilian list, runs removenpcs or the two
 * erase functions on it and then looks at what remains. A table varies the flag, the unseen time
 * and the box position of a single civilian. The list tests number their civilians through npctype
 * to tell the survivors apart, and a member-by-member comparison holds both erase functions to the
 * same result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "npc/npcpopulation.h"
#include "npc/npcspawn.h"
#include "scene/scene.h"
#include "support/gridlevels.h"

namespace GAME_TEST_FILE {

namespace {

using gridlevels::makebox;

// The hero's surroundings: the 30000-unit cube about the origin.
CScene sceneatorigin()
{
    CScene scene;
    // The vectors are full edges, not half ones, so the cube's faces lie at 15000 on either side
    // of the origin; the distances in the table below are chosen against that number.
    scene.querybox = makebox({}, {30000.0f, 0.0f, 0.0f}, {0.0f, 30000.0f, 0.0f}, {0.0f, 0.0f, 30000.0f});
    return scene;
}

// A civilian whose 50 x 180 x 50 box has its centre at `centre`, turned by `turn` about y.
CNPC civilianat(const CVector3f& centre, float turn = 0.0f, std::int32_t tag = 0)
{
    CNPC_Template t;
    t.npctype = tag;
    const float c = std::cos(turn), s = std::sin(turn);
    // The horizontal edges stay at right angles for any turn, as their dot product is 2500cs -
    // 2500sc = 0. Being full edges, they let an unturned box reach 25 to each side of its centre
    // and 90 up and down.
    t.animmodel.mainbox = makebox(centre, {50.0f * c, 0.0f, -50.0f * s}, {0.0f, 180.0f, 0.0f}, {50.0f * s, 0.0f, 50.0f * c});
    t.lastseentime = 5000;
    return CNPC(t);
}

struct RemovalCase {
    const char* name;
    CVector3f centre;
    float turn;
    std::uint8_t flag;
    std::uint32_t lifetime;
    std::uint32_t lastseen;
    std::uint32_t tick;
    bool removed;
};

class Removal : public testing::TestWithParam<RemovalCase> {};

TEST_P(Removal, OneCivilian)
{
    const RemovalCase& c = GetParam();
    CScene scene = sceneatorigin();
    // The case's values are written through this reference to the civilian already in the list.
    // The pass may erase it, so afterwards only the list itself is examined.
    CNPC& npc = scene.NPCs_vec.emplace_back(civilianat(c.centre, c.turn));
    npc.removeflag = c.flag;
    npc.lifetime = c.lifetime;
    npc.lastseentime = c.lastseen;
    removenpcs(scene, c.tick);
    EXPECT_EQ(scene.NPCs_vec.empty(), c.removed);
}

// A quarter of pi. At this turn the query cube, projected on the box's own horizontal axes,
// reaches 15000 * sqrt(2) = 21213. A centre at x = 20000 projects to 14142, so that civilian is
// expected to stay although its box is beyond the cube's face. At 30100 it projects to 21284, the
// near side to 21259, and it goes.
constexpr float kTurn45 = 0.78539816f;

// Being unseen for exactly the lifetime still keeps a civilian: 15000 - 5000 = 10000 stays, 10001
// goes. The difference is unsigned, so a wrapped tick works too: 0x100 - 0xFFFFF000 is 0x1100, or
// 4352. A box that only touches the cube counts as outside: with centre 15025 the near face is at
// 15000, and with height 15090 the lower face is.
INSTANTIATE_TEST_SUITE_P(
    Table, Removal,
    testing::Values(RemovalCase{"inViewAndSeen", {100.0f, 0.0f, 0.0f}, 0.0f, 0, 10000, 5000, 6000, false},
                    RemovalCase{"flagInView", {100.0f, 0.0f, 0.0f}, 0.0f, 1, 10000, 5000, 6000, true},
                    RemovalCase{"lifetimeReached", {}, 0.0f, 0, 10000, 5000, 15000, false},
                    RemovalCase{"lifetimePassed", {}, 0.0f, 0, 10000, 5000, 15001, true},
                    RemovalCase{"neverUnseenTooLong", {}, 0.0f, 0, 0xFFFFFFFFu, 0, 0xFFFFFFF0u, false},
                    RemovalCase{"tickWrapped", {}, 0.0f, 0, 10000, 0xFFFFF000u, 0x100u, false},
                    RemovalCase{"nearFace14000", {14025.0f, 0.0f, 0.0f}, 0.0f, 0, 10000, 5000, 6000, false},
                    RemovalCase{"nearFace15000", {15025.0f, 0.0f, 0.0f}, 0.0f, 0, 10000, 5000, 6000, true},
                    RemovalCase{"above", {0.0f, 15090.0f, 0.0f}, 0.0f, 0, 10000, 5000, 6000, true},
                    RemovalCase{"below", {0.0f, -15090.0f, 0.0f}, 0.0f, 0, 10000, 5000, 6000, true},
                    RemovalCase{"squareAt20000", {20000.0f, 0.0f, 0.0f}, 0.0f, 0, 10000, 5000, 6000, true},
                    RemovalCase{"turnedAt20000", {20000.0f, 0.0f, 0.0f}, kTurn45, 0, 10000, 5000, 6000, false},
                    RemovalCase{"turnedAt30100", {30100.0f, 0.0f, 0.0f}, kTurn45, 0, 10000, 5000, 6000, true}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

bool samerules(const CNPC::CAutoAnimChange& a, const CNPC::CAutoAnimChange& b)
{
    // The sizes must be compared first, since the loop below indexes both vectors by the size of
    // the first.
    if (a.isactive != b.isactive || a.israndomactive != b.israndomactive ||
        a.animchangedata_vec.size() != b.animchangedata_vec.size())
        return false;
    for (std::size_t k = 0; k < a.animchangedata_vec.size(); ++k) {
        const CNPC::CAutoAnimChange::CAnimChangeData& x = a.animchangedata_vec[k];
        const CNPC::CAutoAnimChange::CAnimChangeData& y = b.animchangedata_vec[k];
        if (x.randomchoosing != y.randomchoosing || x.bodypartid != y.bodypartid ||
            x.lastchangetime != y.lastchangetime || x.interval != y.interval || x.animo0ofchange != y.animo0ofchange ||
            x.changeindex != y.changeindex || x.changeanims_vec != y.changeanims_vec)
            return false;
    }
    return true;
}

// Every member of the two civilians alike.
bool samecivilian(const CNPC& a, const CNPC& b)
{
    const CNPC::CStaringControl& sa = a.staringcontrol;
    const CNPC::CStaringControl& sb = b.staringcontrol;
    // A member added to CNPC has to be added here too, or the erase test cannot notice that it was
    // lost in a move.
    return a.removeflag == b.removeflag && a.walkstarted == b.walkstarted && a.isarmed == b.isarmed &&
           a.hitbyhero == b.hitbyhero && a.weaponseqstate == b.weaponseqstate && a.lastseentime == b.lastseentime &&
           a.walkwaittime == b.walkwaittime && a.waitstarttime == b.waitstarttime && a.deathtime == b.deathtime &&
           a.alarmtime == b.alarmtime && a.posetime == b.posetime && a.repeatweaponseq == b.repeatweaponseq &&
           a.deadbodydelay == b.deadbodydelay && a.fadetime == b.fadetime && a.lifetime == b.lifetime &&
           a.pathindex == b.pathindex && a.npctype == b.npctype && a.activity == b.activity &&
           a.reaction == b.reaction && a.currentcell == b.currentcell &&
           a.properties.iswalker == b.properties.iswalker && a.animmodel == b.animmodel &&
           sa.isenabled == sb.isenabled && sa.isturned == sb.isturned && sa.state == sb.state &&
           sa.starttime == sb.starttime && sa.duration == sb.duration && samerules(a.autoanimchange, b.autoanimchange) &&
           a.path_vec == b.path_vec;
}

std::vector<std::int32_t> tags(const CScene& scene)
{
    std::vector<std::int32_t> out;
    for (const CNPC& npc : scene.NPCs_vec)
        out.push_back(npc.npctype);
    return out;
}

// The civilian moved into an erased one's place is tested in the same pass.
TEST(RemovalPass, NeighboursDueTogetherBothGoAndTheOthersKeepTheirOrder)
{
    CScene scene = sceneatorigin();
    for (std::int32_t tag : {0, 1, 2, 3, 4})
        scene.NPCs_vec.push_back(civilianat({}, 0.0f, tag));
    scene.NPCs_vec[1].removeflag = 1;
    // At tick 12000 this one has been unseen for 12000 and the unflagged others for 7000, so the
    // expected result relies on a default lifetime from 7000 up to, but not including, 12000.
    scene.NPCs_vec[2].lastseentime = 0;
    scene.NPCs_vec[4].removeflag = 1;
    removenpcs(scene, 12000);
    EXPECT_EQ(tags(scene), (std::vector<std::int32_t>{0, 3}));
}

// The erase that moves the later civilians down leaves the list the plain copying one does.
TEST(RemovalPass, EraseByMoveLeavesTheListOfTheCopyingErase)
{
    CScene moved = sceneatorigin();
    for (std::int32_t tag : {0, 1, 2, 3})
        moved.NPCs_vec.push_back(civilianat({100.0f * static_cast<float>(tag), 0.0f, 0.0f}, 0.1f * tag, tag));
    // Filled vectors make the moves carry owned storage, not just plain values. They must be set
    // before the copy below, so that both scenes start out equal.
    moved.NPCs_vec[2].path_vec = {{1, 2}, {3, 4}};
    moved.NPCs_vec[3].autoanimchange.animchangedata_vec.resize(2);
    CScene copied = moved;
    // Tags 0 1 2 3 become 0 2 3, then 2 3, then 2. The last step erases the final element, where
    // no later civilian has to move down.
    for (std::size_t at : {1u, 0u, 1u}) {
        erasenpc(moved, at);
        erasenpccopying(copied, at);
        ASSERT_EQ(moved.NPCs_vec.size(), copied.NPCs_vec.size());
        for (std::size_t k = 0; k < moved.NPCs_vec.size(); ++k)
            EXPECT_TRUE(samecivilian(moved.NPCs_vec[k], copied.NPCs_vec[k])) << at << " " << k;
    }
    EXPECT_EQ(tags(moved), (std::vector<std::int32_t>{2}));
}

}  // namespace

} // namespace GAME_TEST_FILE
