#pragma once
#include <cstdint>
#include "geometry/matrix.h"
#include "geometry/vector.h"

// One plane a x + b y + c z + d = 0 kept in four forms. Tests read `unitequation`
// (n . p + d is the signed distance, positive on the inner side); the two negated rows
// only travel in copies and in level files. A default plane is all zero.
struct CPlane {
    CVector4f equation;         // raw: normal = cross product of two edges, not normalised
    CVector4f unitequation;     // equation / |normal|
    CVector4f negequation;      // -equation
    CVector4f negunitequation;  // negequation / |normal|

    // Fills all four rows from a raw normal n and distance d. When n has length 0 the two
    // unit rows cannot be divided and keep what they held.
    void setequation(const CVector3f& n, float d);

    CVector3f unitnormal() const { return {unitequation.x, unitequation.y, unitequation.z}; }
    CVector3f rawnormal() const { return {equation.x, equation.y, equation.z}; }
    // Signed distance of p from the plane by the unit equation: n . p + d.
    float distance(const CVector3f& p) const { return dot(unitnormal(), p) + unitequation.w; }
};

bool operator==(const CPlane& a, const CPlane& b);

// Corner indices of one face of a CBox.
struct CQuad {
    std::uint32_t indices[4] = {0, 0, 0, 0};
};

bool operator==(const CQuad& a, const CQuad& b);

// The foot of the perpendicular from p on P (unit equation): p - (n . p + d) n.
CVector3f projectpointonplane(const CPlane& P, const CVector3f& p);

// Carries plane P through the point transform M: X = transpose(inverse(M)) goes to `X`,
// Q.equation = X (P.unitequation), Q.unitequation its normalised form (undivided when the
// normal is zero); Q's two negated rows are not written. False when M is singular; then
// neither output is written.
[[nodiscard]] bool transformplane(const CPlane& P, CMatrix4x4f M, CPlane& Q, CMatrix4x4f& X);

// transformplane's carrying step alone, with X = transposed(inverse(M)) already at hand: a
// caller carrying many planes through one matrix inverts it once. Same results.
void transformplaneby(const CPlane& P, const CMatrix4x4f& X, CPlane& Q);
