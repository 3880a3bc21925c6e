// The door words: a door he used held still by his standing in its swing, and a shut door across
// his way.
#include "player/movehintworld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/framerate.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// A shut door is named when his middle stands this near its middle's plane.
constexpr float doorhintreach = 60.0f;
// How many taps on the door words count out at most after a step back too far; the taps back
// end where the door leaves the use key's reach, within this many in any case.
constexpr int doortapson = 4;
constexpr int doortapsback = 12;

// Whether the use key, from `box` round `at`, would set `door` going to its end: the door in the
// key's reach, and each pose its swing then steps to clear of him (the door's own rules).
bool doorgoesfrom(const CPhyscAnimModel_Door& door, const CVector3f& at, const CBox& box)
{
    return door.inusereach(at, box) && door.swingsclearof(box, 1.0f / static_cast<float>(kFramesPerSecond));
}

// `box` moved by `by`, its planes with it (the door's tests read them).
CBox shiftedbox(const CBox& box, const CVector3f& by)
{
    CBox out = box;
    out.centre = out.centre + by;
    out.computecorners();
    out.setupfaces();
    out.computeplanes();
    return out;
}

// The words that set `door` going from where he stands: "Ctrl" and `what` where a press now
// would; else the taps back that put its hinge before him and him out of its swing while it
// stays in the key's reach (counted, as a step back of his own choosing easily takes him out
// of reach, where Ctrl does nothing); stepped too far, the taps forward. Where no few taps
// would do and the door is in reach, to step out of its way; false where it is out of reach
// and no few taps would do.
bool dooruseword(const HintWorld& w, const CPhyscAnimModel_Door& door, const char* what, std::string& out)
{
    const CAnimModel& hero = w.scene.hero;
    if (doorgoesfrom(door, hero.position, hero.mainbox))
        return say(out, what);
    const CVector3f forward = flatforward(hero);
    const bool inreach = door.inusereach(hero.position, hero.mainbox);
    // Back: from against the door, or turned from its hinge, the taps back bring the hinge
    // before him; they end where the door leaves the key's reach again.
    bool reached = inreach;
    for (int taps = 1; taps <= doortapsback; ++taps) {
        const float back = backtap(hero) * static_cast<float>(taps);
        const CVector3f by = forward * -back;
        const CBox there = shiftedbox(hero.mainbox, by);
        const bool reaches = door.inusereach(hero.position + by, there);
        if ((reached && !reaches) || !walkmove(hero, w, {}, forward * -1.0f, back).goes)
            break;
        reached = reached || reaches;
        if (doorgoesfrom(door, hero.position + by, there)) {
            tapsthen(out, "Shift+Down", taps, "Ctrl");
            return true;
        }
    }
    if (inreach)
        return say(out, "step out of the door's way, then Ctrl");
    for (int taps = 1; taps <= doortapson; ++taps) {
        const CVector3f by = forward * (forwardtap(hero) * static_cast<float>(taps));
        if (doorgoesfrom(door, hero.position + by, shiftedbox(hero.mainbox, by))) {
            tapsthen(out, "Shift+Up", taps, "Ctrl");
            return true;
        }
    }
    return false;
}

// Whether `door` stands shut across his way within a stride before him or in the use key's
// reach, which the words for a blocked way would not tell from a wall.
bool shutdoorahead(const CAnimModel& hero, const CPhyscAnimModel_Door& door)
{
    const std::vector<CVector3f>& corners = door.modelex.model.verts_vec;
    if (door.angle > 0.0f || door.state == 1 || corners.empty())
        return false;
    // One a press would set going now, so that the words the counted taps led to stay.
    if (doorgoesfrom(door, hero.position, hero.mainbox))
        return true;
    // Across his way: its corners lie on both sides of his line ahead.
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    CVector3f middle{0.0f, 0.0f, 0.0f}, along{0.0f, 0.0f, 0.0f};
    float mostleft = -std::numeric_limits<float>::max(), mostright = std::numeric_limits<float>::max();
    for (const CVector3f& v : corners) {
        middle = middle + v * (1.0f / static_cast<float>(corners.size()));
        mostleft = std::max(mostleft, dot(v - hero.position, left));
        mostright = std::min(mostright, dot(v - hero.position, left));
        const CVector3f span{v.x - corners[0].x, 0.0f, v.z - corners[0].z};
        if (lengthsq(span) > lengthsq(along))
            along = span;
    }
    if (mostleft < 0.0f || mostright > 0.0f || lengthsq(along) <= 0.0f)
        return false;
    // Near: his middle this close to the door's plane, the door's middle ahead of him.
    const CVector3f across = unit(CVector3f{-along.z, 0.0f, along.x});
    const CVector3f to = middle - hero.position;
    return dot(to, forward) > 0.0f && std::fabs(dot(to, across)) < doorhintreach;
}

// The first door that stands shut across his way; null when there is none.
const CPhyscAnimModel_Door* shutdoorbefore(const CScene& scene)
{
    const auto found = std::find_if(scene.scenedoors.begin(), scene.scenedoors.end(),
                                    [&](const CPhyscAnimModel_Door& door) { return shutdoorahead(scene.hero, door); });
    return found == scene.scenedoors.end() ? nullptr : &*found;
}

} // namespace

// The words at a door he used that stopped short because he stands in its swing: nothing else
// on screen says why it will not move.
bool doorheldwords(const HintWorld& w, std::string& out)
{
    for (const CPhyscAnimModel_Door& door : w.scene.scenedoors)
        if (door.heldbyhero() &&
            dooruseword(w, door, door.nextdir == 0 ? "Ctrl: open the door" : "Ctrl: shut the door", out))
            return true;
    return false;
}

// The words before a shut door across his way: how to open it from where he stands.
bool shutdoorwords(const HintWorld& w, std::string& out)
{
    const CPhyscAnimModel_Door* door = shutdoorbefore(w.scene);
    return door != nullptr && dooruseword(w, *door, "Ctrl: open the door", out);
}

} // namespace movehint
