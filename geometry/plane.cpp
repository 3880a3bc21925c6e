/*
 * Derives, compares and transforms planes. The raw row is the source; the unit row comes from
 * dividing it by its normal's length, and distances, projections and transforms read that unit
 * row. Carrying a plane through a matrix takes two steps, first the transposed inverse, then the
 * product, so the second can be repeated for many planes.
 */
#include "geometry/plane.h"

#include <cmath>

namespace {

CVector4f divided(const CVector4f& e, float len)
{
    // w is divided too, so the plane keeps its points: (0, 0, 2, -6) over 2 gives (0, 0, 1, -3),
    // still z = 3.
    return {e.x / len, e.y / len, e.z / len, e.w / len};
}

float normallength(const CVector4f& e)
{
    return length(CVector3f(e.x, e.y, e.z));
}

}  // namespace

void CPlane::setequation(const CVector3f& n, float d)
{
    equation = {n.x, n.y, n.z, d};
    negequation = {-n.x, -n.y, -n.z, -d};
    // A collapsed face has no direction: its unit rows keep what they held.
    const float len = normallength(equation);
    if (len > 0.0f) {
        unitequation = divided(equation, len);
        negunitequation = divided(negequation, len);
    }
}

bool operator==(const CPlane& a, const CPlane& b)
{
    return a.equation == b.equation && a.unitequation == b.unitequation && a.negequation == b.negequation &&
           a.negunitequation == b.negunitequation;
}

bool operator==(const CQuad& a, const CQuad& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.indices[i] != b.indices[i])
            return false;
    return true;
}

CVector3f projectpointonplane(const CPlane& P, const CVector3f& p)
{
    const CVector3f n = P.unitnormal();
    const float g = P.distance(p);
    return p - n * g;
}

bool transformplane(const CPlane& P, CMatrix4x4f M, CPlane& Q, CMatrix4x4f& X)
{
    // M is the caller's matrix by value, so inverting it in place changes nothing outside.
    if (!M.invert())
        return false;
    // Planes go through the transposed inverse.
    X = transposed(M);
    transformplaneby(P, X, Q);
    return true;
}

void transformplaneby(const CPlane& P, const CMatrix4x4f& X, CPlane& Q)
{
    const CVector4f& u = P.unitequation;
    const float* x = X.m;
    // Column-major product: for a move of 5 along z, x[11] is -5, so (0, 0, 1, -3) becomes (0, 0,
    // 1, -8).
    Q.equation = {x[0] * u.x + x[4] * u.y + x[8] * u.z + x[12] * u.w,
                  x[1] * u.x + x[5] * u.y + x[9] * u.z + x[13] * u.w,
                  x[2] * u.x + x[6] * u.y + x[10] * u.z + x[14] * u.w,
                  x[3] * u.x + x[7] * u.y + x[11] * u.z + x[15] * u.w};
    const float len = normallength(Q.equation);
    Q.unitequation = len > 0.0f ? divided(Q.equation, len) : Q.equation;
}
