#pragma once
#include "base/bytes.h"
#include "geometry/box.h"
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/quaternion.h"
#include "geometry/sphere.h"
#include "geometry/vector.h"

// Stored images of the geometry values in level files: little-endian, packed, members in
// declaration order. Each read decodes field by field and returns the reader's state; on a
// short read the destination is left as it was.

constexpr std::size_t kStoredVec3Bytes = 12;
constexpr std::size_t kStoredQuaternionBytes = 16;
constexpr std::size_t kStoredMatrixBytes = 64;
constexpr std::size_t kStoredPlaneBytes = 64;
constexpr std::size_t kStoredQuadBytes = 16;
constexpr std::size_t kStoredSphereBytes = 204;   // flag, 3 padding bytes, 6 floats, 4 vectors, 2 matrices
constexpr std::size_t kStoredBoxBytes = 1064;

bool readvec2f(ByteReader& r, CVector2f& v);
bool readvec2i(ByteReader& r, CVector2i& v);
bool readvec2ui(ByteReader& r, CVector2ui& v);
bool readvec3f(ByteReader& r, CVector3f& v);
bool readvec4f(ByteReader& r, CVector4f& v);
bool readquaternion(ByteReader& r, CQuaternion& q);   // w first
bool readmatrix(ByteReader& r, CMatrix4x4f& m);       // 16 floats, column-major
bool readplane(ByteReader& r, CPlane& p);             // the four rows in order
bool readquad(ByteReader& r, CQuad& q);
bool readsphere(ByteReader& r, CSphere& s);           // 204 bytes, padding ignored
bool readbox(ByteReader& r, CBox& b);                 // 1064 bytes, used as stored

void writevec2f(ByteWriter& w, const CVector2f& v);
void writevec2i(ByteWriter& w, const CVector2i& v);
void writevec2ui(ByteWriter& w, const CVector2ui& v);
void writevec3f(ByteWriter& w, const CVector3f& v);
void writevec4f(ByteWriter& w, const CVector4f& v);
void writequaternion(ByteWriter& w, const CQuaternion& q);
void writematrix(ByteWriter& w, const CMatrix4x4f& m);
void writeplane(ByteWriter& w, const CPlane& p);
void writequad(ByteWriter& w, const CQuad& q);
void writesphere(ByteWriter& w, const CSphere& s);    // padding written as zeros
void writebox(ByteWriter& w, const CBox& b);
