/*
 * Arithmetic for column-major 4 x 4 matrices: inverse, comparison, product, transpose and
 * application to points and directions. Only `invert` changes its operand; the others return new
 * values, so a result may be assigned back to an operand.
 */
#include "geometry/matrix.h"

#include <cmath>

bool CMatrix4x4f::invert()
{
    const float a00 = at(0, 0), a01 = at(0, 1), a02 = at(0, 2);
    const float a10 = at(1, 0), a11 = at(1, 1), a12 = at(1, 2);
    const float a20 = at(2, 0), a21 = at(2, 1), a22 = at(2, 2);

    // Cofactors c_rc of the 3 x 3 block.
    const float c00 = a11 * a22 - a12 * a21;
    // The cofactor's minus sign is already folded in by swapping the two products.
    const float c01 = a12 * a20 - a10 * a22;
    const float c02 = a10 * a21 - a11 * a20;
    const float c10 = a02 * a21 - a01 * a22;
    const float c11 = a00 * a22 - a02 * a20;
    const float c12 = a01 * a20 - a00 * a21;
    const float c20 = a01 * a12 - a02 * a11;
    const float c21 = a02 * a10 - a00 * a12;
    const float c22 = a00 * a11 - a01 * a10;

    // Expanded along the first column.
    const float det = a00 * c00 + a10 * c10 + a20 * c20;
    // Nothing has been written yet, so a refusal leaves the matrix whole. Only an exact zero or
    // NaN is refused.
    if (det == 0.0f || std::isnan(det))
        return false;
    const float inv = 1.0f / det;

    // The inverse is the adjugate (transposed cofactors) over the determinant.
    const float b[3][3] = {{c00 * inv, c10 * inv, c20 * inv},
                           {c01 * inv, c11 * inv, c21 * inv},
                           {c02 * inv, c12 * inv, c22 * inv}};
    // Copied first because the loop overwrites column 3. With a block of 2 times identity and
    // translation (4, 0, 0), the inverse has 0.5 on the diagonal and translation (-2, 0, 0): x = 1
    // goes to 6 and back to 3 - 2 = 1.
    const float t0 = m[12], t1 = m[13], t2 = m[14];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            at(r, c) = b[r][c];
        at(r, 3) = -(b[r][0] * t0 + b[r][1] * t1 + b[r][2] * t2);
    }
    m[3] = 0.0f;
    m[7] = 0.0f;
    m[11] = 0.0f;
    m[15] = 1.0f;
    return true;
}

// Exact comparison without tolerance; a matrix holding a NaN is unequal even to itself.
bool operator==(const CMatrix4x4f& a, const CMatrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

CMatrix4x4f operator*(const CMatrix4x4f& a, const CMatrix4x4f& b)
{
    CMatrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.at(r, c) = a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c) +
                           a.at(r, 3) * b.at(3, c);
    return out;
}

// An affine translation ends up in the bottom row, so the result is no longer affine.
CMatrix4x4f transposed(const CMatrix4x4f& a)
{
    CMatrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.at(r, c) = a.at(c, r);
    return out;
}

CVector3f transformpoint(const CMatrix4x4f& M, const CVector3f& p)
{
    const float* m = M.m;
    const float hx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float hy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float hz = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    // Must not come out as 0, since the result is divided by it.
    const float hw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const float inv = 1.0f / hw;
    return {hx * inv, hy * inv, hz * inv};
}

CVector3f transformdirection(const CMatrix4x4f& M, const CVector3f& v)
{
    const float* m = M.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}
