// The item hint and the count lines: which way an item lies, the walk on or the step aside that
// brings it in the use key's reach, what blocks that step, and how many items are left.
#include "player/movehintworld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "anim/motionswitch.h"
#include "base/framerate.h"
#include "player/itemkinds.h"
#include "player/pickups.h"
#include "player/usekey.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// An item this far above his pelvis lies "up high"; this far below his feet (two steps),
// "below".
constexpr float wayupordown = 100.0f;
constexpr float belowhisfeet = 30.0f;
// The world's units in a metre, for distances the HUD names.
constexpr float unitspermetre = 100.0f;
// The longest press a player takes for a tap, in game frames (0.46 s): every tap the words name
// must bring him as far however long he holds it up to this.
constexpr int taplongest = 12;
// At most this many plain taps aside are counted out before a walk on to an item.
constexpr int itemtapsaside = 4;
// An item a step or two away is hinted at only if the way to it this high over it is clear.
constexpr float itemhintsight = 15.0f;
// How finely the item words look along a walk for the spots from which the use key reaches an
// item: a stretch found is at worst this much shorter than it is.
constexpr float itemhintsample = 2.0f;
// How far in from each side of his standing box an item must lie for the words to send him
// walking or stepping onto it: the use key asks his box as his pose stands each frame, and a
// stride's box does not reach as far round his feet as a standing one.
constexpr float itemhintstride = 10.0f;

// How far `item` lies to his left and ahead of his middle on the ground plan.
std::pair<float, float> leftandahead(const CAnimModel& hero, const CVector3f& item)
{
    const CVector3f to = item - hero.position;
    return {dot(to, flatleft(hero)), dot(to, flatforward(hero))};
}

// Which way from him an item lies, by his body's axes: across to his left, and forward.
const char* sideof(const CAnimModel& hero, const CVector3f& item)
{
    const auto [left, ahead] = leftandahead(hero, item);
    if (std::fabs(ahead) >= std::fabs(left))
        return ahead >= 0.0f ? "ahead" : "behind";
    return left >= 0.0f ? "left" : "right";
}

// Whether the use key reaches the item with him moved by `by` (`box`, his box, moved with him):
// the use key's own test, the item moved the other way.
bool reachesafter(const CAnimModel& hero, const CBox& box, const CVector3f& by, const CVector3f& item)
{
    return reachesitem(hero, hero.position, box, item - by);
}

// His box as a stride may leave it: `in` nearer his middle on every side round him (its axes
// across and along him; his feet stay where they are).
CBox strideboxof(const CBox& box, float in)
{
    CBox out = box;
    for (const std::size_t a : {std::size_t{0}, std::size_t{2}}) {
        const float size = length(out.axes[a]);
        if (size > 2.0f * in)
            out.axes[a] = out.axes[a] * ((size - 2.0f * in) / size);
    }
    out.computecorners();
    out.setupfaces();
    out.computeplanes();
    return out;
}

// The middle of the stretch of his line from `from` to `to` (ahead positive) in place of `best`
// where it is at least a frame's walk long (`onward` ahead, `back` behind: a shorter one a walk
// may step over between two frames) and nearer him; else `best`.
std::optional<float> nearerstretch(std::optional<float> best, float from, float to, float onward, float back)
{
    const float middle = 0.5f * (from + to);
    if (to - from >= (middle >= 0.0f ? onward : back) && (!best || std::fabs(middle) < std::fabs(*best)))
        return middle;
    return best;
}

// Where along a walk straight on or back, `aside` to his left of where he stands, the use key
// held takes the item: the middle of the nearest stretch of spots within its reach at least a
// frame's walk long (a shorter one a walk may step over between two frames), ahead positive;
// none within the reach of the item words.
std::optional<float> walkreachesat(const CAnimModel& hero, const CVector3f& item, float aside)
{
    const CVector3f forward = flatforward(hero), side = flatleft(hero) * aside;
    const float onward = walkframe(hero, true), back = walkframe(hero, false);
    const CBox stride = strideboxof(hero.mainbox, itemhintstride);
    std::optional<float> best;
    std::optional<float> from;
    float last = 0.0f;
    for (float d = -nearbyreach; d <= nearbyreach; d += itemhintsample) {
        if (reachesafter(hero, stride, side + forward * d, item)) {
            if (!from)
                from = d;
            last = d;
        } else if (from) {
            best = nearerstretch(best, *from, last, onward, back);
            from.reset();
        }
    }
    if (from)
        best = nearerstretch(best, *from, last, onward, back);
    return best;
}

// The way the step words name: ahead or behind where a walk along his line with the use key held
// takes it; else the side it lies to, left or right.
const char* stepway(const CAnimModel& hero, const CVector3f& item)
{
    if (const std::optional<float> along = walkreachesat(hero, item, 0.0f))
        return *along >= 0.0f ? "ahead" : "behind";
    return leftandahead(hero, item).first > 0.0f ? "left" : "right";
}

// The steps the item words name off his line: how many plain taps aside (0 for one with the use
// key held), how far they take him, and where along the line they bring him onto a walk then
// takes the item (ahead positive).
struct StepAside {
    int taps = 0;
    float aside = 0.0f, along = 0.0f;  // above 0 to his left; ahead
};

// Whether every tap a player gives (held up to `taplongest` frames) plays only the step's `start`
// and its stop: the keys are read again as the start ends, the frame after its last key, and a
// tap still held then goes on into the stride.
bool tapisonestep(const CAnimModel& hero, std::int32_t start)
{
    if (hero.bones_vec.empty())
        return false;
    const CBone& root = hero.bones_vec[CAnimModel::bone_root];
    const std::int32_t index = findmotion(root, start);
    if (index < 0)
        return false;
    const std::vector<CPosKey>& keys = root.animotions_vec[static_cast<std::size_t>(index)].transforms.animpos.poskeys.get();
    if (keys.empty())
        return false;
    const float frame = 1000.0f / static_cast<float>(kFramesPerSecond);
    return static_cast<float>(keys.back().time - keys.front().time) + frame > static_cast<float>(taplongest) * frame;
}

// Off his line to `toleft` (else his right), the steps that bring the item in reach, each asked
// of the use key's own reach where the step ends: one tap with the use key held where that tap
// ends in reach (held till he stands, it takes what the step comes to); else the fewest plain
// taps onto a line from which a walk on or back takes it (`along` says which). None where a tap
// held longer would go on into a stride, or no count of taps does.
std::optional<StepAside> stepaside(const CAnimModel& hero, const CVector3f& item, bool toleft)
{
    if (!tapisonestep(hero, toleft ? ST_LEFT_STRAFE_START : ST_RIGHT_STRAFE_START))
        return std::nullopt;
    const float tap = toleft ? sidetap(hero) : -sidetap(hero);
    if (reachesafter(hero, strideboxof(hero.mainbox, itemhintstride), flatleft(hero) * tap, item))
        return StepAside{0, tap, 0.0f};
    for (int taps = 1; taps <= itemtapsaside; ++taps) {
        const float aside = tap * static_cast<float>(taps);
        if (const std::optional<float> along = walkreachesat(hero, item, aside))
            return StepAside{taps, aside, *along};
    }
    return std::nullopt;
}

// The words of a tap aside: with the use key held (`taps` 0), or counted plain taps onto a line a
// walk on then takes it from (named first, so that the taps alone are not read as taking him onto it).
const char* itemtapwords(bool toleft, int taps)
{
    static constexpr std::array<const char*, itemtapsaside + 1> left = {
        "left: tap Shift+Left with Ctrl held", "left: tap Shift+Left, then walk on",
        "left: tap Shift+Left twice, then walk on", "left: tap Shift+Left 3 times, then walk on",
        "left: tap Shift+Left 4 times, then walk on"};
    static constexpr std::array<const char*, itemtapsaside + 1> right = {
        "right: tap Shift+Right with Ctrl held", "right: tap Shift+Right, then walk on",
        "right: tap Shift+Right twice, then walk on", "right: tap Shift+Right 3 times, then walk on",
        "right: tap Shift+Right 4 times, then walk on"};
    return (toleft ? left : right)[static_cast<std::size_t>(taps)];
}

// Whether an item lies on a floor other than his, more than a step above or below his feet: the
// use key reaches it only from that floor, and the walk to it steps him up or down on the way.
bool onanotherfloor(const CAnimModel& hero, const CVector3f& item)
{
    return std::fabs(item.y - feetof(hero)) > kStepRise;
}

// Whether a walk on from `from` (an offset from where he stands; `back`: turned round, the walk
// the other way along his line) takes the item: the walk's own move and floor settle asked a
// frame's walk at a time, each from where the last left him, so that it steps him up and down
// as the walk does, and the use key's reach asked where each frame ends. Taken where two frames'
// ends running are in its reach (a walk may step over a shorter stretch between two frames);
// not where the walk stops, leaves the floor or goes a frame past the item first, nor while a
// walk asked waits for the frame's passes.
bool walktakesit(const HintWorld& w, const CVector3f& item, const CVector3f& from, bool back)
{
    const CAnimModel& hero = w.scene.hero;
    const CVector3f way = flatforward(hero) * (back ? -1.0f : 1.0f);
    // Turned round, he walks on too.
    const float frame = walkframe(hero, true);
    const float far = std::fabs(leftandahead(hero, item).second) + frame;
    const CBox stride = strideboxof(hero.mainbox, itemhintstride);
    CVector3f at = from;
    int running = 0;
    while (dot(at, way) < far) {
        const WalkMove moved = walkmove(hero, w, at, way, frame);
        if (!moved.answered || !moved.goes || !(dot(moved.end - at, way) > 0.0f))
            return false;
        at = moved.end;
        running = reachesafter(hero, stride, at, item) ? running + 1 : 0;
        if (running == 2)
            return true;
    }
    return false;
}

// Whether a walk on from `from` (an offset from where he stands; turned round, back, where
// `along` is below 0) along his line brings the item on his own floor into the use key's reach
// where the item words found it (`along` ahead of where he stands, the middle of the stretch the
// key takes it on): the walk's own move and floor settle a walk's tap of travel at a time, each
// from where the last left him (a face higher than a step or an edge the walk holds him at stops
// it), to there, and the key's reach asked where it ends.
bool walkreaches(const HintWorld& w, const CVector3f& item, const CVector3f& from, float along)
{
    const CAnimModel& hero = w.scene.hero;
    const float ahead = along < 0.0f ? -1.0f : 1.0f;
    const CVector3f way = flatforward(hero) * ahead;
    const float stretch = forwardtap(hero);
    CVector3f at = from;
    // Within the fineness the stretch was found to, he is there (a move's end rounds).
    for (float left = std::fabs(along) - dot(at, way); left > itemhintsample; left = std::fabs(along) - dot(at, way)) {
        const WalkMove moved = walkmove(hero, w, at, way, std::min(stretch, left));
        if (!moved.answered || !moved.goes || !(dot(moved.end - at, way) > 0.0f)) {
                    return false;
        }
        at = moved.end;
    }
    return reachesafter(hero, strideboxof(hero.mainbox, itemhintstride), at, item);
}

// Whether the step the item words name onto `item` (`way` the way they name, `step` the taps
// aside, if any) does not take him where the words say, asked of the movement: the taps aside
// as their own walk takes them (`tapsaside`), and the walk on (or, turned round, back) from
// where they or he stand to where it takes the item (`walkreaches`). A tap with the use key held
// need only go: the key takes the item the moment it comes in reach.
bool stepblocked(const HintWorld& w, const CVector3f& item, std::string_view way, const std::optional<StepAside>& step)
{
    const CAnimModel& hero = w.scene.hero;
    if (way == "ahead")
        return !walkreaches(w, item, {}, walkreachesat(hero, item, 0.0f).value_or(0.0f));
    if ((way != "left" && way != "right") || !step)
        return false;
    const std::optional<CVector3f> end = tapsaside(hero, w, way == "left", std::max(1, step->taps));
    if (!end)
        return true;
    return step->taps != 0 && !walkreaches(w, item, *end, step->along);
}

// The step words for an item on another floor (`onanotherfloor`): where on his own floor its spot
// lies as the step words find it, each walk they would name on to it asked of the walk itself
// from where he stands or where the taps aside end (the taps themselves keep him on his floor,
// and are judged as on it). None where the walk does not take it.
const char* anotherfloorwords(const HintWorld& w, const ItemInReach& near)
{
    const CAnimModel& hero = w.scene.hero;
    const CVector3f onhisfloor{near.position.x, feetof(hero), near.position.z};
    const std::string_view way = stepway(hero, onhisfloor);
    if (way == "ahead" || way == "behind") {
        if (!walktakesit(w, near.position, {}, way == "behind"))
            return nullptr;
        return way == "ahead" ? walkonwords.data() : "behind: turn round to it";
    }
    const bool toleft = way == "left";
    const std::optional<StepAside> step = stepaside(hero, onhisfloor, toleft);
    if (!step || step->taps == 0)
        return nullptr;
    const std::optional<CVector3f> end = tapsaside(hero, w, toleft, step->taps);
    if (!end || !walktakesit(w, near.position, *end, step->along < 0.0f))
        return nullptr;
    if (step->along < 0.0f)
        return "behind: turn round to it";
    const std::optional<ItemInReach> then = itemnearby(w.scene, hero.position + flatleft(hero) * step->aside);
    if (!then || then->kind != near.kind || then->placement != near.placement)
        return nullptr;
    return itemtapwords(toleft, step->taps);
}

// The words under an item's faint icon, the item `near` a step or two away: the step that brings
// it in reach. On his line ahead, a walk on with the use key held, which takes it the moment it
// comes in reach, however far he goes on. On his line behind, a turn round to it: the use key
// takes only what the camera sees, and walking back the camera swings round before him, which
// may leave the item out of its view. Off his line, the taps aside of `stepaside`; plain taps only
// onto a line a walk on takes it from, where this item is still the one the words name; onto a
// line it lies behind him on, a turn round. None where no step does, or the step is blocked: the
// words never send him a way that does not take it.
const char* stepwords(const HintWorld& w, const ItemInReach& near)
{
    const CAnimModel& hero = w.scene.hero;
    const std::string_view way = stepway(hero, near.position);
    if (way == "behind")
        return "behind: turn round to it";
    if (way == "ahead")
        return stepblocked(w, near.position, way, std::nullopt) ? nullptr : walkonwords.data();
    const bool toleft = way == "left";
    const std::optional<StepAside> step = stepaside(hero, near.position, toleft);
    if (!step || stepblocked(w, near.position, way, step))
        return nullptr;
    // Taps would bring him onto a line it lies behind him on: the words there would turn him
    // round, and no walk on from where the taps end takes it. Turned round first, the same taps
    // (the other way by his new left) and a walk on take it.
    if (step->taps > 0 && step->along < 0.0f)
        return "behind: turn round to it";
    if (step->taps > 0) {
        const std::optional<ItemInReach> then = itemnearby(w.scene, hero.position + flatleft(hero) * step->aside);
        if (!then || then->kind != near.kind || then->placement != near.placement)
            return nullptr;
    }
    return itemtapwords(toleft, step->taps);
}

// Where the items other than valuables lie that a press would take, into `spots`: a spare he
// cannot carry is no item left to find.
void otheritemslying(const CScene& scene, std::vector<CVector3f>& spots)
{
    spots.clear();
    for (std::int32_t kind = itemkind_weapon; kind < itemkind_valuable; ++kind) {
        CVector3f at;
        std::int32_t templateindex = 0;
        for (std::int32_t i = 0; placementof(scene, kind, i, at, templateindex); ++i)
            if (itemwouldbetaken(scene, kind, i))
                spots.push_back(at);
    }
}

// Whether any item other than a valuable lies that a press would take.
bool otheritemlying(const CScene& scene)
{
    for (std::int32_t kind = itemkind_weapon; kind < itemkind_valuable; ++kind) {
        CVector3f at;
        std::int32_t templateindex = 0;
        for (std::int32_t i = 0; placementof(scene, kind, i, at, templateindex); ++i)
            if (itemwouldbetaken(scene, kind, i))
                return true;
    }
    return false;
}

// Whether taking this valuable ends the level with other items still lying: the last valuable
// ends the level whatever else lies, so its words say so before the press.
bool lastvaluablebeforeitems(const CScene& scene)
{
    return scene.worldaccess.valuables_vec.size() == 1 && otheritemlying(scene);
}

// Appends " (nearest: <way>, <n> m[, up high | , below])" for the nearest of `spots`, by his own
// axes; nothing when he is dead or has no axes yet. Nearest in a straight line, not on the
// ground plan: one on a top right over his head is farther to go than one a few steps off at
// his feet.
// `hinted` is the item the item hint shows a step or two away, if any: when it is the nearest,
// its way is the one the step words name, so the two lines never send him two ways to it.
void nearestway(const CAnimModel& hero, const std::vector<CVector3f>& spots, const HintedItem* hinted,
                std::string& out)
{
    if (spots.empty() || hero.flags[CAnimModel::flag_isdead] || lengthsq(hero.mainbox.axes[2]) <= 0.0f ||
        lengthsq(hero.mainbox.axes[0]) <= 0.0f)
        return;
    const CVector3f nearest = *std::min_element(spots.begin(), spots.end(), [&](const auto& a, const auto& b) {
        return lengthsq(a - hero.position) < lengthsq(b - hero.position);
    });
    // One well above him is not to be looked for on the ground; standing on a top, one on the
    // ground beside it is not on that top. Below is counted from his feet: from his pelvis, one
    // at the foot of a low step would read "below".
    const char* height = nearest.y - hero.position.y > wayupordown ? ", up high"
                         : nearest.y - feetof(hero) < -belowhisfeet ? ", below"
                                                                    : "";
    // The way alone does not tell one close by from one far off: how far, over the ground, in
    // metres of his height (he stands some 190 tall).
    const long metres = std::max(1L, std::lround(std::sqrt(flatdistancesq(nearest, hero.position)) / unitspermetre));
    const bool stepped = hinted && !hinted->way.empty() && lengthsq(hinted->position - nearest) < 1.0f;
    out.append(" (nearest: ").append(stepped ? hinted->way : std::string_view{sideof(hero, nearest)}).append(", ");
    appendnumber(out, metres);
    out.append(" m").append(height).append(")");
}

// A count line into `out`: `before`, how many `spots` there are, `after`, then the way to the
// nearest of them (`hinted` as for `nearestway`); empty with none.
void leftline(const CAnimModel& hero, const std::vector<CVector3f>& spots, const char* before, const char* after,
              const HintedItem* hinted, std::string& out)
{
    out.clear();
    if (spots.empty())
        return;
    out.append(before);
    appendnumber(out, static_cast<long>(spots.size()));
    out.append(after);
    nearestway(hero, spots, hinted, out);
}

// Whether a press of the keys the step words name starts its step at once: standing, or walking
// on under the words of a walk on, which a walk held goes on with. In any other step (a stop, a
// step aside or back, a turn) the press waits for it to end, and a walk let go before its own
// start ends is spent as a single short step: the words wait too, over the faint icon.
bool pressstartsnow(const CAnimModel& hero, std::string_view words)
{
    const std::int32_t legs = hero.legsmotion;
    if (legs == ST_STAND)
        return true;
    const bool walking = legs == ST_FW_RIGHTFOOT_WALK_START || legs == ST_FW_RIGHTFOOT_WALK_CONTINUE ||
                         legs == ST_FW_LEFTFOOT_WALK_START || legs == ST_FW_LEFTFOOT_WALK_CONTINUE;
    return walking && words == walkonwords;
}

} // namespace

// The item the use key would take now, over "Ctrl": from the view behind and above him an item
// at his feet cannot be judged within his reach or not. Short of that, the nearest item a step
// or two away, faint, over the step that brings it in reach.
std::optional<Hint> hintof(const HintWorld& w)
{
    const CScene& scene = w.scene;
    if (scene.hero.flags[CAnimModel::flag_isdead])
        return std::nullopt;
    // Bending down for the item he pressed the use key for: the press worked, though the item is
    // not his for another second. Step words shown meanwhile would send him off it.
    if (scene.hero.legsmotion == ST_SQUOTING_TOPICK) {
        const CScene::CSt_Squoting_ToPick_Keeper& keeper = scene.squotingtopick;
        ItemInReach item{keeper.kind, keeper.placementindex, -1, keeper.templateindex, {}};
        if (keeper.kind != -1 && placementof(scene, item.kind, item.placement, item.position, item.templateindex))
            return Hint{item, "taking it", false};
        return std::nullopt;
    }
    if (const std::optional<ItemInReach> item = itemtotake(scene, scene.hero)) {
        if (item->kind == itemkind_valuable && lastvaluablebeforeitems(scene))
            return Hint{*item, "Ctrl: the last one, it ends the level", false};
        return Hint{*item, "Ctrl", false};
    }
    // Not one behind a wall: the steps it names would walk him into the wall.
    if (const std::optional<ItemInReach> near = itemnearby(scene, scene.hero)) {
        const CVector3f item = near->position + CVector3f{0.0f, itemhintsight, 0.0f};
        const char* words = nullptr;
        if (onanotherfloor(scene.hero, near->position))
            words = anotherfloorwords(w, *near);
        else if (!wayblocked(w, {scene.hero.position.x, item.y, scene.hero.position.z}, item))
            words = stepwords(w, *near);
        if (words != nullptr && !pressstartsnow(scene.hero, words))
            words = "";
        if (words != nullptr)
            return Hint{*near, words, true};
    }
    return std::nullopt;
}

// The valuables' count line into `out` (`spots` is scratch; `hinted` as for `nearestway`). Which
// way the nearest one lies tells him where to look next once every one in view is taken.
void valuablesleftinto(const CScene& scene, std::vector<CVector3f>& spots, const HintedItem* hinted, std::string& out)
{
    spots.clear();
    for (const CScene::CWorldAccess::CValuable& v : scene.worldaccess.valuables_vec)
        spots.push_back(v.position);
    leftline(scene.hero, spots, "", lastvaluablebeforeitems(scene) ? " left, it ends the level" : " left", hinted, out);
}

// The other items' line into `out` (`spots` is scratch; `hinted` as for `nearestway`).
void itemsleftinto(const CScene& scene, std::vector<CVector3f>& spots, const HintedItem* hinted, std::string& out)
{
    otheritemslying(scene, spots);
    leftline(scene.hero, spots, "items: ", " left", hinted, out);
}

} // namespace movehint
