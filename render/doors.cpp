#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "render/door.h"

namespace {

constexpr std::size_t kBoxVerts = 8;
constexpr std::size_t kBoxTriangles = 12;

// States of the swing.
constexpr std::int32_t kClosed = 0;
constexpr std::int32_t kOpening = 1;
constexpr std::int32_t kStopped = 2;
constexpr std::int32_t kClosing = 3;

// Directions remembered from a refused step.
constexpr std::int32_t kNoDir = -1;
constexpr std::int32_t kDirOpen = 0;
constexpr std::int32_t kDirClose = 1;

// A use gives the first step of a swing this much travel, so it moves on the same frame.
constexpr std::uint32_t kUseLeadMs = 10;

// The most steps of a swing asked before it is taken to go clear (a door turning a hundredth of
// its way a frame).
constexpr int kSwingStepsAsked = 100;

CVector3f turnabout(const CQuaternion& q, const CVector3f& p, const CVector3f& pivot)
{
    return rotatebyquaternion(q, p - pivot) + pivot;
}

// The turn by `angle` radians about the unit `axis`.
CQuaternion turnquaternion(const CVector3f& axis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    return CQuaternion(std::cos(angle / 2.0f), axis.x * s, axis.y * s, axis.z * s);
}

// `box` turned by `q` about `pivot`, its corners, faces and planes made again.
CBox turnedbox(const CBox& box, const CQuaternion& q, const CVector3f& pivot)
{
    CBox out = box;
    for (CVector3f& a : out.axes)
        a = rotatebyquaternion(q, a);
    out.centre = turnabout(q, out.centre, pivot);
    out.computecorners();
    out.setupfaces();
    out.computeplanes();
    return out;
}

// Whether the door's culling box may stand at `next` beside the hero's `herobox`: wholly
// outside one of his face planes, touching counting as outside. Only his planes are asked, so
// a door apart from him that none of them has wholly beyond refuses too.
bool stepclearof(const CBox& next, const CBox& herobox) { return herobox.outsideplanes(next); }

}  // namespace

void CPhyscAnimModel_Door::update(std::uint32_t now, const CBox& herobox)
{
    if (state == kOpening || state == kClosing) {
        // A door listed twice in the frame is shifted twice by a pause and may find its last
        // step ahead of now: it waits rather than swinging back.
        std::int32_t elapsed = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(lasttick));
        if (elapsed < 0)
            elapsed = 0;
        float step = static_cast<float>(static_cast<double>(elapsed) * 0.001 * angspeed);
        lasttick = static_cast<std::int32_t>(now);
        if (state == kClosing)
            step = -step;
        float target = angle + step;
        if (target >= maxangle) {
            step = maxangle - angle;
            state = kStopped;
            target = maxangle;
        } else if (!(target > 0.0f)) {
            step = -angle;
            state = kClosed;
            target = 0.0f;
        }

        const CQuaternion q = turnquaternion(axis, step);
        CModel& mesh = modelex.model;
        const CVector3f pivot = mesh.nodeposition;

        std::array<CVector3f, kBoxVerts> corners;
        for (std::size_t i = 0; i < kBoxVerts; ++i)
            corners[i] = turnabout(q, mesh.verts_vec[i], pivot);
        CBox box = turnedbox(modelex.modelbox, q, pivot);
        box.setupfaceedges();

        if (stepclearof(box, herobox)) {
            std::copy(corners.begin(), corners.end(), mesh.verts_vec.begin());
            // The triangles' corners, planes and edges swing with it: walking, the contact
            // correction, the camera, shots and bullet holes meet the door where it is drawn,
            // not where it stood shut.
            for (CTriangle& tri : mesh.trifaces_vec.edit()) {
                for (std::size_t k = 0; k < 3; ++k)
                    tri.cornerpoints[k] = mesh.verts_vec[tri.vertindices[k]];
                const CVector3f n = rotatebyquaternion(q, tri.plane.rawnormal());
                tri.plane.setequation(n, -dot(n, tri.cornerpoints[0]));
            }
            for (CModel::CTriEdges& edge : mesh.triedges_vec)
                edge.edgevector = mesh.verts_vec[edge.vertindex1] - mesh.verts_vec[edge.vertindex0];
            // A bullet hole's rim fades by its face's normal against these.
            for (CVector3f& n : mesh.vertnormals_vec)
                n = rotatebyquaternion(q, n);
            // Its triangles now reach elsewhere: the sweeps' early reject must read where.
            modelex.trireach_table.build(mesh);
            modelex.modelbox = box;
            // Decal positions are kept relative to the hinge, so they only turn.
            for (CDecal& decal : modelex.decalsmanager_model.decals_vec) {
                decal.localcentre = rotatebyquaternion(q, decal.localcentre);
                for (CDecal::CTriFan& fan : decal.localtrifans_vec)
                    for (CDecal::CTriFan::CVertData& v : fan.vertdata_vec)
                        v.pos = rotatebyquaternion(q, v.pos);
            }
            angle = target;
            nextdir = kNoDir;
        } else {
            if (state == kOpening)
                nextdir = kDirOpen;
            else if (state == kClosing)
                nextdir = kDirClose;
            state = kStopped;
        }
    }
    modelex.decalsmanager_model.updatedecals(now);
}

void CPhyscAnimModel_Door::render(float farplane, float nearplane, std::uint32_t depthbits, CMatrix4x4f projection)
{
    const CModel& mesh = modelex.model;
    std::copy(mesh.verts_vec.begin(), mesh.verts_vec.begin() + kBoxVerts, doorverts_tmp.begin());
    const CModel::CTextureData::TexturesEx& frame = mesh.textures_vec[0].texturesex_vec[0];
    glBindTexture(GL_TEXTURE_2D, frame.texture);
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < kBoxTriangles; ++i) {
        const CTriangle& tri = mesh.trifaces_vec[i];
        for (std::size_t k = 0; k < 3; ++k) {
            const CVector2f& uv = frame.textcoords_vec[frame.textfaces_vec[i].coordindices[k]];
            const CVector3f colour = mesh.vertcolors_vec.empty() ? CVector3f{1.0f, 1.0f, 1.0f}
                                                                 : mesh.vertcolors_vec[tri.colorindices[k]];
            const CVector3f& p = doorverts_tmp[tri.vertindices[k]];
            glTexCoord2f(uv.x, uv.y);
            glColor3f(colour.x, colour.y, colour.z);
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
    modelex.decalsmanager_model.renderdecals(farplane, nearplane, depthbits, projection);
}

bool CPhyscAnimModel_Door::inusereach(const CVector3f& heroposition, const CBox& herobox) const
{
    const CVector3f& hinge = modelex.model.nodeposition;
    return lengthsq(heroposition - hinge) < usereachsq && herobox.planes[5].distance(hinge) < 0.0f;
}

bool CPhyscAnimModel_Door::turnsclearof(float by, const CBox& herobox) const
{
    const CBox& box = modelex.modelbox;
    return stepclearof(by == 0.0f ? box : turnedbox(box, turnquaternion(axis, by), modelex.model.nodeposition), herobox);
}

bool CPhyscAnimModel_Door::swingsclearof(const CBox& herobox, float seconds) const
{
    // The way a use sends it: a closed door opens, a stopped one goes on the way it went, else shuts.
    const bool opens = (state == kClosed && nextdir == kNoDir) || (state == kStopped && nextdir == kDirOpen);
    const float end = opens ? maxangle : 0.0f;
    const float step = angspeed * seconds;
    if (!(step > 0.0f))
        return true;
    // The poses the swing then asks for: first the use's own short lead, then a step a frame.
    float travel = static_cast<float>(static_cast<double>(kUseLeadMs) * 0.001 * angspeed);
    float from = angle;
    for (int k = 0; from != end && k < kSwingStepsAsked; ++k, travel = step) {
        const float to = opens ? std::min(end, from + travel) : std::max(end, from - travel);
        if (!turnsclearof(to - angle, herobox))
            return false;
        from = to;
    }
    return true;
}

bool CPhyscAnimModel_Door::heldbyhero() const { return state == kStopped && nextdir != kNoDir; }

bool CPhyscAnimModel_Door::use(std::uint32_t now)
{
    if (state == kClosed && nextdir == kNoDir)
        state = kOpening;
    else if (state == kStopped)
        state = nextdir == kDirOpen ? kOpening : kClosing;
    else
        return false;
    lasttick = static_cast<std::int32_t>(now - kUseLeadMs);
    return true;
}

std::string doorshapefault(const CPhyscAnimModel_Door& door)
{
    using std::to_string;
    const CModel& mesh = door.modelex.model;
    if (mesh.verts_vec.size() != kBoxVerts)
        return "has " + to_string(mesh.verts_vec.size()) + " vertices instead of the 8 of a box";
    if (mesh.trifaces_vec.size() != kBoxTriangles)
        return "has " + to_string(mesh.trifaces_vec.size()) + " triangles instead of the 12 of a box";
    if (mesh.textures_vec.empty() || mesh.textures_vec[0].texturesex_vec.empty())
        return "has no texture frame to draw it with";
    const std::size_t faces = mesh.textures_vec[0].texturesex_vec[0].textfaces_vec.size();
    if (faces != kBoxTriangles)
        return "has " + to_string(faces) + " texture faces in its first texture frame instead of 12";
    if (door.doorverts_tmp.size() < kBoxVerts)
        return "has " + to_string(door.doorverts_tmp.size()) + " corner points instead of 8";
    const float len = length(door.axis);
    if (!(len > 0.0f) || !std::isfinite(len))
        return "has a rotation axis without a direction";
    return {};
}

void normalisedooraxis(CPhyscAnimModel_Door& door)
{
    // The swing builds its turn from the axis as it stands: it must be unit length.
    const float len = length(door.axis);
    if (len > 0.0f && std::isfinite(len) && len != 1.0f)
        door.axis = normalised(door.axis);
}

bool validatedoor(CPhyscAnimModel_Door& door, std::string& error)
{
    error = doorshapefault(door);
    if (!error.empty())
        return false;
    normalisedooraxis(door);
    return true;
}
