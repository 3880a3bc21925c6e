#pragma once
// The jump and fall family: one frame of a hero in the air, from the physics step through the
// horizontal and vertical sweeps to the end of the frame.

#include <cstdint>
#include <vector>

#include "geometry/vector.h"

class CAnimModel;
class CScene;
struct CLocomotionFrame;
struct CBox;

// What the stages of one airborne frame hand on to each other.
struct CAirborneFrame {
    CLocomotionFrame& frame;
    CVector3f P;                // trial position
    CVector3f D;                // horizontal step
    CVector3f V;                // vertical step
    bool jumped = false;        // the jump physics ran (a fall's did otherwise)
    bool keepflying = false;
    bool motionchanged = false;
    int reentries = 0;          // re-runs as a fall in this frame
    bool asked = false;         // a flight asked ahead on a scratch body (see flyasked)
};

// Ground jumps, hang jumps, spin jumps and the falls by legs motion.
bool isgroundjump(std::int32_t legs);
bool ishangjump(std::int32_t legs);
bool isspinjump(std::int32_t legs);
bool isjumpmotion(std::int32_t legs);

// The box touches no world triangle in any of the frame's octree leaves (first failure stops).
bool roomfree(const CLocomotionFrame& frame, const CBox& box);

// The stages, in the order a frame runs them.
void runup(CLocomotionFrame& frame);
void hangcatchtoggle(CAirborneFrame& air);
// A jump past its drop limit: true when it became a fall that must run at once.
bool droplimitpassed(CAirborneFrame& air);
void flightsweep(CAirborneFrame& air);
// True when the spin jump met a ceiling it has no room under and bumped.
bool spinjumpceiling(CAirborneFrame& air);
void verticalstage(CAirborneFrame& air);

// Catches in the air at walls and ledges: the climbing wall met by the flight (true when
// caught), the ledge at the edge it met, and the catches of a hang jump that met nothing on
// its way up or down (they end the frame themselves).
enum class LedgeGrab { nottried, nocatch, caught, fell };
bool climbwallgrab(CAirborneFrame& air);
LedgeGrab ledgegrab(CAirborneFrame& air);
void hangjumpcatch(CAirborneFrame& air);

// A jump asked ahead: flown by the frames above on a scratch body, the hero untouched, to say
// what the jump would do from where he stands.
enum class FlightEnd {
    flying,       // not ended yet
    landed,       // stood on a floor (the fall rule's cost in `cost`)
    knockedback,  // bumped off a face: the knock back costs health when its motion ends
    caught,       // caught by a ledge or a wall
    fallpastsafe, // falling, already lower than a safe fall below where the fall began: by the
                  // fall rule, wherever it comes down costs health
    gaveup,       // still in the air after `kMaxAskedFlightFrames`
};
inline constexpr int kMaxAskedFlightFrames = 400;
struct AskedFlight {
    FlightEnd end = FlightEnd::flying;
    int frames = 0;        // frames flown, the take-off's the first
    float cost = 0.0f;     // health the landing took by the fall rule
    CVector3f from, at;    // where it took off, and where the body stands now
    float peak = 0.0f;     // the highest the body stood in the flight
};

// Sets `body` up as the hero taking off on `motion`'s jump as the key rules start it: his
// collision volumes, heading, health and jump table, carried by the run-up's root motion to the
// take-off, the jump's clock to restart. `body` needs no bones: a flight asked ahead only notes
// its motion changes. Asked of where a step would take him first: moved by `by`, and turned by
// `turn` (radians, to his left), his volumes fitted to his pose turned so.
void startaskedjump(const CAnimModel& hero, std::int32_t motion, CAnimModel& body, AskedFlight& flight,
                    const CVector3f& by = {}, float turn = 0.0f);

// Flies up to `frames` more frames of that jump over the world triangles of `nodes`, as the jump
// and fall family would in successive game frames: the physics steps at the game's frame rate,
// the drop limit, the sweeps and their landings, bumps and falls, by the same stages. A flight
// asked ahead changes nothing else: no health is taken from the hero, nothing flashes, D reads as
// let go and no civilian is asked. True once it ended.
bool flyasked(CScene& scene, const std::vector<std::uint32_t>& nodes, CAnimModel& body, AskedFlight& flight, int frames);
