// The walk's own asks: whether a walk along a way stops at a face (the walk's own move and stop
// rule, its answer kept while he stands), and the words where it stops him right where he stands.
#include "player/movehintworld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "anim/animotions.h"
#include "base/framerate.h"
#include "geometry/triangle.h"
#include "player/airbornephysics.h"
#include "player/locomotionfamilies.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The sweep passes (a gather and a sweep of the faces round him each) the walks asked in one
// frame of play may make between them. In a corner the walk's own move slides him from wall to
// wall up to a hundred times before it answers; a walk past these is carried on over the next
// frames, its words unsaid till then.
constexpr int walkpassesaframe = 10;
// At most this many walks asked at one stand are kept, and room for words this long is made
// once (the longest the hints put together is some sixty letters).
constexpr std::size_t walksaskedkept = 256;
constexpr std::size_t wordsroom = 128;
// A floor settle after a move gathers the faces round him twice and sweeps once: counted as this
// many passes.
constexpr int settlepasses = 2;
// How far off a face a walk's stop leaves him (one unit back along the walk): a first frame is
// asked at least this far, so that it meets the face he was stopped at.
constexpr float walkstopclear = 1.0f;

// A copy of his collision volumes on `body`, moved by `by` from where he stands: the body the
// hints ask the movement's own frames of, the hero untouched.
void copyvolumes(const CAnimModel& hero, const CVector3f& by, CAnimModel& body)
{
    body.position = hero.position + by;
    body.centreoffset = hero.centreoffset;
    body.bodyheight = hero.bodyheight;
    body.collsphere = hero.collsphere;
    body.mainbox = movedbox(hero.mainbox, by);
}

// The walk along `way` for `travel` asked where he stands: his place and heading, the doors'.
CMoveHints::WalkAsked walkasked(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    return {standof(hero, w), way, travel, true};
}

bool sameasked(const CMoveHints::WalkAsked& a, const CMoveHints::WalkAsked& b)
{
    return a.set && b.set && samestand(a.stand, b.stand) && a.way == b.way && a.travel == b.travel;
}

// The walk's own move `run` along `way` from `from` on `stepper`, begun afresh unless `goon`; nothing
// when the passes ran out first, `run` then carrying it on.
std::optional<WalkMove> steppedon(const CAnimModel& hero, const HintWorld& w, const CVector3f& from, const CVector3f& way,
                                  GroundMoveRun& run, bool goon, int& passes)
{
    CAnimModel& body = w.near.stepper;
    if (!goon)
        copyvolumes(hero, from, body);
    // The ground move and the settle only read the scene; the frame names it as the movement does.
    CLocomotionFrame frame{const_cast<CScene&>(w.scene), body, w.near.nodes, 0, hero.legsmotion, hero.armsmotion, {}};
    const std::optional<GroundMove> moved = groundmoveon(frame, run, passes);
    if (!moved)
        return std::nullopt;
    const CVector3f start = hero.position + from;
    if (*moved == GroundMove::blocked) {
        // A block stands him a unit back along the move from the contact.
        const CVector3f met = run.trial + run.motion * frame.hitrecord.t;
        return WalkMove{met - unit(run.motion) - hero.position, std::max(0.0f, dot(met - start, way)), false};
    }
    std::uint8_t caught = 0;
    const bool settles = floorsettle(frame, run.trial, run.motion, caught) == FloorSettle::settled;
    passes -= settlepasses;
    return WalkMove{(settles ? body.position : run.trial) - hero.position, dot(run.trial - start, way), settles};
}


// Where the first game frame of `motion` carries him, on the ground plan's axes: the root's
// travel over that frame laid along his heading, and at least the unit a walk's stop leaves him
// off the contact along `way` (the step's own way), so that a face he was stopped at is met.
CVector3f firstframetravel(const CAnimModel& hero, std::int32_t motion, const CVector3f& way)
{
    const float framems = 1000.0f / static_cast<float>(kFramesPerSecond);
    const CVector3f by = roottravel(hero, motion, static_cast<std::uint32_t>(framems));
    const CVector3f laid = flatleft(hero) * by.x + flatforward(hero) * by.z + CVector3f{0.0f, by.y, 0.0f};
    return dot(laid, way) < walkstopclear ? way * walkstopclear : laid;
}

// What the first frame of a step or a walk does with him.
enum class FirstFrame : std::uint8_t {
    goes,   // settled on a floor where it carried him
    held,   // stood where he is: its move blocked (a unit off the contact), its settle stopped on a
            // face too steep or too high, or caught on an edge with the walk's edge byte set; for
            // the walk on, any of its ends within `kWalkGoesNowhere` of where he stands
    moved,  // caught on an edge and put onto it (the byte clear), or nothing under him: a fall
    unanswered,  // the frame's sweep passes ran out first
};

// Whether `at` lies within `kWalkGoesNowhere` of where he stands, on the ground plan.
bool goesnowhere(const CAnimModel& hero, const CVector3f& at)
{
    const float x = at.x - hero.position.x, z = at.z - hero.position.z;
    return x * x + z * z <= kWalkGoesNowhere * kWalkGoesNowhere;
}

// The first frame of `motion` as the walking family plays it, on a copy of his volumes
// (`CMoveHints::walker`, as a walk carried on over frames reads only its own run), the hero
// untouched: its travel moved by the walk's own ground move and
// settled by its floor settle, with the walk's edge byte as it stands; begun afresh unless
// `goon`, from where `run` got (a ground move carried on reads only its own run). The walk on
// (ST_FW_RIGHTFOOT_WALK_START) is asked as far as it must carry him to have moved him at all
// and the unit a stop leaves him off a face: its first frames, and held wherever they leave
// him, stopped or not, within `kWalkGoesNowhere` of where he stands.
FirstFrame firstframeon(const CAnimModel& hero, const HintWorld& w, std::int32_t motion, GroundMoveRun& run, bool goon,
                        int& passes)
{
    CAnimModel& body = w.near.walker;
    copyvolumes(hero, {}, body);
    // The ground move and the settle only read the scene; the frame names it as the movement does.
    CLocomotionFrame frame{const_cast<CScene&>(w.scene), body, w.near.nodes, 0, motion, hero.armsmotion, {}};
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    const CVector3f way = motion == ST_LEFT_STRAFE_START    ? left
                          : motion == ST_RIGHT_STRAFE_START ? -left
                          : motion == ST_BW_RIGHTFOOT_WALK_START ? -forward
                                                                 : forward;
    const bool walkon = motion == ST_FW_RIGHTFOOT_WALK_START;
    CVector3f travel = firstframetravel(hero, motion, way);
    if (walkon && dot(travel, way) < kWalkGoesNowhere + walkstopclear)
        travel = way * (kWalkGoesNowhere + walkstopclear);
    if (!goon)
        run = {body.position, travel};
    const std::optional<GroundMove> moved = groundmoveon(frame, run, passes);
    if (!moved)
        return FirstFrame::unanswered;
    CVector3f& trial = run.trial;
    CVector3f& move = run.motion;
    if (*moved == GroundMove::blocked) {
        // Stood a unit back along the move from the contact.
        const CVector3f stop = trial + move * frame.hitrecord.t - unit(move);
        return !walkon || goesnowhere(hero, stop) ? FirstFrame::held : FirstFrame::goes;
    }
    const bool set = edgecaught();
    std::uint8_t caught = set ? 1 : 0;
    const FloorSettle settle = floorsettle(frame, trial, move, caught);
    passes -= settlepasses;
    switch (settle) {
    case FloorSettle::settled:
        return walkon && goesnowhere(hero, body.position) ? FirstFrame::held : FirstFrame::goes;
    case FloorSettle::stopped:
        return FirstFrame::held;
    case FloorSettle::caught:
        return set || (walkon && goesnowhere(hero, body.position)) ? FirstFrame::held : FirstFrame::moved;
    case FloorSettle::nothingbelow:
        break;
    }
    return FirstFrame::moved;
}

bool sametap(const CMoveHints::TapAsked& a, const CMoveHints::TapAsked& b)
{
    return a.set && b.set && a.motion == b.motion && a.edge == b.edge && samestand(a.stand, b.stand);
}

// The same, its answer kept while he stands where it was asked, as he faced, the doors as they
// stood, the walk's edge byte as it was. Within the frame's passes, as the walks asked are: one
// they run out on is carried on (`CMoveHints::tapon`) the next time it is asked, and till it
// answers the words that asked it wait.
FirstFrame firstframe(const CAnimModel& hero, const HintWorld& w, std::int32_t motion)
{
    const CMoveHints& near = w.near;
    if (!near.remembersways) {
        int passes = std::numeric_limits<int>::max();
        GroundMoveRun run;
        return firstframeon(hero, w, motion, run, false, passes);
    }
    CMoveHints::TapAsked asked{standof(hero, w), motion, 0, edgecaught(), true};
    for (const CMoveHints::TapAsked& kept : near.tapsasked)
        if (sametap(kept, asked))
            return static_cast<FirstFrame>(kept.answer);
    if (near.walkpassesleft <= 0) {
        near.walkwaiting = true;
        return FirstFrame::held;
    }
    const bool goon = near.tapon.set && sametap(near.tapon.asked, asked);
    if (!goon)
        near.tapon.asked = asked;
    const FirstFrame answer = firstframeon(hero, w, motion, near.tapon.run, goon, near.walkpassesleft);
    near.tapon.set = answer == FirstFrame::unanswered;
    if (answer == FirstFrame::unanswered) {
        near.walkwaiting = true;
        return FirstFrame::held;
    }
    asked.answer = static_cast<std::uint8_t>(answer);
    near.tapsasked[near.nexttapasked] = asked;
    near.nexttapasked = static_cast<std::uint8_t>((near.nexttapasked + 1) % near.tapsasked.size());
    return answer;
}

// The words where a walk on leaves him where he stands (a face higher than a step, or one too
// steep to walk on, such as a kerb's bevel) and no hint before this one names it: the blocked
// words when a tap aside or back goes on, empty elsewhere. Pressed on into such a face he does
// not move at all, and nothing else on the screen says why.
const char* steepbefore(const CAnimModel& hero, const HintWorld& w)
{
    if (hero.posture != posture_standing || hero.legsmotion != ST_STAND || !walkonholds(hero, w))
        return "";
    for (const std::int32_t step : {ST_LEFT_STRAFE_START, ST_RIGHT_STRAFE_START, ST_BW_RIGHTFOOT_WALK_START})
        if (firstframe(hero, w, step) == FirstFrame::goes)
            return "blocked here: turn or step aside";
    return "";
}

} // namespace

CMoveHints::Stand standof(const CAnimModel& hero, const HintWorld& w)
{
    return {hero.position, hero.centreoffset, hero.globalrot.angle, doorposes(w.scene)};
}

bool closeby(const CVector3f& a, const CVector3f& b)
{
    return std::fabs(a.x - b.x) <= standstill && std::fabs(a.y - b.y) <= standstill && std::fabs(a.z - b.z) <= standstill;
}

bool samestand(const CMoveHints::Stand& a, const CMoveHints::Stand& b)
{
    return closeby(a.at, b.at) && closeby(a.centreoffset, b.centreoffset) && std::fabs(a.heading - b.heading) <= standturn &&
           a.doors == b.doors;
}

// The doors' poses in one number: a door that turns changes it.
float doorposes(const CScene& scene)
{
    float poses = 0.0f;
    float weight = 1.0f;
    for (const CPhyscAnimModel_Door& door : scene.scenedoors) {
        poses += weight * (door.angle + static_cast<float>(door.state));
        weight += 1.0f;
    }
    return poses;
}

WalkMove walkmove(const CAnimModel& hero, const HintWorld& w, const CVector3f& from, const CVector3f& way, float travel)
{
    const CMoveHints& near = w.near;
    GroundMoveRun run{hero.position + from, way * travel};
    if (!near.remembersways) {
        near.moveon.set = false;
        int passes = std::numeric_limits<int>::max();
        return *steppedon(hero, w, from, way, run, false, passes);
    }
    const CMoveHints::MoveAsked asked{walkasked(hero, w, way, travel), from, {}};
    if (!near.movesasked.empty() && !samestand(near.movesasked.front().asked.stand, asked.asked.stand))
        near.movesasked.clear();
    for (const CMoveHints::MoveAsked& kept : near.movesasked)
        if (sameasked(kept.asked, asked.asked) && kept.from == from)
            return {kept.end, kept.reach, kept.goes};
    const WalkMove none{from, 0.0f, false, false};
    if (near.walkpassesleft <= 0) {
        near.walkwaiting = true;
        return none;
    }
    const bool goon = near.moveon.set && sameasked(near.moveon.asked.asked, asked.asked) && near.moveon.asked.from == from;
    if (!goon)
        near.moveon = {asked, run, false};
    const std::optional<WalkMove> moved = steppedon(hero, w, from, way, near.moveon.run, goon, near.walkpassesleft);
    near.moveon.set = !moved;
    if (!moved) {
        near.walkwaiting = true;
        return none;
    }
    // Past the room made for them (`keeproom`) an answer is not kept: asked again, it is worked
    // out again.
    if (near.movesasked.size() < near.movesasked.capacity())
        near.movesasked.push_back({asked.asked, from, moved->end, moved->reach, moved->goes});
    return *moved;
}

// Whether the first frame of a tap of the strafe to his left (else his right), as the walking
// family plays it, settles him on a floor where it carries him: a floor too steep beside him
// (a kerb's bevel) stops the strafe in its first frame, and the tap does not move him.
bool tapstarts(const CAnimModel& hero, const HintWorld& w, bool toleft)
{
    return firstframe(hero, w, toleft ? ST_LEFT_STRAFE_START : ST_RIGHT_STRAFE_START) == FirstFrame::goes;
}

std::optional<CVector3f> tapsaside(const CAnimModel& hero, const HintWorld& w, bool toleft, int taps)
{
    if (!tapstarts(hero, w, toleft))
        return std::nullopt;
    const CVector3f way = flatleft(hero) * (toleft ? 1.0f : -1.0f);
    // Each tap asked in two halves, each from where the last left him: the strafe meets the
    // risers and edges on its way frame by frame, and a whole tap's move at once passes some by.
    CVector3f at{};
    for (int half = 0; half < 2 * taps; ++half) {
        const WalkMove moved = walkmove(hero, w, at, way, 0.5f * sidetap(hero));
        if (!moved.answered || !moved.goes || !isstep(std::fabs(moved.end.y - at.y)))
            return std::nullopt;
        at = moved.end;
    }
    return at;
}

// Whether a walk on, as the walking family plays it, leaves him where he stands: its first
// frames (as far as it must carry him to have moved him) stopped at a face, on a floor too steep
// or at an edge it holds him on, or ending within `kWalkGoesNowhere` of where he stands.
bool walkonholds(const CAnimModel& hero, const HintWorld& w)
{
    return firstframe(hero, w, ST_FW_RIGHTFOOT_WALK_START) == FirstFrame::held;
}

void keeproom(CMoveHints& hints)
{
    if (hints.movesasked.capacity() < walksaskedkept)
        hints.movesasked.reserve(walksaskedkept);
    for (std::string* words : {&hints.move, &hints.reach, &hints.valuables, &hints.items, &hints.holdwords})
        if (words->capacity() < wordsroom)
            words->reserve(wordsroom);
}

void boundwalks(const CMoveHints& hints, bool bounded)
{
    hints.walkpassesleft = bounded ? walkpassesaframe : std::numeric_limits<int>::max();
}

// The words for a face no key takes him onto: too high for the jump, or where a walk stops him.
bool blockedwords(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    out.assign(facebefore(hero, w));
    if (out.empty())
        out.assign(steepbefore(hero, w));
    return !out.empty();
}

} // namespace movehint
