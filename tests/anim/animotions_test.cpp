/*
 * Checks the motion tables in both directions: text to id through animotionfileid and
 * animotionnameid, id to text through animotionfilename and animotionname. A list of chosen inputs
 * covers exact matches and near misses, a sweep over the ids below animotioncount feeds each id's
 * texts back into the lookups, and the weapon block is compared with arithmetic. The expected ids
 * and postures are restated here instead of read from the tables, so a shifted entry fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "anim/animotions.h"

namespace GAME_TEST_FILE {

namespace {

enum class Table { file, name };

// On a row that misses, id and posture are fillers that the loop does not compare. The posture of
// a file row is a filler too, since the file lookup has no posture output.
struct LookupCase {
    const char* input;
    Table table;
    bool found;
    std::int32_t id;       // expected on a match
    std::int32_t posture;  // expected on a motion-name match
};

// Presets that no lookup can return, so a write on a miss shows: 12345 lies above the last id,
// 230, and 77 is none of the postures -1, 0, 1 and 2.
constexpr std::int32_t untouchedid = 12345;
constexpr std::int32_t untouchedposture = 77;

TEST(Animotions, LookupsMatchWholeNamesExactly)
{
    // ST_STAND has id 0 and posture 0, so a match can be told only by the returned bool, not by a
    // nonzero output.
    const LookupCase cases[] = {
        {"ST_STAND.ano", Table::file, true, 0, 0},
        {"ST_STAND", Table::name, true, 0, 0},
        {"POSITION0.ano", Table::file, true, 177, 0},
        {"ST_BUMPONJUMP.ano", Table::file, true, 46, 0},
        {"HOLSTER_AK_2.ano", Table::file, true, 174, 0},
        {"ST_LEGS_ONGUARD_POSTURE_2.ano", Table::file, true, 230, 0},
        {"NONE", Table::name, true, 176, -1},
        {"RELOAD_BARETTAS", Table::name, true, 128, 0},
        {"HOLSTER_SHOTGUN_2", Table::name, true, 154, 0},
        {"HA_HANG", Table::name, true, 47, 1},
        {"HA_CLIMB_HANG_BACKSPIN_JUMP", Table::name, true, 87, 1},
        {"HA_HANG_TOSQUOTED", Table::name, true, 88, 2},
        {"SQ_TAKECOVER_SHOTSFIRED_POSTURE", Table::name, true, 213, 2},
        {"SQ_LEGS_ONGUARD_POSTURE", Table::name, true, 228, 2},
        {"ST_LEGS_ONGUARD_POSTURE_1", Table::name, true, 229, 0},
        {"NPC_HEAD_SHUFFLE_4", Table::name, true, 207, 0},
        // Case, blanks, extension and the wrong table all miss.
        {"st_stand.ano", Table::file, false, 0, 0},
        {"ST_STAND.ANO", Table::file, false, 0, 0},
        {"ST_STAND.ano ", Table::file, false, 0, 0},
        {"ST_STAND", Table::file, false, 0, 0},
        {".ano", Table::file, false, 0, 0},
        {"st_stand", Table::name, false, 0, 0},
        {"ST_STAND ", Table::name, false, 0, 0},
        {"ST_STAND.ano", Table::name, false, 0, 0},
        {"NONE.ano", Table::file, false, 0, 0},
        {"POSITION0", Table::name, false, 0, 0},
        {"DEATH_UPRIGHT", Table::name, false, 0, 0},
        {"ST_BUMPONJUMP", Table::name, false, 0, 0},
        {"RELOAD_AK", Table::name, false, 0, 0},
        {"RELOAD_SHOTGUN", Table::name, false, 0, 0},
        {"NPC_ACTIVITY_NONE", Table::name, false, 0, 0},
        {"NPC_WALK.ano", Table::file, false, 0, 0},
        {"", Table::file, false, 0, 0},
        {"", Table::name, false, 0, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.table == Table::file ? "file " : "name ") + "\"" + c.input + "\"");
        // Set again for each row, or the result of an earlier match could hide a missing write.
        std::int32_t id = untouchedid;
        std::int32_t posture = untouchedposture;
        const bool found = c.table == Table::file ? animotionfileid(c.input, id) : animotionnameid(c.input, id, posture);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(id, c.found ? c.id : untouchedid);
        // "POSITION0.ano" must give id 177 and leave posture at 77.
        const bool postureexpected = c.found && c.table == Table::name;
        EXPECT_EQ(posture, postureexpected ? c.posture : untouchedposture);
    }

    std::int32_t id = untouchedid;
    std::int32_t posture = untouchedposture;
    // A null pointer counts as a miss: the result is false and the id keeps its preset.
    EXPECT_FALSE(animotionfileid(nullptr, id));
    EXPECT_FALSE(animotionnameid(nullptr, id, posture));
    EXPECT_EQ(id, untouchedid);
}

bool within(std::int32_t id, std::int32_t first, std::int32_t last) { return id >= first && id <= last; }

// Which ids carry a motion name and its class, written as the id ranges the numbering
// states, independently of the lookup's own table.
bool hasmotionname(std::int32_t id)
{
    // The ranges add up to 46 + 2 + 39 + 26 + 1 + 3 + 19 + 21 = 157 ids, the total the sweep
    // expects. Id 46 is left out because ST_BUMPONJUMP exists only as a file.
    return within(id, 0, 45) || id == 47 || id == 48 || within(id, 50, 88) || within(id, 90, 115) || id == 128 ||
           id == 153 || id == 154 || id == 176 || within(id, 189, 207) || within(id, 210, 230);
}

// Meaningful only for ids that hasmotionname accepts; the others fall through to 0.
std::int32_t expectedposture(std::int32_t id)
{
    if (id == 176)
        return -1;
    if (id == 47 || id == 48 || within(id, 50, 87))
        return 1;
    if (id == 88 || within(id, 90, 115) || id == 213 || within(id, 223, 225) || id == 228)
        return 2;
    return 0;
}

TEST(Animotions, EveryIdReachesItsOwnNamesAndNoOther)
{
    const std::set<std::int32_t> withoutfile = {176, 188, 208, 209};
    int filenames = 0;
    int motionnames = 0;
    for (std::int32_t id = 0; id < animotioncount; ++id) {
        SCOPED_TRACE("id " + std::to_string(id));
        const std::string file = animotionfilename(id);
        EXPECT_EQ(file.empty(), withoutfile.count(id) == 1);
        if (!file.empty()) {
            ++filenames;
            std::int32_t found = -1;
            EXPECT_TRUE(animotionfileid(file.c_str(), found));
            EXPECT_EQ(found, id);
        }

        const std::string name(animotionname(id));
        EXPECT_EQ(!name.empty(), hasmotionname(id));
        if (!name.empty()) {
            ++motionnames;
            std::int32_t found = -1;
            // Starts at -7 because -1 is a real posture, that of id 176.
            std::int32_t posture = -7;
            EXPECT_TRUE(animotionnameid(name.c_str(), found, posture));
            EXPECT_EQ(found, id);
            EXPECT_EQ(posture, expectedposture(id));
            // Where both exist, the file is the motion name with the extension.
            if (!file.empty()) {
                EXPECT_EQ(file, name + ".ano");
            }
        }
    }
    // 231 ids less the four without a file make 227. A new motion changes these totals as well as
    // the ranges above.
    EXPECT_EQ(filenames, 227);
    EXPECT_EQ(motionnames, 157);
    // Ids just outside the range give empty text.
    EXPECT_EQ(animotionfilename(-1), "");
    EXPECT_EQ(animotionfilename(animotioncount), "");
    EXPECT_EQ(animotionname(animotioncount), "");
}

TEST(Animotions, WeaponBlockFollowsTypeAndStep)
{
    // The order is the weapon type number, so it must follow the numbering of the ids.
    const std::array<const char*, 5> words = {"BARETTAS", "DESERT_EAGLE", "SHOTGUN", "UZI", "AK"};
    for (std::int32_t type = 0; type < 5; ++type) {
        const std::string w = words[static_cast<std::size_t>(type)];
        const std::array<std::string, 10> steps = {
            "UNHOLSTER_" + w + "_1", "UNHOLSTER_" + w + "_2", w + "_HOLD_POSTURE1", "RELOAD_" + w, w + "_TOFIRE",
            w + "_FIRE_POSTURE",     w + "_FIRING",           w + "_FROMFIRE",      "HOLSTER_" + w + "_1",
            "HOLSTER_" + w + "_2"};
        for (std::int32_t step = 0; step < 10; ++step) {
            const std::int32_t id = weaponanimoid(type, step);
            // Each weapon owns ten ids in a row from 125: type 3, step 5 gives 160,
            // "UZI_FIRE_POSTURE.ano", and the last, type 4, step 9, gives 174.
            EXPECT_EQ(id, 125 + 10 * type + step);
            EXPECT_EQ(animotionfilename(id), steps[static_cast<std::size_t>(step)] + ".ano");
        }
    }
    // The civilians' activity numbers are ids that no name reaches.
    EXPECT_EQ(NPC_ACTIVITY_NONE, 188);
    EXPECT_EQ(NPC_WALK, 208);
    EXPECT_EQ(NPC_SLOWRUN, 209);
    EXPECT_EQ(NONE, 176);
    EXPECT_EQ(ST_LEGS_ONGUARD_POSTURE_2, animotioncount - 1);
}

} // namespace

} // namespace GAME_TEST_FILE
