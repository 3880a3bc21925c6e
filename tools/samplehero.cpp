#include "tools/samplehero.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tools/sampleextras.h"
#include "tools/samplelevels.h"
#include "tools/sampleweaponmotions.h"

namespace samplehero {

namespace {

using samplelevel::bindposition;
using samplelevel::kBoneCount;

constexpr float kDegree = 0.017453292f;

// ---- Motions

// What the held keys ask of him.
enum class Intent { stand, walk, run, sprint, back, turnright, turnleft, straferight, strafeleft };

Intent intentof(const std::vector<std::string>& keys)
{
    const std::string& first = keys.front();
    const std::string second = keys.size() > 1 ? keys[1] : std::string();
    const bool shiftonly = keys.size() == 2 && second == "RSHIFT";
    if (first == "UP")
        return second == "SLASH" ? Intent::sprint : second == "RSHIFT" ? Intent::walk : Intent::run;
    if (first == "DOWN")
        return Intent::back;
    if (first == "RIGHT")
        return shiftonly ? Intent::straferight : Intent::turnright;
    if (first == "LEFT")
        return shiftonly ? Intent::strafeleft : Intent::turnleft;
    return Intent::stand;
}

// The first motion of each intent from standing still. Running starts with a walking step.
std::int32_t startof(Intent intent)
{
    switch (intent) {
    case Intent::walk:
    case Intent::run: return ST_FW_RIGHTFOOT_WALK_START;
    case Intent::sprint: return ST_FF_RIGHTFOOT_FASTRUN_START;
    case Intent::back: return ST_BW_RIGHTFOOT_WALK_START;
    case Intent::turnright: return ST_RIGHT_TURN;
    case Intent::turnleft: return ST_LEFT_TURN;
    case Intent::straferight: return ST_RIGHT_STRAFE_START;
    case Intent::strafeleft: return ST_LEFT_STRAFE_START;
    case Intent::stand: break;
    }
    return ST_STAND;
}

bool isoneof(std::int32_t id, std::initializer_list<std::int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A step of a cycle: which foot led it and the motion that ends the cycle from it.
struct Step {
    bool forward, backward, rightstrafe, leftstrafe;
    bool rightfoot;
    std::int32_t stop;
};

bool cyclestep(std::int32_t id, Step& s)
{
    s = {};
    if (isoneof(id, {3, 4, 9, 10, 15, 16})) {
        s.forward = s.rightfoot = true;
        s.stop = id <= 4 ? ST_FW_RIGHTFOOT_WALK_STOP : ST_FS_RIGHTFOOT_SLOWRUN_STOP;
    } else if (isoneof(id, {6, 7, 12, 13, 17, 18})) {
        s.forward = true;
        s.stop = id <= 7 ? ST_FW_LEFTFOOT_WALK_STOP : ST_FS_LEFTFOOT_SLOWRUN_STOP;
    } else if (isoneof(id, {39, 40})) {
        s.backward = s.rightfoot = true;
        s.stop = ST_BW_RIGHTFOOT_WALK_STOP;
    } else if (isoneof(id, {42, 43})) {
        s.backward = true;
        s.stop = ST_BW_LEFTFOOT_WALK_STOP;
    } else if (isoneof(id, {24, 25})) {
        s.rightstrafe = true;
        s.stop = ST_RIGHT_STRAFE_STOP;
    } else if (isoneof(id, {27, 28})) {
        s.leftstrafe = true;
        s.stop = ST_LEFT_STRAFE_STOP;
    } else {
        return false;
    }
    return true;
}

// The next step forward: the other foot, at the pace asked. Walking turns into running
// only after a whole walking step.
std::int32_t forwardstep(std::int32_t id, bool rightfoot, Intent intent)
{
    const bool walking = id <= 7;
    switch (intent) {
    case Intent::walk: return rightfoot ? ST_FW_LEFTFOOT_WALK_CONTINUE : ST_FW_RIGHTFOOT_WALK_CONTINUE;
    case Intent::run:
        // Two short walking strides before the run, as long as one long one.
        if (id == ST_FW_RIGHTFOOT_WALK_START)
            return ST_FW_RIGHTFOOT_WALK_CONTINUE;
        if (id == ST_FW_LEFTFOOT_WALK_START)
            return ST_FW_LEFTFOOT_WALK_CONTINUE;
        if (id == ST_FW_RIGHTFOOT_WALK_CONTINUE)
            return ST_FW_LEFTFOOT_WALK_CONTINUE;
        if (walking)
            return rightfoot ? ST_FS_LEFTFOOT_SLOWRUN_START : ST_FS_RIGHTFOOT_SLOWRUN_START;
        return rightfoot ? ST_FS_LEFTFOOT_SLOWRUN_CONTINUE : ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE;
    default: break;
    }
    const bool fast = id >= ST_FF_RIGHTFOOT_FASTRUN_START;
    if (fast)
        return rightfoot ? ST_FF_LEFTFOOT_FASTRUN_CONTINUE : ST_FF_RIGHTFOOT_FASTRUN_CONTINUE;
    return rightfoot ? ST_FF_LEFTFOOT_FASTRUN_START : ST_FF_RIGHTFOOT_FASTRUN_START;
}

MotionSpec ground(std::int32_t id, std::uint32_t duration, std::uint32_t keys, CVector3f travel, float turn,
                  float swing, float lead)
{
    return {id, duration, keys, travel, turn, swing, lead, 1, 0, posture_standing, 1};
}

} // namespace

CQuaternion pitch(float degrees)
{
    const float half = degrees * kDegree * 0.5f;
    return {std::cos(half), std::sin(half), 0.0f, 0.0f};
}

CQuaternion yaw(float degrees)
{
    const float half = degrees * kDegree * 0.5f;
    return {std::cos(half), 0.0f, std::sin(half), 0.0f};
}

namespace {

// The swing of bone `b` at fraction `f` of a step: the leading leg forward and the other
// back, each arm against its leg; the stepping leg's knee bends.
CQuaternion limbswing(std::int32_t b, const MotionSpec& m, float f)
{
    if (m.swing == 0.0f || b == CAnimModel::bone_root)
        return {};
    const float arc = std::sin(f * 3.1415927f) * m.swing * (m.lead > 0.5f ? -1.0f : 1.0f);
    const bool rightleg = b >= 1 && b <= 3, leftleg = b >= 4 && b <= 7, righttoe = b == 8;
    const bool rightarm = b >= 12 && b <= 20, leftarm = b >= 22 && b <= 30;
    const bool knee = b == 2 || b == 3 || b == 5 || b == 6 || b == 7 || b == 8;
    float a = 0.0f;
    if (rightleg || righttoe)
        a = -arc;
    else if (leftleg)
        a = arc;
    else if (rightarm)
        a = arc * 0.6f;
    else if (leftarm)
        a = -arc * 0.6f;
    if (knee)
        a += std::fabs(arc) * 0.5f;
    return pitch(a);
}

} // namespace

CAnimotion motiontrack(std::int32_t b, const MotionSpec& m)
{
    CAnimotion motion;
    motion.id = m.id;
    const bool root = b == CAnimModel::bone_root;
    for (std::uint32_t k = 0; k < m.keys; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(m.keys - 1);
        const std::uint32_t time = m.duration * k / (m.keys - 1);
        CRotKey rot;
        rot.time = time;
        rot.rot = yaw(m.turn * f) * limbswing(b, m, f);
        if (root) {
            rot.flag = m.collision;
            rot.marker = k + 1 == m.keys ? m.marker : 0;
        }
        motion.transforms.animrot.rotkeys.push_back(rot);
        CPosKey pos;
        pos.time = time;
        if (root)
            pos.pos = m.travel * f;
        motion.transforms.animpos.poskeys.push_back(pos);
        CScaleKey scale;
        scale.time = time;
        scale.scale = {1.0f, 1.0f, 1.0f};
        motion.transforms.animscale.scalekeys.push_back(scale);
    }
    return motion;
}

// ---- Body

const CVector3f& BodyColours::of(ClothBand band) const
{
    switch (band) {
    case band_shirt: return shirt;
    case band_trousers: return trousers;
    case band_skin: return skin;
    case band_hair: return hair;
    case band_eyes: return eyes;
    case band_lips: return lips;
    default: return shoes;
    }
}

const BodyColours& herocolours()
{
    static const BodyColours colours{
        {0.85f, 0.12f, 0.7f}, {0.16f, 0.16f, 0.45f}, {0.95f, 0.74f, 0.6f}, {0.22f, 0.13f, 0.08f}};
    return colours;
}

std::vector<BodyPart> bodyparts()
{
    std::vector<BodyPart> p = {
        {0, -1, {-17, -10, -10}, {17, 10, 10}, band_trousers},
        {9, 10, {-16, 0, -10}, {16, 22, 10}, band_shirt},
        {10, 31, {-19, 0, -11}, {19, 25, 11}, band_shirt},
        {31, 32, {-5, 0, -5}, {5, 8, 5}, band_skin},
        {32, -1, {-9, -1, -10}, {9, 25, 11}, band_skin},
        // The face stands out of the head's front (+z), the hair covers its top and back and
        // comes down over the forehead to a fringe above the brows.
        {32, -1, {-1.5f, 9, 10}, {1.5f, 15, 14}, band_skin},
        {32, -1, {-4.5f, 4.5f, 10}, {4.5f, 7, 12}, band_lips},
        {32, -1, {-10, 1, -11}, {10, 27, 3}, band_hair},
        {32, -1, {-10, 22, 3}, {10, 27, 12}, band_hair},
    };
    // The right side; the left mirrors it in x.
    const std::vector<BodyPart> right = {
        {1, 2, {-7, -42, -7}, {7, 0, 7}, band_trousers},
        {2, 3, {-6, -41, -6}, {6, 0, 6}, band_trousers},
        {3, 8, {-5, -4, -5}, {5, 3, 12}, band_shoes},
        {8, -1, {-5, -2, -2}, {5, 2, 5}, band_shoes},
        {11, 12, {-16, -5, -6}, {0, 4, 6}, band_shirt},
        {12, 13, {-5, -27, -5}, {5, 3, 5}, band_shirt},
        {13, 14, {-4, -24, -4}, {4, 0, 4}, band_skin},
        {14, 18, {-3, -9, -4}, {3, 0, 4}, band_skin},
        {18, -1, {-2, -5, -3}, {2, 0, 3}, band_skin},
        {15, -1, {-1.5f, -4, -1.5f}, {1.5f, 0, 1.5f}, band_skin},
        // An eye, its pupil standing out of it, and a brow.
        {32, -1, {-6.5f, 15, 10}, {-2, 19, 12}, band_eyes},
        {32, -1, {-5.5f, 15.5f, 11}, {-3, 18, 13}, band_hair},
        {32, -1, {-7.5f, 20, 10}, {-1.5f, 21.5f, 12.5f}, band_hair},
    };
    auto mirrored = [](std::int32_t b) {
        if (b < 0)
            return b;
        if (b >= 1 && b <= 3)
            return b + 3;
        if (b == 8)
            return 7;
        if (b >= 11 && b <= 20)
            return b + 10;
        return b;
    };
    for (const BodyPart& r : right) {
        p.push_back(r);
        p.push_back({mirrored(r.bone), mirrored(r.blend), {-r.hi.x, r.lo.y, r.lo.z}, {-r.lo.x, r.hi.y, r.hi.z}, r.band});
    }
    return p;
}

void skinbody(CAnimModel& model, const std::vector<BodyPart>& parts, std::uint32_t texid, const std::string& name,
              float scale)
{
    CModel& m = model.modelpos0;
    m.name = name;
    std::vector<CVector3f> colours;
    std::vector<CVector2f> uvs;
    const std::uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const BodyPart& part : parts) {
        const CVector3f at = bindposition(part.bone) * scale;
        const std::uint32_t first = static_cast<std::uint32_t>(m.verts_vec.size());
        for (int i = 0; i < 8; ++i) {
            const CVector3f corner{(i & 1) ? part.hi.x : part.lo.x, (i & 2) ? part.hi.y : part.lo.y,
                                   (i & 4) ? part.hi.z : part.lo.z};
            const CVector3f v = at + corner * scale;
            const std::uint32_t index = static_cast<std::uint32_t>(m.verts_vec.size());
            m.verts_vec.push_back(v);
            colours.push_back({1.0f, 1.0f, 1.0f});
            // Inside the part's band, clear of its edges, which filtering would blend.
            const float band = static_cast<float>(part.band) + ((i & 1) ? 0.8f : 0.2f);
            uvs.push_back({band / static_cast<float>(clothbands), (i & 2) ? 1.0f : 0.0f});
            float own = 1.0f;
            if (part.blend >= 0) {
                const CVector3f far = bindposition(part.blend) * scale;
                if (lengthsq(v - far) < lengthsq(v - at)) {
                    own = 0.5f;
                    model.bones_vec[static_cast<std::size_t>(part.blend)].influencedverts_vec.push_back(
                        {index, 0.5f, v - far, {}});
                }
            }
            model.bones_vec[static_cast<std::size_t>(part.bone)].influencedverts_vec.push_back({index, own, v - at, {}});
        }
        for (const auto& f : faces) {
            CTriangle a, b;
            a.vertindices = {first + f[0], first + f[1], first + f[2]};
            b.vertindices = {first + f[0], first + f[2], first + f[3]};
            m.trifaces_vec.push_back(a);
            m.trifaces_vec.push_back(b);
        }
    }
    samplelevel::finishmesh(m);
    m.vertcolors_vec = colours;
    samplelevel::addlayer(m, texid, uvs);
}

CAnimPoseHelpers posehelpers(float top, float halfwidth, float halfdepth, float soles)
{
    CAnimPoseHelpers h;
    h.points = {CVector3f{0, top, 0},         CVector3f{0, -soles, 0},    CVector3f{halfwidth, 0, 0},
                CVector3f{-halfwidth, 0, 0}, CVector3f{0, 0, halfdepth}, CVector3f{0, 0, -halfdepth}};
    h.rotatedpoints = h.points;
    return h;
}

const std::vector<MotionSpec>& motions()
{
    static const std::vector<MotionSpec> table = [] {
        std::vector<MotionSpec> t = {
            ground(ST_STAND, 2000, 3, {}, 0, 0, 0),
            ground(ST_RIGHT_TURN, 600, 3, {}, -45, 10, 0),
            ground(ST_LEFT_TURN, 600, 3, {}, 45, 10, 1),
        };
        // The falls come with the jumps (samplelevel::addairbornemotions).
        // Walking, running and sprinting forward, walking back, strafing: the right-foot
        // motions, then the left-foot ones (no stop for the sprint: it slows to a run).
        // A tap of a key plays a start and its stop: each pair carries him less than his hands
        // reach (about 34 units along his path at his side), so taps bring any item within reach.
        // Walking strides are short for the same reason; a run keeps its long ones.
        for (const float lead : {0.0f, 1.0f}) {
            const std::int32_t l = lead > 0.5f ? 3 : 0;
            t.push_back(ground(ST_FW_RIGHTFOOT_WALK_START + l, 500, 3, {0, 0, 15}, 0, 15, lead));
            t.push_back(ground(ST_FW_RIGHTFOOT_WALK_CONTINUE + l, 400, 5, {0, 0, 55}, 0, 20, lead));
            t.push_back(ground(ST_FW_RIGHTFOOT_WALK_STOP + l, 500, 3, {0, 0, 12}, 0, 10, lead));
            t.push_back(ground(ST_FS_RIGHTFOOT_SLOWRUN_START + l, 400, 3, {0, 0, 90}, 0, 35, lead));
            t.push_back(ground(ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE + l, 600, 5, {0, 0, 210}, 0, 40, lead));
            t.push_back(ground(ST_FS_RIGHTFOOT_SLOWRUN_STOP + l, 450, 3, {0, 0, 70}, 0, 20, lead));
            const std::int32_t f = lead > 0.5f ? 2 : 0;
            t.push_back(ground(ST_FF_RIGHTFOOT_FASTRUN_START + f, 350, 3, {0, 0, 120}, 0, 45, lead));
            t.push_back(ground(ST_FF_RIGHTFOOT_FASTRUN_CONTINUE + f, 500, 5, {0, 0, 270}, 0, 50, lead));
            t.push_back(ground(ST_BW_RIGHTFOOT_WALK_START + l, 500, 3, {0, 0, -14}, 0, 10, lead));
            t.push_back(ground(ST_BW_RIGHTFOOT_WALK_CONTINUE + l, 900, 5, {0, 0, -90}, 0, 20, lead));
            t.push_back(ground(ST_BW_RIGHTFOOT_WALK_STOP + l, 500, 3, {0, 0, -12}, 0, 8, lead));
        }
        // His right is -x. A step aside starts as long as a walk does: any quick press, up to
        // near half a second and a late frame more, is one short step.
        t.push_back(ground(ST_RIGHT_STRAFE_START, 500, 3, {-14, 0, 0}, 0, 10, 0));
        t.push_back(ground(ST_RIGHT_STRAFE_CONTINUE, 700, 5, {-80, 0, 0}, 0, 20, 0));
        t.push_back(ground(ST_RIGHT_STRAFE_STOP, 400, 3, {-12, 0, 0}, 0, 8, 0));
        t.push_back(ground(ST_LEFT_STRAFE_START, 500, 3, {14, 0, 0}, 0, 10, 1));
        t.push_back(ground(ST_LEFT_STRAFE_CONTINUE, 700, 5, {80, 0, 0}, 0, 20, 1));
        t.push_back(ground(ST_LEFT_STRAFE_STOP, 400, 3, {12, 0, 0}, 0, 8, 1));
        return t;
    }();
    return table;
}

const std::vector<std::vector<std::string>>& keylists()
{
    static const std::vector<std::vector<std::string>> lists = {
        {"UP", "QUOTE"},   {"UP", "COMMA"},   {"UP", "RALT"},    {"UP", "SLASH"}, {"UP"}, {"UP", "RSHIFT"},
        {"RIGHT", "QUOTE"}, {"RIGHT", "QUOTE", "RSHIFT"}, {"RIGHT", "COMMA"}, {"RIGHT", "COMMA", "RSHIFT"},
        {"RIGHT", "RALT"}, {"DOWN", "RSHIFT"}, {"RIGHT", "RSHIFT"}, {"RIGHT"},
        {"DOWN", "QUOTE"}, {"DOWN", "COMMA"}, {"DOWN", "RALT"},
        {"LEFT", "QUOTE"}, {"LEFT", "QUOTE", "RSHIFT"}, {"LEFT", "COMMA"}, {"LEFT", "COMMA", "RSHIFT"},
        {"LEFT", "RALT"}, {"LEFT", "RSHIFT"}, {"LEFT"},
        {"QUOTE"}, {"COMMA"}, {"COMMA", "RALT"}, {"RALT"}, {"NONE"},
    };
    return lists;
}

Choice choose(std::int32_t from, const std::vector<std::string>& keys)
{
    const Intent intent = intentof(keys);
    Step step;
    if (!cyclestep(from, step))
        // Standing, turning, stopping or recovering: the asked motion starts afresh, at once
        // only from standing still, so a turn or a stop always ends first.
        return {startof(intent), from == ST_STAND && startof(intent) != ST_STAND};
    const bool go = (step.forward && (intent == Intent::walk || intent == Intent::run || intent == Intent::sprint)) ||
                    (step.backward && intent == Intent::back) ||
                    (step.rightstrafe && intent == Intent::straferight) ||
                    (step.leftstrafe && intent == Intent::strafeleft);
    if (!go)
        return {step.stop, false};
    if (step.forward)
        return {forwardstep(from, step.rightfoot, intent), false};
    if (step.backward)
        return {step.rightfoot ? ST_BW_LEFTFOOT_WALK_CONTINUE : ST_BW_RIGHTFOOT_WALK_CONTINUE, false};
    return {step.rightstrafe ? ST_RIGHT_STRAFE_CONTINUE : ST_LEFT_STRAFE_CONTINUE, false};
}

CAnimModel makehero(const CVector3f& position, std::uint32_t texid)
{
    CAnimModel hero = samplelevel::makeminimalhero(position);
    hero.bones_vec[CAnimModel::bone_root].offset = {};
    const std::vector<MotionSpec>& table = motions();
    for (std::int32_t b = 0; b < kBoneCount; ++b) {
        CBone& bone = hero.bones_vec[static_cast<std::size_t>(b)];
        bone.animotions_vec.clear();
        for (const MotionSpec& m : table)
            bone.animotions_vec.push_back(motiontrack(b, m));
    }
    skinbody(hero, bodyparts(), texid, "hero");
    hero.animposehelpers = {posehelpers(100.0f, 25.0f, 15.0f, pelvisheight),
                            posehelpers(hangingtop, 25.0f, 15.0f, pelvisheight),
                            posehelpers(squatheight - squatpelvisheight, 25.0f, 30.0f, squatpelvisheight)};

    hero.animodata_vec.clear();
    auto dataindex = [&](std::int32_t id) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].id == id)
                return static_cast<std::int32_t>(i);
        return -1;
    };
    for (const MotionSpec& m : table) {
        CAnimotion_Data data;
        data.animoid = m.id;
        data.posture = m.posture;
        data.turnallowed = m.turnallowed;
        for (const std::vector<std::string>& keys : keylists()) {
            const Choice c = choose(m.id, keys);
            CPressedKeysSettings rule;
            rule.immediate = c.immediate ? 1 : 0;
            rule.instepanimoid = rule.legsanimoid = c.target;
            rule.instepanimodata_index = rule.legsanimodata_index = dataindex(c.target);
            rule.pressedkeys_vec = keys;
            data.pressedkeyssettings_vec.push_back(rule);
        }
        hero.animodata_vec.push_back(data);
    }

    // The motions the ground locomotion, the vitals and the flight bring keep their own rules
    // (each leads every key to one motion at its end); those rules are spread over every key
    // list. Standing's jump rules go before its own.
    const std::size_t own = hero.animodata_vec.size();
    samplelevel::addgroundmotions(hero);
    samplelevel::addvitalsmotions(hero);
    samplelevel::addairbornemotions(hero);
    samplelevel::addweaponmotions(hero);
    for (std::size_t d = own; d < hero.animodata_vec.size(); ++d) {
        std::vector<CPressedKeysSettings>& rules = hero.animodata_vec[d].pressedkeyssettings_vec;
        const CPressedKeysSettings pattern = rules.front();
        rules.clear();
        for (const std::vector<std::string>& keys : keylists()) {
            CPressedKeysSettings rule = pattern;
            rule.pressedkeys_vec = keys;
            rules.push_back(rule);
        }
    }
    addslidejumps(hero);
    samplelevel::addclimbingmotions(hero);
    samplelevel::addhangingmotions(hero);
    return hero;
}

} // namespace samplehero
