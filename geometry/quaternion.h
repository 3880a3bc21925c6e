#pragma once
#include "geometry/vector.h"

// Rotation quaternion, scalar part first as stored in level and motion files.
// The default is the identity rotation.
struct CQuaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr CQuaternion() = default;
    constexpr CQuaternion(float aw, float ax, float ay, float az) : w(aw), x(ax), y(ay), z(az) {}
};

constexpr bool operator==(const CQuaternion& a, const CQuaternion& b)
{
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Hamilton product a * b, left operand first: applied to a vector, b rotates first, then a.
constexpr CQuaternion operator*(const CQuaternion& a, const CQuaternion& b)
{
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// (w, -x, -y, -z): the inverse rotation of a unit quaternion.
constexpr CQuaternion conjugate(const CQuaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }

// Four-component dot product ((w w + x x) + y y) + z z.
constexpr float dot(const CQuaternion& a, const CQuaternion& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// Vector part of q * (1, v) * conjugate(q): v rotated by the unit quaternion q.
CVector3f rotatebyquaternion(const CQuaternion& q, const CVector3f& v);

// Normalised linear blend from -> to by t (not clamped), along the shorter arc. Equal inputs
// copy `to` exactly. Both inputs zero gives a non-number result.
void nlerp(const CQuaternion& from, const CQuaternion& to, CQuaternion& out, float t);
