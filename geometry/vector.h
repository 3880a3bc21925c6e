#pragma once
#include <cstdint>

// Small vector values held by value everywhere and stored field by field in level files.
// Every operation works in single precision: each arithmetic step rounds to float.

struct CVector2f {
    float x = 0.0f;
    float y = 0.0f;
};

struct CVector2i {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct CVector2ui {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct CVector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr CVector3f() = default;
    constexpr CVector3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    CVector3f& operator+=(const CVector3f& o) { x += o.x; y += o.y; z += o.z; return *this; }
    CVector3f& operator-=(const CVector3f& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    CVector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
};

struct CVector4f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr CVector4f() = default;
    constexpr CVector4f(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
};

// Exact component comparison (tests and the quaternion blend need bit-for-bit equality).
constexpr bool operator==(const CVector2f& a, const CVector2f& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(const CVector2i& a, const CVector2i& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(const CVector2ui& a, const CVector2ui& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(const CVector3f& a, const CVector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator==(const CVector4f& a, const CVector4f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

constexpr CVector3f operator+(const CVector3f& a, const CVector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr CVector3f operator-(const CVector3f& a, const CVector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr CVector3f operator-(const CVector3f& a) { return {-a.x, -a.y, -a.z}; }
constexpr CVector3f operator*(const CVector3f& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr CVector3f operator*(float s, const CVector3f& a) { return {a.x * s, a.y * s, a.z * s}; }

// (a.x b.x + a.y b.y) + a.z b.z, rounded to float after every step.
constexpr float dot(const CVector3f& a, const CVector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed cross product a x b.
constexpr CVector3f cross(const CVector3f& a, const CVector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float lengthsq(const CVector3f& v) { return dot(v, v); }
// Euclidean length, single-precision square root of lengthsq.
float length(const CVector3f& v);
// v divided by its length; v itself when its length is 0.
CVector3f normalised(const CVector3f& v);
// v divided by its length when that exceeds 0.00001, else v unchanged: very short motions
// and directions are used as they are.
CVector3f unit(const CVector3f& v);

// (v . w) / (w . w) times w: v projected on the line of w. w zero gives non-numbers.
CVector3f projectonto(const CVector3f& v, const CVector3f& w);

// Where v's projection falls on w as a segment from the origin: 2 when the projection has
// length 0 (v perpendicular, v zero or w zero), 0 when it is longer than w or points against
// w, 1 on the segment, both ends included.
int projectionclass(const CVector3f& v, const CVector3f& w);

// Squared distance d2 from p to the segment a-b: to the line when the foot falls on the
// segment (true) or outside it (false), to a itself when the foot is a or a == b (true).
bool pointsegmentdistsq(const CVector3f& p, const CVector3f& a, const CVector3f& b, float& d2);
