/*
 * Runs the root bone's frame and builds the collision volumes that follow from it. updaterootbone
 * finds the motion of the legs slot, applies a finished turn, switches, samples the tracks under
 * the heading and derives the displacement; refreshrootpose only samples the current motion again.
 * Both then measure the turned pose helpers with fitpose and pass the result to placecollvolumes,
 * which sets the ellipsoid and the main box. buildenlargedbox and buildstandupbox start from that
 * main box, so a fit has to come first. CJumpPhysc::step stands apart and turns a requested launch
 * into displacements per call.
 */
#include "anim/rootbone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "base/oncebox.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = 0.017453292f;

// Rounding can put the dot product of two unit vectors just outside -1..1, where acos gives NaN.
float clampedacos(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

bool isoneof(std::int32_t id, std::initializer_list<std::int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Jumps and falls: their rotation keys mark the frame locomotion waits for.
bool ismarkedmotion(std::int32_t id)
{
    return isoneof(id, {ST_FRONT_NORMALJUMP, ST_UP_NORMALJUMP, ST_BACK_SPINJUMP, ST_FALLING, ST_FRONT_NORMALLONGJUMP,
                        ST_RIGHT_SPINJUMP, ST_LEFT_SPINJUMP, HA_HANG_WHENFALLING, HA_FRONT_HANGJUMP, HA_UP_HANGJUMP,
                        HA_FRONT_HANGLONGJUMP, HA_CLIMB_HANG_BACKSPIN_JUMP});
}

// Writes the angle and its quaternion (w first, about the y axis) together so that they agree.
// Example: a quarter turn of 1.5708 gives {0.707, 0, 0.707, 0}.
void setheading(CAnimModel::CGlobalRot& heading, float angle)
{
    heading.angle = angle;
    heading.rotation = {std::cos(angle / 2.0f), 0.0f, std::sin(angle / 2.0f), 0.0f};
}

// The ellipsoid's extents along the world axes, for its world-to-unit matrix.
std::array<float, 3> ellipsoidextents(const std::array<CVector3f, 3>& s, const std::array<float, 3>& l)
{
    const CVector3f u0 = unit(s[0]);
    const CVector3f u1 = unit(s[1]);
    const CVector3f u2 = unit(s[2]);
    CPlane across;
    across.setequation(unit(cross(s[0], s[1])), 0.0f);
    std::array<float, 3> e{};
    for (std::size_t k = 0; k < 3; ++k) {
        CVector3f W;
        W[static_cast<int>(k)] = 1.0f;
        // `a` is the angle from the third semi-axis to the world axis, `b` the angle of its
        // projection from s[0] towards s[1]. acos covers only half a turn, so a projection on the
        // negative side of s[1] is mirrored to 2 pi - b.
        const float a = clampedacos(dot(u2, W));
        const CVector3f K = unit(projectpointonplane(across, W * l[k]));
        float b = clampedacos(dot(K, u0));
        if (dot(K, u1) < 0.0f)
            b = kTwoPi - b;
        const CVector3f v = s[0] * (std::sin(a) * std::cos(b)) + s[1] * (std::sin(a) * std::sin(b)) + s[2] * std::cos(a);
        e[k] = length(v);
    }
    return e;
}

// A whole box from its full-length axes and their lengths: corners, faces, planes, the
// world-to-box matrix (rows the unit axes) with its transpose, and the bounding sphere.
void placebox(CBox& box, const std::array<CVector3f, 3>& axes, const std::array<float, 3>& sizes,
              const CVector3f& centre)
{
    box.sizes = sizes;
    box.axes = axes;
    box.centre = centre;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    box.setupfaceedges();
    box.worldtobox = CMatrix4x4f{};
    for (int i = 0; i < 3; ++i) {
        // The rows are unit axes only if `sizes` holds the lengths of the axes, and no length may
        // be 0. The last column sends the centre to the origin: for a centre at x = 5 and the
        // first axis along x, a point at x = 7 comes out as 2.
        const CVector3f u = axes[static_cast<std::size_t>(i)] * (1.0f / sizes[static_cast<std::size_t>(i)]);
        box.worldtobox.at(i, 0) = u.x;
        box.worldtobox.at(i, 1) = u.y;
        box.worldtobox.at(i, 2) = u.z;
        box.worldtobox.at(i, 3) = -dot(u, centre);
    }
    box.worldtoboxtransposed = transposed(box.worldtobox);
    box.sphere.isellipsoid = 0;
    // Half the sum of the axes runs from the centre to a corner. Axes of 2, 4 and 4 at right
    // angles give sqrt(1 + 4 + 4) = 3.
    box.sphere.radius = length((axes[0] + axes[1] + axes[2]) * 0.5f);
}

// The room the character needs to rise from a squat: the fitted footprint shrunk to 0.4
// of its half-axes, from the squatting height down, one unit short of the full height.
void buildstandupbox(CAnimModel& character)
{
    const CSphere& ellipsoid = character.collsphere;
    const std::array<CVector3f, 3>& s = ellipsoid.semiaxes;
    const std::array<float, 3>& l = ellipsoid.semiaxislengths;
    const CVector3f c = character.position + character.centreoffset;
    const CVector3f A = s[0] - unit(s[0]) * (0.6f * l[0]);
    const CVector3f B = s[2] - unit(s[2]) * (0.6f * l[2]);
    // Helpers of the squatting posture, whatever the current one is; only the distance between two
    // of them counts, and rotation does not change that.
    const std::array<CVector3f, 6>& squat = character.animposehelpers[posture_squatting].rotatedpoints;
    const CVector3f D{0.0f, 0.5f * length(squat[0] - squat[1]), 0.0f};
    // Reads the main box, so this must follow the fit of the same frame.
    const CVector3f rise = character.mainbox.axes[1] - CVector3f{0.0f, 1.0f, 0.0f};
    std::array<CVector3f, 8>& k = character.standupbox.corners;
    k[0] = c - A - B - D;
    k[3] = c + A - B - D;
    k[5] = c + A + B - D;
    k[7] = c - A + B - D;
    k[1] = k[0] + rise;
    k[2] = k[3] + rise;
    k[4] = k[5] + rise;
    k[6] = k[7] + rise;
    character.standupbox.computeplanes();
}

bool hasposehelpers(const CAnimModel& character)
{
    return character.posture >= 0 && static_cast<std::size_t>(character.posture) < character.animposehelpers.size();
}

// The root's current motion, or null (with the box) when its index is out of range.
CAnimotion* rootmotion(CAnimModel& character)
{
    CBone& root = character.bones_vec[CAnimModel::bone_root];
    if (static_cast<std::size_t>(root.currindex) >= root.animotions_vec.size()) {
        showboxonce("ERROR", "currindex > animotions.size(): at updatebones(...)");
        return nullptr;
    }
    return &root.animotions_vec[static_cast<std::size_t>(root.currindex)];
}

// Yields the flag of the rotation key in force. A motion that has ended hands over to key 0 of the
// next one, which this frame will play; a cursor of -1 counts as key 0, and a track without keys
// gives 0. Has to run before switchbonemotion, which clears the finished byte and the cursors read
// here.
std::uint8_t collisionswitch(const CBone& root, const CAnimotion& current)
{
    const std::vector<CRotKey>* keys = &current.transforms.animrot.rotkeys.get();
    std::int32_t key = std::max(current.transforms.animrot.prevkey, 0);
    if (current.finished) {
        keys = &root.animotions_vec[static_cast<std::size_t>(root.nextindex)].transforms.animrot.rotkeys.get();
        key = 0;
    }
    return static_cast<std::size_t>(key) < keys->size() ? (*keys)[static_cast<std::size_t>(key)].flag : 0;
}

bool isrightturn(std::int32_t id) { return isoneof(id, {ST_RIGHT_TURN, HA_RIGHT_HANGTURN, SQ_RIGHT_CRAWLTURN}); }
bool isleftturn(std::int32_t id) { return isoneof(id, {ST_LEFT_TURN, HA_LEFT_HANGTURN, SQ_LEFT_CRAWLTURN}); }

// A finished turn motion turns the heading by 45 degrees; the hero's view turns with it.
void applyturn(CAnimModel& character, std::int32_t endedid, CQuaternion& view, bool player)
{
    // Quaternions hold half the angle: 0.3927 rad is 22.5 degrees, for a turn of 45. The view
    // turns with the opposite sign to the heading.
    const float eighth = std::cos(0.39269908f);
    const float eighthsin = std::sin(0.39269908f);
    float turn = 0.0f;
    CQuaternion viewturn;
    if (isrightturn(endedid)) {
        turn = -45.0f * kDegree;
        viewturn = {eighth, 0.0f, eighthsin, 0.0f};
    } else if (isleftturn(endedid)) {
        turn = 45.0f * kDegree;
        viewturn = {eighth, 0.0f, -eighthsin, 0.0f};
    } else {
        return;
    }
    setheading(character.globalrot, character.globalrot.angle + turn);
    if (player)
        view = view * viewturn;
}

// Motions during which the hero's camera keeps the angle the player gave it.
bool keepsview(std::int32_t id)
{
    return isoneof(id, {ST_STAND, ST_RIGHT_TURN, ST_LEFT_TURN, ST_UNSQUOTING, ST_SQUOTING_TOPICK, HA_HANG,
                        HA_HANG_SWING, HA_RIGHT_HANGTURN, HA_LEFT_HANGTURN, SQ_SQUOTED, SQ_SQUOTING,
                        SQ_RIGHT_CRAWLTURN, SQ_RIGHT_CRAWLTURN_START, SQ_RIGHT_CRAWLTURN_STOP, SQ_LEFT_CRAWLTURN,
                        SQ_LEFT_CRAWLTURN_START, SQ_LEFT_CRAWLTURN_STOP});
}

// The upper body leans with the root while it spins or turns on its own.
void setcorrections(CAnimModel& character, const CQuaternion& sampled)
{
    std::vector<CBone>& bones = character.bones_vec;
    // The bone list must not be empty, or size() - 1 would wrap; updaterootbone returns earlier in
    // that case.
    const std::size_t last = std::min<std::size_t>(CAnimModel::bone_head, bones.size() - 1);
    if (character.headmousecontrol.active || character.headmousecontrol.returning) {
        if (last == CAnimModel::bone_head)
            bones[last].correctionrot = sampled;
        return;
    }
    const std::int32_t id = bones[CAnimModel::bone_root].currid;
    const bool apart = !character.armbonesids_vec.empty() && !character.legbonesids_vec.empty() &&
                       bones[character.armbonesids_vec[0]].currid != bones[character.legbonesids_vec[0]].currid;
    const bool lean = apart && isoneof(id, {ST_BACK_SPINJUMP, ST_RIGHT_TURN, ST_LEFT_TURN, ST_RIGHT_SPINJUMP,
                                            ST_LEFT_SPINJUMP, HA_RIGHT_HANGTURN, HA_LEFT_HANGTURN,
                                            SQ_RIGHT_CRAWLTURN, SQ_LEFT_CRAWLTURN});
    // Written on each pass that gets here, so a lean from an earlier frame ends as soon as arms
    // and legs play the same motion again or the root leaves the listed ones.
    for (std::size_t b = CAnimModel::bone_upperbodyfirst; b <= last; ++b)
        bones[b].correctionrot = lean ? sampled : CQuaternion{};
}

// Turns the posture's pose helpers by `rotation` and fits the collision ellipsoid and the
// main box to them (`placecollvolumes`).
std::array<float, 3> fitcollvolumes(CAnimModel& character, const CQuaternion& rotation, bool newcentre)
{
    // `posture` is used as an index, so callers test hasposehelpers first. The turned points are
    // stored for refreshrootpose, which takes the body height from them.
    CAnimPoseHelpers& helpers = character.animposehelpers[static_cast<std::size_t>(character.posture)];
    const PoseFit fit = fitpose(helpers.points, rotation);
    helpers.rotatedpoints = fit.turned;
    return placecollvolumes(character, fit, newcentre);
}

}  // namespace

std::array<float, 3> placecollvolumes(CAnimModel& character, const PoseFit& fit, bool newcentre)
{
    // Without a new centre the volumes are refitted around the offset already stored.
    if (newcentre)
        character.centreoffset = fit.centreoffset;
    const CVector3f centre = character.position + character.centreoffset;
    const std::array<CVector3f, 3>& a = fit.axes;

    CSphere& ellipsoid = character.collsphere;
    ellipsoid.isellipsoid = 1;
    ellipsoid.centre = centre;
    for (std::size_t i = 0; i < 3; ++i) {
        ellipsoid.semiaxes[i] = a[i] * 0.5f;
        ellipsoid.semiaxislengths[i] = length(ellipsoid.semiaxes[i]);
    }
    const std::array<float, 3>& l = ellipsoid.semiaxislengths;
    ellipsoid.radius = l[0];
    ellipsoid.yscale = l[0] / l[1];
    ellipsoid.zscale = l[0] / l[2];
    const std::array<float, 3> e = ellipsoidextents(ellipsoid.semiaxes, l);
    ellipsoid.tounit = CMatrix4x4f{};
    for (int i = 0; i < 3; ++i) {
        // Takes the centre to the origin and one extent to 1: with an extent of 2 and a centre at
        // 10, 12 becomes 0.5 * 12 - 5 = 1.
        const float inverse = 1.0f / e[static_cast<std::size_t>(i)];
        ellipsoid.tounit.at(i, i) = inverse;
        ellipsoid.tounit.m[12 + i] = -inverse * centre[i];
    }
    ellipsoid.fromunit = ellipsoid.tounit;
    // The load check refuses flat helpers; a singular matrix would leave the copy.
    [[maybe_unused]] const bool invertible = ellipsoid.fromunit.invert();

    placebox(character.mainbox, a, {2.0f * l[0], 2.0f * l[1], 2.0f * l[2]}, centre);
    return e;
}


PoseFit fitpose(const std::array<CVector3f, 6>& helpers, const CQuaternion& rotation)
{
    PoseFit fit;
    std::array<CVector3f, 6>& r = fit.turned;
    for (std::size_t k = 0; k < 6; ++k)
        r[k] = rotatebyquaternion(rotation, helpers[k]);
    // The points come in opposite pairs, and half the sum of all six adds up the three midpoints.
    // Pairs at y 10 and 0, x 3 and -1, z 2 and -2, each on its own axis, give (1, 5, 0).
    fit.centreoffset = (r[2] + r[3] + r[0] + r[1] + r[4] + r[5]) * 0.5f;
    fit.axes = {r[2] - r[3], r[0] - r[1], r[4] - r[5]};
    return fit;
}

bool isturnmotion(std::int32_t id) { return isrightturn(id) || isleftturn(id); }

void updaterootbone(CAnimModel& character, std::uint32_t now, CQuaternion& view, bool player)
{
    character.flags[CAnimModel::flag_rootupdated0] = 1;
    character.flags[CAnimModel::flag_rootupdated1] = 1;
    if (character.bones_vec.empty()) {
        character.rootdisplacement = CVector3f{};
        character.collsphere.centre = character.position + character.centreoffset;
        return;
    }
    character.rootbone_index = CAnimModel::bone_root;
    CBone& root = character.bones_vec[CAnimModel::bone_root];
    root.wantedid = character.legsmotion;
    // The root's next index comes from this search: while it names the slot's motion it is
    // still the first match, and the search is spared.
    const std::size_t next = static_cast<std::size_t>(root.nextindex);
    if (next >= root.animotions_vec.size() || root.animotions_vec[next].id != character.legsmotion) {
        // On a miss nextindex stays, so the root goes on with the motion it names if that is in
        // range.
        const std::int32_t found = findmotion(root, character.legsmotion);
        if (found >= 0)
            root.nextindex = found;
        else
            reportmissingmotion();
    }

    CAnimotion* current = rootmotion(character);
    if (current == nullptr || static_cast<std::size_t>(root.nextindex) >= root.animotions_vec.size())
        return;
    const bool ended = current->finished != 0;
    const std::uint8_t collision = collisionswitch(root, *current);
    // Needs the id of the motion that ended, so it precedes the switch; the new motion is then
    // sampled under the turned heading.
    if (ended)
        applyturn(character, root.currid, view, player);
    if (hasposehelpers(character)) {
        const std::array<CVector3f, 6>& p = character.animposehelpers[static_cast<std::size_t>(character.posture)].points;
        character.bodyheight = length(p[0] - p[1]) + 0.1f;
    }
    character.flags[CAnimModel::flag_collisiontest] = collision;

    if (ended) {
        // The next step is measured from 0: if the old motion ended at z = 80 and the new one
        // samples 2, the step is 2 and not -78.
        character.rootpossample = CVector3f{};
        character.prevrootpossample = CVector3f{};
        switchbonemotion(root, now);
        if (player && !keepsview(root.currid))
            view = CQuaternion{};
        // The switch may have moved currindex; the old pointer would then sample the motion just
        // left.
        current = &root.animotions_vec[static_cast<std::size_t>(root.currindex)];
    }

    std::uint8_t marker = 0;
    current->transforms.animrot.sample(now, character.rootrotation, *current, marker);
    current->transforms.animscale.sample(now, root.scale, *current);
    // Takes the motion's own rotation, before the heading is multiplied in below.
    setcorrections(character, character.rootrotation);
    character.flags[CAnimModel::flag_markerreached] = ismarkedmotion(root.currid) && marker != 0 ? 1 : 0;

    const CQuaternion& heading = character.globalrot.rotation;
    character.rootrotation = heading * character.rootrotation;
    // Stored before the squatting case below replaces rootrotation, so the bone keeps the sampled
    // turn that the volumes leave out.
    root.rotation = character.rootrotation;

    current->transforms.animpos.sample(now, character.rootpossample, *current);
    // The track holds positions within the motion, so the frame's movement is the difference of
    // two samples, turned into the world by the heading.
    const CVector3f step = character.rootpossample - character.prevrootpossample;
    character.prevrootpossample = character.rootpossample;
    character.rootdisplacement = rotatebyquaternion(heading, step);

    // Squatting and crawling volumes follow the heading alone.
    if (character.posture == posture_squatting)
        character.rootrotation = heading;
    if (!hasposehelpers(character))
        return;
    fitcollvolumes(character, character.rootrotation, true);
    if (character.flags[CAnimModel::flag_risecleared] == 0 && root.currid == ST_UNSQUOTING &&
        character.animposehelpers.size() > static_cast<std::size_t>(posture_squatting))
        buildstandupbox(character);
}

// Neither switches motions nor touches the root displacement and centreoffset, so a repeated call
// does not move the character on.
void CAnimModel::refreshrootpose(std::uint32_t now)
{
    if (bones_vec.empty())
        return;
    rootbone_index = bone_root;
    CBone& root = bones_vec[bone_root];
    CAnimotion* current = rootmotion(*this);
    if (current == nullptr)
        return;
    std::uint8_t marker = 0;
    current->transforms.animrot.sample(now, rootrotation, *current, marker);
    current->transforms.animscale.sample(now, root.scale, *current);
    flags[flag_markerreached] = ismarkedmotion(root.currid) && marker != 0 ? 1 : 0;
    rootrotation = globalrot.rotation * rootrotation;
    root.rotation = rootrotation;
    if (posture == posture_squatting)
        rootrotation = globalrot.rotation;
    if (!hasposehelpers(*this))
        return;
    collextents = fitcollvolumes(*this, rootrotation, false);
    const std::array<CVector3f, 6>& r = animposehelpers[static_cast<std::size_t>(posture)].rotatedpoints;
    bodyheight = length(r[0] - r[1]) + 0.1f;
}

void CAnimModel::buildenlargedbox(const CVector3f& probe, const CVector3f& centre)
{
    std::array<CVector3f, 3> A{};
    for (std::size_t i = 0; i < 3; ++i) {
        const CVector3f& a = mainbox.axes[i];
        // The projection counts at 2.2 times its length: an axis of 10 and a projection of 5 give
        // 10 + 11 = 21, which is 5.5 more on either side of the centre, enough to cover the probe
        // in both directions.
        const float grow = 2.2f * length(projectonto(probe, a));
        A[i] = a + unit(a) * grow;
    }
    placebox(enlargedbox, A, {length(A[0]), length(A[1]), length(A[2])}, centre);
}

bool CAnimModel::CJumpPhysc::step(const CVector3f& position, std::uint32_t now, CVector3f& verticalout,
                                  CVector3f& horizontalout, std::int32_t animoid, const CQuaternion& heading)
{
    if (restart) {
        std::size_t index = 0;
        while (index < perjumpdata_vec.size() && perjumpdata_vec[index].animoid != animoid)
            ++index;
        // A motion without a launch is no jump: leave the start for a later call.
        if (index == perjumpdata_vec.size())
            return false;
        perjumpdata_index = static_cast<std::int32_t>(index);
        // Makes t 0 for this first call, so the step that launches moves nothing yet.
        lasttick = now;
        jumpposition = position;
        startposition = position;
        // The heading is applied once, at launch; turning during the jump does not bend its path.
        launchvelocity = rotatebyquaternion(heading, perjumpdata_vec[index].launchvelocity);
        horizontalvelocity = {launchvelocity.x, 0.0f, launchvelocity.z};
        restart = 0;
    }
    if (perjumpdata_index < 0 || static_cast<std::size_t>(perjumpdata_index) >= perjumpdata_vec.size())
        return false;
    const float t = static_cast<float>(static_cast<double>(now - lasttick) * 0.001);
    stepseconds = t;
    lasttick = now;
    // More than droplimit below the start ends the jump: false is returned and the outputs are not
    // written.
    if (startposition.y - position.y > perjumpdata_vec[static_cast<std::size_t>(perjumpdata_index)].droplimit)
        return false;
    verticalvelocity = {0.0f, launchvelocity.y, 0.0f};
    verticalout = verticalvelocity;
    jumpposition = position + verticalvelocity * t + gravity * 0.5f * t * t;
    // Replaces the velocity with this step's height change, so both outputs are displacements, one
    // with only y and one without y.
    verticalout.y = jumpposition.y - position.y;
    horizontaldisplacement = horizontalvelocity * t;
    horizontalout = {horizontaldisplacement.x, 0.0f, horizontaldisplacement.z};
    return true;
}
