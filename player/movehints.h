#pragma once
// The words that say which keys move the hero on from where he stands (hang, climb, jump up or
// down, step back, open the door...) and where the items still lying are. Worked out once per
// game frame, after the pose and the camera, into the scene's `CMoveHints`; the heads-up display
// only draws them. The steps of that work are in player/movehintsteps.h; the words of each kind
// (items, jumps and edges, hangs and climbs, doors, the walk's own asks) in the files
// player/movehintworld.h names.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/sightline.h"
#include "geometry/vector.h"
#include "player/locomotionframe.h"
#include "player/airborne.h"
#include "player/playercontrol.h"

class CScene;

// The item words on his line ahead: a walk on with the use key, all three keys pressed together
// (the use key pressed first starts its own reach, and the walk hardly moves him), held while
// the walk carries him to the item and the use key takes it.
inline constexpr std::string_view walkonwords = "ahead: hold Up+Shift+Ctrl till he takes it";

// A walk on that leaves him no farther than this from where he stands, on the ground plan, has
// not moved him: the blocked words ask the walk's own move for it. Stopped a unit off a face, or
// let on a fraction of a stride before one stops him, he has gone nowhere a player sees.
inline constexpr float kWalkGoesNowhere = 2.0f;

// One frame's hint words and what the hints keep between frames. Part of the scene, so a
// level load (a fresh scene) resets it. The strings and the scratch lists keep their
// capacity: once grown, a frame's hints allocate nothing.
struct CMoveHints {
    std::string move;       // what a key does where he stands; empty with none
    std::string reach;      // under the item's icon; empty with no item hint
    std::string valuables;  // how many valuables are left, and the way to the nearest
    std::string items;      // the same of the other items
    bool hasitem = false;   // an item's icon stands over `reach`
    bool itemnear = false;  // a step or two away, not in reach: drawn faint
    ItemInReach item;

    // A walk stopped at an edge: set in the frame the walk's pull-back onto an edge is made,
    // cleared once he jumps, runs, slides, squats or hangs, or a walk finds a floor again. The
    // walk's own byte outlives jumps and levels; the words must not.
    bool edgestop = false;
    bool edgecaughtbefore = false;  // the walk's byte as the last frame left it
    bool edgeprimed = false;        // false until the level's first frame read the byte

    // The world near him the hints look at, gathered once a frame from the octree: the leaves
    // round him, and the hang edges of the triangles there that the movement collides with, in
    // model, triangle and edge order.
    struct Rim {
        std::int32_t model = 0;
        std::uint32_t triangle = 0, edge = 0;
        CVector3f a, b;
        CVector3f modello, modelhi;  // the box round its model's, aligned with the world's axes
    };
    std::vector<std::uint32_t> nodes;
    std::vector<Rim> rims;
    std::vector<CVector3f> spots;
    // The faces of those leaves the movement collides with, doors as they stand, in cells of the
    // ground plan: every way and probe the hints ask reads these.
    CSightFaces faces;

    // What the way test answered this frame, by the way's two ends: the hints ask one way many
    // times a frame (the room over one rim, his head's room, for each jump they try). A table
    // of fixed size, its entries of older frames free; forgotten with each gather. Off, every
    // way is asked afresh (the plain form, which tests hold the words to).
    struct Way {
        CVector3f a, b;
        std::uint32_t frame = 0;
        bool blocked = false;
    };
    mutable std::vector<Way> ways;
    std::uint32_t wayframe = 0;
    bool remembersways = true;
    // His collision volumes as the hints ask the walk's own move of them: a copy made afresh for
    // each walk asked, so the movement's gathering and placing never touch the hero. Its list of
    // gathered faces keeps its capacity.
    mutable CAnimModel walker;
    // Words the hold hints put together (the taps along a rim or a wall), which the words of
    // another kind then name; keeps its capacity.
    mutable std::string holdwords;
    // Where he stood and faced when a move was asked, the doors as they stood: a kept answer
    // holds while all of it is as it was.
    struct Stand {
        CVector3f at, centreoffset;
        float heading = 0.0f, doors = 0.0f;
        friend bool operator==(const Stand&, const Stand&) = default;
    };
    // A walk asked: where he stood, the way and the travel.
    struct WalkAsked {
        Stand stand;
        CVector3f way;
        float travel = 0.0f;
        bool set = false;
    };
    // The sweep passes the walks asked may still make this frame: the frame's update bounds them,
    // unbounded elsewhere. A walk the passes run out on is carried on from where it got the next
    // time it is asked (`moveon`, `tapon`); till then `walkwaiting` is set (as by a jump asked
    // and not yet flown, `jumps`), and the step that asked it says nothing.
    mutable int walkpassesleft = std::numeric_limits<int>::max();
    mutable bool walkwaiting = false;
    // What the walk's own move made of the walks the hints ask (a tap aside or back, a walk on
    // to an item or up a stair, a walk up to a face), each from `from`, an offset from where he stands: where it left him,
    // how far along it got and whether it went the whole way onto a floor. Kept by the walk's
    // keys while he stands and faces as asked, forgotten once he does not. A move the frame's
    // passes run out on is carried on, on `stepper`, from where it got (`moveon`), as a walk is.
    struct MoveAsked {
        WalkAsked asked;
        CVector3f from, end;
        float reach = 0.0f;
        bool goes = false;
    };
    mutable std::vector<MoveAsked> movesasked;
    struct MoveOn {
        MoveAsked asked;
        GroundMoveRun run;
        bool set = false;
    };
    mutable MoveOn moveon;
    mutable CAnimModel stepper;
    // What the first frame of a step or a walk asked of the movement answered (`firstframe`),
    // by where he stood and faced, the motion, the doors' poses and the walk's edge byte: kept
    // across frames as the walks are.
    struct TapAsked {
        Stand stand;
        std::int32_t motion = 0;
        std::uint8_t answer = 0;
        bool edge = false, set = false;
    };
    mutable std::array<TapAsked, 8> tapsasked{};
    mutable std::uint8_t nexttapasked = 0;
    // A first frame the frame's passes ran out on, carried on from where its move got the next
    // time it is asked, as a walk is (`moveon`).
    struct TapOn {
        TapAsked asked;
        GroundMoveRun run;
        bool set = false;
    };
    mutable TapOn tapon;
    // His front jumps asked ahead, flown on `flier` by the jump's own frames: from where he
    // stands, or from where taps back or aside or a turn would put him first (`by`, `turn`).
    // Kept while he stands where they were asked, as he faced, the doors as they stood. One
    // flight at a time is flown on, `flightframes` frames of it a frame (0: flown whole at once,
    // a record worked out afresh); a jump asked while another flies waits its turn, and the words
    // that asked it wait too (`walkwaiting`).
    struct JumpAsked {
        CVector3f by;
        float turn = 0.0f;
        AskedFlight flight;
    };
    struct JumpsAsked {
        Stand stand;
        bool set = false;
        std::array<JumpAsked, 96> flown{};
        std::uint8_t count = 0;
        JumpAsked flying;
        bool inflight = false;
        std::uint32_t flyingframe = 0;  // the frame of ways it was last flown in
        std::uint32_t budgetframe = 0;  // the frame of ways whose flight frames `budget` counts
        int budget = 0;
    };
    mutable JumpsAsked jumps;
    mutable CAnimModel flier;
    int flightframes = 0;
};

// The frame's hints into `scene.movehints`: the edge stop first, then the world near him and
// the words (the steps of player/movehintsteps.h). Runs once per game frame after the pose and
// the camera.
void updatemovehints(CScene& scene);
