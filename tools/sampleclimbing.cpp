// The sample hero's climbing and crawling: holding a climbing wall and climbing up, down and
// sideways on it, squatting, crawling, the crawl turns and the back crawl over a rim.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/samplehero.h"
#include "tools/samplelevels.h"

namespace samplelevel {

namespace {

constexpr float kHalfDegree = 0.0087266462f;

// How the body bends: still, the climbing and crawling limbs, and the squat's crouch going
// down, held and coming up.
enum class Limbs { still, climb, crawl, crouching, crouched, rising };

struct WallMotion {
    std::int32_t id;
    std::uint32_t ms;
    CVector3f travel;   // of the pelvis over the motion: +x his left, +y up, +z his front
    float turn;         // degrees, left positive
    std::int32_t posture;
    Limbs limbs;
};

// Up-climbs rise about 3 units in a 16 ms frame, enough to reach a ledge within a frame or two.
const std::vector<WallMotion>& wallmotions()
{
    static const std::vector<WallMotion> table = [] {
        std::vector<WallMotion> t = {{HA_CLIMB_HANG, 2000, {}, 0, posture_hanging, Limbs::still}};
        for (const std::int32_t foot : {0, 3}) {
            t.push_back({HA_UC_RIGHTFOOT_START + foot, 300, {0, 55, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_UC_RIGHTFOOT_CONTINUE + foot, 500, {0, 100, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_UC_RIGHTFOOT_STOP + foot, 300, {0, 45, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_DC_RIGHTFOOT_START + foot, 300, {0, -50, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_DC_RIGHTFOOT_CONTINUE + foot, 500, {0, -90, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_DC_RIGHTFOOT_STOP + foot, 300, {0, -40, 0}, 0, posture_hanging, Limbs::climb});
            const float side = foot == 0 ? -1.0f : 1.0f;   // his right is -x
            t.push_back({HA_RIGHT_CLIMBMOVE_START + foot, 400, {side * 20, 0, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_RIGHT_CLIMBMOVE_CONTINUE + foot, 600, {side * 50, 0, 0}, 0, posture_hanging, Limbs::climb});
            t.push_back({HA_RIGHT_CLIMBMOVE_STOP + foot, 400, {side * 15, 0, 0}, 0, posture_hanging, Limbs::climb});
        }
        t.push_back({SQ_SQUOTED, 1000, {}, 0, posture_squatting, Limbs::crouched});
        t.push_back({SQ_SQUOTING, 300, {}, 0, posture_squatting, Limbs::crouching});
        t.push_back({ST_UNSQUOTING, 400, {}, 0, posture_standing, Limbs::rising});
        for (const std::int32_t foot : {0, 3}) {
            t.push_back({SQ_FC_RIGHTFOOT_CRAWL_START + foot, 400, {0, 0, 20}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_FC_RIGHTFOOT_CRAWL_CONTINUE + foot, 700, {0, 0, 60}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_FC_RIGHTFOOT_CRAWL_STOP + foot, 400, {0, 0, 15}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_BC_RIGHTFOOT_CRAWL_START + foot, 400, {0, 0, -15}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_BC_RIGHTFOOT_CRAWL_CONTINUE + foot, 800, {0, 0, -45}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_BC_RIGHTFOOT_CRAWL_STOP + foot, 400, {0, 0, -12}, 0, posture_squatting, Limbs::crawl});
        }
        for (const std::int32_t side : {0, 6}) {
            const float s = side == 0 ? -1.0f : 1.0f;
            t.push_back({SQ_RIGHT_CRAWLTURN + side, 600, {}, s * 45, posture_squatting, Limbs::crawl});
            t.push_back({SQ_RIGHT_CRAWLTURN_START + side, 300, {}, s * 15, posture_squatting, Limbs::crawl});
            t.push_back({SQ_RIGHT_CRAWLTURN_STOP + side, 300, {}, s * 15, posture_squatting, Limbs::crawl});
            t.push_back({SQ_RIGHT_CRAWLSTRAFE_START + side, 400, {s * 15, 0, 0}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_RIGHT_CRAWLSTRAFE_CONTINUE + side, 700, {s * 40, 0, 0}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_RIGHT_CRAWLSTRAFE_STOP + side, 400, {s * 12, 0, 0}, 0, posture_squatting, Limbs::crawl});
        }
        return t;
    }();
    return table;
}

CQuaternion rotation(float x, float y, float degrees)
{
    const float h = degrees * kHalfDegree;
    return {std::cos(h), x * std::sin(h), y * std::sin(h), 0.0f};
}

// How far down the crouch is at fraction `f` of a motion of `limbs`: 0 upright, 1 down.
float crouchdepth(Limbs limbs, float f)
{
    switch (limbs) {
    case Limbs::crouching: return f;
    case Limbs::rising: return 1.0f - f;
    case Limbs::crouched:
    case Limbs::crawl: return 1.0f;
    default: return 0.0f;
    }
}

// The limbs of bone `b` at fraction `f`: on the wall the arms reach up and the limbs of one
// side push while the other reach. Squatting and crawling his pelvis keeps its height (it is
// his position, which the floor holds at his soles' height), so he goes down on all fours
// from there: the back bent steeply down ahead of it to the shoulders, the arms down to the
// ground, the legs nearly straight, the head low and looking ahead. Everything stays below his
// pelvis's top, inside the squatting collision volume, so he fits under a crawl tunnel's
// ceiling. Crawling, legs and arms take turns forward.
CQuaternion limbpose(std::int32_t b, Limbs limbs, float f)
{
    const bool rightarm = b == 12, leftarm = b == 22, rightthigh = b == kRightThigh, leftthigh = b == 4;
    const float beat = std::sin(f * 3.1415927f) * 25.0f;
    if (limbs == Limbs::climb) {
        if (rightarm || leftarm)
            return rotation(1, 0, 180.0f + (rightarm ? beat : -beat));
        if (rightthigh || leftthigh)
            return rotation(1, 0, -(rightthigh ? beat : -beat) - 20.0f);
        return {};
    }
    const float down = crouchdepth(limbs, f);
    if (down == 0.0f)
        return {};
    const bool rightshin = b == 2 || b == 3 || b == 8, leftshin = b == 5 || b == 6 || b == 7;
    const bool rightforearm = b == 13, leftforearm = b == 23;
    // The right leg and the left arm swing together.
    const float step = limbs == Limbs::crawl ? beat * 0.6f : 0.0f;
    const float right = rightthigh || rightshin || leftarm || leftforearm ? step : -step;
    switch (b) {
    case 9: return rotation(1, 0, 135.0f * down);
    case 10: return rotation(1, 0, 140.0f * down);
    case 31: return rotation(1, 0, 105.0f * down);
    case 32: return rotation(1, 0, 30.0f * down);
    default: break;
    }
    if (rightthigh || leftthigh)
        return rotation(1, 0, -right);
    if (rightshin || leftshin)
        return rotation(1, 0, 5.0f * down - right);
    if (rightarm || leftarm || rightforearm || leftforearm)
        return rotation(1, 0, -12.0f * down - right);
    return {};
}

// Every rotation key of the pelvis switches the collision response on.
CAnimotion walltrack(std::int32_t b, const WallMotion& m)
{
    CAnimotion motion;
    motion.id = m.id;
    const bool root = b == CAnimModel::bone_root;
    for (const std::uint32_t k : {0u, 1u, 2u}) {
        const float f = 0.5f * static_cast<float>(k);
        const std::uint32_t at = m.ms * k / 2;
        CRotKey rot;
        rot.time = at;
        rot.flag = root ? 1 : 0;
        rot.rot = root ? rotation(0, 1, m.turn * f) : limbpose(b, m.limbs, f);
        motion.transforms.animrot.rotkeys.push_back(rot);
        motion.transforms.animpos.poskeys.push_back({at, root ? m.travel * f : CVector3f{}});
        motion.transforms.animscale.scalekeys.push_back({at, {1.0f, 1.0f, 1.0f}});
    }
    return motion;
}

struct Next {
    std::int32_t target;
    bool atonce = false;
    bool fall = false;       // the fall physics start with it
    bool clearrise = false;  // the rise from the squat tests its room afresh
};

bool held(const std::vector<std::string>& keys, const char* name)
{
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

bool between(std::int32_t id, std::int32_t lo, std::int32_t hi) { return id >= lo && id <= hi; }

// A cycle of three-motion groups (start, continue, stop) for each foot from `rightstart`:
// going on alternates the feet, letting go ends with the stop of the foot that led.
Next footcycle(std::int32_t from, std::int32_t rightstart, bool onward, std::int32_t end)
{
    const std::int32_t step = from - rightstart;
    if (step == 2 || step == 5)
        return {end};
    const bool rightfoot = step < 3;
    if (!onward)
        return {rightstart + (rightfoot ? 2 : 5)};
    return {rightstart + (rightfoot ? 4 : 1)};
}

// A sideways group (start, continue, stop from `start`): on while asked, then the stop.
Next sidecycle(std::int32_t from, std::int32_t start, bool onward, std::int32_t end)
{
    if (from == start + 2)
        return {end};
    return {onward ? start + 1 : start + 2};
}

// Where a key list leads the hero on the wall. D holds on; without it he lets go.
Next wallnext(std::int32_t from, const std::vector<std::string>& keys)
{
    if (!held(keys, "COMMA"))
        return {ST_FALLING, true, true};
    const std::string& first = keys.front();
    const bool shift = held(keys, "RSHIFT");
    if (between(from, HA_UC_RIGHTFOOT_START, HA_UC_LEFTFOOT_STOP))
        return footcycle(from, HA_UC_RIGHTFOOT_START, first == "UP", HA_CLIMB_HANG);
    if (between(from, HA_DC_RIGHTFOOT_START, HA_DC_LEFTFOOT_STOP))
        return footcycle(from, HA_DC_RIGHTFOOT_START, first == "DOWN", HA_CLIMB_HANG);
    if (between(from, HA_RIGHT_CLIMBMOVE_START, HA_RIGHT_CLIMBMOVE_STOP))
        return sidecycle(from, HA_RIGHT_CLIMBMOVE_START, first == "RIGHT" && shift, HA_CLIMB_HANG);
    if (between(from, HA_LEFT_CLIMBMOVE_START, HA_LEFT_CLIMBMOVE_STOP))
        return sidecycle(from, HA_LEFT_CLIMBMOVE_START, first == "LEFT" && shift, HA_CLIMB_HANG);
    if (first == "UP")
        return {HA_UC_RIGHTFOOT_START, true};
    if (first == "DOWN")
        return {HA_DC_RIGHTFOOT_START, true};
    if (first == "RIGHT" && shift)
        return {HA_RIGHT_CLIMBMOVE_START, true};
    if (first == "LEFT" && shift)
        return {HA_LEFT_CLIMBMOVE_START, true};
    return {HA_CLIMB_HANG};
}

// Where a key list leads the squatting or crawling hero. S keeps him down.
Next squatnext(std::int32_t from, const std::vector<std::string>& keys)
{
    const bool s = held(keys, "QUOTE");
    const std::string& first = keys.front();
    const bool shift = held(keys, "RSHIFT");
    if (from == ST_UNSQUOTING)
        return {ST_STAND};
    if (from == SQ_SQUOTING)
        return {SQ_SQUOTED};
    if (between(from, SQ_FC_RIGHTFOOT_CRAWL_START, SQ_FC_LEFTFOOT_CRAWL_STOP))
        return footcycle(from, SQ_FC_RIGHTFOOT_CRAWL_START, s && first == "UP", SQ_SQUOTED);
    if (between(from, SQ_BC_RIGHTFOOT_CRAWL_START, SQ_BC_LEFTFOOT_CRAWL_STOP))
        return footcycle(from, SQ_BC_RIGHTFOOT_CRAWL_START, s && first == "DOWN", SQ_SQUOTED);
    if (between(from, SQ_RIGHT_CRAWLSTRAFE_START, SQ_RIGHT_CRAWLSTRAFE_STOP))
        return sidecycle(from, SQ_RIGHT_CRAWLSTRAFE_START, s && shift && first == "RIGHT", SQ_SQUOTED);
    if (between(from, SQ_LEFT_CRAWLSTRAFE_START, SQ_LEFT_CRAWLSTRAFE_STOP))
        return sidecycle(from, SQ_LEFT_CRAWLSTRAFE_START, s && shift && first == "LEFT", SQ_SQUOTED);
    if (between(from, SQ_RIGHT_CRAWLTURN, SQ_RIGHT_CRAWLTURN_STOP) ||
        between(from, SQ_LEFT_CRAWLTURN, SQ_LEFT_CRAWLTURN_STOP)) {
        const bool right = from <= SQ_RIGHT_CRAWLTURN_STOP;
        const bool again = s && !shift && first == (right ? "RIGHT" : "LEFT");
        return {again ? (right ? SQ_RIGHT_CRAWLTURN : SQ_LEFT_CRAWLTURN) : SQ_SQUOTED};
    }
    // Squatting still: a crawl or a turn starts at once; without S he rises once the squat
    // has played. D held on from a pull-up keeps him down on the top till it is let go: one
    // press, one hang jump, and standing with D held springs the next.
    if (!s)
        return held(keys, "COMMA") ? Next{SQ_SQUOTED} : Next{ST_UNSQUOTING, false, false, true};
    if (first == "UP")
        return {SQ_FC_RIGHTFOOT_CRAWL_START, true};
    if (first == "DOWN")
        return {SQ_BC_RIGHTFOOT_CRAWL_START, true};
    if (first == "RIGHT")
        return {shift ? SQ_RIGHT_CRAWLSTRAFE_START : SQ_RIGHT_CRAWLTURN, true};
    if (first == "LEFT")
        return {shift ? SQ_LEFT_CRAWLSTRAFE_START : SQ_LEFT_CRAWLTURN, true};
    return {SQ_SQUOTED};
}

CPressedKeysSettings ruleof(const std::map<std::int32_t, std::int32_t>& index, const Next& next,
                            const std::vector<std::string>& keys)
{
    CPressedKeysSettings rule;
    rule.immediate = next.atonce ? 1 : 0;
    rule.instepanimoid = rule.legsanimoid = next.target;
    const auto found = index.find(next.target);
    rule.instepanimodata_index = rule.legsanimodata_index = found == index.end() ? -1 : found->second;
    if (next.fall)
        rule.funccalls_vec = {1};
    if (next.clearrise)
        rule.colltestconfigdata_vec = {{0, static_cast<std::int32_t>(CAnimModel::flag_risecleared)}};
    rule.pressedkeys_vec = keys;
    return rule;
}

}  // namespace

void addclimbingmotions(CAnimModel& hero)
{
    std::map<std::int32_t, std::int32_t> index;
    for (std::size_t d = 0; d < hero.animodata_vec.size(); ++d)
        index.emplace(hero.animodata_vec[d].animoid, static_cast<std::int32_t>(d));
    std::vector<std::int32_t> added;
    for (const WallMotion& m : wallmotions()) {
        if (index.count(m.id) != 0)
            continue;
        for (std::size_t b = 0; b < hero.bones_vec.size(); ++b)
            hero.bones_vec[b].animotions_vec.push_back(walltrack(static_cast<std::int32_t>(b), m));
        CAnimotion_Data data;
        data.animoid = m.id;
        data.posture = m.posture;
        data.turnallowed = m.posture == posture_squatting ? 1 : 0;
        index.emplace(m.id, static_cast<std::int32_t>(hero.animodata_vec.size()));
        hero.animodata_vec.push_back(data);
        added.push_back(m.id);
    }
    for (const std::int32_t id : added) {
        std::vector<CPressedKeysSettings>& rules =
            hero.animodata_vec[static_cast<std::size_t>(index.at(id))].pressedkeyssettings_vec;
        for (const std::vector<std::string>& keys : samplehero::keylists()) {
            const bool onwall = between(id, HA_CLIMB_HANG, HA_LEFT_CLIMBMOVE_STOP);
            rules.push_back(ruleof(index, onwall ? wallnext(id, keys) : squatnext(id, keys), keys));
        }
    }
    // S squats from standing; the rise that follows tests its room afresh.
    const auto stand = index.find(ST_STAND);
    if (stand == index.end())
        return;
    for (CPressedKeysSettings& rule : hero.animodata_vec[static_cast<std::size_t>(stand->second)].pressedkeyssettings_vec)
        if (rule.pressedkeys_vec == std::vector<std::string>{"QUOTE"})
            rule = ruleof(index, {SQ_SQUOTING, true, false, true}, rule.pressedkeys_vec);
}

}  // namespace samplelevel
