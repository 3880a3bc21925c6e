/*
 * Converts the geometry value types to and from the byte images of level files, one field at a
 * time, so padding and layout in memory play no part. Public readers hand a decoding step to
 * `readwhole`, which runs it on a local value and copies that to the caller only if the reader is
 * still good. The decode helpers do no checking of their own, which lets planes, spheres and boxes
 * be built from them under a single check. Each writer emits the same fields in the same order as
 * its reader, so a change to one side has to be made on the other.
 */
#include "geometry/geometryio.h"

namespace {

// Decodes into a fresh value and hands it over only when every byte was there, so a short
// image never leaves a half-read destination.
template <class T, class Decode>
bool readwhole(ByteReader& r, T& dst, Decode decode)
{
    T t;
    decode(t);
    // One test after the whole decode stands for every field, so it relies on the reader
    // remembering an earlier failed read. A reader that had already failed on entry gives false
    // too.
    if (!r.ok())
        return false;
    dst = t;
    return true;
}

void decodevec3f(ByteReader& r, CVector3f& v)
{
    r.f32(v.x);
    r.f32(v.y);
    r.f32(v.z);
}

void decodevec4f(ByteReader& r, CVector4f& v)
{
    r.f32(v.x);
    r.f32(v.y);
    r.f32(v.z);
    r.f32(v.w);
}

// All four rows are taken as stored; the unit and negated forms are not worked out again from
// `equation`.
void decodeplane(ByteReader& r, CPlane& p)
{
    decodevec4f(r, p.equation);
    decodevec4f(r, p.unitequation);
    decodevec4f(r, p.negequation);
    decodevec4f(r, p.negunitequation);
}

void decodesphere(ByteReader& r, CSphere& s)
{
    r.u8(s.isellipsoid);
    // The one-byte flag plus these 3 bytes puts `yscale` at offset 4 of the image.
    r.skip(3);
    r.f32(s.yscale);
    r.f32(s.zscale);
    r.f32(s.radius);
    r.f32s(s.semiaxislengths.data(), 3);
    decodevec3f(r, s.centre);
    for (CVector3f& a : s.semiaxes)
        decodevec3f(r, a);
    r.f32s(s.tounit.m, 16);
    r.f32s(s.fromunit.m, 16);
}

}  // namespace

bool readvec2f(ByteReader& r, CVector2f& v)
{
    return readwhole(r, v, [&](CVector2f& t) { r.f32(t.x); r.f32(t.y); });
}

bool readvec2i(ByteReader& r, CVector2i& v)
{
    return readwhole(r, v, [&](CVector2i& t) { r.i32(t.x); r.i32(t.y); });
}

bool readvec2ui(ByteReader& r, CVector2ui& v)
{
    return readwhole(r, v, [&](CVector2ui& t) { r.u32(t.x); r.u32(t.y); });
}

bool readvec3f(ByteReader& r, CVector3f& v)
{
    return readwhole(r, v, [&](CVector3f& t) { decodevec3f(r, t); });
}

bool readvec4f(ByteReader& r, CVector4f& v)
{
    return readwhole(r, v, [&](CVector4f& t) { decodevec4f(r, t); });
}

bool readquaternion(ByteReader& r, CQuaternion& q)
{
    // The scalar part leads here, whereas `readvec4f` takes w last, so the two cannot stand in for
    // each other although both read 16 bytes.
    return readwhole(r, q, [&](CQuaternion& t) { r.f32(t.w); r.f32(t.x); r.f32(t.y); r.f32(t.z); });
}

bool readmatrix(ByteReader& r, CMatrix4x4f& m)
{
    return readwhole(r, m, [&](CMatrix4x4f& t) { r.f32s(t.m, 16); });
}

bool readplane(ByteReader& r, CPlane& p)
{
    return readwhole(r, p, [&](CPlane& t) { decodeplane(r, t); });
}

bool readquad(ByteReader& r, CQuad& q)
{
    return readwhole(r, q, [&](CQuad& t) {
        for (std::uint32_t& index : t.indices)
            r.u32(index);
    });
}

bool readsphere(ByteReader& r, CSphere& s)
{
    return readwhole(r, s, [&](CSphere& t) { decodesphere(r, t); });
}

bool readbox(ByteReader& r, CBox& b)
{
    // Derived members such as planes, corners and matrices come straight from the image and
    // nothing is recomputed. The sizes add up as 60 bytes for sizes, axes and centre, 384 for
    // planes, 96 each for quads, corners and face indices, 128 for the matrices and 204 for the
    // sphere: 1064.
    return readwhole(r, b, [&](CBox& t) {
        r.f32s(t.sizes.data(), 3);
        for (CVector3f& a : t.axes)
            decodevec3f(r, a);
        decodevec3f(r, t.centre);
        for (CPlane& p : t.planes)
            decodeplane(r, p);
        for (CQuad& q : t.quads)
            for (std::uint32_t& index : q.indices)
                r.u32(index);
        for (CVector3f& c : t.corners)
            decodevec3f(r, c);
        for (CBox::CFaceCyl_Sphere& f : t.facecylspheres) {
            // These indices are 16 bits wide, unlike the 32-bit quad indices above.
            for (std::uint16_t& i : f.cylinders)
                r.u16(i);
            for (std::uint16_t& i : f.spheres)
                r.u16(i);
        }
        r.f32s(t.worldtobox.m, 16);
        r.f32s(t.worldtoboxtransposed.m, 16);
        // The plain decoder is enough for the nested sphere, since the enclosing `readwhole` does
        // the check for the whole box.
        decodesphere(r, t.sphere);
    });
}

void writevec2f(ByteWriter& w, const CVector2f& v)
{
    w.f32(v.x);
    w.f32(v.y);
}

void writevec2i(ByteWriter& w, const CVector2i& v)
{
    w.i32(v.x);
    w.i32(v.y);
}

void writevec2ui(ByteWriter& w, const CVector2ui& v)
{
    w.u32(v.x);
    w.u32(v.y);
}

void writevec3f(ByteWriter& w, const CVector3f& v)
{
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}

void writevec4f(ByteWriter& w, const CVector4f& v)
{
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
    w.f32(v.w);
}

void writequaternion(ByteWriter& w, const CQuaternion& q)
{
    w.f32(q.w);
    w.f32(q.x);
    w.f32(q.y);
    w.f32(q.z);
}

void writematrix(ByteWriter& w, const CMatrix4x4f& m)
{
    w.f32s(m.m, 16);
}

void writeplane(ByteWriter& w, const CPlane& p)
{
    writevec4f(w, p.equation);
    writevec4f(w, p.unitequation);
    writevec4f(w, p.negequation);
    writevec4f(w, p.negunitequation);
}

void writequad(ByteWriter& w, const CQuad& q)
{
    for (std::uint32_t index : q.indices)
        w.u32(index);
}

void writesphere(ByteWriter& w, const CSphere& s)
{
    w.u8(s.isellipsoid);
    // Fills the gap that `decodesphere` skips; fixed zeros make equal spheres give equal bytes.
    w.zeros(3);
    w.f32(s.yscale);
    w.f32(s.zscale);
    w.f32(s.radius);
    w.f32s(s.semiaxislengths.data(), 3);
    writevec3f(w, s.centre);
    for (const CVector3f& a : s.semiaxes)
        writevec3f(w, a);
    writematrix(w, s.tounit);
    writematrix(w, s.fromunit);
}

void writebox(ByteWriter& w, const CBox& b)
{
    // From here on the order must stay that of `readbox`, because the image carries no tags or
    // lengths to realign a reader.
    w.f32s(b.sizes.data(), 3);
    for (const CVector3f& a : b.axes)
        writevec3f(w, a);
    writevec3f(w, b.centre);
    for (const CPlane& p : b.planes)
        writeplane(w, p);
    for (const CQuad& q : b.quads)
        writequad(w, q);
    for (const CVector3f& c : b.corners)
        writevec3f(w, c);
    for (const CBox::CFaceCyl_Sphere& f : b.facecylspheres) {
        for (std::uint16_t i : f.cylinders)
            w.u16(i);
        for (std::uint16_t i : f.spheres)
            w.u16(i);
    }
    writematrix(w, b.worldtobox);
    writematrix(w, b.worldtoboxtransposed);
    writesphere(w, b.sphere);
}
