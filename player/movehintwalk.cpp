// The walk's own asks: whether a walk along a way stops at a face (the walk's own move and stop
// rule, its answer kept while he stands), and the words where it stops him right where he stands.
#include "player/movehintworld.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "anim/animotions.h"
#include "geometry/triangle.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The lowest a walk's stop on a face too steep to walk on is looked for over his feet: clear of
// the floor he stands on.
constexpr float slopehintlow = 3.0f;
constexpr float slopehintback = 2.0f;

// How far his ellipsoid reaches from its middle along `way`.
float bodyreach(const CSphere& body, const CVector3f& way)
{
    float spread = 0.0f;
    for (const CVector3f& e : body.semiaxes)
        spread += dot(e, way) * dot(e, way);
    return std::sqrt(spread);
}

// Whether a walk along `way` (on the ground plan) from where he stands stops within `travel`:
// the walk's own ground move and floor settle, asked of a copy of his collision volumes over the
// faces near him, the hero untouched. A wall met head-on, a face too steep to walk on or a contact
// higher than a step stops the move, as a floor settle onto a face too steep or too high does, or
// one that finds no floor but catches him on an edge (the walk holds him there); a wall met aslant
// slides him along it and a low edge he steps up. Nothing under him at all is a fall, no stop.
bool walkmovestopsafresh(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    CAnimModel& body = w.near.walker;
    body.position = hero.position;
    body.centreoffset = hero.centreoffset;
    body.bodyheight = hero.bodyheight;
    body.collsphere = hero.collsphere;
    body.mainbox = hero.mainbox;
    // The ground move and the settle only read the scene; the frame names it as the movement does.
    CLocomotionFrame frame{const_cast<CScene&>(w.scene), body, w.near.nodes, 0, hero.legsmotion, hero.armsmotion, {}};
    CVector3f trial = hero.position, motion = way * travel;
    if (groundmove(frame, trial, motion) == GroundMove::blocked)
        return true;
    std::uint8_t caught = 0;
    const FloorSettle settle = floorsettle(frame, trial, motion, caught);
    return settle == FloorSettle::stopped || settle == FloorSettle::caught;
}

// The walk's own move (walkmovestopsafresh), its answer kept while he stands where it was asked.
bool walkmovestops(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    const CMoveHints& near = w.near;
    if (!near.remembersways)
        return walkmovestopsafresh(hero, w, way, travel);
    const float doors = doorposes(w.scene);
    const auto same = [](const CVector3f& a, const CVector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (const CMoveHints::WalkAsked& asked : near.walksasked)
        if (asked.set && same(asked.at, hero.position) && same(asked.centreoffset, hero.centreoffset) &&
            same(asked.way, way) && asked.heading == hero.globalrot.angle && asked.travel == travel &&
            asked.doors == doors)
            return asked.stops;
    const bool stops = walkmovestopsafresh(hero, w, way, travel);
    near.walksasked[near.nextwalkasked] = {hero.position, hero.centreoffset, way, hero.globalrot.angle, travel, doors, stops, true};
    near.nextwalkasked = static_cast<std::uint8_t>((near.nextwalkasked + 1) % near.walksasked.size());
    return stops;
}

// Whether the walk's own stop rule stops him at the face `hit` (its normal `n`), crossed `rise`
// over his feet along `way` within `reach` (his body's reach and a walk of `travel`): asked where
// his ellipsoid first touches the face's plane (its point whose normal is the face's, moved along
// the way). A face higher than a step that this point passes over he meets at its top edge,
// where his body swept a walk's length first touches it; where that sweep meets none of its
// edges, the walk's own move is asked (`ownmove`, asked once for the way). Met head-on, a wall
// higher than a step stops him; met aslant, it slides him along it.
bool facestops(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float reach, float travel, float rise,
               const CCollResult& hit, const CVector3f& n, std::optional<bool>& ownmove)
{
    const float feet = feetof(hero);
    const CSphere& body = hero.collsphere;
    const CVector3f centre = hero.position + hero.centreoffset;
    const float spread = bodyreach(body, n);
    if (!(spread > 0.0f))
        return false;
    CVector3f touch = centre;
    for (const CVector3f& e : body.semiaxes)
        touch = touch - e * (dot(e, n) / spread);
    const CModelEx& model = *collresultmodel(w.scene, hit);
    const CTriangle& face = model.model.trifaces_vec[static_cast<std::size_t>(hit.triangle)];
    CVector3f q;
    float t = 0.0f;
    // From a little behind: he stands a unit off the face the walk last stopped him on.
    if (!segmenttriangle(face, touch - way * slopehintback, way * (reach + slopehintback), q, t) ||
        t < 0.0f || t > 1.0f) {
        if (!(rise > kStepRise))
            return false;
        // His ellipsoid stands where this frame's movement last placed it: swept from there
        // through where he stands on a walk's length, to the face's own edges.
        const CVector3f sweep = centre - transformpoint(body.fromunit, CVector3f{}) + way * travel;
        float bound = 1.0f;
        std::int32_t local = -1, kind = 0;
        if (face.edges_vec.size() == 3 && sweepedgecollision(hero, sweep, q, bound, local, model, hit.triangle, kind)) {
            const CVector3f toward{centre.x - q.x, 0.0f, centre.z - q.z};
            return !isstep(q.y - feet) && (!(lengthsq(toward) > 0.0f) || meetsheadon(way, unit(toward)));
        }
        // Its edges, swept a walk's length, meet nothing (the top edge is another triangle's, or
        // lies beyond): the walk's own move answers, over this walk and one frame of it more, as
        // a walk stopped against a contact a frame beyond leaves him where his stand pushes him
        // back off it.
        if (!ownmove)
            ownmove = walkmovestops(hero, w, way, travel + walkframe(hero, true));
        return *ownmove;
    }
    const CVector3f away{centre.x - q.x, 0.0f, centre.z - q.z};
    return walkstopsat(q.y - feet, &n, w.scene.downvector) &&
           (isstep(q.y - feet) || !(lengthsq(away) > 0.0f) || meetsheadon(way, unit(away)));
}

// The words where the walk's own stop rule stops a walk on right where he stands (a face higher
// than a step, or one too steep to walk on, such as a kerb's bevel) and no hint before this one
// names it: the blocked words when a tap aside or back goes on, empty elsewhere. Pressed on into
// such a face he does not move at all, and nothing else on the screen says why.
const char* steepbefore(const CAnimModel& hero, const HintWorld& w)
{
    if (hero.posture != posture_standing || hero.legsmotion != ST_STAND)
        return "";
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    // Stopped here: within a frame of his walk, not a stop a stride or a step of a stair away.
    if (!walkstopsalong(hero, w, forward, walkframe(hero, true)))
        return "";
    const float side = sidetap(hero);
    for (const auto& [way, tap] : {std::pair{left, side}, std::pair{-left, side}, std::pair{-forward, backtap(hero)}}) {
        if (!walkstopsalong(hero, w, way, tap))
            return "blocked here: turn or step aside";
    }
    return "";
}

} // namespace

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

// Whether a walk along `way` (on the ground plan) from where he stands stops at a face before
// him within `travel`: the faces crossed from just over his feet to just over a step, across his
// ellipsoid's width, each asked of the walk's own stop rule where he meets it. A low riser is met
// at its top edge, which the walk steps up; a kerb's bevel on its face; a wall or a riser higher
// than a step, which stops him met head-on and slides him along it met aslant.
bool walkstopsalong(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    const float feet = feetof(hero);
    const CSphere& body = hero.collsphere;
    const float reach = bodyreach(body, way) + travel;
    const CVector3f across{-way.z, 0.0f, way.x};
    const float half = bodyreach(body, across);
    // The walk's own move along the way, asked once whichever face needs it.
    std::optional<bool> ownmove;
    for (const float rise : {slopehintlow, kStepRise, blockedrise})
        for (const float side : {0.0f, -half, half}) {
            const CVector3f from = CVector3f{hero.position.x, feet + rise, hero.position.z} + across * side;
            const CCollResult hit = nearestcrossing(w, from, way * reach, false);
            if (hit.hit == 0)
                continue;
            const CVector3f n = hitnormal(w.scene, hit);
            if (dot(n, way) >= 0.0f)
                continue;
            if (facestops(hero, w, way, reach, travel, rise, hit, n, ownmove))
                return true;
        }
    return false;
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
