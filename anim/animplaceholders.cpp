// Stand-ins for the skeletal animation steps the frame driver calls before that work
// arrives. Each does the least its callers rely on; this file goes when they come.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "anim/animmodel.h"
#include "anim/rootbone.h"

namespace {

constexpr float kTinyLength = 0.00001f;
constexpr float kTwoPi = 6.2831855f;

CVector3f unitiflong(const CVector3f& v)
{
    const float len = length(v);
    if (len > kTinyLength)
        return {v.x / len, v.y / len, v.z / len};
    return v;
}

float clampedacos(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

// The first rotation key of the root's current motion: the pose it starts from.
CQuaternion firstrootkey(const CAnimModel& character)
{
    const CBone& root = character.bones_vec[CAnimModel::bone_root];
    const std::size_t index = static_cast<std::size_t>(root.currindex);
    if (index >= root.animotions_vec.size())
        return {};
    const std::vector<CRotKey>& keys = root.animotions_vec[index].transforms.animrot.rotkeys;
    return keys.empty() ? CQuaternion{} : keys.front().rot;
}

// The ellipsoid's extents along the world axes, for its world-to-unit matrix.
std::array<float, 3> ellipsoidextents(const std::array<CVector3f, 3>& s, const std::array<float, 3>& l)
{
    const CVector3f u0 = unitiflong(s[0]);
    const CVector3f u1 = unitiflong(s[1]);
    const CVector3f u2 = unitiflong(s[2]);
    CPlane across;
    across.setequation(unitiflong(cross(s[0], s[1])), 0.0f);
    std::array<float, 3> e{};
    for (std::size_t k = 0; k < 3; ++k) {
        CVector3f W;
        W[static_cast<int>(k)] = 1.0f;
        const float a = clampedacos(dot(u2, W));
        const CVector3f K = unitiflong(projectpointonplane(across, W * l[k]));
        float b = clampedacos(dot(K, u0));
        if (dot(K, u1) < 0.0f)
            b = kTwoPi - b;
        const CVector3f v = s[0] * (std::sin(a) * std::cos(b)) + s[1] * (std::sin(a) * std::sin(b)) + s[2] * std::cos(a);
        e[k] = length(v);
    }
    return e;
}

// Fits the collision ellipsoid and the main box to the posture's pose helpers turned by
// `rotation`, centred at position plus the new centre offset.
void fitcollvolumes(CAnimModel& character, const CQuaternion& rotation)
{
    CAnimPoseHelpers& helpers = character.animposehelpers[static_cast<std::size_t>(character.posture)];
    const std::array<CVector3f, 6>& p = helpers.points;
    std::array<CVector3f, 6>& r = helpers.rotatedpoints;
    for (std::size_t k = 0; k < 6; ++k)
        r[k] = rotatebyquaternion(rotation, p[k]);
    character.bodyheight = length(p[0] - p[1]) + 0.1f;

    character.centreoffset = (r[2] + r[3] + r[0] + r[1] + r[4] + r[5]) * 0.5f;
    const CVector3f centre = character.position + character.centreoffset;
    const std::array<CVector3f, 3> a = {r[2] - r[3], r[0] - r[1], r[4] - r[5]};

    CSphere& ellipsoid = character.collsphere;
    ellipsoid.isellipsoid = 1;
    ellipsoid.centre = centre;
    for (std::size_t i = 0; i < 3; ++i) {
        ellipsoid.semiaxes[i] = a[i] * 0.5f;
        ellipsoid.semiaxislengths[i] = length(ellipsoid.semiaxes[i]);
    }
    const std::array<float, 3>& l = ellipsoid.semiaxislengths;
    ellipsoid.radius = l[0];
    ellipsoid.yscale = l[0] / l[1];
    ellipsoid.zscale = l[0] / l[2];
    const std::array<float, 3> e = ellipsoidextents(ellipsoid.semiaxes, l);
    ellipsoid.tounit = CMatrix4x4f{};
    for (int i = 0; i < 3; ++i) {
        const float inverse = 1.0f / e[static_cast<std::size_t>(i)];
        ellipsoid.tounit.at(i, i) = inverse;
        ellipsoid.tounit.m[12 + i] = -inverse * centre[i];
    }
    ellipsoid.fromunit = ellipsoid.tounit;
    // Degenerate helpers leave the copy; the sweeps refuse a singular volume themselves.
    [[maybe_unused]] const bool invertible = ellipsoid.fromunit.invert();

    CBox& box = character.mainbox;
    box.sizes = {2.0f * l[0], 2.0f * l[1], 2.0f * l[2]};
    box.axes = a;
    box.centre = centre;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    box.setupfaceedges();
    box.worldtobox = CMatrix4x4f{};
    for (int i = 0; i < 3; ++i) {
        const CVector3f u = a[static_cast<std::size_t>(i)] * (1.0f / box.sizes[static_cast<std::size_t>(i)]);
        box.worldtobox.at(i, 0) = u.x;
        box.worldtobox.at(i, 1) = u.y;
        box.worldtobox.at(i, 2) = u.z;
        box.worldtobox.at(i, 3) = -dot(u, centre);
    }
    box.worldtoboxtransposed = transposed(box.worldtobox);
    box.sphere.isellipsoid = 0;
    box.sphere.radius = length((a[0] + a[1] + a[2]) * 0.5f);
}

}  // namespace

void updaterootbone(CAnimModel& character, std::uint32_t, CQuaternion&, bool)
{
    // No motion switches, turns or root motion yet: the root holds the first key of its
    // motion under the heading and the character stays where it stands.
    character.rootdisplacement = CVector3f{};
    if (character.bones_vec.empty()) {
        character.collsphere.centre = character.position + character.centreoffset;
        return;
    }
    character.rootrotation = character.globalrot.rotation * firstrootkey(character);
    character.bones_vec[CAnimModel::bone_root].rotation = character.rootrotation;
    // Squatting and crawling volumes follow the heading alone.
    if (character.posture == posture_squatting)
        character.rootrotation = character.globalrot.rotation;

    if (character.posture < 0 || static_cast<std::size_t>(character.posture) >= character.animposehelpers.size()) {
        character.collsphere.centre = character.position + character.centreoffset;
        return;
    }
    fitcollvolumes(character, character.rootrotation);
}
