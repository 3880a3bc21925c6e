#pragma once
#include <concepts>
#include "geometry/plane.h"
#include "geometry/sphere.h"
#include "geometry/vector.h"

// Triangle tests. They read of a mesh triangle only its corner points and its plane
// (`equation` for the dominant axis, `unitequation` for distances), so each comes in a
// form over those values and in a form over any triangle record that has them
// (`cornerpoints[0..2]` and `plane`, e.g. a mesh CTriangle).

template <class T>
concept TriangleShape = requires(const T& tri) {
    { tri.cornerpoints[0] } -> std::convertible_to<const CVector3f&>;
    { tri.plane } -> std::convertible_to<const CPlane&>;
};

// True when the triangle has no face to hit: its raw normal is zero (or not a number), or
// its corners enclose no area in the projection pointintriangle uses.
bool istriangledegenerate(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane);

// q within the triangle, borders included, tested in the two coordinates other than the
// dominant axis of the raw normal (ties to the earlier axis). A degenerate triangle accepts
// every point: a hit test must use pointontriangleface instead.
bool pointintriangle(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane,
                     const CVector3f& q);

// pointintriangle for a triangle that can be hit: false for a degenerate triangle.
bool pointontriangleface(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane,
                         const CVector3f& q);

// The sphere of `radius` centred at c reaches into the face: the foot f of c on the plane is
// nearer than the radius (strictly) and lies on the face. False for a degenerate triangle.
bool spheretriangle(const CSphere& sphere, const CVector3f& c0, const CVector3f& c1, const CVector3f& c2,
                    const CPlane& plane, const CVector3f& c);

// The line p + t v crosses the face for some t in [-1.001, 1.001]: true with t clamped to
// [-1, 1] and the point q = p + t v. False when parallel or for a degenerate triangle.
bool segmenttriangle(const CVector3f& c0, const CVector3f& c1, const CVector3f& c2, const CPlane& plane,
                     const CVector3f& p, const CVector3f& v, CVector3f& q, float& t);

template <TriangleShape T>
bool istriangledegenerate(const T& tri)
{
    return istriangledegenerate(tri.cornerpoints[0], tri.cornerpoints[1], tri.cornerpoints[2], tri.plane);
}

template <TriangleShape T>
bool pointintriangle(const T& tri, const CVector3f& q)
{
    return pointintriangle(tri.cornerpoints[0], tri.cornerpoints[1], tri.cornerpoints[2], tri.plane, q);
}

template <TriangleShape T>
bool pointontriangleface(const T& tri, const CVector3f& q)
{
    return pointontriangleface(tri.cornerpoints[0], tri.cornerpoints[1], tri.cornerpoints[2], tri.plane, q);
}

template <TriangleShape T>
bool spheretriangle(const CSphere& sphere, const T& tri, const CVector3f& c)
{
    return spheretriangle(sphere, tri.cornerpoints[0], tri.cornerpoints[1], tri.cornerpoints[2], tri.plane, c);
}

template <TriangleShape T>
bool segmenttriangle(const T& tri, const CVector3f& p, const CVector3f& v, CVector3f& q, float& t)
{
    return segmenttriangle(tri.cornerpoints[0], tri.cornerpoints[1], tri.cornerpoints[2], tri.plane, p, v, q, t);
}
