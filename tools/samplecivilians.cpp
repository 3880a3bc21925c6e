/*
 * Builds civilian character templates in code, one per kind, from the sample hero's skeleton.
 * Poses given as joint angles are strung into short motions, and posetrack turns each motion into
 * keys for one bone. Walking and slow running are borrowed from the hero with their travel scaled
 * to the body. maketemplate joins these with the kind's scale, skin, motion data and idle rules,
 * and its steps depend on their order. maketemplates returns the results in order of kind and
 * leveltemplates in the order the template files are read, but both pick the texture by kind.
 */
#include "tools/samplecivilians.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/animotions.h"
#include "import/leveltext.h"
#include "tools/samplehero.h"
#include "tools/samplelevels.h"
#include "tools/sampleweaponmotions.h"

namespace samplecivilians {

namespace {

using samplehero::pitch;
using samplehero::yaw;
using samplelevel::kBoneCount;

// A full-size drop of 45 units becomes 45 * 0.65 = 29.25 on a child.
constexpr float kChildScale = 0.65f;

// A body pose as angles in degrees about each bone's own left-right axis (positive tips the
// lower end back), the head's turn to the left, and how far the pelvis sinks.
struct Pose {
    float drop = 0.0f;   // units the pelvis sinks, full-size body
    float pelvis = 0.0f; // the whole body: positive falls forward
    float thighr = 0.0f, thighl = 0.0f;
    float kneer = 0.0f, kneel = 0.0f;
    float spine = 0.0f;
    float armr = 0.0f, arml = 0.0f;
    float elbowr = 0.0f, elbowl = 0.0f;
    float head = 0.0f, headturn = 0.0f;
};

const Pose kRest{};

// Works on a copy and sets both legs alike, along with the drop. To make the legs differ, change
// one side after this call, since the call overwrites both.
Pose legs(Pose p, float thigh, float knee, float drop)
{
    p.thighr = p.thighl = thigh;
    p.kneer = p.kneel = knee;
    p.drop = drop;
    return p;
}

// Leaves legs, spine and head as they were, so it can be wrapped around legs() to build a whole
// pose.
Pose arms(Pose p, float arm, float elbow)
{
    p.armr = p.arml = arm;
    p.elbowr = p.elbowl = elbow;
    return p;
}

// Squatting on the heels, the back bent; the arms hang over the knees.
const Pose kSquat = [] {
    // A negative thigh angle brings the knees forward and a positive knee angle folds the calves
    // back under the body. The drop then lowers the pelvis to suit the folded legs.
    Pose p = legs({}, -100.0f, 120.0f, 45.0f);
    p.spine = -25.0f;
    return p;
}();
const Pose kLowSquat = [] {
    Pose p = legs({}, -115.0f, 140.0f, 55.0f);
    p.spine = -35.0f;
    p.head = -10.0f;
    return p;
}();
// Ducking with the arms over the head.
const Pose kCover = [] {
    Pose p = arms(legs({}, -80.0f, 100.0f, 38.0f), -150.0f, -70.0f);
    p.spine = -35.0f;
    p.head = 25.0f;
    return p;
}();
// Keeps the arms, spine and head of kCover and replaces only the legs and the drop. These
// constants are initialised in the order they are defined, so a pose built from another has to
// stand below it.
const Pose kLowCover = [] {
    Pose p = kCover;
    p = legs(p, -110.0f, 135.0f, 52.0f);
    return p;
}();
// Lying on the back, and face down.
const Pose kOnBack = [] {
    // A pelvis angle of -88 tips the whole body backward to almost flat. The drop of 80 brings it
    // down to the ground, as tilting alone would leave the pelvis at standing height.
    Pose p = legs({}, -10.0f, 15.0f, 80.0f);
    p.pelvis = -88.0f;
    p.armr = 20.0f;
    p.arml = -15.0f;
    return p;
}();
// The opposite sign of the pelvis angle lays the body on its front. arms() does not touch the
// drop, so it is set by hand.
const Pose kFaceDown = [] {
    Pose p = arms({}, -160.0f, 0.0f);
    p.pelvis = 87.0f;
    p.drop = 78.0f;
    p.head = -20.0f;
    p.headturn = 60.0f;
    return p;
}();
// Feet apart, knees bent, leaning in: ready to fight.
const Pose kGuard = [] {
    Pose p = legs({}, -15.0f, 25.0f, 8.0f);
    // Comes after legs(), which has just set both thighs to -15, so only the left leg ends up
    // further forward.
    p.thighl = -30.0f;
    p.spine = -10.0f;
    return p;
}();
const Pose kWideGuard = [] {
    Pose p = legs({}, -25.0f, 40.0f, 15.0f);
    p.thighr = 10.0f;
    p.spine = -12.0f;
    return p;
}();

// keys needs at least two poses, because posetrack divides by the number of keys minus one. To
// hold a pose still, give it twice.
struct Motion {
    std::int32_t id;
    std::uint32_t duration;  // ms
    std::vector<Pose> keys;  // spaced evenly over the duration
};

// The pointer to member picks the one angle to change, and the result is a new pose. Calls can be
// nested to change several angles without touching the shared constants.
Pose with(Pose p, float Pose::*member, float value)
{
    p.*member = value;
    return p;
}

// A change that goes out from `base` to `peak` and back.
Motion swing(std::int32_t id, std::uint32_t duration, const Pose& base, const Pose& peak)
{
    // With three evenly spaced keys the peak falls at half the duration: a 1500 ms swing has keys
    // at 0, 750 and 1500 ms. It ends on the pose it began with, so whatever follows from that pose
    // joins without a jump.
    return {id, duration, {base, peak, base}};
}

// The motions every kind plays apart from walking and running.
std::vector<Motion> posemotions()
{
    // Motions that follow one another share their end poses. DEATH_UPRIGHT ends in kOnBack, which
    // DEATH_UPRIGHT_POSE then holds, and ST_PASSINGOUT ends in kFaceDown, where ST_FROM_PASSINGOUT
    // starts. Changing an end pose in one entry alone would make the body jump between the two.
    std::vector<Motion> m = {
        {DEATH_UPRIGHT, 1200, {kRest, with(with(kRest, &Pose::pelvis, -30.0f), &Pose::drop, 15.0f), kOnBack}},
        {DEATH_SQUOTED, 1000, {kSquat, kOnBack}},
        {DEATH_UPRIGHT_POSE, 500, {kOnBack, kOnBack}},
        {DEATH_SQUOTED_POSE, 500, {kOnBack, kOnBack}},
        {SHIELDFACEANDHEAD, 800, {kRest, arms(kRest, -140.0f, -80.0f), arms(kRest, -140.0f, -80.0f)}},
        // Standing about: a breath; squatting, a slow rock. Their ends, where the idle rolls
        // are made from the tick count, fall at a shifting point of the 26 fps frames: on
        // whole half-seconds each roll would repeat the one before.
        swing(NPC_STATIONARY_1, 2450, kRest, with(kRest, &Pose::spine, 4.0f)),
        swing(NPC_STATIONARY_2, 2950, kSquat, with(kSquat, &Pose::spine, -30.0f)),
        swing(NPC_STATIONARY_3, 2950, kLowSquat, with(kLowSquat, &Pose::head, 5.0f)),
        // Shuffles of the legs, the upper body, the arms and the head.
        swing(NPC_LEGS_SHUFFLE_1, 1500, kRest, with(with(kRest, &Pose::thighr, -25.0f), &Pose::kneer, 40.0f)),
        swing(NPC_LEGS_SHUFFLE_2, 1500, kRest, with(with(kRest, &Pose::thighl, -25.0f), &Pose::kneel, 40.0f)),
        swing(NPC_LEGS_SHUFFLE_3, 1200, kRest, legs(kRest, -10.0f, 20.0f, 6.0f)),
        swing(NPC_LEGS_SHUFFLE_4, 1500, kRest, with(kRest, &Pose::thighr, 20.0f)),
        swing(NPC_TORSO_SHUFFLE_1, 1800, kRest, with(kRest, &Pose::spine, -15.0f)),
        swing(NPC_TORSO_SHUFFLE_2, 1800, kRest, with(kRest, &Pose::spine, 10.0f)),
        swing(NPC_TORSO_SHUFFLE_3, 2000, kRest, with(with(kRest, &Pose::spine, -8.0f), &Pose::headturn, 30.0f)),
        swing(NPC_TORSO_SHUFFLE_4, 2000, kRest, with(with(kRest, &Pose::spine, -8.0f), &Pose::headturn, -30.0f)),
        swing(NPC_ARMS_SHUFFLE_1, 1500, kRest, with(with(kRest, &Pose::armr, -60.0f), &Pose::elbowr, -60.0f)),
        swing(NPC_ARMS_SHUFFLE_2, 1500, kRest, with(with(kRest, &Pose::arml, -60.0f), &Pose::elbowl, -60.0f)),
        swing(NPC_ARMS_SHUFFLE_3, 1800, kRest, arms(kRest, -30.0f, -90.0f)),
        swing(NPC_ARMS_SHUFFLE_4, 1200, kRest, arms(kRest, 20.0f, 0.0f)),
        swing(NPC_HEAD_SHUFFLE_1, 1600, kRest, with(kRest, &Pose::headturn, 45.0f)),
        swing(NPC_HEAD_SHUFFLE_2, 1600, kRest, with(kRest, &Pose::headturn, -45.0f)),
        swing(NPC_HEAD_SHUFFLE_3, 1400, kRest, with(kRest, &Pose::head, 25.0f)),
        swing(NPC_HEAD_SHUFFLE_4, 1400, kRest, with(kRest, &Pose::head, -20.0f)),
        // Taking cover when shots are fired.
        {ST_TO_TAKECOVER_SHOTSFIRED, 600, {kRest, kCover}},
        {ST_FROM_TAKECOVER_SHOTSFIRED, 700, {kCover, kRest}},
        {ST_TAKECOVER_SHOTSFIRED_POSTURE, 1000, {kCover, with(kCover, &Pose::head, 30.0f), kCover}},
        {SQ_TAKECOVER_SHOTSFIRED_POSTURE, 1000, {kLowCover, with(kLowCover, &Pose::head, 30.0f), kLowCover}},
        // Hit: the part struck gives way, then recovers.
        swing(ST_RIGHTLEG_SHOT, 600, kRest, with(with(kRest, &Pose::kneer, 50.0f), &Pose::drop, 12.0f)),
        swing(ST_LEFTLEG_SHOT, 600, kRest, with(with(kRest, &Pose::kneel, 50.0f), &Pose::drop, 12.0f)),
        swing(ST_TORSO_SHOT, 600, kRest, with(with(kRest, &Pose::spine, -30.0f), &Pose::pelvis, -8.0f)),
        swing(ST_RIGHTARM_SHOT, 500, kRest, with(with(kRest, &Pose::armr, 45.0f), &Pose::spine, 8.0f)),
        swing(ST_LEFTARM_SHOT, 500, kRest, with(with(kRest, &Pose::arml, 45.0f), &Pose::spine, 8.0f)),
        swing(ST_HEAD_SHOT, 500, kRest, with(with(kRest, &Pose::head, -35.0f), &Pose::spine, 10.0f)),
        // Passing out and coming to, from standing and from squatting.
        {ST_PASSINGOUT, 1400, {kRest, legs(kRest, -30.0f, 60.0f, 30.0f), kFaceDown}},
        {ST_FROM_PASSINGOUT, 1800, {kFaceDown, kSquat, kRest}},
        {ST_PASSOUT_POSTURE, 1000, {kFaceDown, kFaceDown}},
        {SQ_PASSINGOUT, 1200, {kSquat, kFaceDown}},
        {SQ_FROM_PASSINGOUT, 1500, {kFaceDown, kSquat}},
        {SQ_PASSOUT_POSTURE, 1000, {kFaceDown, kFaceDown}},
    };
    return m;
}

// The armed kinds' readiness: going on and off guard and the legs' guard postures.
std::vector<Motion> guardmotions()
{
    // ONGUARD ends in kGuard, the pose that ST_LEGS_ONGUARD_POSTURE_1 holds and OFFGUARD starts
    // from, so these three have to change together.
    return {
        {ONGUARD, 600, {kRest, kGuard}},
        {OFFGUARD, 600, {kGuard, kRest}},
        {SQ_LEGS_ONGUARD_POSTURE, 1000, {kSquat, kSquat}},
        {ST_LEGS_ONGUARD_POSTURE_1, 1000, {kGuard, kGuard}},
        {ST_LEGS_ONGUARD_POSTURE_2, 1000, {kWideGuard, kWideGuard}},
    };
}

// Bone `b`'s rotation in pose `p`: the thighs, calves, spine, upper arms, forearms and head
// carry the pose, the pelvis the whole body's tilt.
CQuaternion bonerotation(std::int32_t b, const Pose& p)
{
    // The case numbers are bone indices of the skeleton that maketemplate copies from the sample
    // hero, so a change to its bone order must be repeated here. Bones without a case get a
    // default-constructed rotation.
    switch (b) {
    case 0: return pitch(p.pelvis);
    case 1: return pitch(p.thighr);
    case 4: return pitch(p.thighl);
    case 2: return pitch(p.kneer);
    case 5: return pitch(p.kneel);
    case 9: return pitch(p.spine);
    case 12: return pitch(p.armr);
    case 22: return pitch(p.arml);
    case 13: return pitch(p.elbowr);
    case 23: return pitch(p.elbowl);
    // Quaternion products depend on their order, so swapping the two factors would give a
    // different head pose whenever both angles are nonzero.
    case 32: return yaw(p.headturn) * pitch(p.head);
    default: return {};
    }
}

// Makes one bone's share of a motion, with one rotation, position and scale key for each pose. It
// is called once per bone with the same motion, so the key times agree across the skeleton.
CAnimotion posetrack(std::int32_t b, const Motion& m, float scale)
{
    CAnimotion motion;
    motion.id = m.id;
    const bool root = b == CAnimModel::bone_root;
    const std::size_t n = m.keys.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The first key falls at 0 and the last exactly at the duration, with integer division
        // rounding down between them. Three keys over 2450 ms land at 0, 1225 and 2450.
        const std::uint32_t time = static_cast<std::uint32_t>(m.duration * k / (n - 1));
        CRotKey rot;
        rot.time = time;
        rot.rot = bonerotation(b, m.keys[k]);
        // The collision response follows the body on its feet.
        rot.flag = root ? 1 : 0;
        motion.transforms.animrot.rotkeys.push_back(rot);
        CPosKey pos;
        pos.time = time;
        // Only the root moves, and the rest of the body follows it down. A drop of 55 on a child
        // gives y = -55 * 0.65 = -35.75.
        if (root)
            pos.pos = {0.0f, -m.keys[k].drop * scale, 0.0f};
        motion.transforms.animpos.poskeys.push_back(pos);
        CScaleKey sc;
        sc.time = time;
        // The keys stay at 1 because the body's size comes from the scaled bone offsets and skin.
        // A scale here would be applied on top of that.
        sc.scale = {1.0f, 1.0f, 1.0f};
        motion.transforms.animscale.scalekeys.push_back(sc);
    }
    return motion;
}

// Both maketemplate and motionids ask this, which keeps the listed ids in line with the guard and
// weapon motions a kind is given.
bool armedkind(std::int32_t kind) { return kind == old_man || kind == young_man; }

// The ground motions the civilians share with the hero: standing, and the walking and
// slow-running foot cycles, their travel shrunk with the body.
std::vector<samplehero::MotionSpec> footmotions(float scale)
{
    std::vector<samplehero::MotionSpec> out;
    // Each spec is taken by value, so shrinking its travel leaves the hero's own motions alone.
    // The id test relies on the walk and slow-run ids forming one unbroken range between its two
    // ends.
    for (samplehero::MotionSpec m : samplehero::motions())
        if (m.id == ST_STAND || (m.id >= ST_FW_RIGHTFOOT_WALK_START && m.id <= ST_FS_LEFTFOOT_SLOWRUN_STOP)) {
            m.travel = m.travel * scale;
            out.push_back(m);
        }
    // Sorting by id makes the track order independent of the order in which the hero lists its
    // motions.
    std::sort(out.begin(), out.end(),
              [](const samplehero::MotionSpec& a, const samplehero::MotionSpec& b) { return a.id < b.id; });
    return out;
}

// Goes from id to name and from the name to its posture; the id that the lookup also returns is
// not used. An id without a name, a failed lookup or a negative posture all count as standing.
std::int32_t postureof(std::int32_t id)
{
    std::int32_t found = id, posture = posture_standing;
    const std::string name(animotionname(id));
    if (!name.empty() && animotionnameid(name.c_str(), found, posture) && posture >= 0)
        return posture;
    return posture_standing;
}

struct Look {
    CVector3f clothes;
    CVector3f trousers;
    CVector3f skin;
    float scale;
    std::uint32_t walkwait;  // ms
};

// Rows are indexed by kind, so their order must follow the kind constants. A kind added without a
// row would get a zero-filled one, and with it a scale of 0. The table is static, so callers may
// keep the returned reference.
const Look& lookof(std::int32_t kind)
{
    static const Look looks[kindcount] = {
        {{0.95f, 0.85f, 0.05f}, {0.75f, 0.65f, 0.05f}, {0.9f, 0.72f, 0.6f}, 1.0f, 7000},
        {{0.05f, 0.85f, 0.95f}, {0.05f, 0.65f, 0.75f}, {0.92f, 0.75f, 0.65f}, 0.96f, 8000},
        {{0.95f, 0.08f, 0.05f}, {0.75f, 0.06f, 0.05f}, {0.85f, 0.65f, 0.5f}, 1.0f, 3000},
        {{0.1f, 0.9f, 0.1f}, {0.08f, 0.7f, 0.08f}, {0.95f, 0.78f, 0.66f}, 0.97f, 4000},
        {{0.15f, 0.15f, 1.0f}, {0.1f, 0.1f, 0.8f}, {0.95f, 0.76f, 0.64f}, kChildScale, 3000},
    };
    // A kind outside the table is given the nearest row: -1 gets the first and kindcount the last.
    return looks[std::clamp<std::int32_t>(kind, 0, kindcount - 1)];
}

// The list of changes is taken by value and then moved into the rule, so a temporary list is not
// copied again.
CNPC::CAutoAnimChange::CAnimChangeData idlerule(std::int32_t bodypart, std::int32_t base,
                                                 std::vector<std::int32_t> changes, bool random)
{
    CNPC::CAutoAnimChange::CAnimChangeData r;
    r.randomchoosing = random ? 1 : 0;
    r.bodypartid = bodypart;
    r.animo0ofchange = base;
    r.changeanims_vec = std::move(changes);
    return r;
}

} // namespace

CVector3f kindcolour(std::int32_t kind) { return lookof(kind).clothes; }

// The fourth colour is the same for all kinds, while the other three come from the kind's row.
samplehero::BodyColours kindcolours(std::int32_t kind)
{
    const Look& look = lookof(kind);
    return {look.clothes, look.trousers, look.skin, {0.2f, 0.12f, 0.08f}};
}

float kindscale(std::int32_t kind) { return lookof(kind).scale; }

// Lists ids in the order maketemplate adds the tracks: foot motions, poses, guard motions, then
// weapons. The first three come from the functions maketemplate itself uses, so a motion added
// there shows up in both places.
std::vector<std::int32_t> motionids(std::int32_t kind)
{
    std::vector<std::int32_t> out;
    // Scale changes only the travel and never an id, so any value would do here.
    for (const samplehero::MotionSpec& m : footmotions(1.0f))
        out.push_back(m.id);
    for (const Motion& m : posemotions())
        out.push_back(m.id);
    if (armedkind(kind)) {
        for (const Motion& m : guardmotions())
            out.push_back(m.id);
        // Five types of ten steps give 50 ids. They are spelled out here separately from
        // addweaponmotions, so a change to either has to be checked against the other.
        for (std::int32_t type = 0; type < 5; ++type)
            for (std::int32_t step = 0; step < 10; ++step)
                out.push_back(weaponanimoid(type, step));
    }
    return out;
}

// The order of steps matters: the skeleton comes first, then its offsets are scaled, the tracks
// replaced, the weapon motions added, and the motion data built from the finished tracks.
CNPC_Template maketemplate(std::int32_t kind, std::uint32_t texid)
{
    const Look& look = lookof(kind);
    const float scale = look.scale;
    CNPC_Template t;
    t.npctype = kind;
    t.walkwaittime = look.walkwait;

    CAnimModel& body = t.animmodel;
    body = samplelevel::makeminimalhero({});
    // The position is the pelvis, as the hero's; a smaller body has shorter bones.
    for (CBone& bone : body.bones_vec)
        bone.offset = bone.offset * scale;
    // The root's offset was scaled along with the rest and is now cleared, so that the character's
    // position alone places the pelvis.
    body.bones_vec[CAnimModel::bone_root].offset = {};

    std::vector<Motion> poses = posemotions();
    if (armedkind(kind))
        for (Motion& m : guardmotions())
            poses.push_back(std::move(m));
    const std::vector<samplehero::MotionSpec> feet = footmotions(scale);
    // Each bone gets the same motions in the same order, so a track index means the same motion
    // throughout the skeleton. bones_vec must hold at least kBoneCount bones, since the access is
    // unchecked.
    for (std::int32_t b = 0; b < kBoneCount; ++b) {
        std::vector<CAnimotion>& tracks = body.bones_vec[static_cast<std::size_t>(b)].animotions_vec;
        // Drops the tracks that came with the copied hero body, which would otherwise sit in front
        // of the civilian's own.
        tracks.clear();
        for (const samplehero::MotionSpec& m : feet)
            tracks.push_back(samplehero::motiontrack(b, m));
        for (const Motion& m : poses)
            tracks.push_back(posetrack(b, m, scale));
    }
    // Must come after the loop, whose clear() would wipe these tracks, and before the motion data
    // below, which is built from the tracks present by then.
    if (armedkind(kind))
        samplelevel::addweaponmotions(body);
    // Rebuilt from the first bone's tracks, one entry per track, so entry i describes track i. The
    // first bone can stand for the others because they share its order.
    body.animodata_vec.clear();
    for (const CAnimotion& motion : body.bones_vec.front().animotions_vec) {
        CAnimotion_Data data;
        data.animoid = motion.id;
        data.posture = postureof(motion.id);
        body.animodata_vec.push_back(data);
    }

    samplehero::skinbody(body, samplehero::bodyparts(), texid, "civilian", scale);
    const float soles = samplehero::pelvisheight * scale;
    // The lengths shrink with the body: on a child the first set's 100, 25 and 15 become 65, 16.25
    // and 9.75. The sets go out in this order, so they must not be rearranged.
    body.animposehelpers = {samplehero::posehelpers(100.0f * scale, 25.0f * scale, 15.0f * scale, soles),
                            samplehero::posehelpers(130.0f * scale, 25.0f * scale, 15.0f * scale, soles),
                            samplehero::posehelpers(55.0f * scale, 25.0f * scale, 30.0f * scale, soles)};
    body.animmodelaccess.health = 100.0f;

    CNPC::CAutoAnimChange& idle = t.autoanimchange;
    idle.isactive = 1;
    // The conditional operator binds more loosely than ||, so the whole comparison decides between
    // 1 and 0.
    idle.israndomactive = kind == old_man || kind == old_woman ? 1 : 0;
    // The ids named here all come from posemotions, so each kind has tracks for them. The first
    // rule picks at random for all kinds, the second for none and the third only for the child.
    idle.animchangedata_vec = {
        idlerule(0, NPC_STATIONARY_1,
                 {NPC_LEGS_SHUFFLE_1, NPC_TORSO_SHUFFLE_1, NPC_LEGS_SHUFFLE_2, NPC_TORSO_SHUFFLE_3}, true),
        idlerule(4, NPC_STATIONARY_2, {NPC_HEAD_SHUFFLE_1, NPC_HEAD_SHUFFLE_2, NPC_HEAD_SHUFFLE_3}, false),
        idlerule(2, NPC_STATIONARY_3, {NPC_ARMS_SHUFFLE_1, NPC_ARMS_SHUFFLE_3, NPC_ARMS_SHUFFLE_2}, kind == child),
    };
    return t;
}

// texids needs an entry for each kind, as at() throws std::out_of_range when one is missing.
std::vector<CNPC_Template> maketemplates(const std::vector<std::uint32_t>& texids)
{
    std::vector<CNPC_Template> out;
    for (std::int32_t kind = 0; kind < kindcount; ++kind)
        out.push_back(maketemplate(kind, texids.at(static_cast<std::size_t>(kind))));
    return out;
}

std::vector<CNPC_Template> leveltemplates(const std::vector<std::uint32_t>& texids)
{
    const std::vector<std::string>& bykind = npctemplatefiles();
    std::vector<CNPC_Template> out;
    for (const std::string& file : npctemplatereadorder()) {
        // A file's place in npctemplatefiles is its kind, whatever its place in the reading order:
        // the file at index 2 there gets kind 2 and texids[2] even if it is read first. A name not
        // found gives an index one past the end of that list.
        const auto kind = static_cast<std::int32_t>(std::find(bykind.begin(), bykind.end(), file) - bykind.begin());
        out.push_back(maketemplate(kind, texids.at(static_cast<std::size_t>(kind))));
    }
    return out;
}

} // namespace samplecivilians
