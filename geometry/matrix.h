#pragma once
#include "geometry/vector.h"

// 4 x 4 matrix in OpenGL's column-major order: element (row r, column c) is m[c * 4 + r],
// points are column vectors on the right, an affine translation sits in m[12..14].
// Handed to GL as it is. The default is the identity.
struct CMatrix4x4f {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f,
                   0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f,
                   0.0f, 0.0f, 0.0f, 1.0f};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // Affine inverse in place (the bottom row of the input is not read). False, and the
    // matrix untouched, when the 3 x 3 block is singular; a caller must not use it then.
    [[nodiscard]] bool invert();
};

bool operator==(const CMatrix4x4f& a, const CMatrix4x4f& b);

// a * b: b's transform applies first to a point.
CMatrix4x4f operator*(const CMatrix4x4f& a, const CMatrix4x4f& b);

// All sixteen elements transposed.
CMatrix4x4f transposed(const CMatrix4x4f& a);

// M applied to (p, 1), then divided by the resulting w (exactly the affine image when the
// bottom row is 0 0 0 1).
CVector3f transformpoint(const CMatrix4x4f& M, const CVector3f& p);

// The 3 x 3 block applied to v: a direction, no translation.
CVector3f transformdirection(const CMatrix4x4f& M, const CVector3f& v);
