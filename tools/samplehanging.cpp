// The sample hero's hanging: catching ledges from hang jumps, hanging, moving along ledges and
// overhangs, climbing up onto a ledge and down to one.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/samplehero.h"
#include "tools/samplelevels.h"

namespace samplelevel {

namespace {

constexpr std::int32_t kRightUpperArm = 12;
constexpr std::int32_t kLeftUpperArm = 22;
// From hanging, his hands at the top, to squatting on it: his pelvis rises from under his
// hands to its squatting height over the top.
constexpr float kClimbRise = samplehero::hangingtop + samplehero::squatpelvisheight;

struct HangMotion {
    std::int32_t id;
    std::uint32_t length;   // ms
    std::uint32_t runup;    // ms before the take-off of a jump; 0 for the rest
    CVector3f travel;       // of the pelvis over the whole motion: +x his left, +y up, +z his front
    float turn;             // degrees the pelvis turns, left positive
    std::int32_t posture;
};

// Hanging from the hands: the pelvis keeps the heading (the volumes stay upright and square to
// the ledge), the arms reach up. Climbing onto a ledge rises a body height and a body depth.
const std::vector<HangMotion>& hangmotions()
{
    static const std::vector<HangMotion> table = {
        {HA_HANG, 2000, 0, {}, 0, posture_hanging},
        {HA_HANG_SWING, 800, 0, {}, 0, posture_hanging},
        {HA_FH_RIGHTFOOT_HANGMOVE_START, 400, 0, {0, 0, 25}, 0, posture_hanging},
        {HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, 700, 0, {0, 0, 60}, 0, posture_hanging},
        {HA_FH_RIGHTFOOT_HANGMOVE_STOP, 400, 0, {0, 0, 20}, 0, posture_hanging},
        {HA_FH_LEFTFOOT_HANGMOVE_START, 400, 0, {0, 0, 25}, 0, posture_hanging},
        {HA_FH_LEFTFOOT_HANGMOVE_CONTINUE, 700, 0, {0, 0, 60}, 0, posture_hanging},
        {HA_FH_LEFTFOOT_HANGMOVE_STOP, 400, 0, {0, 0, 20}, 0, posture_hanging},
        {HA_RIGHT_HANGTURN, 600, 0, {}, -45, posture_hanging},
        {HA_RIGHT_HANGSTRAFE_START, 400, 0, {-25, 0, 0}, 0, posture_hanging},
        {HA_RIGHT_HANGSTRAFE, 700, 0, {-60, 0, 0}, 0, posture_hanging},
        {HA_RIGHT_HANGSTRAFE_STOP, 400, 0, {-20, 0, 0}, 0, posture_hanging},
        {HA_LEFT_HANGTURN, 600, 0, {}, 45, posture_hanging},
        {HA_LEFT_HANGSTRAFE_START, 400, 0, {25, 0, 0}, 0, posture_hanging},
        {HA_LEFT_HANGSTRAFE, 700, 0, {60, 0, 0}, 0, posture_hanging},
        {HA_LEFT_HANGSTRAFE_STOP, 400, 0, {20, 0, 0}, 0, posture_hanging},
        {HA_FRONT_HANGJUMP, 2000, 120, {}, 0, posture_hanging},
        {HA_UP_HANGJUMP, 2000, 120, {}, 0, posture_hanging},
        {HA_FRONT_HANGLONGJUMP, 2000, 120, {}, 0, posture_hanging},
        {HA_TOCLIMB_HANG, 800, 0, {}, 0, posture_hanging},
        {HA_CLIMB_HANG_BACKSPIN_JUMP, 2000, 120, {}, 0, posture_hanging},
        {HA_HANG_TOSQUOTED, 1200, 0, {0, kClimbRise, 47}, 0, posture_squatting},
        {HA_SQ_TOHANG, 1200, 0, {0, -kClimbRise, -47}, 0, posture_hanging},
    };
    return table;
}

// The squat the climb ends in and the rise from it, for a hero that has none of his own.
const std::vector<HangMotion>& squatmotions()
{
    static const std::vector<HangMotion> table = {
        {SQ_SQUOTED, 1000, 0, {}, 0, posture_squatting},
        {ST_UNSQUOTING, 600, 0, {}, 0, posture_standing},
    };
    return table;
}

CQuaternion about(const CVector3f& axis, float degrees)
{
    const float half = degrees * 0.017453292f * 0.5f;
    const float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

bool raisesarms(std::int32_t id) { return id != SQ_SQUOTED && id != ST_UNSQUOTING; }

// One bone's track of a motion. The pelvis carries the collision switch on every rotation key
// and, on a jump, the take-off marker from the take-off on.
CAnimotion hangtrack(std::int32_t bone, const HangMotion& m)
{
    CAnimotion motion;
    motion.id = m.id;
    const bool root = bone == CAnimModel::bone_root;
    const bool arm = (bone == kRightUpperArm || bone == kLeftUpperArm) && raisesarms(m.id);
    std::vector<std::pair<std::uint32_t, std::uint8_t>> times;
    if (m.runup > 0)
        times = {{0, 0}, {m.runup, 0}, {m.runup + 40, 1}, {m.length, 1}};
    else
        times = {{0, 0}, {m.length / 2, 0}, {m.length, 0}};
    for (const auto& [time, marker] : times) {
        const float f = static_cast<float>(time) / static_cast<float>(m.length);
        CRotKey rot;
        rot.time = time;
        if (root) {
            rot.flag = 1;
            rot.marker = marker;
            rot.rot = about({0, 1, 0}, m.turn * f);
        } else if ((m.id == HA_HANG_TOSQUOTED && time == m.length) || (m.id == HA_SQ_TOHANG && time == 0)) {
            // Up on the top he squats.
            rot.rot = crouchedbone(bone);
        } else if (arm) {
            rot.rot = about({1, 0, 0}, 180.0f);
        }
        motion.transforms.animrot.rotkeys.push_back(rot);
        // Position and scale keep time with the rotation: a motion ends when all three do.
        motion.transforms.animpos.poskeys.push_back({time, root ? m.travel * f : CVector3f{}});
        motion.transforms.animscale.scalekeys.push_back({time, {1.0f, 1.0f, 1.0f}});
    }
    return motion;
}

bool has(const std::vector<std::string>& keys, const char* name)
{
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

bool isoneof(std::int32_t id, std::initializer_list<std::int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::int32_t dataof(const CAnimModel& hero, std::int32_t id)
{
    for (std::size_t i = 0; i < hero.animodata_vec.size(); ++i)
        if (hero.animodata_vec[i].animoid == id)
            return static_cast<std::int32_t>(i);
    return -1;
}

struct HangChoice {
    std::int32_t target;
    bool immediate = false;
    std::int32_t call = -1;  // physics started with the change: 0 a jump, 1 a fall
    bool clearrise = false;  // a new rise from the squat tests its room afresh
};

// Moving hand over hand along an overhang: the feet take turns, and a released Up ends the
// step with the foot that led it.
HangChoice hangmovechoice(std::int32_t from, bool forward)
{
    const bool rightfoot = isoneof(from, {HA_FH_RIGHTFOOT_HANGMOVE_START, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE});
    if (!forward)
        return {rightfoot ? HA_FH_RIGHTFOOT_HANGMOVE_STOP : HA_FH_LEFTFOOT_HANGMOVE_STOP};
    return {rightfoot ? HA_FH_LEFTFOOT_HANGMOVE_CONTINUE : HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE};
}

HangChoice strafechoice(std::int32_t from, bool right, bool onward)
{
    const std::int32_t start = right ? HA_RIGHT_HANGSTRAFE_START : HA_LEFT_HANGSTRAFE_START;
    const std::int32_t stop = right ? HA_RIGHT_HANGSTRAFE_STOP : HA_LEFT_HANGSTRAFE_STOP;
    if (from == start || from == start + 1)
        return {onward ? start + 1 : stop};
    return {HA_HANG};
}

// Where a key list leads a hanging hero. D holds on; without it he lets go and falls. On a
// ledge the key rules keep him in the ledge's motions whatever is asked here.
HangChoice hangingchoice(std::int32_t from, const std::vector<std::string>& keys)
{
    if (!has(keys, "COMMA"))
        return {ST_FALLING, true, 1};
    const bool still = from == HA_HANG;
    const bool shift = has(keys, "RSHIFT");
    const bool right = keys.front() == "RIGHT", left = keys.front() == "LEFT";
    const bool up = keys.front() == "UP";
    if (from == HA_HANG_SWING)
        return {HA_HANG};
    if (isoneof(from, {HA_FH_RIGHTFOOT_HANGMOVE_START, HA_FH_RIGHTFOOT_HANGMOVE_CONTINUE, HA_FH_LEFTFOOT_HANGMOVE_START,
                       HA_FH_LEFTFOOT_HANGMOVE_CONTINUE}))
        return hangmovechoice(from, up);
    if (isoneof(from, {HA_RIGHT_HANGSTRAFE_START, HA_RIGHT_HANGSTRAFE}))
        return strafechoice(from, true, right && shift);
    if (isoneof(from, {HA_LEFT_HANGSTRAFE_START, HA_LEFT_HANGSTRAFE}))
        return strafechoice(from, false, left && shift);
    if (from == HA_RIGHT_HANGTURN || from == HA_LEFT_HANGTURN) {
        const bool again = !shift && (from == HA_RIGHT_HANGTURN ? right : left);
        return {again ? from : HA_HANG};
    }
    // Standing still, or at the end of a stop: a new move, at once from the hang.
    std::int32_t target = HA_HANG;
    if (up)
        target = HA_FH_RIGHTFOOT_HANGMOVE_START;
    else if (right)
        target = shift ? HA_RIGHT_HANGSTRAFE_START : HA_RIGHT_HANGTURN;
    else if (left)
        target = shift ? HA_LEFT_HANGSTRAFE_START : HA_LEFT_HANGTURN;
    return {target, still && target != HA_HANG};
}

HangChoice choice(const CAnimModel& hero, std::int32_t from, const std::vector<std::string>& keys)
{
    switch (from) {
    // On a climbing wall once the hero can climb; the motion's end brings him there.
    case HA_TOCLIMB_HANG:
        if (!has(keys, "COMMA"))
            return {ST_FALLING, true, 1};
        return {dataof(hero, HA_CLIMB_HANG) >= 0 ? HA_CLIMB_HANG : HA_TOCLIMB_HANG};
    // Once in the air a jump runs on as a fall, which raises the arms while D is held: the
    // hanging fall has no name a rule could give, so no rule may lead to it.
    case HA_FRONT_HANGJUMP:
    case HA_UP_HANGJUMP:
    case HA_FRONT_HANGLONGJUMP:
    case HA_CLIMB_HANG_BACKSPIN_JUMP: return {ST_FALLING};
    case HA_HANG_TOSQUOTED: return {SQ_SQUOTED};
    case HA_SQ_TOHANG: return {HA_HANG};
    case SQ_SQUOTED:
        if (has(keys, "QUOTE"))
            return {SQ_SQUOTED};
        return {ST_UNSQUOTING, false, -1, true};
    case ST_UNSQUOTING: return {ST_STAND};
    default: return hangingchoice(from, keys);
    }
}

CPressedKeysSettings makerule(const CAnimModel& hero, const HangChoice& c, const std::vector<std::string>& keys)
{
    CPressedKeysSettings rule;
    rule.immediate = c.immediate ? 1 : 0;
    rule.instepanimoid = rule.legsanimoid = c.target;
    rule.instepanimodata_index = rule.legsanimodata_index = dataof(hero, c.target);
    if (c.call >= 0)
        rule.funccalls_vec = {c.call};
    if (c.clearrise)
        rule.colltestconfigdata_vec = {{0, static_cast<std::int32_t>(CAnimModel::flag_risecleared)}};
    rule.pressedkeys_vec = keys;
    return rule;
}

// `rule` takes the place of the rule for its keys, or goes first when there is none.
void setrule(std::vector<CPressedKeysSettings>& rules, const CPressedKeysSettings& rule)
{
    for (CPressedKeysSettings& r : rules)
        if (r.pressedkeys_vec == rule.pressedkeys_vec) {
            r = rule;
            return;
        }
    rules.insert(rules.begin(), rule);
}

void addmotions(CAnimModel& hero, const std::vector<HangMotion>& motions)
{
    for (const HangMotion& m : motions) {
        for (std::size_t b = 0; b < hero.bones_vec.size(); ++b)
            hero.bones_vec[b].animotions_vec.push_back(hangtrack(static_cast<std::int32_t>(b), m));
        CAnimotion_Data data;
        data.animoid = m.id;
        data.posture = m.posture;
        hero.animodata_vec.push_back(data);
    }
}

}  // namespace

void addhangingmotions(CAnimModel& hero)
{
    addmotions(hero, hangmotions());
    if (dataof(hero, SQ_SQUOTED) < 0)
        addmotions(hero, squatmotions());
    // Rules once every target has its data.
    for (CAnimotion_Data& data : hero.animodata_vec) {
        const bool own = std::any_of(hangmotions().begin(), hangmotions().end(),
                                     [&](const HangMotion& m) { return m.id == data.animoid; }) ||
                         std::any_of(squatmotions().begin(), squatmotions().end(),
                                     [&](const HangMotion& m) { return m.id == data.animoid; });
        if (!own || !data.pressedkeyssettings_vec.empty())
            continue;
        for (const std::vector<std::string>& keys : samplehero::keylists())
            data.pressedkeyssettings_vec.push_back(makerule(hero, choice(hero, data.animoid, keys), keys));
    }
    // The hang jumps from standing: D springs up, Up and D forward, D and Space far forward. On
    // the move D keeps him running, so that he goes over an edge with his arms raised. On the
    // climbing wall D and Space jump back off it.
    const std::vector<std::string> d{"COMMA"}, upd{"UP", "COMMA"}, dspace{"COMMA", "RALT"};
    for (CAnimotion_Data& data : hero.animodata_vec) {
        if (data.animoid == ST_STAND) {
            setrule(data.pressedkeyssettings_vec, makerule(hero, {HA_UP_HANGJUMP, true, 0}, d));
            setrule(data.pressedkeyssettings_vec, makerule(hero, {HA_FRONT_HANGJUMP, true, 0}, upd));
            setrule(data.pressedkeyssettings_vec, makerule(hero, {HA_FRONT_HANGLONGJUMP, true, 0}, dspace));
        } else if (data.animoid == HA_CLIMB_HANG) {
            setrule(data.pressedkeyssettings_vec, makerule(hero, {HA_CLIMB_HANG_BACKSPIN_JUMP, true, 0}, dspace));
        }
    }
}

}  // namespace samplelevel
