#include "player/ledgegeometry.h"

#include <algorithm>
#include <cmath>

#include "anim/animmodel.h"
#include "geometry/collvolumes.h"
#include "player/airborne.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

CVector3f flat(const CVector3f& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

bool isonledge(const CScene& scene, const CAnimModel& hero)
{
    const std::int32_t m = hero.edgehangdata.hangmodel_index;
    return hero.flags[CAnimModel::flag_onledge] != 0 && m >= 0 &&
           static_cast<std::size_t>(m) < scene.models_vec.size();
}

std::int32_t ledgeedgeindex(const CModelEx& object, std::int32_t triangle, std::uint32_t a, std::uint32_t b)
{
    const CModel& mesh = object.model;
    if (triangle < 0 || static_cast<std::size_t>(triangle) >= mesh.trifaces_vec.size())
        return -1;
    for (std::uint32_t e : mesh.trifaces_vec[static_cast<std::size_t>(triangle)].edges_vec) {
        if (e >= mesh.triedges_vec.size())
            continue;
        const CModel::CTriEdges& edge = mesh.triedges_vec[e];
        if ((edge.vertindex0 == a && edge.vertindex1 == b) || (edge.vertindex0 == b && edge.vertindex1 == a))
            return static_cast<std::int32_t>(e);
    }
    return -1;
}

bool hangroomfree(const CLocomotionFrame& frame, float turn)
{
    CBox room = frame.hero.mainbox;
    // Turned square to the ledge about his middle, as he will hang: against the wall at a
    // slant, the unturned box's front corner lies in the very wall whose rim he reaches for.
    const float c = std::cos(turn), s = std::sin(turn);
    const auto turned = [&](const CVector3f& v) { return CVector3f{v.x * c + v.z * s, v.y, v.z * c - v.x * s}; };
    const CVector3f middle = room.corners[0] + (room.axes[0] + room.axes[1] + room.axes[2]) * 0.5f;
    for (CVector3f& axis : room.axes)
        axis = turned(axis);
    const std::array<CVector3f, 3>& a = room.axes;
    const CVector3f shift = CVector3f{0.0f, 30.0f, 0.0f} - unit(a[2]);
    for (CVector3f& corner : room.corners)
        corner = middle + turned(corner - middle) + shift;
    room.centre = room.corners[0] + (a[0] + a[1] + a[2]) * 0.5f;
    room.computeplanes();
    return roomfree(frame, room);
}

bool handsoverledge(const CBox& box, const CVector3f& a, const CVector3f& b, float& d4, float& d6)
{
    const bool over4 = pointsegmentdistsq(box.corners[4], a, b, d4);
    const bool over6 = pointsegmentdistsq(box.corners[6], a, b, d6);
    return over4 && over6;
}

float ledgehandscos(const CBox& box, const CVector3f& a, const CVector3f& b)
{
    return dot(unit(flat(b - a)), unit(flat(box.corners[6] - box.corners[4])));
}

float planedistance(const CVector3f& p, const CVector3f& through, const CVector3f& n)
{
    return std::fabs(dot(p - through, n));
}

float ledgeturn(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b, float c)
{
    float angle = std::acos(std::min(1.0f, std::fabs(c)));
    const CVector3f n = unit(cross(unit(b - a), CVector3f{0.0f, 1.0f, 0.0f}));
    const CVector3f centre = hero.position + hero.centreoffset;
    if (planedistance(box.corners[6], centre, n) > planedistance(box.corners[4], centre, n))
        angle = -angle;
    return angle;
}

void turnhero(CAnimModel& hero, float angle, std::uint32_t tick)
{
    hero.globalrot.setangle(hero.globalrot.angle + angle);
    hero.refreshrootpose(tick);
}

CVector3f handsontoline(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b)
{
    const CVector3f& c4 = box.corners[4];
    const CVector3f e = c4 + projectonto(hero.position - c4, box.corners[6] - c4);
    const CVector3f l = a + projectonto(e - a, b - a);
    return l - e;
}

bool keepfromwall(CLocomotionFrame& frame, const CVector3f& probe, bool climbableonly)
{
    CAnimModel& hero = frame.hero;
    const CCollResult hit = segmentprobe(frame, hero.collsphere.centre, probe, climbableonly);
    if (hit.hit == 0)
        return false;
    const CVector3f f = unit(hero.collsphere.semiaxes[2]);
    const float d = planedistance(hit.point, hero.position + hero.centreoffset, f);
    hero.position = hero.position + f * (d - hero.collsphere.semiaxislengths[2] - 1.0f);
    return true;
}
