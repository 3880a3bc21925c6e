#pragma once
// One frame of the hero's locomotion and the procedures every motion family shares.

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/sweep.h"
#include "geometry/vector.h"

class CScene;
class CAnimModel;

// Ground limits the families share.
inline constexpr float kStepRise = 15.0f;             // highest contact a step or floor may have
inline constexpr float kFloorCos = -0.8660254f;       // n . down at most this: within 30 degrees of up
inline constexpr int kMaxRetries = 100;               // a probe loop gives up past this count
inline constexpr float kStepClear = 1.0f;             // a step up stands his feet this far over its contact

// A contact at most a step over his feet is a floor he steps up or lands on; higher, a wall.
inline bool isstep(float rise) { return rise <= kStepRise; }

// Whether a walk stops at a contact `rise` above his feet: higher than a step, or on a face
// (`face` its unit normal; none for an edge or a corner, which he steps up) steeper than a floor
// against `down`. A kerb's bevel is such a face: lower than a step, too steep to walk on.
inline bool walkstopsat(float rise, const CVector3f* face, const CVector3f& down)
{
    return !isstep(rise) || (face != nullptr && dot(*face, down) > kFloorCos);
}

// Whether a walk along `motion` meets a wall head-on, `away` the way on the ground plan from the
// contact to his middle: within 45 degrees of it he stops there; farther round, he slides along
// the wall.
inline constexpr float kHeadOnCos = 0.70710677f;
inline bool meetsheadon(const CVector3f& motion, const CVector3f& away)
{
    return dot(unit(motion), -away) >= kHeadOnCos;
}

// What a family works with during one frame: the world, the hero, the frame's octree leaves
// and tick, the slots as read at the dispatch, and the one hit record every sweep fills.
struct CLocomotionFrame {
    CScene& scene;
    CAnimModel& hero;
    const std::vector<std::uint32_t>& nodes;
    std::uint32_t tick = 0;
    std::int32_t legs = 0;      // legsmotion at the dispatch
    std::int32_t arms = 0;      // armsmotion at the dispatch
    CCollResult hitrecord;

    // The upper body plays the legs' motion (judged by the dispatch values).
    bool upperinstep() const { return legs == arms; }
};

// How the upper body takes part in an immediate motion change.
enum class UpperSwitch {
    instep,     // follows the legs when the slots were equal at the dispatch
    runstop,    // a run's stop: by the arms slot as dispatched (slow run: stand, fast run: shield)
};

// The upper body switches to `motion` at the next bone update: switchupperbodyatonce
// (anim/motionswitch.h) under the locomotion's name.
void switchupperbodynow(CAnimModel& character, std::int32_t motion);

// The immediate motion change: root switch, legs and first torso bone finished, posture,
// motion data (unless `selectdata` is false), legs slot, then the upper body by `upper`.
void switchmotionnow(CLocomotionFrame& frame, std::int32_t motion, std::int32_t posture,
                     UpperSwitch upper = UpperSwitch::instep, bool selectdata = true);

// The fall: ST_FALLING with the fall physics restarted, `velocity` as its velocity and 0.6
// of `carried` carried along.
void startfall(CLocomotionFrame& frame, const CVector3f& velocity = {}, const CVector3f& carried = {});

// Gathers the world triangles within the main box lengthened by `reach` around `centre` and
// places the hero's volumes at `centre`.
void gathertriangles(CLocomotionFrame& frame, const CVector3f& reach, const CVector3f& centre);

// Sweeps the placed ellipsoid by `motion` into the freshly reset hit record; the hit kind.
std::int32_t sweep(CLocomotionFrame& frame, const CVector3f& motion);

// The nearest gathered triangle crossed by start + t motion, 0 <= t <= 1; only those of
// climbable world objects when `climbableonly`.
CCollResult segmentprobe(const CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion,
                         bool climbableonly = false);
// The same, testing every gathered triangle in full: the plain form the one above, which
// passes over triangles out of the segment's reach, is held to.
CCollResult segmentprobeplain(const CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion,
                              bool climbableonly = false);

// Height of `contact` above the feet of the hero standing at `trial`.
float contactrise(const CAnimModel& hero, const CVector3f& contact, const CVector3f& trial);

// Moves `trial` horizontally off the contact that the sweep by `motion` from it found, two
// units clear of the ellipsoid's outline. False, with `trial` unchanged, when no push can be
// made (a singular ellipsoid or a push of zero length): the probe loop must give up.
bool pushout(const CLocomotionFrame& frame, CVector3f& trial, const CVector3f& motion);

// How the ground move ended: moved (`trial` is where the motion, its slides and steps took
// it, or where the adjustment limit left it), or blocked by a wall met head-on, a steep face
// or an obstacle above the step height (the hit record holds the contact; nothing written).
enum class GroundMove { moved, blocked };

// The ground move the hero's walk and run and the civilians share: slides along walls met at
// a glancing angle, climbs edges up to the step height and follows walkable floors. Leaves
// `trial` and `motion` where the move ended.
GroundMove groundmove(CLocomotionFrame& frame, CVector3f& trial, CVector3f& motion);

// A ground move made a share at a time: where it has got to (as `groundmove` leaves `trial` and
// `motion`) and the adjustments made so far.
struct GroundMoveRun {
    CVector3f trial, motion;
    int retries = 0;
};

// The ground move `run` holds, carried on for at most `passes` more sweep passes (each a gather
// and a sweep), spending them as it makes them: how it ended, or nothing when the passes ran out
// first; `run` and the hero's volumes as this leaves them then carry it on from there. Made with
// passes enough, it is `groundmove`.
std::optional<GroundMove> groundmoveon(CLocomotionFrame& frame, GroundMoveRun& run, int& passes);

// The sweep passes of the ground move from `trial`: gathers, sweeps and slides `motion` along
// walls met at a glancing angle until a pass meets nothing or a contact it does not slide
// along, or `retries` passes the limit. The kind of the last contact (the hit record holds it).
std::int32_t groundpasses(CLocomotionFrame& frame, const CVector3f& trial, CVector3f& motion, int& retries);

// The motion up to the hit record's face contact, its rest laid along that face and one unit
// off it.
void slidealonghitface(const CLocomotionFrame& frame, CVector3f& motion);

// What the floor settle below `trial` found.
enum class FloorSettle {
    settled,       // feet one unit above the floor or the low contact; position written
    stopped,       // a steep face or a contact above the step height below; nothing written
    caught,        // no floor but something within reach: put on it (one unit back along
                   // `motion`, one up) unless `caught` was already set; then it is
    nothingbelow,  // nothing within reach; nothing written
};

// The floor settle after a ground move. `caught` is cleared when a floor is found.
FloorSettle floorsettle(CLocomotionFrame& frame, CVector3f trial, const CVector3f& motion, std::uint8_t& caught);

// The unit normal of the triangle the hit record names.
CVector3f hitnormal(const CLocomotionFrame& frame);
CVector3f hitnormal(const CScene& scene, const CCollResult& result);
