#pragma once
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"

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

    friend bool operator==(const CDecal&, const CDecal&) = default;
};

// The decals of one world object (or door).
struct CDecalsManager {
    CVector3f ownerpos;                     // node position of the owner's mesh
    CQuaternion ownerrot;                   // identity; nothing turns it
    std::vector<CDecal> decals_vec;         // in order of creation

    friend bool operator==(const CDecalsManager&, const CDecalsManager&) = default;
};
