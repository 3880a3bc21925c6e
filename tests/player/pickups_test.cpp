/*
 * Checks how items placed in a scene move into what the hero carries, and what the scene and the
 * notice list look like afterwards. A typical test builds a scene with level(), adds placements
 * and carried records, calls a take or removal function at tick T and compares the resulting state
 * by value. Refused pickups are checked by copying the state into a Snapshot first and demanding
 * that it still matches. Many tests also ask itemwouldbetaken before the take, which holds the
 * query and the take to the same answer. Limits are tried on both sides of their edge: a sum that
 * reaches the limit is already refused.
 */
#include "player/pickups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "player/itemkinds.h"
#include "scene/scene.h"
#include "tests/player/support/pickuplevel.h"

namespace GAME_TEST_FILE {

namespace {

using namespace pickuptest;
using CWeapon = CAnimModelAccess::CWeapon;
using CPack = CAnimModelAccess::CWeapon::CAmmunitionPack;
using CContent = CScene::CWorldAccess::CWorldBackPack::CAmmunitionPack;

constexpr std::uint32_t T = 7000000;
// notices() renders a notice as "code count icon @starttime", so this suffix completes an expected
// string for a notice raised or renewed at T. In the expected strings a weapon's code is 12 plus
// its type and an ammunition code is 7 plus its type: type 3 gives 15 and 10.
const std::string at = " @" + std::to_string(T);

// A weapon record of `type` (template of the same number) the hero carries, with `packs`
// spare packs of 5 shots.
CWeapon& carry(CScene& s, std::int32_t type, bool owned, std::size_t packs)
{
    // The returned reference points into weapons_vec and is valid only until that vector grows.
    // Callers must finish with it before they carry another weapon or take an item that adds a
    // record.
    CWeapon& w = s.hero.animmodelaccess.weapons_vec.emplace_back();
    w.owned = owned ? 1 : 0;
    w.weapontype = type;
    w.template_index = type;
    // The packs only have to be countable and distinguishable: their 5 shots differ from the
    // amounts the tests place, so a newly added pack stands out at the back of the list.
    w.ammunitionpacks_vec.assign(packs, CPack{type, 5, 0});
    return w;
}

CAnimModelAccess::CBackPack& carrybackpack(CScene& s, std::int32_t templ, std::int32_t healthpacks)
{
    // The template index matters more than the other fields here, because the carried backpack's
    // template supplies the limits the takes check. As with carry, the reference dies when the
    // vector next grows.
    CAnimModelAccess::CBackPack& b = s.hero.animmodelaccess.backpacks_vec.emplace_back();
    b.template_index = templ;
    b.smallhealthpacks = healthpacks;
    return b;
}

// What a refused pickup must leave as it was.
struct Snapshot {
    // Copies the four parts by value, so later changes to the scene cannot reach the snapshot. The
    // visible lists and the templates are not among them: a test that cares about a visible list
    // has to compare it itself.
    explicit Snapshot(const CScene& s)
        : world(s.worldaccess), carried(s.hero.animmodelaccess), notices(s.itemspicked_vec), nodes(s.octreenodes_vec)
    {
    }
    void expectunchanged(const CScene& s) const
    {
        EXPECT_EQ(s.worldaccess, world);
        EXPECT_EQ(s.hero.animmodelaccess, carried);
        EXPECT_EQ(s.itemspicked_vec, notices);
        EXPECT_EQ(s.octreenodes_vec, nodes);
    }
    CScene::CWorldAccess world;
    CAnimModelAccess carried;
    std::vector<CScene::CItemPicked> notices;
    std::vector<COctreeNode> nodes;
};

// ---- Removal

struct RemovalCase {
    const char* name;
    // Position of the entry in the visible list, not a placement index. With -1 the removal has to
    // search the list for the placement instead, and may find nothing.
    std::int32_t visible;
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> after;
};

class WeaponRemoval : public testing::TestWithParam<RemovalCase> {};

// Five weapons alternate between two nodes (node 0 lists 0, 2, 4; node 1 lists 1, 3);
// placement 2 goes. The visible list loses one entry and is not renumbered.
TEST_P(WeaponRemoval, OfTheThirdOfFiveOverTwoNodes)
{
    const RemovalCase& c = GetParam();
    // Both removal functions share one signature and must give the same outcome, so the same
    // checks run for each on a freshly built scene.
    for (const auto remove : {removeworlditem, removeworlditemcopying}) {
        CScene s = level();
        // Templates repeat after four, so placements 0 and 4 share template 0. The rounds, 10
        // times the index, keep them apart (0 and 40), which lets the checks below tell which
        // placement ended up where.
        for (std::int32_t i = 0; i < 5; ++i)
            placeweapon(s, i % 4, 10 * i, static_cast<std::size_t>(i % 2));
        s.visibleweapons_vec = c.before;
        s.visiblevaluables_vec = {2};
        const std::vector<CScene::CWorldAccess::CWorldWeapon> before = s.worldaccess.weapons_vec;

        remove(s, itemkind_weapon, 2, c.visible);

        // Erasing placement 2 moves 3 to index 2 and 4 to index 3, and the nodes must follow. Node
        // 0 goes from 0, 2, 4 to 0, 3 and node 1 from 1, 3 to 1, 2. A placement also stores its
        // own slot within its node's list, so the former placement 4 drops from slot 2 to slot 1,
        // while the former 3 keeps slot 1.
        const std::vector<CScene::CWorldAccess::CWorldWeapon>& after = s.worldaccess.weapons_vec;
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        EXPECT_EQ(after[2], before[3]) << "listed in the other node: its slot stays";
        CScene::CWorldAccess::CWorldWeapon moved = before[4];
        moved.octreenode_slot = 1;
        EXPECT_EQ(after[3], moved) << "behind the removed one in node 0: one slot down";
        EXPECT_EQ(s.octreenodes_vec[0].worldaccess_weapons_index_vec, (std::vector<std::uint32_t>{0, 3}));
        EXPECT_EQ(s.octreenodes_vec[1].worldaccess_weapons_index_vec, (std::vector<std::uint32_t>{1, 2}));
        EXPECT_EQ(s.visibleweapons_vec, c.after);
        EXPECT_EQ(s.visiblevaluables_vec, (std::vector<std::uint32_t>{2})) << "other kinds untouched";
        expectlisted(s);
    }
}

// Position 1 of 4, 2, 0, 3 holds placement 2, so that entry goes. With -1 only the first match is
// dropped: 3, 2, 2 becomes 3, 2. When placement 2 is not listed, the list stays whole. The 4 and 3
// that survive still carry their old numbers.
INSTANTIATE_TEST_SUITE_P(
    Visible, WeaponRemoval,
    testing::Values(RemovalCase{"at_its_position", 1, {4, 2, 0, 3}, {4, 0, 3}},
                    RemovalCase{"first_equal_when_minus_one", -1, {3, 2, 2}, {3, 2}},
                    RemovalCase{"not_listed_when_minus_one", -1, {0, 1}, {0, 1}}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

// Moving the later placements down ends where copying them does, meshes included.
TEST(Removal, MovingAndCopyingGiveEqualScenes)
{
    CScene base = level();
    for (std::size_t i = 0; i < 6; ++i) {
        // Placements 0 and 3 go into node 1 and the other four into node 0, so a removal has to
        // renumber entries in both lists, whichever placement goes. Worth and position carry the
        // index, which makes a placement moved to the wrong place visible in the comparison.
        const std::size_t p = place(base, itemkind_valuable, i % 3 == 0 ? 1 : 0);
        base.worldaccess.valuables_vec[p].worth = static_cast<std::int32_t>(i);
        base.worldaccess.valuables_vec[p].position = {static_cast<float>(i), 0, 0};
    }
    // Runs through every position: removing 0 shifts five placements down, removing 5 shifts none.
    for (std::int32_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        CScene moved = base;
        CScene copied = base;
        moved.visiblevaluables_vec = copied.visiblevaluables_vec = {5, 4, 3, 2, 1, 0};
        removeworlditem(moved, itemkind_valuable, p, -1);
        removeworlditemcopying(copied, itemkind_valuable, p, -1);
        EXPECT_EQ(moved.worldaccess, copied.worldaccess);
        EXPECT_EQ(moved.octreenodes_vec, copied.octreenodes_vec);
        EXPECT_EQ(moved.visiblevaluables_vec, copied.visiblevaluables_vec);
        ASSERT_EQ(moved.worldaccess.valuables_vec.size(), 5u);
        // The equality above would also hold if both ways had lost the mesh arrays, so their
        // presence is checked separately.
        for (const auto& v : moved.worldaccess.valuables_vec)
            EXPECT_TRUE(v.model.hasarrays());
        expectlisted(moved);
    }
}

// Kinds 0 and 7 match no list, and placements 1 and -1 lie just outside the one letter placed. The
// last call passes a visible position that does exist, so the placement has to be rejected before
// the visible list is touched. Snapshot does not cover that list, hence the extra check at the
// end.
TEST(Removal, OfAnUnknownKindOrPlacementChangesNothing)
{
    CScene s = level();
    place(s, itemkind_letter, 0);
    s.visibleletters_vec = {0};
    const Snapshot before(s);
    for (const auto remove : {removeworlditem, removeworlditemcopying}) {
        remove(s, 0, 0, 0);
        remove(s, 7, 0, 0);
        remove(s, itemkind_letter, 1, -1);
        remove(s, itemkind_letter, -1, 0);
    }
    before.expectunchanged(s);
    EXPECT_EQ(s.visibleletters_vec, (std::vector<std::uint32_t>{0}));
}

// ---- Notices

CScene::CItemPicked notice(std::int32_t code, std::int32_t count, std::uint32_t icon, std::uint32_t start)
{
    CScene::CItemPicked n;
    n.itemcode = code;
    n.count = count;
    n.icon_texid = icon;
    n.starttime = start;
    return n;
}

// One notice per item code: a repeat adds to its count and restarts its time, while place and icon
// stay. Code 6 goes from 5 to 5 + 3 = 8 and keeps icon 9 although 77 is passed. Adding 0 to code 4
// leaves the count at 1 but still renews its time, and code 5, not listed before, is appended with
// a count of 0.
TEST(Notices, AreRenewedInPlaceOrAppendedAndAmountZeroStillCounts)
{
    CScene s;
    s.itemspicked_vec = {notice(6, 5, 9, 1), notice(4, 1, 8, 2)};
    noteitempicked(s, 6, 3, 77, T);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"6 8 9" + at, "4 1 8 @2"})) << "its icon and place kept";
    noteitempicked(s, 2, 1, 55, T + 1);
    noteitempicked(s, 4, 0, 0, T + 2);
    noteitempicked(s, 5, 0, 66, T + 3);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"6 8 9" + at, "4 1 8 @" + std::to_string(T + 2),
                                                     "2 1 55 @" + std::to_string(T + 1),
                                                     "5 0 66 @" + std::to_string(T + 3)}));

    // The largest 32-bit value plus 1 must come out as the smallest. Signed overflow is undefined
    // in C++, so the addition has to be done in a way that wraps, such as on unsigned values.
    s.itemspicked_vec = {notice(6, std::numeric_limits<std::int32_t>::max(), 9, 1)};
    noteitempicked(s, 6, 1, 9, T);
    EXPECT_EQ(s.itemspicked_vec[0].count, std::numeric_limits<std::int32_t>::min()) << "wraps, never overflows";
}

// ---- Weapons

CWeapon filledfromtemplate(const CScene& s, std::int32_t type, std::int32_t ammunition)
{
    // Builds by hand the record a take should produce, so these numbers must agree with the weapon
    // templates level() sets up; type 3, for instance, expects texture 73. The mesh is copied from
    // the scene because only its transfer matters. Fields not set here, such as state and the
    // packs, are expected at their defaults.
    CWeapon w;
    w.owned = 1;
    w.template_index = type;
    w.holsterbone = 5;
    w.handbone = 25;
    w.meshtexture = static_cast<std::uint32_t>(70 + type);
    w.shotinterval = 300;
    w.damage = 20;
    w.weapontype = type;
    w.holsteroffset = {1, 2, 3};
    w.handoffset = {4, 5, 6};
    w.effectpoint = {7, 8, 9};
    w.holsteraxes_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    w.handaxes_vec = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
    w.animoids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    w.ammunition = ammunition;
    w.weaponmesh = s.worldweapons[static_cast<std::size_t>(type)].weaponmesh;
    w.renderverts_vec.resize(w.weaponmesh.verts_vec.size());
    return w;
}

// The new record is appended behind the carried one and made current at once, so curweapon_index
// moves from 0 to 1. The weapon drawn until then keeps its state 4, meaning the take does not put
// it through any holstering step. Two notices follow, the weapon first and then its 15 loaded
// rounds.
TEST(Weapons, ANewTypeIsFilledFromItsTemplateAndDrawnAtOnce)
{
    CScene s = level();
    CWeapon& drawn = carry(s, 1, true, 0);
    drawn.state = 4;
    s.hero.animmodelaccess.curweapon_index = 0;
    placeweapon(s, 0, 15, 1);
    s.visibleweapons_vec = {0};

    takeworldweapon(s, 0, 0, T);

    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.weapons_vec.size(), 2u);
    EXPECT_EQ(carried.weapons_vec[1], filledfromtemplate(s, 0, 15));
    EXPECT_EQ(carried.weapons_vec[1].renderverts_vec.size(), 8u);
    EXPECT_EQ(carried.curweapon_index, 1);
    EXPECT_EQ(carried.weapons_vec[0].state, 4) << "the drawn one is not touched";
    EXPECT_EQ(notices(s), (std::vector<std::string>{"12 1 100" + at, "7 15 200" + at}));
    EXPECT_TRUE(s.worldaccess.weapons_vec.empty());
    EXPECT_TRUE(s.visibleweapons_vec.empty());
    expectlisted(s);
}

// A record with owned 0 only collects packs for a weapon the hero lacks. Taking that weapon has to
// fill the same record rather than append another: index 0 gains the template's values, keeps its
// two packs and becomes current in place of index 1. Placement 1 is the one taken, so the weapon
// with 9 rounds must be what remains.
TEST(Weapons, APackSlotBecomesTheOwnedCurrentWeaponAndKeepsItsPacks)
{
    CScene s = level();
    carry(s, 3, false, 0).ammunitionpacks_vec = {{3, 5, 1}, {3, 6, 1}};
    carry(s, 0, true, 0);
    s.hero.animmodelaccess.curweapon_index = 1;
    placeweapon(s, 0, 9);
    placeweapon(s, 3, 32);

    takeworldweapon(s, 1, -1, T);

    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.weapons_vec.size(), 2u);
    CWeapon expected = filledfromtemplate(s, 3, 32);
    expected.ammunitionpacks_vec = {{3, 5, 1}, {3, 6, 1}};
    EXPECT_EQ(carried.weapons_vec[0], expected);
    EXPECT_EQ(carried.curweapon_index, 0);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"15 1 103" + at, "10 32 201" + at}));
    ASSERT_EQ(s.worldaccess.weapons_vec.size(), 1u);
    EXPECT_EQ(s.worldaccess.weapons_vec[0].ammunition, 9);
    expectlisted(s);
}

// The placed weapon's 30 rounds become a third pack and its own count drops to 0, which is what
// stops it from giving them again. The second attempt comes 500 ticks later, and since the
// snapshot includes the notices, it also shows that a refused take does not renew the notice's
// time.
TEST(Weapons, ASecondOfAnOwnedTypeGivesItsShotsAsAPackOnceAndStays)
{
    CScene s = level();
    carry(s, 0, true, 2);
    placeweapon(s, 0, 30);
    s.visibleweapons_vec = {0};

    takeworldweapon(s, 0, 0, T);

    const CWeapon& owned = s.hero.animmodelaccess.weapons_vec[0];
    EXPECT_EQ(owned.ammunitionpacks_vec.back(), (CPack{0, 30, 0})) << "the first ammunition template of the type";
    EXPECT_EQ(owned.ammunitionpacks_vec.size(), 3u);
    EXPECT_EQ(owned.ammunition, 0) << "the loaded rounds do not change";
    EXPECT_EQ(s.hero.animmodelaccess.curweapon_index, -1);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"7 30 200" + at}));
    ASSERT_EQ(s.worldaccess.weapons_vec.size(), 1u) << "it stays, empty";
    EXPECT_EQ(s.worldaccess.weapons_vec[0].ammunition, 0);
    EXPECT_EQ(s.visibleweapons_vec, (std::vector<std::uint32_t>{0}));

    const Snapshot emptied(s);
    EXPECT_FALSE(itemwouldbetaken(s, itemkind_weapon, 0)) << "an empty gun gives nothing";
    takeworldweapon(s, 0, 0, T + 500);
    emptied.expectunchanged(s);
}

struct SecondWeaponCase {
    const char* name;
    std::size_t packs;
    std::int32_t ammunition;
    std::int32_t backpack;  // template of a carried backpack, -1 for none
    bool taken;
};

class SecondWeapon : public testing::TestWithParam<SecondWeaponCase> {};

// The query runs after the snapshot, so in the refused cases the comparison also proves that
// asking changes nothing.
TEST_P(SecondWeapon, TakesItsShotsOnlyBelowThePackLimit)
{
    const SecondWeaponCase& c = GetParam();
    CScene s = level();
    carry(s, 2, true, c.packs);
    if (c.backpack >= 0)
        carrybackpack(s, c.backpack, 0);
    placeweapon(s, 2, c.ammunition);
    const Snapshot before(s);
    EXPECT_EQ(itemwouldbetaken(s, itemkind_weapon, 0), c.taken);

    takeworldweapon(s, 0, -1, T);

    if (!c.taken) {
        before.expectunchanged(s);
        return;
    }
    EXPECT_EQ(s.hero.animmodelaccess.weapons_vec[0].ammunitionpacks_vec.size(), c.packs + 1);
    EXPECT_EQ(s.hero.animmodelaccess.weapons_vec[0].ammunitionpacks_vec.back(), (CPack{2, c.ammunition, 0}))
        << "no ammunition template of the type: template 0";
    EXPECT_EQ(notices(s), (std::vector<std::string>{"9 " + std::to_string(c.ammunition) + " 0" + at}))
        << "nor its icon";
}

// A pack fits only while the count after adding it stays below the limit: 8 + 1 = 9 is under 10,
// but 9 + 1 = 10 is not. A carried backpack replaces the weapon's limit with its template's;
// template 1 allows 100, so 98 packs still leave room and 99 do not. A weapon without rounds is
// refused even with no packs carried.
INSTANTIATE_TEST_SUITE_P(
    Limits, SecondWeapon,
    testing::Values(SecondWeaponCase{"eight_of_ten", 8, 30, -1, true}, SecondWeaponCase{"nine_of_ten", 9, 30, -1, false},
                    SecondWeaponCase{"no_rounds", 0, 0, -1, false},
                    SecondWeaponCase{"backpack_limit_over_the_weapons", 98, 4, 1, true},
                    SecondWeaponCase{"backpack_limit_reached", 99, 4, 1, false},
                    SecondWeaponCase{"backpack_limit_under_the_weapons", 9, 4, 0, false}),
    [](const testing::TestParamInfo<SecondWeaponCase>& info) { return std::string(info.param.name); });

// The template decides what a placement counts as, not the type stored in the placement. The first
// matches the carried type 1 by its template, gives up 12 rounds and stays; the second becomes a
// new record of type 2.
TEST(Weapons, AreMatchedByTheirTemplatesTypeAndOddTypesStay)
{
    CScene s = level();
    carry(s, 1, true, 0);
    placeweapon(s, 1, 12, 0, 4);   // placed as an AK, its template a Desert Eagle
    placeweapon(s, 2, 8, 0, 1);    // placed as a Desert Eagle, its template a shotgun
    takeworldweapon(s, 0, -1, T);
    takeworldweapon(s, 1, -1, T);  // now placement 1 after the first stayed
    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.weapons_vec.size(), 2u);
    EXPECT_EQ(carried.weapons_vec[0].ammunitionpacks_vec, (std::vector<CPack>{{1, 12, 3}}));
    EXPECT_EQ(carried.weapons_vec[1].weapontype, 2);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"8 12 203" + at, "14 1 102" + at, "9 8 0" + at}));

    // A template type that is no known gun makes the placement untakeable. Two placements exist at
    // this point, the emptied one at 0 and this one at 1, so the take of placement 2 below tests
    // an index just past the end.
    s.worldweapons[3].weapontype = 7;
    placeweapon(s, 3, 5);
    const Snapshot before(s);
    takeworldweapon(s, 1, -1, T);
    takeworldweapon(s, 2, -1, T);
    before.expectunchanged(s);
}

struct WholeNumberCase {
    float value;
    std::int32_t expected;
};

// Damage and interval both come from floats of the template.
TEST(Weapons, TakeTheTemplatesIntervalAndDamageAsWholeNumbers)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // Fractions are cut toward zero, NaN becomes 0 and values out of range stop at the nearest
    // end. 2147483520 is the largest float below 2 to the 31 and must survive exactly, while the
    // next float, 2147483648, is already too big for the integer. A plain cast of such values
    // would be undefined in C++.
    const WholeNumberCase cases[] = {{-3.9f, -3},
                                     {std::numeric_limits<float>::quiet_NaN(), 0},
                                     {2147483520.0f, 2147483520},
                                     {2147483648.0f, most},
                                     {-2147483648.0f, least},
                                     {-1e20f, least},
                                     {std::numeric_limits<float>::infinity(), most}};
    for (const WholeNumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        CScene s = level();
        s.worldweapons[0].regeneratetime = c.value;
        s.worldweapons[0].healthimpact = c.value;
        placeweapon(s, 0, 1);
        takeworldweapon(s, 0, -1, T);
        ASSERT_EQ(s.hero.animmodelaccess.weapons_vec.size(), 1u);
        EXPECT_EQ(s.hero.animmodelaccess.weapons_vec[0].shotinterval, c.expected);
        EXPECT_EQ(s.hero.animmodelaccess.weapons_vec[0].damage, c.expected);
    }
}

// The carried axis lists have three entries whatever the template holds. One source axis fills the
// first entry and leaves two at their default; an empty source leaves all three so. Code that
// reads the carried lists can therefore count on three.
TEST(Weapons, AMeshWithoutTextureGivesZeroAndShortAxisListsCopyWhatTheyHold)
{
    CScene s = level();
    s.worldweapons[0].weaponmesh.textures_vec.clear();
    s.worldweapons[0].holsterbone_xyzaxes_hel_vec = {{1, 1, 1}};
    s.worldweapons[0].unholsterbone_xyzaxes_hel_vec.clear();
    placeweapon(s, 0, 1);
    takeworldweapon(s, 0, -1, T);
    const CWeapon& w = s.hero.animmodelaccess.weapons_vec.at(0);
    EXPECT_EQ(w.meshtexture, 0u);
    EXPECT_EQ(w.holsteraxes_vec, (std::vector<CVector3f>{{1, 1, 1}, {}, {}}));
    EXPECT_EQ(w.handaxes_vec, (std::vector<CVector3f>{{}, {}, {}}));
}

// ---- Backpacks

TEST(Backpacks, TheFirstIsCarriedWithItsContentsAndTheLoosePacksCountedIn)
{
    // The rounds for type 0 join the existing record and those for type 3 open a new one. The
    // carried backpack then holds 2 + 3 = 5 small health packs, yet the notice says 2, only what
    // the pickup brought. The notices come in the order of the steps: contents, backpack, health
    // packs.
    CScene s = level();
    carry(s, 0, true, 1);
    s.hero.animmodelaccess.smallhealthpacks.count = 3;
    const std::size_t p = place(s, itemkind_backpack, 1);
    s.worldaccess.backpacks_vec[p].quantity = 2;
    s.worldaccess.backpacks_vec[p].contents_vec = {{0, 30, 0}, {3, 20, 1}};
    s.visiblebackpacks_vec = {0};

    takeworldbackpack(s, 0, 0, T);

    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.weapons_vec.size(), 2u);
    EXPECT_EQ(carried.weapons_vec[0].ammunitionpacks_vec, (std::vector<CPack>{{0, 5, 0}, {0, 30, 0}}));
    // Type, template and packs are the only fields that differ from a default record, so the
    // comparison shows that a pack slot is not filled with mesh, bones or damage from the weapon
    // template.
    CWeapon slot;
    slot.weapontype = 3;
    slot.template_index = 3;
    slot.ammunitionpacks_vec = {{3, 20, 1}};
    EXPECT_EQ(carried.weapons_vec[1], slot) << "a pack slot, not owned";
    EXPECT_EQ(carried.curweapon_index, -1);

    CAnimModelAccess::CBackPack expected;
    expected.linkbone = 11;
    expected.template_index = 0;
    expected.meshtexture = 310;
    expected.smallhealthpacks = 5;
    expected.linkoffset = {0, 0, -15};
    expected.linkbone_xyzaxes_hel_vec = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    expected.backpackmesh = s.worldbackpacks_vec[0].backpackmesh;
    expected.renderverts_vec.resize(8);
    EXPECT_EQ(carried.backpacks_vec, (std::vector<CAnimModelAccess::CBackPack>{expected}));
    EXPECT_EQ(carried.smallhealthpacks.count, 3u) << "the loose count stays";
    EXPECT_EQ(notices(s), (std::vector<std::string>{"7 30 200" + at, "10 20 201" + at, "2 1 310" + at, "4 2 400" + at}));
    EXPECT_TRUE(s.worldaccess.backpacks_vec.empty());
    EXPECT_TRUE(s.visiblebackpacks_vec.empty());
    expectlisted(s);
}

struct FirstBackpackCase {
    const char* name;
    std::size_t carriedpacks;
    std::int32_t quantity;
    std::uint32_t loose;
    bool contentstaken;
    std::int32_t inside;  // small health packs the carried backpack holds
    std::vector<std::string> notices;
};

class FirstBackpack : public testing::TestWithParam<FirstBackpackCase> {};

// Taken whatever it holds; its contents only when all of them fit beside the packs carried.
TEST_P(FirstBackpack, IsTakenWhateverItHolds)
{
    // The contents are one entry for the carried type 0 and one for type 1, which the hero lacks.
    // Taking them therefore shows up as a second weapon record and one more pack in the first.
    const FirstBackpackCase& c = GetParam();
    CScene s = level();
    carry(s, 0, true, c.carriedpacks);
    s.hero.animmodelaccess.smallhealthpacks.count = c.loose;
    const std::size_t p = place(s, itemkind_backpack, 0);
    s.worldaccess.backpacks_vec[p].quantity = c.quantity;
    s.worldaccess.backpacks_vec[p].contents_vec = {{0, 3, 2}, {1, 4, 3}};
    EXPECT_TRUE(itemwouldbetaken(s, itemkind_backpack, 0));

    takeworldbackpack(s, 0, -1, T);

    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.backpacks_vec.size(), 1u);
    EXPECT_EQ(carried.backpacks_vec[0].smallhealthpacks, c.inside);
    EXPECT_EQ(carried.smallhealthpacks.count, c.loose);
    EXPECT_EQ(carried.weapons_vec.size(), c.contentstaken ? 2u : 1u);
    EXPECT_EQ(carried.weapons_vec[0].ammunitionpacks_vec.size(), c.carriedpacks + (c.contentstaken ? 1 : 0));
    EXPECT_EQ(notices(s), c.notices);
    EXPECT_TRUE(s.worldaccess.backpacks_vec.empty());
}

// The two entries are counted with the packs carried against a total of 10: 7 + 2 = 9 fits, 8 + 2
// = 10 does not, and then the backpack comes without them. In the last case the quantity -1 is
// read as unsigned 0xFFFFFFFF; adding 5 would wrap to 4, so the sum has to stop at the top, which
// reads back as -1.
INSTANTIATE_TEST_SUITE_P(
    Contents, FirstBackpack,
    testing::Values(
        FirstBackpackCase{"empty", 0, 0, 0, true, 0, {"7 3 202" + at, "8 4 203" + at, "2 1 310" + at, "4 0 400" + at}},
        FirstBackpackCase{"all_fit", 7, 1, 2, true, 3, {"7 3 202" + at, "8 4 203" + at, "2 1 310" + at, "4 1 400" + at}},
        FirstBackpackCase{"full_total", 8, 1, 2, false, 3, {"2 1 310" + at, "4 1 400" + at}},
        FirstBackpackCase{"sum_saturates", 0, -1, 5, true, -1,
                          {"7 3 202" + at, "8 4 203" + at, "2 1 310" + at, "4 -1 400" + at}}),
    [](const testing::TestParamInfo<FirstBackpackCase>& info) { return std::string(info.param.name); });

TEST(Backpacks, ANoticeOfHealthPacksWithoutTheirTemplateShowsIconZero)
{
    CScene s = level();
    // The icon of a health pack notice comes from the first small health pack template. Without
    // one it has to fall back to 0 rather than read an empty list, and the notice is raised all
    // the same, even for a count of 0.
    s.worldsmallhealthpacks_vec.clear();
    place(s, itemkind_backpack, 0);
    takeworldbackpack(s, 0, -1, T);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"2 1 310" + at, "4 0 0" + at}));
}

struct SecondBackpackCase {
    const char* name;
    std::int32_t inside;    // in the carried backpack
    std::int32_t quantity;  // in the world one
    std::int32_t capacity;  // of the world one's template
    bool moved;
};

class SecondBackpack : public testing::TestWithParam<SecondBackpackCase> {};

// It stays in the world; its contents and, when they fit its own template's capacity, its
// small health packs go into what the hero carries.
TEST_P(SecondBackpack, StaysAndGivesUpWhatFits)
{
    const SecondBackpackCase& c = GetParam();
    CScene s = level();
    // The world backpack uses template 0 and the carried one template 1. Changing only template 0
    // shows that the world backpack's own capacity decides whether its health packs move.
    s.worldbackpacks_vec[0].healthpackcapacity = c.capacity;
    carrybackpack(s, 1, c.inside);
    carry(s, 0, true, 0);
    const std::size_t p = place(s, itemkind_backpack, 0);
    s.worldaccess.backpacks_vec[p].quantity = c.quantity;
    s.worldaccess.backpacks_vec[p].contents_vec = {{0, 7, 2}};
    s.visiblebackpacks_vec = {0};
    EXPECT_TRUE(itemwouldbetaken(s, itemkind_backpack, 0)) << "its contents fit";

    takeworldbackpack(s, 0, 0, T);
    // After the first take the contents are gone, so only the health packs could still count.
    // Where they moved, the quantity is 0 and an empty backpack offers nothing; where they did
    // not, they still exceed the capacity.
    EXPECT_FALSE(itemwouldbetaken(s, itemkind_backpack, 0)) << "what is left does not fit";

    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.backpacks_vec.size(), 1u);
    ASSERT_EQ(s.worldaccess.backpacks_vec.size(), 1u);
    EXPECT_EQ(s.visiblebackpacks_vec, (std::vector<std::uint32_t>{0}));
    EXPECT_TRUE(s.worldaccess.backpacks_vec[0].contents_vec.empty());
    EXPECT_EQ(carried.weapons_vec[0].ammunitionpacks_vec, (std::vector<CPack>{{0, 7, 2}}));
    std::vector<std::string> expected{"7 7 202" + at};
    if (c.moved) {
        EXPECT_EQ(carried.backpacks_vec[0].smallhealthpacks,
                  static_cast<std::int32_t>(static_cast<std::uint32_t>(c.inside) + static_cast<std::uint32_t>(c.quantity)));
        EXPECT_EQ(s.worldaccess.backpacks_vec[0].quantity, 0);
        expected.push_back("4 " + std::to_string(c.quantity) + " 400" + at);
    } else {
        EXPECT_EQ(carried.backpacks_vec[0].smallhealthpacks, c.inside);
        EXPECT_EQ(s.worldaccess.backpacks_vec[0].quantity, c.quantity);
    }
    EXPECT_EQ(notices(s), expected);
}

// 2 + 2 = 4 is below 5 and moves, 3 + 2 = 5 does not. A quantity of 0 passes the check too and
// yields a notice with count 0. In the last case 0xFFFFFFF0 + 0x20 would wrap to 0x10 and look
// small beside a capacity of 0xFFFFFFFF, so the check must catch the wrap and refuse.
INSTANTIATE_TEST_SUITE_P(
    HealthPacks, SecondBackpack,
    testing::Values(SecondBackpackCase{"below_capacity", 2, 2, 5, true}, SecondBackpackCase{"at_capacity", 3, 2, 5, false},
                    SecondBackpackCase{"none_inside", 4, 0, 5, true},
                    SecondBackpackCase{"sum_would_wrap", -16, 32, -1, false}),
    [](const testing::TestParamInfo<SecondBackpackCase>& info) { return std::string(info.param.name); });

// An entry whose weapon is full, whose type has no weapon template or is no gun stays at
// its place; the entries behind it are still tried, and taken ones close up.
TEST(Backpacks, EntriesThatDoNotFitStayInTheirOrder)
{
    // The type 0 entry would make 9 + 1 = 10 packs and stays. Both type 1 entries share one new
    // record, and their notices merge into a single count of 2 + 4 = 6. Types 4 and 9 stay without
    // opening a record, which is why only two records exist afterwards.
    CScene s = level();
    carrybackpack(s, 0, 0);  // ten packs a weapon at most
    carry(s, 0, true, 9);
    const std::size_t p = place(s, itemkind_backpack, 0, 1);
    s.worldaccess.backpacks_vec[p].contents_vec = {{0, 1, 0}, {1, 2, 3}, {1, 4, 3}, {4, 8, 0}, {9, 16, 0}};

    takeworldbackpack(s, 0, -1, T);

    EXPECT_EQ(s.worldaccess.backpacks_vec.at(0).contents_vec, (std::vector<CContent>{{0, 1, 0}, {4, 8, 0}, {9, 16, 0}}));
    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.weapons_vec.size(), 2u) << "no record for a type without a template";
    EXPECT_EQ(carried.weapons_vec[0].ammunitionpacks_vec.size(), 9u);
    EXPECT_EQ(carried.weapons_vec[1].weapontype, 1);
    EXPECT_EQ(carried.weapons_vec[1].owned, 0);
    EXPECT_EQ(carried.weapons_vec[1].ammunitionpacks_vec, (std::vector<CPack>{{1, 2, 3}, {1, 4, 3}}));
    EXPECT_EQ(notices(s), (std::vector<std::string>{"8 6 203" + at, "4 0 400" + at}));
}

// 8 carried packs plus 2 entries reach the total of 10, so neither entry moves, although one alone
// would have fitted. The carried backpack's template 1 allows 100 packs a weapon, which rules out
// the per-weapon limit as the reason for the refusal.
TEST(Backpacks, ContentsTotalIsCheckedAgainstTheWorldBackpacksCapacity)
{
    CScene s = level();
    carrybackpack(s, 1, 0);  // 100 packs a weapon
    carry(s, 0, true, 8);
    const std::size_t p = place(s, itemkind_backpack, 0, 0);  // 10 in total
    s.worldaccess.backpacks_vec[p].contents_vec = {{0, 1, 0}, {0, 2, 0}};
    s.worldaccess.backpacks_vec[p].quantity = 50;  // does not fit either
    const Snapshot before(s);
    EXPECT_FALSE(itemwouldbetaken(s, itemkind_backpack, 0));
    takeworldbackpack(s, 0, -1, T);
    before.expectunchanged(s);
}

// ---- Ammunition packs, small health packs and valuables at their limits

struct LimitCase {
    const char* name;
    std::int32_t kind;
    // Plain function pointers are enough because the lambdas in the table capture nothing. A null
    // `taken` serves as the expected answer as well: it means the item must be refused and the
    // scene stay unchanged.
    void (*setup)(CScene&);         // places item 0 and what the hero carries
    void (*taken)(const CScene&);   // checks the count it went to; null when refused
};

class Limits : public testing::TestWithParam<LimitCase> {};

// Any kind other than the two named falls through to the valuable, so a new kind in the table
// needs its own case here.
void take(CScene& s, std::int32_t kind, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    switch (kind) {
    case itemkind_ammunitionpack:
        return takeworldammunitionpack(s, placement, visible, tick);
    case itemkind_smallhealthpack:
        return takeworldsmallhealthpack(s, placement, visible, tick);
    default:
        return takeworldvaluable(s, placement, visible, tick);
    }
}

// Type and template are set independently: the type picks the weapon the pack goes to, while the
// template index is stored with the pack and supplies the notice's icon.
std::size_t placeammunition(CScene& s, std::int32_t type, std::int32_t amount, std::int32_t templ)
{
    const std::size_t p = place(s, itemkind_ammunitionpack, 0, templ);
    s.worldaccess.ammunitionpacks_vec[p].weapontype = type;
    s.worldaccess.ammunitionpacks_vec[p].amount = amount;
    return p;
}

void placevaluable(CScene& s, std::int32_t worth, std::int32_t templ)
{
    const std::size_t p = place(s, itemkind_valuable, 0, templ);
    s.worldaccess.valuables_vec[p].worth = worth;
}

// Each row places a single item. After a successful take the three lists must be empty together
// and exactly one notice must exist; a refused one has to leave the snapshot intact.
TEST_P(Limits, AreStrictAndUnsigned)
{
    const LimitCase& c = GetParam();
    CScene s = level();
    c.setup(s);
    const Snapshot before(s);
    EXPECT_EQ(itemwouldbetaken(s, c.kind, 0), c.taken != nullptr);
    take(s, c.kind, 0, -1, T);
    if (!c.taken) {
        before.expectunchanged(s);
        return;
    }
    c.taken(s);
    EXPECT_EQ(s.itemspicked_vec.size(), 1u);
    expectlisted(s);
    const CScene::CWorldAccess& w = s.worldaccess;
    EXPECT_EQ(w.ammunitionpacks_vec.size() + w.smallhealthpacks_vec.size() + w.valuables_vec.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Limits,
    testing::Values(
        LimitCase{"ammunition_eight_of_ten", itemkind_ammunitionpack,
                  [](CScene& s) {
                      carry(s, 3, false, 8);
                      placeammunition(s, 3, 32, 1);
                  },
                  [](const CScene& s) {
                      EXPECT_EQ(s.hero.animmodelaccess.weapons_vec[0].ammunitionpacks_vec.back(), (CPack{3, 32, 1}));
                      EXPECT_EQ(notices(s), (std::vector<std::string>{"10 32 201" + at}));
                  }},
        LimitCase{"ammunition_nine_of_ten", itemkind_ammunitionpack,
                  [](CScene& s) {
                      carry(s, 3, true, 9);
                      placeammunition(s, 3, 32, 1);
                  },
                  nullptr},
        LimitCase{"ammunition_backpack_98_of_100", itemkind_ammunitionpack,
                  [](CScene& s) {
                      carrybackpack(s, 1, 0);
                      carry(s, 3, true, 98);
                      placeammunition(s, 3, 32, 1);
                  },
                  [](const CScene& s) {
                      EXPECT_EQ(s.hero.animmodelaccess.weapons_vec[0].ammunitionpacks_vec.size(), 99u);
                  }},
        LimitCase{"ammunition_backpack_99_of_100", itemkind_ammunitionpack,
                  [](CScene& s) {
                      carrybackpack(s, 1, 0);
                      carry(s, 3, true, 99);
                      placeammunition(s, 3, 32, 1);
                  },
                  nullptr},
        LimitCase{"health_loose_two_of_the_first_templates_four", itemkind_smallhealthpack,
                  [](CScene& s) {
                      // The placed pack uses template 1, but the limit of 4 comes from template 0:
                      // 2 + 1 = 3 is taken, and in the next row 3 + 1 = 4 is refused.
                      s.hero.animmodelaccess.smallhealthpacks.count = 2;
                      place(s, itemkind_smallhealthpack, 0, 1);
                  },
                  [](const CScene& s) {
                      EXPECT_EQ(s.hero.animmodelaccess.smallhealthpacks.count, 3u);
                      EXPECT_EQ(notices(s), (std::vector<std::string>{"4 1 400" + at}));
                  }},
        LimitCase{"health_loose_three_of_four", itemkind_smallhealthpack,
                  [](CScene& s) {
                      s.hero.animmodelaccess.smallhealthpacks.count = 3;
                      place(s, itemkind_smallhealthpack, 0, 1);
                  },
                  nullptr},
        LimitCase{"health_loose_count_at_the_top", itemkind_smallhealthpack,
                  [](CScene& s) {
                      // Read as unsigned, -1 is the highest possible limit, 0xFFFFFFFF. The count
                      // is already there, and adding 1 would wrap to 0 and seem to fit, so this
                      // row fails if the check adds before it compares without guarding the wrap.
                      s.worldsmallhealthpacks_vec[0].maxcarried = -1;
                      s.hero.animmodelaccess.smallhealthpacks.count = 0xFFFFFFFFu;
                      place(s, itemkind_smallhealthpack, 0);
                  },
                  nullptr},
        LimitCase{"health_backpack_three_of_five", itemkind_smallhealthpack,
                  [](CScene& s) {
                      // Once a backpack is carried, its own count and capacity decide: 3 + 1 = 4
                      // is below 5. The loose count of 9 is set high on purpose, since it would
                      // block the take if it were still consulted.
                      carrybackpack(s, 0, 3);
                      s.hero.animmodelaccess.smallhealthpacks.count = 9;
                      place(s, itemkind_smallhealthpack, 0);
                  },
                  [](const CScene& s) {
                      EXPECT_EQ(s.hero.animmodelaccess.backpacks_vec[0].smallhealthpacks, 4);
                      EXPECT_EQ(s.hero.animmodelaccess.smallhealthpacks.count, 9u) << "the loose count stays";
                  }},
        LimitCase{"health_backpack_four_of_five", itemkind_smallhealthpack,
                  [](CScene& s) {
                      carrybackpack(s, 0, 4);
                      place(s, itemkind_smallhealthpack, 0);
                  },
                  nullptr},
        LimitCase{"health_backpack_count_at_the_top", itemkind_smallhealthpack,
                  [](CScene& s) {
                      // The same wrap as with the loose count, this time for the number inside the
                      // carried backpack, whose -1 stands for 0xFFFFFFFF.
                      s.worldbackpacks_vec[0].healthpackcapacity = -1;
                      carrybackpack(s, 0, -1);
                      place(s, itemkind_smallhealthpack, 0);
                  },
                  nullptr},
        LimitCase{"valuable_to_99_of_its_own_templates_100", itemkind_valuable,
                  [](CScene& s) {
                      // The limit of 100 belongs to the valuable's own template 1, whereas the
                      // icon comes from template 0. 60 + 39 = 99 is taken; the next row's 60 + 40
                      // = 100 is not.
                      s.hero.animmodelaccess.valuables.worth = 60;
                      placevaluable(s, 39, 1);
                  },
                  [](const CScene& s) {
                      EXPECT_EQ(s.hero.animmodelaccess.valuables.worth, 99u);
                      EXPECT_EQ(notices(s), (std::vector<std::string>{"6 39 600" + at})) << "the first template's icon";
                  }},
        LimitCase{"valuable_to_100_of_100", itemkind_valuable,
                  [](CScene& s) {
                      s.hero.animmodelaccess.valuables.worth = 60;
                      placevaluable(s, 40, 1);
                  },
                  nullptr},
        LimitCase{"valuable_backpack_to_2999_of_3000", itemkind_valuable,
                  [](CScene& s) {
                      // A carried backpack raises the limit to its template's 3000, well above the
                      // 100 of the valuable's template. 2000 + 999 = 2999 passes and 2000 + 1000 =
                      // 3000 is refused.
                      carrybackpack(s, 0, 0);
                      s.hero.animmodelaccess.valuables.worth = 2000;
                      placevaluable(s, 999, 1);
                  },
                  [](const CScene& s) { EXPECT_EQ(s.hero.animmodelaccess.valuables.worth, 2999u); }},
        LimitCase{"valuable_backpack_to_3000", itemkind_valuable,
                  [](CScene& s) {
                      carrybackpack(s, 0, 0);
                      s.hero.animmodelaccess.valuables.worth = 2000;
                      placevaluable(s, 1000, 0);
                  },
                  nullptr},
        LimitCase{"valuable_worth_zero", itemkind_valuable, [](CScene& s) { placevaluable(s, 0, 0); },
                  [](const CScene& s) {
                      EXPECT_EQ(s.hero.animmodelaccess.valuables.worth, 0u);
                      EXPECT_EQ(notices(s), (std::vector<std::string>{"6 0 600" + at}));
                  }},
        LimitCase{"valuable_sum_past_two_to_the_32", itemkind_valuable,
                  [](CScene& s) {
                      // 0xFFFFFFF0 + 0x20 passes 2 to the 32 and would wrap to 0x10, far below the
                      // limit of 0xFFFFFFFF. The take must see that the true sum is too large.
                      s.worldvaluables_vec[0].storedvalue = -1;
                      s.hero.animmodelaccess.valuables.worth = 0xFFFFFFF0u;
                      placevaluable(s, 0x20, 0);
                  },
                  nullptr},
        LimitCase{"valuable_worth_at_the_top", itemkind_valuable,
                  [](CScene& s) {
                      // Nothing is carried, so the sum is the worth itself: -1 reads as
                      // 0xFFFFFFFF, equal to the limit and therefore refused. The next row's -2 is
                      // 0xFFFFFFFE, one below, and is taken, which shows the worth is handled as
                      // unsigned.
                      s.worldvaluables_vec[0].storedvalue = -1;
                      placevaluable(s, -1, 0);
                  },
                  nullptr},
        LimitCase{"valuable_worth_just_below_the_top", itemkind_valuable,
                  [](CScene& s) {
                      s.worldvaluables_vec[0].storedvalue = -1;
                      placevaluable(s, -2, 0);
                  },
                  [](const CScene& s) { EXPECT_EQ(s.hero.animmodelaccess.valuables.worth, 0xFFFFFFFEu); }}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(AmmunitionPacks, OfANewTypeMakeAPackSlotEvenWhenRefused)
{
    // The hero owns only type 0, so the pack of type 3 needs a record first. The current weapon
    // must stay at index 0, because a slot that merely holds packs is nothing to draw.
    CScene s = level();
    carry(s, 0, true, 0);
    s.hero.animmodelaccess.curweapon_index = 0;
    placeammunition(s, 3, 32, 1);
    s.visibleammunitionpacks_vec = {0};
    EXPECT_TRUE(itemwouldbetaken(s, itemkind_ammunitionpack, 0)) << "into a slot the take makes";
    takeworldammunitionpack(s, 0, 0, T);
    const CAnimModelAccess& carried = s.hero.animmodelaccess;
    ASSERT_EQ(carried.weapons_vec.size(), 2u);
    CWeapon slot;
    slot.weapontype = 3;
    slot.template_index = 3;
    slot.ammunitionpacks_vec = {{3, 32, 1}};
    EXPECT_EQ(carried.weapons_vec[1], slot);
    EXPECT_EQ(carried.curweapon_index, 0);
    EXPECT_EQ(notices(s), (std::vector<std::string>{"10 32 201" + at}));
    EXPECT_TRUE(s.worldaccess.ammunitionpacks_vec.empty());
    EXPECT_TRUE(s.visibleammunitionpacks_vec.empty());

    // With a pack limit of 1 the slot is left behind empty and the pack stays.
    s.worldweapons[1].maxammunition = 1;
    // No packs are carried for type 1, but 0 + 1 = 1 is not below the limit of 1. The record is
    // created before the limit is checked, so this refusal does change the hero's list. It also
    // explains why the query has to say no although a take would leave a trace.
    placeammunition(s, 1, 7, 3);
    EXPECT_FALSE(itemwouldbetaken(s, itemkind_ammunitionpack, 0)) << "only an empty slot would come of it";
    takeworldammunitionpack(s, 0, -1, T + 1);
    ASSERT_EQ(carried.weapons_vec.size(), 3u);
    EXPECT_EQ(carried.weapons_vec[2].weapontype, 1);
    EXPECT_TRUE(carried.weapons_vec[2].ammunitionpacks_vec.empty());
    EXPECT_EQ(s.worldaccess.ammunitionpacks_vec.size(), 1u);
    // Still the single notice from the first pack: the refused one adds none.
    EXPECT_EQ(s.itemspicked_vec.size(), 1u);
}

TEST(AmmunitionPacks, OfATypeWithoutWeaponTemplateOrNoGunStay)
{
    // Type 4 is a gun for which this scene has no weapon template, while 5 and -1 lie outside the
    // gun types. Unlike a refusal at the pack limit, these must not leave an empty slot behind,
    // which the snapshot's copy of the hero would reveal. The loop's indices stay right because no
    // placement is removed.
    CScene s = level();
    placeammunition(s, 4, 30, 0);
    placeammunition(s, 5, 30, 0);
    placeammunition(s, -1, 30, 0);
    const Snapshot before(s);
    for (std::int32_t p = 0; p < 3; ++p) {
        EXPECT_FALSE(itemwouldbetaken(s, itemkind_ammunitionpack, p));
        takeworldammunitionpack(s, p, -1, T);
    }
    before.expectunchanged(s);
}

}  // namespace

} // namespace GAME_TEST_FILE
