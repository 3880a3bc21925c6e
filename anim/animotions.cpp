/*
 * Translates between animation ids, motion file names and motion names, all from one constant
 * table in which a row's position is its id. The two lookups by name scan the table through
 * findrow, whose flag selector limits the search to rows that own a file or rows that own a motion
 * name. The two lookups by id check the range with validid, test the same flags and read the row
 * directly. The flags are tested before a name is touched, so rows without a name are not read as
 * strings. No call leaves state behind, so calls may come in any order.
 */
#include "anim/animotions.h"

#include <array>
#include <cstring>

namespace {

// One row per id. `name` is the motion file's base name and, where `hasmotionname` is set,
// the motion name too; `posture` only means something for motion names.
struct CAnimotionName {
    // Null in rows 188, 208 and 209. Both flags are 0 there and the lookups test a flag first, so
    // the null does not reach a string constructor. A row with either flag set must have a name.
    const char* name;
    // Nonzero when the id has a motion file. Row 176 is the one named row without it, so
    // "NONE.ano" is not recognised and id 176 yields no file name.
    std::uint8_t hasfile;
    // ST_BUMPONJUMP (46) has a file but no motion name, so its id is found from the file name and
    // not from the bare name.
    std::uint8_t hasmotionname;
    // Signed because row 176 carries -1. The other motion names hold 0, 1 or 2, so a caller that
    // indexes by posture has to deal with -1 first.
    std::int8_t posture;
};

// The trailing numbers only repeat the position. Inserting, removing or reordering a row shifts
// the ids of the rows behind it, which is why an id without a name still keeps an empty row.
// Postures are set row by row and do not follow the prefix: HA_HANG has 1, but HA_HANG_TOSQUOTED
// has 2.
constexpr std::array<CAnimotionName, animotioncount> animotionnames = {{
    {"ST_STAND", 1, 1, 0}, // 0
    {"ST_FRONT_SLIDE", 1, 1, 0}, // 1
    {"ST_BACK_SLIDE", 1, 1, 0}, // 2
    {"ST_FW_RIGHTFOOT_WALK_START", 1, 1, 0}, // 3
    {"ST_FW_RIGHTFOOT_WALK_CONTINUE", 1, 1, 0}, // 4
    {"ST_FW_RIGHTFOOT_WALK_STOP", 1, 1, 0}, // 5
    {"ST_FW_LEFTFOOT_WALK_START", 1, 1, 0}, // 6
    {"ST_FW_LEFTFOOT_WALK_CONTINUE", 1, 1, 0}, // 7
    {"ST_FW_LEFTFOOT_WALK_STOP", 1, 1, 0}, // 8
    {"ST_FS_RIGHTFOOT_SLOWRUN_START", 1, 1, 0}, // 9
    {"ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE", 1, 1, 0}, // 10
    {"ST_FS_RIGHTFOOT_SLOWRUN_STOP", 1, 1, 0}, // 11
    {"ST_FS_LEFTFOOT_SLOWRUN_START", 1, 1, 0}, // 12
    {"ST_FS_LEFTFOOT_SLOWRUN_CONTINUE", 1, 1, 0}, // 13
    {"ST_FS_LEFTFOOT_SLOWRUN_STOP", 1, 1, 0}, // 14
    {"ST_FF_RIGHTFOOT_FASTRUN_START", 1, 1, 0}, // 15
    {"ST_FF_RIGHTFOOT_FASTRUN_CONTINUE", 1, 1, 0}, // 16
    {"ST_FF_LEFTFOOT_FASTRUN_START", 1, 1, 0}, // 17
    {"ST_FF_LEFTFOOT_FASTRUN_CONTINUE", 1, 1, 0}, // 18
    {"ST_FRONT_NORMALJUMP", 1, 1, 0}, // 19
    {"ST_UP_NORMALJUMP", 1, 1, 0}, // 20
    {"ST_BACK_SPINJUMP", 1, 1, 0}, // 21
    {"ST_RIGHT_TURN", 1, 1, 0}, // 22
    {"ST_LEFT_TURN", 1, 1, 0}, // 23
    {"ST_RIGHT_STRAFE_START", 1, 1, 0}, // 24
    {"ST_RIGHT_STRAFE_CONTINUE", 1, 1, 0}, // 25
    {"ST_RIGHT_STRAFE_STOP", 1, 1, 0}, // 26
    {"ST_LEFT_STRAFE_START", 1, 1, 0}, // 27
    {"ST_LEFT_STRAFE_CONTINUE", 1, 1, 0}, // 28
    {"ST_LEFT_STRAFE_STOP", 1, 1, 0}, // 29
    {"ST_FALLING", 1, 1, 0}, // 30
    {"ST_RISEFROMFALL", 1, 1, 0}, // 31
    {"ST_UNSQUOTING", 1, 1, 0}, // 32
    {"ST_FRONT_SKID", 1, 1, 0}, // 33
    {"ST_FRONT_NORMALLONGJUMP", 1, 1, 0}, // 34
    {"ST_F3S_LEFTFOOT_3STEPS", 1, 1, 0}, // 35
    {"ST_F3S_RIGHTFOOT_3STEPS", 1, 1, 0}, // 36
    {"ST_RIGHT_SPINJUMP", 1, 1, 0}, // 37
    {"ST_LEFT_SPINJUMP", 1, 1, 0}, // 38
    {"ST_BW_RIGHTFOOT_WALK_START", 1, 1, 0}, // 39
    {"ST_BW_RIGHTFOOT_WALK_CONTINUE", 1, 1, 0}, // 40
    {"ST_BW_RIGHTFOOT_WALK_STOP", 1, 1, 0}, // 41
    {"ST_BW_LEFTFOOT_WALK_START", 1, 1, 0}, // 42
    {"ST_BW_LEFTFOOT_WALK_CONTINUE", 1, 1, 0}, // 43
    {"ST_BW_LEFTFOOT_WALK_STOP", 1, 1, 0}, // 44
    {"ST_SQUOTING_TOPICK", 1, 1, 0}, // 45
    {"ST_BUMPONJUMP", 1, 0, 0}, // 46
    {"HA_HANG", 1, 1, 1}, // 47
    {"HA_HANG_SWING", 1, 1, 1}, // 48
    {"HA_HANG_WHENFALLING", 1, 0, 0}, // 49
    {"HA_FH_RIGHTFOOT_HANGMOVE_START", 1, 1, 1}, // 50
    {"HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE", 1, 1, 1}, // 51
    {"HA_FH_RIGHTFOOT_HANGMOVE_STOP", 1, 1, 1}, // 52
    {"HA_FH_LEFTFOOT_HANGMOVE_START", 1, 1, 1}, // 53
    {"HA_FH_LEFTFOOT_HANGMOVE_CONTINUE", 1, 1, 1}, // 54
    {"HA_FH_LEFTFOOT_HANGMOVE_STOP", 1, 1, 1}, // 55
    {"HA_RIGHT_HANGTURN", 1, 1, 1}, // 56
    {"HA_RIGHT_HANGSTRAFE_START", 1, 1, 1}, // 57
    {"HA_RIGHT_HANGSTRAFE", 1, 1, 1}, // 58
    {"HA_RIGHT_HANGSTRAFE_STOP", 1, 1, 1}, // 59
    {"HA_LEFT_HANGTURN", 1, 1, 1}, // 60
    {"HA_LEFT_HANGSTRAFE_START", 1, 1, 1}, // 61
    {"HA_LEFT_HANGSTRAFE", 1, 1, 1}, // 62
    {"HA_LEFT_HANGSTRAFE_STOP", 1, 1, 1}, // 63
    {"HA_FRONT_HANGJUMP", 1, 1, 1}, // 64
    {"HA_UP_HANGJUMP", 1, 1, 1}, // 65
    {"HA_FRONT_HANGLONGJUMP", 1, 1, 1}, // 66
    {"HA_CLIMB_HANG", 1, 1, 1}, // 67
    {"HA_UC_RIGHTFOOT_START", 1, 1, 1}, // 68
    {"HA_UC_RIGHTFOOT_CONTINUE", 1, 1, 1}, // 69
    {"HA_UC_RIGHTFOOT_STOP", 1, 1, 1}, // 70
    {"HA_UC_LEFTFOOT_START", 1, 1, 1}, // 71
    {"HA_UC_LEFTFOOT_CONTINUE", 1, 1, 1}, // 72
    {"HA_UC_LEFTFOOT_STOP", 1, 1, 1}, // 73
    {"HA_DC_RIGHTFOOT_START", 1, 1, 1}, // 74
    {"HA_DC_RIGHTFOOT_CONTINUE", 1, 1, 1}, // 75
    {"HA_DC_RIGHTFOOT_STOP", 1, 1, 1}, // 76
    {"HA_DC_LEFTFOOT_START", 1, 1, 1}, // 77
    {"HA_DC_LEFTFOOT_CONTINUE", 1, 1, 1}, // 78
    {"HA_DC_LEFTFOOT_STOP", 1, 1, 1}, // 79
    {"HA_RIGHT_CLIMBMOVE_START", 1, 1, 1}, // 80
    {"HA_RIGHT_CLIMBMOVE_CONTINUE", 1, 1, 1}, // 81
    {"HA_RIGHT_CLIMBMOVE_STOP", 1, 1, 1}, // 82
    {"HA_LEFT_CLIMBMOVE_START", 1, 1, 1}, // 83
    {"HA_LEFT_CLIMBMOVE_CONTINUE", 1, 1, 1}, // 84
    {"HA_LEFT_CLIMBMOVE_STOP", 1, 1, 1}, // 85
    {"HA_TOCLIMB_HANG", 1, 1, 1}, // 86
    {"HA_CLIMB_HANG_BACKSPIN_JUMP", 1, 1, 1}, // 87
    {"HA_HANG_TOSQUOTED", 1, 1, 2}, // 88
    {"HA_SQ_TOHANG", 1, 0, 0}, // 89
    {"SQ_SQUOTED", 1, 1, 2}, // 90
    {"SQ_SQUOTING", 1, 1, 2}, // 91
    {"SQ_FC_RIGHTFOOT_CRAWL_START", 1, 1, 2}, // 92
    {"SQ_FC_RIGHTFOOT_CRAWL_CONTINUE", 1, 1, 2}, // 93
    {"SQ_FC_RIGHTFOOT_CRAWL_STOP", 1, 1, 2}, // 94
    {"SQ_FC_LEFTFOOT_CRAWL_START", 1, 1, 2}, // 95
    {"SQ_FC_LEFTFOOT_CRAWL_CONTINUE", 1, 1, 2}, // 96
    {"SQ_FC_LEFTFOOT_CRAWL_STOP", 1, 1, 2}, // 97
    {"SQ_BC_RIGHTFOOT_CRAWL_START", 1, 1, 2}, // 98
    {"SQ_BC_RIGHTFOOT_CRAWL_CONTINUE", 1, 1, 2}, // 99
    {"SQ_BC_RIGHTFOOT_CRAWL_STOP", 1, 1, 2}, // 100
    {"SQ_BC_LEFTFOOT_CRAWL_START", 1, 1, 2}, // 101
    {"SQ_BC_LEFTFOOT_CRAWL_CONTINUE", 1, 1, 2}, // 102
    {"SQ_BC_LEFTFOOT_CRAWL_STOP", 1, 1, 2}, // 103
    {"SQ_RIGHT_CRAWLTURN", 1, 1, 2}, // 104
    {"SQ_RIGHT_CRAWLTURN_START", 1, 1, 2}, // 105
    {"SQ_RIGHT_CRAWLTURN_STOP", 1, 1, 2}, // 106
    {"SQ_RIGHT_CRAWLSTRAFE_START", 1, 1, 2}, // 107
    {"SQ_RIGHT_CRAWLSTRAFE_CONTINUE", 1, 1, 2}, // 108
    {"SQ_RIGHT_CRAWLSTRAFE_STOP", 1, 1, 2}, // 109
    {"SQ_LEFT_CRAWLTURN", 1, 1, 2}, // 110
    {"SQ_LEFT_CRAWLTURN_START", 1, 1, 2}, // 111
    {"SQ_LEFT_CRAWLTURN_STOP", 1, 1, 2}, // 112
    {"SQ_LEFT_CRAWLSTRAFE_START", 1, 1, 2}, // 113
    {"SQ_LEFT_CRAWLSTRAFE_CONTINUE", 1, 1, 2}, // 114
    {"SQ_LEFT_CRAWLSTRAFE_STOP", 1, 1, 2}, // 115
    {"DEATH_UPRIGHT", 1, 0, 0}, // 116
    {"DEATH_SQUOTED", 1, 0, 0}, // 117
    {"DEATH_CRAWLS", 1, 0, 0}, // 118
    {"DEATH_FALL", 1, 0, 0}, // 119
    {"DEATH_UPRIGHT_POSE", 1, 0, 0}, // 120
    {"DEATH_SQUOTED_POSE", 1, 0, 0}, // 121
    {"DEATH_CRAWLS_POSE", 1, 0, 0}, // 122
    {"DEATH_FALL_POSE", 1, 0, 0}, // 123
    {"SHIELDFACEANDHEAD", 1, 0, 0}, // 124
    {"UNHOLSTER_BARETTAS_1", 1, 0, 0}, // 125
    {"UNHOLSTER_BARETTAS_2", 1, 0, 0}, // 126
    {"BARETTAS_HOLD_POSTURE1", 1, 0, 0}, // 127
    {"RELOAD_BARETTAS", 1, 1, 0}, // 128
    {"BARETTAS_TOFIRE", 1, 0, 0}, // 129
    {"BARETTAS_FIRE_POSTURE", 1, 0, 0}, // 130
    {"BARETTAS_FIRING", 1, 0, 0}, // 131
    {"BARETTAS_FROMFIRE", 1, 0, 0}, // 132
    {"HOLSTER_BARETTAS_1", 1, 0, 0}, // 133
    {"HOLSTER_BARETTAS_2", 1, 0, 0}, // 134
    {"UNHOLSTER_DESERT_EAGLE_1", 1, 0, 0}, // 135
    {"UNHOLSTER_DESERT_EAGLE_2", 1, 0, 0}, // 136
    {"DESERT_EAGLE_HOLD_POSTURE1", 1, 0, 0}, // 137
    {"RELOAD_DESERT_EAGLE", 1, 0, 0}, // 138
    {"DESERT_EAGLE_TOFIRE", 1, 0, 0}, // 139
    {"DESERT_EAGLE_FIRE_POSTURE", 1, 0, 0}, // 140
    {"DESERT_EAGLE_FIRING", 1, 0, 0}, // 141
    {"DESERT_EAGLE_FROMFIRE", 1, 0, 0}, // 142
    {"HOLSTER_DESERT_EAGLE_1", 1, 0, 0}, // 143
    {"HOLSTER_DESERT_EAGLE_2", 1, 0, 0}, // 144
    {"UNHOLSTER_SHOTGUN_1", 1, 0, 0}, // 145
    {"UNHOLSTER_SHOTGUN_2", 1, 0, 0}, // 146
    {"SHOTGUN_HOLD_POSTURE1", 1, 0, 0}, // 147
    {"RELOAD_SHOTGUN", 1, 0, 0}, // 148
    {"SHOTGUN_TOFIRE", 1, 0, 0}, // 149
    {"SHOTGUN_FIRE_POSTURE", 1, 0, 0}, // 150
    {"SHOTGUN_FIRING", 1, 0, 0}, // 151
    {"SHOTGUN_FROMFIRE", 1, 0, 0}, // 152
    {"HOLSTER_SHOTGUN_1", 1, 1, 0}, // 153
    {"HOLSTER_SHOTGUN_2", 1, 1, 0}, // 154
    {"UNHOLSTER_UZI_1", 1, 0, 0}, // 155
    {"UNHOLSTER_UZI_2", 1, 0, 0}, // 156
    {"UZI_HOLD_POSTURE1", 1, 0, 0}, // 157
    {"RELOAD_UZI", 1, 0, 0}, // 158
    {"UZI_TOFIRE", 1, 0, 0}, // 159
    {"UZI_FIRE_POSTURE", 1, 0, 0}, // 160
    {"UZI_FIRING", 1, 0, 0}, // 161
    {"UZI_FROMFIRE", 1, 0, 0}, // 162
    {"HOLSTER_UZI_1", 1, 0, 0}, // 163
    {"HOLSTER_UZI_2", 1, 0, 0}, // 164
    {"UNHOLSTER_AK_1", 1, 0, 0}, // 165
    {"UNHOLSTER_AK_2", 1, 0, 0}, // 166
    {"AK_HOLD_POSTURE1", 1, 0, 0}, // 167
    {"RELOAD_AK", 1, 0, 0}, // 168
    {"AK_TOFIRE", 1, 0, 0}, // 169
    {"AK_FIRE_POSTURE", 1, 0, 0}, // 170
    {"AK_FIRING", 1, 0, 0}, // 171
    {"AK_FROMFIRE", 1, 0, 0}, // 172
    {"HOLSTER_AK_1", 1, 0, 0}, // 173
    {"HOLSTER_AK_2", 1, 0, 0}, // 174
    {"TOHANG_JUMP", 1, 0, 0}, // 175
    {"NONE", 0, 1, -1}, // 176
    {"POSITION0", 1, 0, 0}, // 177
    {"PATROL", 1, 0, 0}, // 178
    {"STAND", 1, 0, 0}, // 179
    {"SQUOTE", 1, 0, 0}, // 180
    {"UNHOLSTER_WEAPON_POSE", 1, 0, 0}, // 181
    {"TOTARGET_WEAPON", 1, 0, 0}, // 182
    {"TARGET_WEAPON", 1, 0, 0}, // 183
    {"FROMTARGET_WEAPON", 1, 0, 0}, // 184
    {"YIELD", 1, 0, 0}, // 185
    {"DEATH_UP", 1, 0, 0}, // 186
    {"DEATH_SQ", 1, 0, 0}, // 187
    {nullptr, 0, 0, 0}, // 188
    {"NPC_STATIONARY_1", 1, 1, 0}, // 189
    {"NPC_STATIONARY_2", 1, 1, 0}, // 190
    {"NPC_STATIONARY_3", 1, 1, 0}, // 191
    {"NPC_LEGS_SHUFFLE_1", 1, 1, 0}, // 192
    {"NPC_LEGS_SHUFFLE_2", 1, 1, 0}, // 193
    {"NPC_LEGS_SHUFFLE_3", 1, 1, 0}, // 194
    {"NPC_LEGS_SHUFFLE_4", 1, 1, 0}, // 195
    {"NPC_TORSO_SHUFFLE_1", 1, 1, 0}, // 196
    {"NPC_TORSO_SHUFFLE_2", 1, 1, 0}, // 197
    {"NPC_TORSO_SHUFFLE_3", 1, 1, 0}, // 198
    {"NPC_TORSO_SHUFFLE_4", 1, 1, 0}, // 199
    {"NPC_ARMS_SHUFFLE_1", 1, 1, 0}, // 200
    {"NPC_ARMS_SHUFFLE_2", 1, 1, 0}, // 201
    {"NPC_ARMS_SHUFFLE_3", 1, 1, 0}, // 202
    {"NPC_ARMS_SHUFFLE_4", 1, 1, 0}, // 203
    {"NPC_HEAD_SHUFFLE_1", 1, 1, 0}, // 204
    {"NPC_HEAD_SHUFFLE_2", 1, 1, 0}, // 205
    {"NPC_HEAD_SHUFFLE_3", 1, 1, 0}, // 206
    {"NPC_HEAD_SHUFFLE_4", 1, 1, 0}, // 207
    {nullptr, 0, 0, 0}, // 208
    {nullptr, 0, 0, 0}, // 209
    {"ST_TO_TAKECOVER_SHOTSFIRED", 1, 1, 0}, // 210
    {"ST_FROM_TAKECOVER_SHOTSFIRED", 1, 1, 0}, // 211
    {"ST_TAKECOVER_SHOTSFIRED_POSTURE", 1, 1, 0}, // 212
    {"SQ_TAKECOVER_SHOTSFIRED_POSTURE", 1, 1, 2}, // 213
    {"ST_RIGHTLEG_SHOT", 1, 1, 0}, // 214
    {"ST_LEFTLEG_SHOT", 1, 1, 0}, // 215
    {"ST_TORSO_SHOT", 1, 1, 0}, // 216
    {"ST_RIGHTARM_SHOT", 1, 1, 0}, // 217
    {"ST_LEFTARM_SHOT", 1, 1, 0}, // 218
    {"ST_HEAD_SHOT", 1, 1, 0}, // 219
    {"ST_PASSINGOUT", 1, 1, 0}, // 220
    {"ST_FROM_PASSINGOUT", 1, 1, 0}, // 221
    {"ST_PASSOUT_POSTURE", 1, 1, 0}, // 222
    {"SQ_PASSINGOUT", 1, 1, 2}, // 223
    {"SQ_FROM_PASSINGOUT", 1, 1, 2}, // 224
    {"SQ_PASSOUT_POSTURE", 1, 1, 2}, // 225
    {"ONGUARD", 1, 1, 0}, // 226
    {"OFFGUARD", 1, 1, 0}, // 227
    {"SQ_LEGS_ONGUARD_POSTURE", 1, 1, 2}, // 228
    {"ST_LEGS_ONGUARD_POSTURE_1", 1, 1, 0}, // 229
    {"ST_LEGS_ONGUARD_POSTURE_2", 1, 1, 0}, // 230
}};

// The dot belongs to the extension, so four characters come off a file name. animotionfileid
// strips it and animotionfilename appends it, which keeps the two inverse to each other.
constexpr std::string_view fileextension = ".ano";

// Has to pass before an outside id is cast to std::size_t for indexing, since a negative id would
// become a huge index. The last accepted id is animotioncount - 1.
bool validid(std::int32_t id) { return id >= 0 && id < animotioncount; }

// The id whose row is in the table `member` selects and whose name equals `wanted`; -1 when none.
std::int32_t findrow(std::string_view wanted, std::uint8_t CAnimotionName::*member)
{
    // The scan runs from id 0 upwards, so the lowest id would win if two rows with the same flag
    // shared a name.
    for (std::int32_t i = 0; i < animotioncount; ++i) {
        const CAnimotionName& row = animotionnames[static_cast<std::size_t>(i)];
        // The flag must stay on the left of &&: the comparison builds a string_view from row.name,
        // which is undefined for a null pointer. The match is exact and case-sensitive, so
        // "ha_hang" does not find row 47.
        if (row.*member && wanted == row.name)
            return i;
    }
    // A valid id is not negative, so callers can test the result with < 0.
    return -1;
}

} // namespace

// On false, `id` keeps the value the caller had. The name must be bare: with a directory in front,
// the part before the extension no longer equals a table name.
bool animotionfileid(const char* filename, std::int32_t& id)
{
    if (filename == nullptr)
        return false;
    // The view borrows the caller's characters for the length of the call. The size test below
    // rejects ".ano" alone, whose base name would be empty, and so keeps the later subtraction
    // from wrapping.
    const std::string_view wanted(filename);
    // Every file name ends in the extension; what is left must be a whole base name.
    if (wanted.size() <= fileextension.size() || !wanted.ends_with(fileextension))
        return false;
    // For "HA_HANG.ano" the size is 11; taking off 4 leaves the 7 characters "HA_HANG", and the
    // scan returns 47. "HA_HANG_SWING.ano" gives 48, because whole base names are compared and not
    // prefixes.
    const std::int32_t found =
        findrow(wanted.substr(0, wanted.size() - fileextension.size()), &CAnimotionName::hasfile);
    if (found < 0)
        return false;
    id = found;
    return true;
}

// Both outputs are written together on success and neither on failure. "HA_HANG" gives 47 with
// posture 1; "NONE" also succeeds, with 176 and -1.
bool animotionnameid(const char* name, std::int32_t& id, std::int32_t& posture)
{
    if (name == nullptr)
        return false;
    // The pointer turns into a string_view here, which is why null has to be refused above. Names
    // such as "PATROL", which only have a file, come back as -1.
    const std::int32_t found = findrow(name, &CAnimotionName::hasmotionname);
    if (found < 0)
        return false;
    id = found;
    // `found` comes from the scan and is already known to be in range, so no validid call is
    // needed.
    posture = animotionnames[static_cast<std::size_t>(found)].posture;
    return true;
}

// 47 gives "HA_HANG.ano". An id out of range and an id without a file both give an empty string,
// so the result does not tell the two apart.
std::string animotionfilename(std::int32_t id)
{
    // validid must come first: || stops at its failure, so the table is not indexed with a bad id.
    if (!validid(id) || !animotionnames[static_cast<std::size_t>(id)].hasfile)
        return {};
    return std::string(animotionnames[static_cast<std::size_t>(id)].name) + std::string(fileextension);
}

// The view points at a string literal, so it stays valid for the whole run. When there is no
// motion name the view is empty and its data() is null; test empty() before handing the pointer to
// a C function.
std::string_view animotionname(std::int32_t id)
{
    // Id 46 is refused here although animotionfilename accepts it, and 176 is the reverse case.
    // The flag also keeps the null names from the conversion below.
    if (!validid(id) || !animotionnames[static_cast<std::size_t>(id)].hasmotionname)
        return {};
    return animotionnames[static_cast<std::size_t>(id)].name;
}
