/*
 * Poses a character's skeleton for one frame: walks from the root down, moves finished bones on to
 * their next motion, samples rotation and scale, and places each visited bone from its parent.
 * updatebones creates a BoneWalk whose run pops bones from a stack, and visit handles each one,
 * with a separate path for the head. A child reads its parent's motion, rotation and position, so
 * parents must come first. The root's rotation is sampled here only when it switches motion, so it
 * has to be set before the call. Mouse look also changes the camera and the character's alpha.
 */
#include "anim/bones.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "base/oncebox.h"
#include "platform/platform.h"
#include "render/camera.h"
#include "shell/ogl.h"

namespace {

// At or below this length unitiflong returns the vector as it is, which avoids dividing by zero.
constexpr float kTinyLength = 0.00001f;
// 100 pixels off the centre turn the head by 0.2 radians.
constexpr float kLookRate = 0.002f;                 // radians per pixel of mouse travel
constexpr float kLookAlpha = 0.2f;                  // the hero seen through while looking

CVector3f unitiflong(const CVector3f& v)
{
    const float len = length(v);
    if (len > kTinyLength)
        return {v.x / len, v.y / len, v.z / len};
    return v;
}

// The rotation by `angle` about the unit axis `axis`, the trigonometry in double.
CQuaternion axisrotation(const CVector3f& axis, float angle)
{
    // A quaternion holds the half angle, so an angle of 0 gives (1, 0, 0, 0). The result has unit
    // length only if `axis` has.
    const double half = static_cast<double>(angle * 0.5f);
    const float s = static_cast<float>(std::sin(half));
    return {static_cast<float>(std::cos(half)), axis.x * s, axis.y * s, axis.z * s};
}

// Two runs of nine bones; 21 between them is not included. visit uses this to decide which bones
// may take the weapon's pitch.
bool isarmbone(std::size_t index) { return (index >= 12 && index <= 20) || (index >= 22 && index <= 30); }

// One bone waiting on the walk's stack: its parent (-1 for the root) and whether the
// parent's rotation places it.
struct PendingBone {
    std::uint32_t index;
    std::int32_t parent;
    bool followparent;
};

// Keeps references to the arguments of updatebones, so it must not outlive that call.
class BoneWalk {
public:
    BoneWalk(CAnimModel& character, std::uint32_t now, const CBoneWalkInput& input, CCamera& camera)
        : m_(character), now_(now), in_(input), camera_(camera)
    {
    }

    void run()
    {
        // The skeleton may be deep: an explicit stack in the recursive walk's order. It is
        // kept between frames, so the walk allocates only while it grows.
        static thread_local std::vector<PendingBone> stack;
        // The stack outlives the walk, so entries from an earlier one must go. One stack serves
        // the whole thread, so a walk must not start another from within.
        stack.clear();
        stack.push_back({CAnimModel::bone_root, -1, true});
        while (!stack.empty()) {
            // Copied because pop_back destroys the entry and the pushes below may move the
            // storage.
            const PendingBone pending = stack.back();
            stack.pop_back();
            // Skipping the pushes is what leaves the whole subtree untouched.
            if (!visit(pending))
                continue;
            const CBone& bone = m_.bones_vec[pending.index];
            const bool root = pending.index == CAnimModel::bone_root;
            const CAnimRot& rootrot = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].transforms.animrot;
            // Pushed in reverse so that the first child is popped first: children a, b, c go on as
            // c, b, a, and a's subtree is finished before b starts.
            for (auto child = bone.children.rbegin(); child != bone.children.rend(); ++child) {
                // Below the root the choice is inherited, so what the root decides for a chain
                // holds down to its last bone.
                bool follow = pending.followparent;
                if (root) {
                    // The root leads the leg and torso chains only.
                    const std::int32_t group = m_.bones_vec[*child].group;
                    if (group == CAnimModel::group_legs)
                        follow = rootrot.proplegbones != 0;
                    else if (group == CAnimModel::group_torso)
                        follow = rootrot.proptorsobone != 0;
                    else
                        continue;
                }
                stack.push_back({*child, static_cast<std::int32_t>(pending.index), follow});
            }
        }
    }

private:
    CAnimModel& m_;
    std::uint32_t now_;
    const CBoneWalkInput& in_;
    CCamera& camera_;

    const CQuaternion& heading() const { return m_.globalrot.rotation; }

    static void reportbadindex() { showboxonce("ERROR", "currindex > animotions.size(): at updatebones(...)"); }

    // The root takes the legs' motion even when it is in the torso group. A bone in no known group
    // keeps the id it already wanted.
    std::int32_t slotmotion(const CBone& bone, std::uint32_t index) const
    {
        switch (bone.group) {
        case CAnimModel::group_legs:
            return m_.legsmotion;
        case CAnimModel::group_torso:
            return index == CAnimModel::bone_root ? m_.legsmotion : m_.torsomotion;
        case CAnimModel::group_arms:
            return m_.armsmotion;
        case CAnimModel::group_head:
            return m_.headmotion;
        default:
            return bone.wantedid;
        }
    }

    // Switches the bone when its motion ran out (the root only on request). False when its
    // motion index names no motion: the bone and its subtree keep their last pose.
    bool switchifdone(CBone& bone, std::uint32_t index, std::int32_t parentindex, std::int32_t parentid)
    {
        // The cast turns a negative index into a huge one, so a single comparison catches both
        // ends.
        if (static_cast<std::size_t>(bone.currindex) >= bone.animotions_vec.size()) {
            reportbadindex();
            return false;
        }
        CBone& root = m_.bones_vec[CAnimModel::bone_root];
        // An unfinished motion simply plays on. A finished root also stays on its motion until
        // switchrequest is set.
        if (!bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished ||
            (index == CAnimModel::bone_root && !root.switchrequest))
            return true;
        // Cleared by whichever bone gets this far. The root is visited first, so it sees the
        // request before another bone in this walk can clear it.
        root.switchrequest = 0;
        bone.wantedid = slotmotion(bone, index);
        // A parent that wants the same motion lends its index and saves the search. This relies on
        // parent and child listing that motion at the same place in animotions_vec.
        if (parentindex >= 0 && parentid == bone.wantedid) {
            bone.nextindex = parentindex;
        } else {
            // When the motion is not found, nextindex keeps its earlier value and the switch goes
            // ahead with that, provided it passes the range check below.
            const std::int32_t found = findmotion(bone, bone.wantedid);
            if (found >= 0)
                bone.nextindex = found;
            else
                reportmissingmotion();
        }
        if (static_cast<std::size_t>(bone.nextindex) >= bone.animotions_vec.size()) {
            reportbadindex();
            return false;
        }
        // visit does not sample the root's rotation, so after a switch restartroot has to do it.
        switchbonemotion(bone, now_);
        if (index == CAnimModel::bone_root)
            restartroot(bone);
        return true;
    }

    // The root switched within the frame: its new motion's first sample and root motion.
    void restartroot(CBone& root)
    {
        // With both samples at zero, the step below is measured from zero and not from where the
        // old motion ended. A first sample of (0, 0, 2) gives a step of (0, 0, 2).
        m_.rootpossample = CVector3f{};
        m_.prevrootpossample = CVector3f{};
        m_.rootbone_index = CAnimModel::bone_root;
        CAnimotion& motion = root.animotions_vec[static_cast<std::size_t>(root.currindex)];
        std::uint8_t marker = 0;
        motion.transforms.animrot.sample(now_, m_.rootrotation, motion, marker);
        // The sample is relative to the heading, so the heading is multiplied in before the bone
        // takes the result.
        m_.rootrotation = heading() * m_.rootrotation;
        root.rotation = m_.rootrotation;
        motion.transforms.animpos.sample(now_, m_.rootpossample, motion);
        const CVector3f step = m_.rootpossample - m_.prevrootpossample;
        // Stored so that the next step can be measured from this sample.
        m_.prevrootpossample = m_.rootpossample;
        m_.rootdisplacement = rotatebyquaternion(heading(), step);
        motion.transforms.animscale.sample(now_, root.scale, motion);
    }

    bool visit(const PendingBone& pending)
    {
        CBone& bone = m_.bones_vec[pending.index];
        // The root keeps these defaults; -1 stops switchifdone from borrowing a parent's index.
        std::int32_t parentindex = -1;
        std::int32_t parentid = NONE;
        CQuaternion parentrotation;
        CVector3f parentposition;
        if (pending.parent >= 0) {
            const CBone& parent = m_.bones_vec[static_cast<std::size_t>(pending.parent)];
            parentindex = parent.nextindex;
            parentid = parent.wantedid;
            parentrotation = parent.rotation;
            parentposition = parent.position;
        }
        // The switch comes before sampling, so a bone that changes motion already shows the new
        // one in this frame.
        if (!switchifdone(bone, pending.index, parentindex, parentid))
            return false;

        if (pending.index == static_cast<std::uint32_t>(CAnimModel::bone_head)) {
            headbone(bone);
        } else if (pending.index != CAnimModel::bone_root) {
            CAnimotion& motion = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)];
            std::uint8_t marker = 0;
            motion.transforms.animrot.sample(now_, bone.rotation, motion, marker);
            motion.transforms.animscale.sample(now_, bone.scale, motion);
            // rotationrule expects the fresh sample in bone.rotation and overwrites it with the
            // final rotation.
            rotationrule(bone, isarmbone(pending.index));
        }

        const CQuaternion& R = pending.followparent ? parentrotation : heading();
        // Only the offset is rotated; the translation is added as it stands. The bone's own
        // rotation does not move it, but moves children that follow it.
        bone.position = (rotatebyquaternion(R, bone.offset) + bone.translation) + parentposition;
        return true;
    }

    // The current weapon when the character can use it, else null.
    const CAnimModelAccess::CWeapon* usableweapon() const
    {
        const CAnimModelAccess& carried = m_.animmodelaccess;
        const std::int32_t index = carried.curweapon_index;
        if (index < 0 || static_cast<std::size_t>(index) >= carried.weapons_vec.size())
            return nullptr;
        const CAnimModelAccess::CWeapon& weapon = carried.weapons_vec[static_cast<std::size_t>(index)];
        // A weapon that is not owned, or the flag, leaves the arms without weapon pitch.
        if (!weapon.owned || m_.flags[CAnimModel::flag_armaimoff])
            return nullptr;
        return &weapon;
    }

    // The weapon's pitch about the character's horizontal axis.
    CQuaternion pitchrotation(const CAnimModelAccess::CWeapon& weapon) const
    {
        return axisrotation(unitiflong(m_.collsphere.semiaxes[0]), -weapon.pitch);
    }

    // `rotation` holds the sampled L: the aim overlay, the correction and the heading.
    void rotationrule(CBone& bone, bool armbone)
    {
        // The sample is copied because bone.rotation is about to be replaced. Quaternion products
        // do not commute, so the order of the factors below matters.
        const CQuaternion L = bone.rotation;
        const CQuaternion& H = heading();
        const CAnimModelAccess::CWeapon* weapon = armbone ? usableweapon() : nullptr;
        if (weapon != nullptr) {
            // The player's aim state comes from the weapon itself, another character's from the
            // input.
            const std::int32_t aimstate = in_.player ? weapon->state : in_.weaponstate;
            if (aimstate == 4 && weapon->mouseaim) {
                // Stored in aimrot, so the last mouse aim still applies in later frames when this
                // branch is not taken.
                bone.aimrot = pitchrotation(*weapon);
                bone.rotation = bone.aimrot * bone.correctionrot * H * L;
                return;
            }
            if (weapon->state == 4) {
                // The pitch is multiplied in without being stored, so it does not build up in
                // aimrot from frame to frame.
                bone.rotation = bone.aimrot * pitchrotation(*weapon) * bone.correctionrot * H * L;
                return;
            }
        }
        if (m_.flags[CAnimModel::flag_armaimoff])
            bone.aimrot = CQuaternion{};
        bone.rotation = bone.aimrot * bone.correctionrot * H * L;
    }

    // --- The head: the hero's mouse look, its return, a civilian's staring, or its motion.

    CAnimotion& headmotion(CBone& head) { return head.animotions_vec[static_cast<std::size_t>(head.currindex)]; }

    // Samples the head's rotation into `rotation` and its scale; gives the rotation.
    CQuaternion samplehead(CBone& head)
    {
        CAnimotion& motion = headmotion(head);
        std::uint8_t marker = 0;
        motion.transforms.animrot.sample(now_, head.rotation, motion, marker);
        motion.transforms.animscale.sample(now_, head.scale, motion);
        return head.rotation;
    }

    // Reads the first arm bone as the sign of what the arms are playing; armbonesids_vec must not
    // be empty.
    std::int32_t armsid() const { return m_.bones_vec[m_.armbonesids_vec[0]].currid; }

    // Takes head.rotation as input and overwrites it, so it needs a newly set rotation each time;
    // a second call would apply the heading twice.
    void composelook(CBone& head) { head.rotation = head.rotation * heading() * head.aimrot * head.correctionrot; }

    void lookstep(CBone& head)
    {
        CHeadMouseControl& look = m_.headmousecontrol;
        const int halfwidth = screenwidth / 2;
        const int halfheight = screenheight / 2;
        if (in_.cursor.y != halfheight) {
            const float d = static_cast<float>(in_.cursor.y - halfheight) * kLookRate;
            // A step that would reach or pass a limit is dropped whole, not clamped: at pitch 0.99
            // with a maximum of 1.0, a step of 0.02 leaves 0.99. lookrot changes only together
            // with the angle.
            const float p = look.pitch + d;
            if (p < look.pitchmax && p > look.pitchmin) {
                look.pitch = p;
                // The pitch axis is turned by the yaw so far, so looking up and down follows the
                // way the head faces.
                const CVector3f u = rotatebyquaternion(axisrotation({0.0f, 1.0f, 0.0f}, look.yaw),
                                                       unitiflong(m_.collsphere.semiaxes[0]));
                look.lookrot = axisrotation(u, d) * look.lookrot;
            }
        }
        if (in_.cursor.x != halfwidth) {
            const float d = static_cast<float>(halfwidth - in_.cursor.x) * kLookRate;
            const float y = look.yaw + d;
            if (y < look.yawmax && y > look.yawmin) {
                look.yaw = y;
                look.lookrot = axisrotation(unitiflong(m_.collsphere.semiaxes[1]), d) * look.lookrot;
            }
        }
        // Recentring makes the next frame's offset from the centre the new mouse travel alone.
        platform::warpcursor(halfwidth, halfheight);
        head.rotation = look.lookrot;
    }

    // True while the head blends back towards its motion.
    bool returnblend(CBone& head)
    {
        CHeadMouseControl& look = m_.headmousecontrol;
        const float e = static_cast<float>(now_ - look.returnstart);
        const float duration = static_cast<float>(look.returnduration);
        // A duration of 0 also ends here, which keeps the division below from dividing by zero.
        // The blend is dropped early if the arms change motion.
        if (!(duration > e) || armsid() != look.returnid)
            return false;
        // 125 units into a duration of 500 gives a weight of 0.25.
        nlerp(look.lookrot, look.returnrot, head.rotation, e / duration);
        CAnimotion& motion = headmotion(head);
        motion.transforms.animscale.sample(now_, head.scale, motion);
        composelook(head);
        return true;
    }

    // Angles and lookrot are cleared together because they describe the same turn. The limits and
    // returnduration stay.
    void resetlook()
    {
        CHeadMouseControl& look = m_.headmousecontrol;
        look.returning = 0;
        look.active = 0;
        look.pitch = 0.0f;
        look.yaw = 0.0f;
        look.returnstart = 0;
        look.returnid = NONE;
        look.returnrot = CQuaternion{};
        look.lookrot = look.returnrot;
    }

    // The head bones take the arms' motion, cursors and times, and play in step from here.
    void resynchead(CBone& head)
    {
        const CBone& arm = m_.bones_vec[m_.armbonesids_vec[0]];
        m_.headmotion = arm.currid;
        const CTransforms& from = arm.animotions_vec[static_cast<std::size_t>(arm.currindex)].transforms;
        for (std::uint32_t h : m_.headbonesids_vec) {
            CBone& bone = m_.bones_vec[h];
            bone.currid = arm.currid;
            bone.currindex = arm.currindex;
            // The arm's index is used unchecked, so each head bone needs a motion at that
            // position.
            CAnimotion& motion = bone.animotions_vec[static_cast<std::size_t>(arm.currindex)];
            motion.finished = 0;
            CTransforms& to = motion.transforms;
            copycursors(from.animpos, to.animpos);
            copycursors(from.animrot, to.animrot);
            copycursors(from.animscale, to.animscale);
        }
        // Sampled after the cursors are copied, so the head's pose already matches the arms' time.
        const CQuaternion L = samplehead(head);
        head.rotation = heading() * L * head.aimrot * head.correctionrot;
    }

    // Copies the playback position only; the head's tracks keep their own keys.
    template <class Track>
    static void copycursors(const Track& from, Track& to)
    {
        to.starttime = from.starttime;
        to.elapsedtime = from.elapsedtime;
        to.prevkey = from.prevkey;
        to.currkey = from.currkey;
    }

    void headbone(CBone& head)
    {
        CHeadMouseControl& look = m_.headmousecontrol;
        // A dead character or one that is not the player counts as not pressing, which also ends a
        // look in progress.
        const bool button = in_.rightbutton && !m_.flags[CAnimModel::flag_isdead] && in_.player;
        const CQuaternion& H = heading();
        if (button && look.active) {
            lookstep(head);
            composelook(head);
        } else if (button && look.returning) {
            if (!returnblend(head))
                resetlook();
        } else if (button) {
            const CBone& legs = m_.bones_vec[m_.legbonesids_vec[0]];
            // A look starts only while legs and arms play the same motion and the camera is in
            // mode 0; otherwise the head follows its motion below.
            if (legs.currid == armsid() && camera_.mode == 0) {
                samplehead(head);
                look.active = 1;
                camera_.mode = 1;
                m_.alpha = kLookAlpha;
                lookstep(head);
                composelook(head);
                return;
            }
            const CQuaternion L = samplehead(head);
            const CAnimModelAccess& carried = m_.animmodelaccess;
            const std::int32_t w = carried.curweapon_index;
            const bool aiming = w >= 0 && static_cast<std::size_t>(w) < carried.weapons_vec.size() &&
                                carried.weapons_vec[static_cast<std::size_t>(w)].state == 4;
            head.rotation = aiming ? head.aimrot * head.correctionrot * H * L : H * L * head.aimrot * head.correctionrot;
        } else if (look.active) {
            // Letting go turns the look into a return and restores camera and alpha at once. The
            // current time and the arms' motion are kept for returnblend.
            look.active = 0;
            look.returning = 1;
            camera_.orbitrotation = CQuaternion{};
            camera_.mode = 0;
            m_.alpha = 1.0f;
            look.returnstart = now_;
            look.returnid = armsid();
            samplehead(head);
            nlerp(look.lookrot, look.returnrot, head.rotation, 0.0f);
            composelook(head);
        } else if (look.returning) {
            // Once the return is over, the head rejoins the arms, since its own cursors were not
            // sampled during the look.
            if (!returnblend(head)) {
                resetlook();
                resynchead(head);
            }
        } else {
            CAnimotion& motion = headmotion(head);
            motion.transforms.animscale.sample(now_, head.scale, motion);
            // The caller has already put a rotation in the head, so only the scale is sampled.
            if (in_.headsupplied) {
                composelook(head);
                return;
            }
            std::uint8_t marker = 0;
            motion.transforms.animrot.sample(now_, head.rotation, motion, marker);
            // Passing true lets the head take the weapon's pitch like an arm bone.
            rotationrule(head, true);
        }
    }
};

}  // namespace

void updatebones(CAnimModel& character, std::uint32_t now, const CBoneWalkInput& input, CCamera& camera)
{
    // run starts at the root without a check, so an empty skeleton has to stop here.
    if (character.bones_vec.empty())
        return;
    BoneWalk(character, now, input, camera).run();
}
