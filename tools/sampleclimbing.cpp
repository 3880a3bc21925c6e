// The sample hero's climbing and crawling: holding a climbing wall and climbing up, down and
// sideways on it, squatting, crawling, the crawl turns and the back crawl over a rim.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "anim/motionswitch.h"
#include "tools/samplehero.h"
#include "tools/samplelevels.h"

namespace samplelevel {

namespace {

constexpr float kHalfDegree = 0.0087266462f;

// How the body bends: still, the climbing limbs, the squat's crouch going down, held, turning
// on the spot and coming up, and the crawl on all fours: going down onto the hands and knees
// from the crouch, crawling and back up into the crouch.
enum class Limbs { still, climb, crouching, crouched, crouchturn, rising, crawlstart, crawl, crawlstop };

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
            t.push_back({SQ_FC_RIGHTFOOT_CRAWL_START + foot, 400, {0, 0, 20}, 0, posture_squatting, Limbs::crawlstart});
            t.push_back({SQ_FC_RIGHTFOOT_CRAWL_CONTINUE + foot, 700, {0, 0, 60}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_FC_RIGHTFOOT_CRAWL_STOP + foot, 400, {0, 0, 15}, 0, posture_squatting, Limbs::crawlstop});
            t.push_back({SQ_BC_RIGHTFOOT_CRAWL_START + foot, 400, {0, 0, -15}, 0, posture_squatting, Limbs::crawlstart});
            t.push_back({SQ_BC_RIGHTFOOT_CRAWL_CONTINUE + foot, 800, {0, 0, -45}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_BC_RIGHTFOOT_CRAWL_STOP + foot, 400, {0, 0, -12}, 0, posture_squatting, Limbs::crawlstop});
        }
        for (const std::int32_t side : {0, 6}) {
            const float s = side == 0 ? -1.0f : 1.0f;
            t.push_back({SQ_RIGHT_CRAWLTURN + side, 600, {}, s * 45, posture_squatting, Limbs::crouchturn});
            t.push_back({SQ_RIGHT_CRAWLTURN_START + side, 300, {}, s * 15, posture_squatting, Limbs::crouchturn});
            t.push_back({SQ_RIGHT_CRAWLTURN_STOP + side, 300, {}, s * 15, posture_squatting, Limbs::crouchturn});
            t.push_back({SQ_RIGHT_CRAWLSTRAFE_START + side, 400, {s * 15, 0, 0}, 0, posture_squatting, Limbs::crawlstart});
            t.push_back({SQ_RIGHT_CRAWLSTRAFE_CONTINUE + side, 700, {s * 40, 0, 0}, 0, posture_squatting, Limbs::crawl});
            t.push_back({SQ_RIGHT_CRAWLSTRAFE_STOP + side, 400, {s * 12, 0, 0}, 0, posture_squatting, Limbs::crawlstop});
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
    case Limbs::still:
    case Limbs::climb: return 0.0f;
    default: return 1.0f;
    }
}

// How far from the crouch onto his hands and knees he is at fraction `f`: 0 crouched, 1 on all
// fours.
float crawlshare(Limbs limbs, float f)
{
    switch (limbs) {
    case Limbs::crawlstart: return f;
    case Limbs::crawl: return 1.0f;
    case Limbs::crawlstop: return 1.0f - f;
    default: return 0.0f;
    }
}

float cosdegrees(float degrees) { return std::cos(degrees * 2.0f * kHalfDegree); }
float acosdegrees(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)) / (2.0f * kHalfDegree); }

// The lengths of his legs down from the pelvis: to the hip joint, the thigh, the shin, and the
// ankle's height over the sole.
struct Legs {
    float hip = -bindposition(kRightThigh).y;
    float thigh = bindposition(kRightThigh).y - bindposition(2).y;
    float shin = bindposition(2).y - bindposition(3).y;
    float ankle = samplehero::pelvisheight + bindposition(3).y;

    // His soles' depth under the pelvis with the thighs `thighforward` degrees ahead of
    // straight down and the shins `shinback` behind it, the feet flat.
    float soles(float thighforward, float shinback) const
    {
        return hip + thigh * cosdegrees(thighforward) + shin * cosdegrees(shinback) + ankle;
    }
};

// A pose's bends in degrees about his left-right axis, each bone's own from upright (positive
// tips a bone's lower end back, its upper end forward).
struct Bends {
    float thigh, shin, foot, spine, chest, neck, head, arm, forearm;
};

Bends mix(const Bends& a, const Bends& b, float t)
{
    const auto at = [t](float x, float y) { return x + (y - x) * t; };
    return {at(a.thigh, b.thigh), at(a.shin, b.shin),   at(a.foot, b.foot), at(a.spine, b.spine),
            at(a.chest, b.chest), at(a.neck, b.neck),   at(a.head, b.head), at(a.arm, b.arm),
            at(a.forearm, b.forearm)};
}

// The legs with the thighs `thighforward` degrees ahead of straight down and the shins slanting
// back from the knees to the feet flat on the floor, the pelvis at its squatting height.
Bends squattinglegs(float thighforward)
{
    const Legs legs;
    const float shinback = acosdegrees(
        (samplehero::squatpelvisheight - legs.hip - legs.ankle - legs.thigh * cosdegrees(thighforward)) / legs.shin);
    return Bends{-thighforward, shinback, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

// The crouch: the thighs reach forward a little under level, the shins slant back down to the
// feet flat on the floor under his knees; his back leans forward over his knees and his head
// looks ahead, all under the squatting volume's top, so that from behind his back and head show
// above his hips. The arms hang by the knees.
const Bends& crouched()
{
    static const Bends bends = [] {
        Bends b = squattinglegs(76.0f);
        b.spine = 60.0f;
        b.chest = 78.0f;
        b.neck = 55.0f;
        b.head = 50.0f;
        b.arm = -15.0f;
        b.forearm = -35.0f;
        return b;
    }();
    return bends;
}

// On all fours: the knees low under his belly, the shins slanting back to the feet on the floor
// within the squatting volume's back, the back level ahead to the shoulders over his hands, the
// head looking ahead, reaching as far ahead as the crouch's: the crawl stops with his head
// short of a wall and goes back to the crouch there. Straight arms reach the floor from
// shoulders a little over his pelvis's squatting height.
const Bends& onallfours()
{
    static const Bends bends = [] {
        Bends b = squattinglegs(40.0f);
        b.spine = 80.0f;
        b.chest = 88.0f;
        b.neck = 55.0f;
        b.head = 45.0f;
        return b;
    }();
    return bends;
}

// The depth of his pelvis under its standing height at crouch depth `down`: the soles stay on
// the floor as the legs fold. Squatting down and rising carry it as the pelvis's travel.
float crouchdrop(float down)
{
    const Bends& c = crouched();
    return samplehero::pelvisheight - Legs{}.soles(-c.thigh * down, c.shin * down);
}

// Bone `b`'s rotation in pose `p` taken `down` of the way from upright; the limb on its turn
// (`step` degrees: the right leg with the left arm, negative the other two) reaches forward,
// a knee lifting off the floor as it goes.
CQuaternion bonebend(std::int32_t b, const Bends& p, float down, float step)
{
    const bool rightarm = b == 12, leftarm = b == 22, rightthigh = b == kRightThigh, leftthigh = b == 4;
    const bool rightshin = b == 2, leftshin = b == 5, rightfoot = b == 3 || b == 8, leftfoot = b == 6 || b == 7;
    const bool rightforearm = b >= 13 && b <= 20, leftforearm = b >= 23 && b <= 30;
    const float right = rightthigh || rightshin || rightfoot || leftarm || leftforearm ? step : -step;
    const float ahead = std::max(right, 0.0f);
    float degrees = 0.0f;
    switch (b) {
    case 9: degrees = p.spine; break;
    case 10:
    case 11:
    case 21: degrees = p.chest; break;
    case 31: degrees = p.neck; break;
    case 32: degrees = p.head; break;
    default:
        if (rightthigh || leftthigh)
            degrees = p.thigh - ahead;
        else if (rightshin || leftshin)
            degrees = p.shin;
        else if (rightfoot || leftfoot)
            degrees = p.foot;
        else if (rightarm || leftarm)
            degrees = p.arm - ahead;
        else if (rightforearm || leftforearm)
            degrees = p.forearm - ahead;
        break;
    }
    return rotation(1, 0, degrees * down);
}

// The limbs of bone `b` at fraction `f`: on the wall the arms reach up and the limbs of one
// side push while the other reach. Squatting he crouches (crouched()), crawling he goes on all
// fours (onallfours()), both with his pelvis at its squatting height; crawling or turning on the
// spot his limbs take turns.
CQuaternion limbpose(std::int32_t b, Limbs limbs, float f)
{
    const float beat = std::sin(f * 3.1415927f) * 25.0f;
    if (limbs == Limbs::climb) {
        if (b == 12 || b == 22)
            return rotation(1, 0, 180.0f + (b == 12 ? beat : -beat));
        if (b == kRightThigh || b == 4)
            return rotation(1, 0, -(b == kRightThigh ? beat : -beat) - 20.0f);
        return {};
    }
    const float down = crouchdepth(limbs, f);
    if (down == 0.0f)
        return {};
    const bool moving = limbs == Limbs::crawl || limbs == Limbs::crouchturn;
    return bonebend(b, mix(crouched(), onallfours(), crawlshare(limbs, f)), down, moving ? beat * 0.6f : 0.0f);
}

// Squatting to pick an item up: from the crouch he leans further over his knees and his arms
// hang straight down to the floor before him.
const Bends& reaching()
{
    static const Bends bends = [] {
        Bends b = crouched();
        b.spine = 75.0f;
        b.chest = 95.0f;
        b.neck = 55.0f;
        b.head = 45.0f;
        b.arm = b.forearm = 0.0f;
        return b;
    }();
    return bends;
}

// How far down the squat to pick is at its root key `k` (of 41, the item taken at the first
// frame whose key is 30 to 36): down over the first keys, down still through the pick keys, up
// again by the last two, whose travel the motion's end would leave out.
float pickdepth(std::uint32_t k)
{
    constexpr float kDown = 12.0f, kRise = 36.0f, kUp = 39.0f;
    const float key = static_cast<float>(k);
    if (key < kDown)
        return key / kDown;
    if (key <= kRise)
        return 1.0f;
    return std::max(0.0f, (kUp - key) / (kUp - kRise));
}

// Gives the sample hero's squat to pick his own bend on every bone, on the root's keys, the
// pelvis sinking and rising with his legs; the root keeps its collision switch, upright.
void bendsquattopick(CAnimModel& hero)
{
    const CBone& root = hero.bones_vec[CAnimModel::bone_root];
    const std::int32_t index = findmotion(root, ST_SQUOTING_TOPICK);
    if (index < 0)
        return;
    const std::vector<CRotKey> own = root.animotions_vec[static_cast<std::size_t>(index)].transforms.animrot.rotkeys;
    if (own.size() < 2)
        return;
    const CRotKey first = own.front();
    const std::uint32_t spacing = own[1].time - own[0].time;
    for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
        const bool isroot = b == CAnimModel::bone_root;
        std::vector<CRotKey> rot;
        std::vector<CPosKey> pos;
        std::vector<CScaleKey> scale;
        for (std::uint32_t k = 0; k < own.size(); ++k) {
            const float down = pickdepth(k);
            CRotKey key;
            key.time = k * spacing;
            key.flag = isroot ? first.flag : 0;
            key.rot = isroot ? CQuaternion{} : bonebend(static_cast<std::int32_t>(b), reaching(), down, 0.0f);
            rot.push_back(key);
            pos.push_back({key.time, isroot ? CVector3f{0.0f, -crouchdrop(down), 0.0f} : CVector3f{}});
            scale.push_back({key.time, {1.0f, 1.0f, 1.0f}});
        }
        CTransforms& t = hero.bones_vec[b].animotions_vec[static_cast<std::size_t>(index)].transforms;
        t.animrot.rotkeys = rot;
        t.animpos.poskeys = pos;
        t.animscale.scalekeys = scale;
    }
}

// The pelvis's travel at fraction `f` of motion `m`: squatting down it sinks as his legs fold,
// rising it comes back up.
CVector3f travelat(const WallMotion& m, float f)
{
    CVector3f travel = m.travel * f;
    if (m.limbs == Limbs::crouching)
        travel.y -= crouchdrop(crouchdepth(m.limbs, f));
    else if (m.limbs == Limbs::rising)
        travel.y += crouchdrop(1.0f) - crouchdrop(crouchdepth(m.limbs, f));
    return travel;
}

// Every rotation key of the pelvis switches the collision response on.
CAnimotion walltrack(std::int32_t b, const WallMotion& m)
{
    CAnimotion motion;
    motion.id = m.id;
    const bool root = b == CAnimModel::bone_root;
    // Enough keys that his soles keep to the floor as his legs fold.
    constexpr std::uint32_t kLast = 4;
    for (std::uint32_t k = 0; k <= kLast; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(kLast);
        const std::uint32_t at = m.ms * k / kLast;
        CRotKey rot;
        rot.time = at;
        rot.flag = root ? 1 : 0;
        rot.rot = root ? rotation(0, 1, m.turn * f) : limbpose(b, m.limbs, f);
        motion.transforms.animrot.rotkeys.push_back(rot);
        motion.transforms.animpos.poskeys.push_back({at, root ? travelat(m, f) : CVector3f{}});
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

CQuaternion crouchedbone(std::int32_t b) { return limbpose(b, Limbs::crouched, 1.0f); }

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
    bendsquattopick(hero);
    // S squats from standing; the rise that follows tests its room afresh.
    const auto stand = index.find(ST_STAND);
    if (stand == index.end())
        return;
    for (CPressedKeysSettings& rule : hero.animodata_vec[static_cast<std::size_t>(stand->second)].pressedkeyssettings_vec)
        if (rule.pressedkeys_vec == std::vector<std::string>{"QUOTE"})
            rule = ruleof(index, {SQ_SQUOTING, true, false, true}, rule.pressedkeys_vec);
}

}  // namespace samplelevel
