// The frame's hints: the edge stop, the move words in the order they are tried, and the steps
// of player/movehintsteps.h. The words of each kind live in the files player/movehintworld.h
// names.
#include "player/movehints.h"
#include "player/movehintsteps.h"

#include <optional>
#include <string>
#include <string_view>

#include "anim/animotions.h"
#include "player/locomotionfamilies.h"
#include "player/movehintworld.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The move words into `out`; false, with `out` empty, when there are none. Hanging, the hang's
// own; on his feet, the first of these with words for where he stands: a door he holds, a wall
// to climb, a rim to hang from, a top to jump onto, an edge, a shut door, a top only the jump
// takes him onto, a face that blocks him.
bool movewords(const HintWorld& w, std::string& out)
{
    out.clear();
    const CAnimModel& hero = w.scene.hero;
    if (hero.flags[CAnimModel::flag_isdead] || lengthsq(hero.mainbox.axes[2]) <= 0.0f)
        return false;
    if (hero.posture == posture_hanging)
        return hangingwords(hero, w, out);
    // Once a step waits for a walk or a jump asked of the movement, the words wait with it: the
    // steps after it are not asked this frame.
    const auto waits = [&] { return w.near.walkwaiting; };
    return doorheldwords(w, out) || waits() ||
           holdwords(hero, climbablebefore(hero, w), "hold D, then Up+D: climb", "wall", out) || waits() ||
           holdwords(hero, hangablebefore(hero, w), "hold D: hang", "ledge", out) || waits() ||
           jumpupbefore(hero, w, out) || waits() || edgewords(hero, w, out) || waits() || shutdoorwords(w, out) ||
           waits() || jumpfromstop(hero, w, out) || waits() || blockedwords(hero, w, out);
}

// The edge stop from the walk's byte: made when the byte is set, kept while he stands, walks
// or turns on the spot and the byte stays set; a jump, a run, a slide, a squat or a hang ends
// it (the byte itself waits for a walk to find a floor). A level's first frame only reads the
// byte, which may be left over from the last level.
void stepedgestop(const CAnimModel& hero, CMoveHints& hints)
{
    const bool caught = edgecaught();
    if (hints.edgeprimed && caught && !hints.edgecaughtbefore)
        hints.edgestop = true;
    const Family family = locomotionfamily(hero.legsmotion, false, false);
    const bool onthespot = family == Family::standing || family == Family::walking || family == Family::none;
    if (!caught || hero.posture != posture_standing || !onthespot)
        hints.edgestop = false;
    hints.edgecaughtbefore = caught;
    hints.edgeprimed = true;
}

} // namespace

} // namespace movehint

void gathermoveworld(const CScene& scene, CMoveHints& hints) { movehint::gatherworld(scene, hints); }

// A step whose words ask a walk not yet answered (one the frame's update carries on over frames)
// says nothing till it is.
void workoutmovewords(const CScene& scene, CMoveHints& hints)
{
    hints.walkwaiting = false;
    movehint::movewords({scene, hints}, hints.move);
    if (hints.walkwaiting)
        hints.move.clear();
}

void workoutitemhint(const CScene& scene, CMoveHints& hints)
{
    hints.walkwaiting = false;
    std::optional<movehint::Hint> hint = movehint::hintof({scene, hints});
    if (hints.walkwaiting)
        hint.reset();
    hints.hasitem = hint.has_value();
    hints.item = hint ? hint->item : ItemInReach{};
    hints.itemnear = hint && hint->near;
    hints.reach.assign(hint ? hint->label : "");
}

void workoutitemsleft(const CScene& scene, CMoveHints& hints)
{
    const std::string_view words = hints.reach;
    const movehint::HintedItem item{hints.item.position, words.substr(0, words.find(':'))};
    const movehint::HintedItem* hinted = hints.hasitem && hints.itemnear ? &item : nullptr;
    movehint::valuablesleftinto(scene, hints.spots, hinted, hints.valuables);
    movehint::itemsleftinto(scene, hints.spots, hinted, hints.items);
}

void updatemovehints(CScene& scene)
{
    CMoveHints& hints = scene.movehints;
    movehint::boundwalks(hints, true);
    hints.flightframes = movehint::jumpframesaframe;
    movehint::stepedgestop(scene.hero, hints);
    gathermoveworld(scene, hints);
    workoutmovewords(scene, hints);
    workoutitemhint(scene, hints);
    workoutitemsleft(scene, hints);
    movehint::boundwalks(hints, false);
}
