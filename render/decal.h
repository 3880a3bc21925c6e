#pragma once
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"

class CModel;
struct CWeaponProperties;

// A bullet hit on a world model or a door, queued by the shot until the next render pass
// turns it into a decal.
struct CAssulted {
    std::uint8_t reserved = 0;
    std::int32_t weaponindex = 0;           // into the scene's worldweapons
    std::int32_t triangleindex = 0;         // into the hit mesh's trifaces_vec
    std::int32_t weapontype = 0;
    CVector3f hitpoint;                     // world units
    CVector3f shotdir;                      // unit direction

    friend bool operator==(const CAssulted&, const CAssulted&) = default;
};

// A bullet hole: the hit mesh's triangles around the hit, clipped to the decal's box, kept
// relative to the owner and placed in the world every frame.
struct CDecal {
    // One clipped triangle, drawn as a fan from its first vertex.
    struct CTriFan {
        struct CVertData {
            float alpha = 1.0f;
            CVector2f texcoord;
            CVector3f pos;
            CVector3f normal;               // only while building
            CVector3f color{1.0f, 1.0f, 1.0f};

            friend bool operator==(const CVertData&, const CVertData&) = default;
        };

        std::vector<CVertData> vertdata_vec;

        friend bool operator==(const CTriFan&, const CTriFan&) = default;
    };

    std::uint32_t texid = 0;                // GL texture name
    std::int32_t fadetimethresh = 0;        // age in ms after which it fades
    std::int32_t timetolive = 0;            // age in ms after which it is erased
    std::uint32_t creationtime = 0;         // tick
    CVector3f localcentre;                  // relative to the owner position
    CVector3f worldcentre;                  // as placed by the last transform
    std::vector<CTriFan> localtrifans_vec;  // as built, relative to the owner
    std::vector<CTriFan> worldtrifans_vec;  // placed and faded, drawn

    // Places the local fans in the world through the owner's pose and fades their alphas
    // by age once it passes fadetimethresh.
    void transform(std::uint32_t now, const CVector3f& ownerpos, const CQuaternion& ownerrot);
    // `projection` with its depth scale nudged for this decal, so the patch wins the depth
    // test against the surface it lies on. The nudge reads worldcentre; where it has no value
    // (centre at z 0, or a singular denominator) the projection comes back unchanged.
    CMatrix4x4f nudgedprojection(float farplane, float nearplane, std::uint32_t depthbits,
                                 CMatrix4x4f projection) const;
    // Loads the nudged projection (the matrix mode must be GL_PROJECTION) and draws the world
    // fans blended, texture bound. Leaves blending off.
    void render(float farplane, float nearplane, std::uint32_t depthbits, CMatrix4x4f projection) const;

    friend bool operator==(const CDecal&, const CDecal&) = default;
};

// The decals of one world object (or door).
struct CDecalsManager {
    CVector3f ownerpos;                     // node position of the owner's mesh
    CQuaternion ownerrot;                   // identity; nothing turns it
    std::vector<CDecal> decals_vec;         // in order of creation

    // Builds a decal from a hit on `triangle` of `mesh` at `hitpoint` with the weapon's first
    // decal look, and appends it; takes the mesh's node position as the owner position.
    // Nothing is appended when the weapon has no decal look, the look has no width or
    // length, the triangle's first edge has no direction or nothing of the mesh lies in the
    // decal's box.
    void adddecal(const CModel& mesh, std::int32_t triangle, const CWeaponProperties& weapon,
                  const CVector3f& hitpoint, std::uint32_t now);
    // Erases the decals older than their time to live and places the others.
    void updatedecals(std::uint32_t now);
    // Draws every decal with its own nudged projection, then reloads `projection` and leaves
    // the matrix mode at GL_MODELVIEW. Nothing at all when there is no decal.
    void renderdecals(float farplane, float nearplane, std::uint32_t depthbits, CMatrix4x4f projection) const;

    friend bool operator==(const CDecalsManager&, const CDecalsManager&) = default;
};
