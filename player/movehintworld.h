#pragma once
// What the move hint files share, and none of the rest of the game: the world a frame's hints
// read, the settings several kinds of hint use, and what one kind asks of another. Which file
// holds what:
//   player/movehints.cpp      the frame's hints (`updatemovehints`) and the steps of
//                             player/movehintsteps.h, the edge stop, the move words' order
//                             (`movewords`);
//   player/movehintworld.cpp  the world gathered round him once a frame (`gatherworld`), the
//                             ways blocked (`wayblocked`), his feet and facing, the lengths of a
//                             frame's walk and of short taps, the tapped words (`tapsthen`);
//   player/movehintitems.cpp  the item hint and its step words (`hintof`, `stepwords`,
//                             `stepblocked`) and the count lines (`valuablesleftinto`,
//                             `itemsleftinto`);
//   player/movehintjumps.cpp  jumps and edges: his front jump asked of the jump itself, from
//                             where he stands or where taps back or aside or a turn would put
//                             him (`jumpasked`, `frontjump`), the rims ahead (`jumprim`) and the
//                             taps back before a jump (`jumptapsback`), the step aside or the
//                             turn before it (`jumpupbefore`, `stepasidewords`), a face too high
//                             (`facebefore`), a fall that hurts (`frontjumphurts`), the edge
//                             words (`edgewords`), a top only the jump takes him onto
//                             (`jumpfromstop`);
//   player/movehintholds.cpp  hangs and climbs: a wall or rim D takes before him
//                             (`climbablebefore`, `hangablebefore`), the way along a face too
//                             high to one (`toohighholdwords`), the pull-up's room, the words
//                             while hanging or climbing (`hangingwords`, `climbwallwords`,
//                             `holdwords`);
//   player/movehinthangdown.cpp  the hang down from a rim at his feet (`hangdownbeside`);
//   player/movehintdoors.cpp  the door words (`doorheldwords`, `shutdoorwords`);
//   player/movehintwalk.cpp   the walk's own asks (`walkmove`: the walk's own move and floor
//                             settle on a copy of his volumes; `tapsaside`), the first frame of
//                             a tap or a walk as the movement plays it (`tapstarts`,
//                             `walkonholds`) and the blocked words (`steepbefore`,
//                             `blockedwords`).
// Each kind's own settings stand at the head of its file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/box.h"
#include "geometry/sweep.h"
#include "player/locomotionframe.h"
#include "player/movehints.h"
#include "player/playercontrol.h"

class CScene;

namespace movehint {

// The world the hints look at in one frame: the scene, and the leaves and rims near him
// gathered from its octree.
struct HintWorld {
    const CScene& scene;
    const CMoveHints& near;
};

// Settings several kinds of hint share.
// The room over a top a jump would land him on, looked for this high, this far in from the rim
// and this far either side. The flight's landing asks for no room (it stands him on whatever
// top it meets); these are the hint's own look, so that it never sends him up onto a top with a
// face low over it.
constexpr float hanghintclear = 150.0f;
constexpr float roominward = 30.0f;
constexpr float roomhalfwidth = 35.0f;
// Turned less than this from square (the sine of 15 degrees), he is not asked to turn.
constexpr float squaretolerance = 0.26f;
// Just over the walk's step: a face this high over his feet stops a walk.
constexpr float blockedrise = kStepRise + 1.0f;
// The hang edges gathered reach this far below his feet, and a rim of the top he stands on lies
// within it of his feet: his soles stand a unit over the floor.
constexpr float rimsbelowfeet = 5.0f;
// How many frames of his front jumps asked ahead (`frontjump`, the jump words' own) one game
// frame's hints fly, each a few sweeps of his body: a jump down flies some twenty five before it
// lands or falls past a safe height, so it is mostly answered in the frame it is asked; the taps
// back before a jump up ask a jump from each, and their words wait the frames those take.
constexpr int jumpframesaframe = 40;

// The heights over his feet between which the hang jump's catch takes a rim.
struct HangBand {
    float lowest = 0.0f, highest = 0.0f;
};

// The item the hint shows, the label under it and whether it is only near (drawn faint).
struct Hint {
    ItemInReach item;
    const char* label;
    bool near;
};

// What the climb and hang hints find before him: a wall or rim D takes hold of, `away` how far
// off it he stands (within catchreach, D takes it from here; beyond, a walk up to it first);
// short of one, `turn` the way a turn would bring one within the grab (above 0 to his left,
// below to his right; 0 for none).
struct HoldBefore {
    std::optional<float> away;
    float turn = 0.0f;
    // Where D takes hold but the climb would not go on from there (the wall's end beside him):
    // the short taps aside that bring him where it does (above 0 to his left), before D.
    int tapsaside = 0;
};

// The hang-down's words (held in the hints' record till the next frame's), and whether the rim
// they are for lies before him.
struct HangDown {
    const char* words = "";
    bool ahead = false;
};

// What one kind's file asks of another's, each defined beside the hints it belongs to (the
// comment there says what it answers).

// player/movehintworld.cpp
float feetof(const CAnimModel& hero);
std::pair<CVector3f, CVector3f> boxextent(const CBox& box);
bool wayblocked(const HintWorld& w, const CVector3f& a, const CVector3f& b);
bool say(std::string& out, const char* words);
void gatherworld(const CScene& scene, CMoveHints& near);
CVector3f flatforward(const CAnimModel& hero);
CVector3f flatleft(const CAnimModel& hero);
float longestframe(const CAnimModel& hero, std::int32_t motion, int axis);
float walkframe(const CAnimModel& hero, bool ahead);
void appendnumber(std::string& out, long n);
void appendtaps(std::string& out, const char* keys, int taps);
void tapsthen(std::string& out, const char* keys, int taps, const char* then);
CCollResult nearestcrossing(const HintWorld& w, const CVector3f& from, const CVector3f& along, bool climbableonly);
float taplength(const CAnimModel& hero, std::int32_t start, std::int32_t stop, int axis);
float backtap(const CAnimModel& hero);
float sidetap(const CAnimModel& hero);
float forwardtap(const CAnimModel& hero);

// The item the item hint shows a step or two away, and the way its step words name.
struct HintedItem {
    CVector3f position;
    std::string_view way;
};

// player/movehintitems.cpp
std::optional<Hint> hintof(const HintWorld& w);
void valuablesleftinto(const CScene& scene, std::vector<CVector3f>& spots, const HintedItem* hinted, std::string& out);
void itemsleftinto(const CScene& scene, std::vector<CVector3f>& spots, const HintedItem* hinted, std::string& out);

// player/movehintjumps.cpp
float jumptopmost(const CAnimModel& hero);
float falldepthfollowed(const CScene& scene);
float jumprimreach(const CAnimModel& hero);
bool jumpupbefore(const CAnimModel& hero, const HintWorld& w, std::string& out);
const char* facebefore(const CAnimModel& hero, const HintWorld& w);
const AskedFlight* frontjump(const CAnimModel& hero, const HintWorld& w);
bool frontjumphurts(const CAnimModel& hero, const HintWorld& w);
bool edgewords(const CAnimModel& hero, const HintWorld& w, std::string& out);
bool jumpfromstop(const CAnimModel& hero, const HintWorld& w, std::string& out);

// player/movehintholds.cpp
CBox turnedbox(const CBox& box, float angle);
CBox movedbox(const CBox& box, const CVector3f& by);
HangBand hangjumpband(const CAnimModel& hero);
HoldBefore climbablebefore(const CAnimModel& hero, const HintWorld& w);
CVector3f nearestonrim(const CVector3f& at, const CVector3f& a, const CVector3f& b);
bool pullupfitsat(const HintWorld& w, const CVector3f& from, const CVector3f& p, const CVector3f& a,
                  const CVector3f& b);
bool roomontop(const HintWorld& w, const CVector3f& from, const CVector3f& p, const CVector3f& a,
               const CVector3f& b);
bool rimwithin(const CAnimModel& hero, const CMoveHints::Rim& rim, float lowest, float highest, float reach);
HoldBefore hangablebefore(const CAnimModel& hero, const HintWorld& w);
void squareup(float turn, const char* what, const char* then, std::string& out);
const char* toohighholdwords(const CAnimModel& hero, const HintWorld& w);

// player/movehinthangdown.cpp
HangDown hangdownbeside(const CAnimModel& hero, const HintWorld& w);
bool hangingwords(const CAnimModel& hero, const HintWorld& w, std::string& out);
bool holdwords(const CAnimModel& hero, const HoldBefore& hold, const char* takes, const char* what, std::string& out);

// player/movehintdoors.cpp
bool doorheldwords(const HintWorld& w, std::string& out);
bool shutdoorwords(const HintWorld& w, std::string& out);

// player/movehintwalk.cpp
float doorposes(const CScene& scene);
// Where he stands and faces now, the doors as they stand: what a kept answer is keyed by.
CMoveHints::Stand standof(const CAnimModel& hero, const HintWorld& w);
// Standing, his body settles by a hair from frame to frame: an answer asked is kept while he
// stands within `standstill` of where it was asked (each axis) and turned less than `standturn`
// (radians) from the way he faced, the doors as they stood.
constexpr float standstill = 0.5f;
constexpr float standturn = 0.002f;
bool closeby(const CVector3f& a, const CVector3f& b);
bool samestand(const CMoveHints::Stand& a, const CMoveHints::Stand& b);
bool tapstarts(const CAnimModel& hero, const HintWorld& w, bool toleft);
bool walkonholds(const CAnimModel& hero, const HintWorld& w);
// Where `taps` short taps aside take him, to his left (else his right), from where he stands: the
// strafe's own first frame must settle him on a floor beside him (a kerb's bevel stops it at
// once), and each tap is the walk's own move and floor settle of a tap's length from where the
// last left him, onto a floor no more than a step above or below the one it left (off a higher
// drop the walk holds him at the edge; a face higher than a step holds him). An offset from
// where he stands; none where the taps do not take him so, or while a walk asked waits for a
// later frame (the words that asked it wait with it).
std::optional<CVector3f> tapsaside(const CAnimModel& hero, const HintWorld& w, bool toleft, int taps);
// A walk of `travel` along `way` (on the ground plan) from `from` (an offset from where he
// stands), as the walk's own ground move and floor settle make it on a copy of his collision
// volumes over the faces near him, the hero untouched: `end` where it leaves him (an offset
// again; stopped by a face, a unit back from the contact, as the stop stands him), `reach` how
// far along the way he got (to the contact where a face stops him), and
// whether it went the whole way onto a floor. Within the frame's passes: a walk they run out
// on is carried on the next time it is asked; till it answers (`answered` false), the words that asked it wait, and it is taken as going
// nowhere.
struct WalkMove {
    CVector3f end;
    float reach = 0.0f;
    bool goes = false;
    bool answered = true;
};
WalkMove walkmove(const CAnimModel& hero, const HintWorld& w, const CVector3f& from, const CVector3f& way, float travel);
// Room made once in `hints` for the walks asked at one stand and for the words, so that no frame
// allocates for them however its asks fall across frames.
void keeproom(CMoveHints& hints);
// The walks asked into `hints` bounded to the sweep passes a frame of play spends on them (then
// a walk may wait for later frames), or, not `bounded`, made whole as they are asked.
void boundwalks(const CMoveHints& hints, bool bounded);
bool blockedwords(const CAnimModel& hero, const HintWorld& w, std::string& out);

// What `find` finds at the first hangable edge near him (as `rimwithin` takes them, in model,
// triangle and edge order) where it finds anything: a bool or an optional.
template <class Find>
auto firstrim(const CAnimModel& hero, const HintWorld& w, float lowest, float highest, float reach, const Find& find)
    -> decltype(find(CVector3f{}, CVector3f{}))
{
    for (const CMoveHints::Rim& rim : w.near.rims)
        if (rimwithin(hero, rim, lowest, highest, reach))
            if (auto found = find(rim.a, rim.b))
                return found;
    return {};
}

} // namespace movehint
