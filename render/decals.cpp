#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "render/decal.h"
#include "render/decals.h"
#include "render/model.h"
#include "scene/itemtemplates.h"

namespace {

using Vert = CDecal::CTriFan::CVertData;
using Polygon = std::vector<Vert>;

// Half the depth of the clip box: how far off the hit surface a neighbour may lie and
// still take part of the patch.
constexpr float kDepthHalf = 2.0f;
// A neighbour facing away from the hit surface by more than this cosine is left out.
constexpr float kFacingThreshold = 0.0f;
// Shorter first edges are not made unit length.
constexpr float kMinEdgeLength = 0.00001f;

struct ClipPlane {
    CVector3f n;
    float d = 0.0f;

    ClipPlane(const CVector3f& normal, float dist) : n(normal), d(dist)
    {
        const float len = length(n);
        if (len > 0.0f) {
            n = {n.x / len, n.y / len, n.z / len};
            d /= len;
        }
    }
    float distance(const CVector3f& p) const { return dot(n, p) + d; }
};

// The vertex where the edge a -> b meets the plane. Its alpha is the cosine between the
// decal normal and the interpolated normal, which fades the rim of a patch on a curved
// surface.
Vert crossing(const Vert& a, const Vert& b, const ClipPlane& plane, const CVector3f& decalnormal)
{
    const CVector3f e = b.pos - a.pos;
    const float along = dot(plane.n, e);
    // Inside and outside differ, so the edge crosses the plane; a rounding that still
    // flattens it to zero takes the start.
    const float t = along != 0.0f ? -plane.distance(a.pos) / along : 0.0f;
    Vert v;
    v.pos = a.pos + e * t;
    v.normal = a.normal * (1.0f - t) + b.normal * t;
    v.color = a.color * (1.0f - t) + b.color * t;
    const float len = length(v.normal);
    if (len > 0.0f) {
        const float c = dot(decalnormal, v.normal) / len;
        v.alpha = (c - kFacingThreshold) / (1.0f - kFacingThreshold);
    }
    return v;
}

// One Sutherland-Hodgman pass: keeps what lies on the inner side of `plane`.
void clip(Polygon& poly, const ClipPlane& plane, const CVector3f& decalnormal)
{
    const std::size_t count = poly.size();
    if (count == 0)
        return;
    std::vector<bool> inside(count);
    for (std::size_t i = 0; i < count; ++i)
        inside[i] = plane.distance(poly[i].pos) >= 0.0f;
    Polygon out;
    out.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        if (inside[i]) {
            out.push_back(poly[i]);
            if (!inside[j])
                out.push_back(crossing(poly[i], poly[j], plane, decalnormal));
        } else if (inside[j]) {
            out.push_back(crossing(poly[i], poly[j], plane, decalnormal));
        }
    }
    poly = std::move(out);
}

// The hit triangle, its neighbours and theirs. A direct neighbour is listed again even
// when an earlier ring already holds it, which draws that part of the patch twice.
std::vector<std::uint32_t> candidatetriangles(const CModel& mesh, std::uint32_t hit)
{
    std::vector<std::uint32_t> list{hit};
    for (std::uint32_t n : mesh.trifaces_vec[hit].neighbourtris_vec) {
        list.push_back(n);
        for (std::uint32_t m : mesh.trifaces_vec[n].neighbourtris_vec)
            if (std::find(list.begin(), list.end(), m) == list.end())
                list.push_back(m);
    }
    return list;
}

// 1 + epsilon, the factor of the projection's depth scale that lifts a decal at world
// height z off its surface for a depth buffer of `bits` bits. False where the formula has
// no value.
bool depthnudgefactor(float farplane, float nearplane, std::uint32_t bits, float z, float& factor)
{
    const double steps = std::pow(2.0, static_cast<double>(bits)) - 1.0;
    const double wdenominator = steps * 2.0 * farplane * nearplane;
    if (wdenominator == 0.0 || z == 0.0f)
        return false;
    const float w = static_cast<float>((farplane - nearplane) / wdenominator);
    const float lift = 1.0f - w * z;
    if (lift == 0.0f)
        return false;
    const float delta = w * z * z / lift + 150.0f;
    const float denominator = (farplane + nearplane) * z * (z + delta);
    if (denominator == 0.0f)
        return false;
    const float epsilon = -2.0f * farplane * nearplane * delta / denominator;
    if (!std::isfinite(epsilon))
        return false;
    factor = 1.0f + epsilon;
    return true;
}

}  // namespace

void CDecalsManager::adddecal(const CModel& mesh, std::int32_t triangle, const CWeaponProperties& weapon,
                              const CVector3f& hitpoint, std::uint32_t now)
{
    ownerpos = mesh.nodeposition;
    if (weapon.decaldata_vec.empty() || triangle < 0 ||
        static_cast<std::size_t>(triangle) >= mesh.trifaces_vec.size())
        return;
    const CWeaponProperties::CDecalData& look = weapon.decaldata_vec.front();
    const float width = look.width;
    const float len = look.length;
    if (width == 0.0f || len == 0.0f)
        return;

    const std::uint32_t hit = static_cast<std::uint32_t>(triangle);
    const CTriangle& hittri = mesh.trifaces_vec[hit];
    const CVector3f N = hittri.plane.unitnormal();
    CVector3f U = mesh.triedges_vec[hittri.edges_vec[0]].edgevector;
    const float ulen = length(U);
    // A first edge of no length gives no direction to lay the texture along. A tiny one
    // is kept as it is: the decal still comes, its texture shrunk onto the centre texel.
    if (!(ulen > 0.0f))
        return;
    if (ulen > kMinEdgeLength)
        U = {U.x / ulen, U.y / ulen, U.z / ulen};
    const CVector3f W = cross(N, U);
    const CVector3f& P = hitpoint;

    const ClipPlane planes[6] = {
        {U, width / 2.0f - dot(U, P)},      {-U, dot(U, P) + width / 2.0f},
        {W, len / 2.0f - dot(W, P)},        {-W, dot(W, P) + len / 2.0f},
        {N, kDepthHalf - dot(N, P)},        {-N, dot(N, P) + kDepthHalf},
    };

    CDecal decal;
    CVector3f sum;
    std::uint32_t count = 0;
    for (std::uint32_t t : candidatetriangles(mesh, hit)) {
        const CTriangle& tri = mesh.trifaces_vec[t];
        if (dot(tri.plane.unitnormal(), N) < kFacingThreshold)
            continue;
        Polygon poly(3);
        for (int k = 0; k < 3; ++k) {
            poly[k].pos = mesh.verts_vec[tri.vertindices[k]];
            poly[k].normal = mesh.vertnormals_vec[tri.normalindices[k]];
            // A mesh without colour vertices is drawn white.
            poly[k].color = mesh.vertcolors_vec.empty() ? CVector3f{1.0f, 1.0f, 1.0f}
                                                        : mesh.vertcolors_vec[tri.colorindices[k]];
        }
        for (const ClipPlane& plane : planes)
            clip(poly, plane, N);
        for (Vert& v : poly) {
            v.texcoord.x = dot(U, v.pos - P) / width + 0.5f;
            v.texcoord.y = dot(W, v.pos - P) / len + 0.5f;
            v.pos -= mesh.nodeposition;
            sum += v.pos;
        }
        count += static_cast<std::uint32_t>(poly.size());
        decal.worldtrifans_vec.push_back({poly});
        decal.localtrifans_vec.push_back({std::move(poly)});
    }
    // Nothing of the mesh in the box: the decal would draw nothing and has no centre.
    if (count == 0)
        return;
    decal.localcentre = sum * (1.0f / static_cast<float>(count));
    decal.creationtime = now;
    decal.texid = look.texid;
    decal.fadetimethresh = look.fadetimethresh;
    decal.timetolive = look.timetolive;
    decals_vec.push_back(std::move(decal));
}

void CDecal::transform(std::uint32_t now, const CVector3f& ownerpos, const CQuaternion& ownerrot)
{
    worldcentre = rotatebyquaternion(ownerrot, localcentre) + ownerpos;
    const std::int32_t age = static_cast<std::int32_t>(now - creationtime);
    // The drop is the whole age over the lifetime, not the time past the threshold: the
    // alpha falls at once when fading starts and reaches its built value minus 1 at the end.
    const bool fading = age > fadetimethresh;
    const float fade = timetolive != 0 ? static_cast<float>(age) / static_cast<float>(timetolive) : 1.0f;
    for (std::size_t f = 0; f < localtrifans_vec.size(); ++f) {
        const std::vector<CTriFan::CVertData>& local = localtrifans_vec[f].vertdata_vec;
        std::vector<CTriFan::CVertData>& world = worldtrifans_vec[f].vertdata_vec;
        for (std::size_t k = 0; k < local.size(); ++k) {
            world[k].pos = rotatebyquaternion(ownerrot, local[k].pos) + ownerpos;
            world[k].alpha = local[k].alpha;
            if (fading)
                world[k].alpha -= fade;
        }
    }
}

void CDecalsManager::updatedecals(std::uint32_t now)
{
    std::size_t i = 0;
    while (i < decals_vec.size()) {
        CDecal& decal = decals_vec[i];
        if (static_cast<std::int32_t>(now - decal.creationtime) > decal.timetolive) {
            decals_vec.erase(decals_vec.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        decal.transform(now, ownerpos, ownerrot);
        ++i;
    }
}

CMatrix4x4f CDecal::nudgedprojection(float farplane, float nearplane, std::uint32_t depthbits,
                                     CMatrix4x4f projection) const
{
    float factor = 1.0f;
    if (depthnudgefactor(farplane, nearplane, depthbits, worldcentre.z, factor))
        projection.m[10] *= factor;
    return projection;
}

void CDecal::render(float farplane, float nearplane, std::uint32_t depthbits, CMatrix4x4f projection) const
{
    const CMatrix4x4f nudged = nudgedprojection(farplane, nearplane, depthbits, projection);
    glLoadMatrixf(nudged.m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texid);
    for (const CTriFan& fan : worldtrifans_vec) {
        glBegin(GL_TRIANGLE_FAN);
        for (const CTriFan::CVertData& v : fan.vertdata_vec) {
            glTexCoord2f(v.texcoord.x, v.texcoord.y);
            glColor4f(v.color.x, v.color.y, v.color.z, v.alpha);
            glVertex3f(v.pos.x, v.pos.y, v.pos.z);
        }
        glEnd();
    }
    glDisable(GL_BLEND);
}

void CDecalsManager::renderdecals(float farplane, float nearplane, std::uint32_t depthbits,
                                  CMatrix4x4f projection) const
{
    if (decals_vec.empty())
        return;
    glMatrixMode(GL_PROJECTION);
    for (const CDecal& decal : decals_vec)
        decal.render(farplane, nearplane, depthbits, projection);
    glLoadMatrixf(projection.m);
    glMatrixMode(GL_MODELVIEW);
}

void adddecalsfromhits(CModelEx& object, const std::vector<CWeaponProperties>& worldweapons, std::uint32_t now)
{
    for (const CAssulted& hit : object.assulted_vec) {
        if (hit.weaponindex < 0 || static_cast<std::size_t>(hit.weaponindex) >= worldweapons.size())
            continue;
        object.decalsmanager_model.adddecal(object.model, hit.triangleindex,
                                            worldweapons[static_cast<std::size_t>(hit.weaponindex)], hit.hitpoint,
                                            now);
    }
    object.assulted_vec.clear();
}
