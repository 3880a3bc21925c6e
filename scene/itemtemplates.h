#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "geometry/geometry.h"
#include "render/billboard.h"
#include "render/model.h"

// The item templates of a level, one vector per kind in the scene. Placements, carried
// items and the civilian spawner name a template by its index in its vector. Texture
// members are GL texture names from the level's texture table, 0 for none.

struct CAmmunitionPackProperties {
    std::uint32_t hudtexid = 0;
    std::int32_t fullstock = 0;             // ammunition of a full pack
    std::string name;
    std::int32_t weapontype = 5;            // the weapon type (0 to 4) it feeds; 5 none
    CModel ammunitionpackmesh;
};

struct CSmallHealthPackProperties {
    std::string name;
    std::int32_t maxcarried = 10;           // carry limit without a backpack
    std::uint32_t hudtexid = 0;
    float healthrestored = 10.0f;
    CModel smallhealthpackmesh;
};

struct CLetterProperties {
    std::uint8_t missionletter = 0;         // part of the level's mission
    std::string name;
    std::int32_t storedvalue = 100;         // carried with the template; nothing reads it
    std::uint32_t hudtexid = 0;
    CModel lettermesh;
};

struct CValuablesProperties {
    std::string name;
    std::int32_t storedvalue = 1410065408;  // carry limit of the total worth without a backpack
    std::uint32_t hudtexid = 0;
    CModel valuablemesh;
};

struct CBackPackProperties {
    std::string name;
    std::int32_t linkbone_id = -1;          // bone the backpack hangs from
    std::int32_t ammunitioncapacity = 10000;
    std::int32_t healthpackcapacity = 50;
    std::int32_t valuablescapacity = 1410065408;
    std::uint32_t hudtexid = 0;
    CVector3f linkbone_offset_hel;          // the attachment node's point
    std::vector<CVector3f> linkbone_xyzaxes_hel_vec = std::vector<CVector3f>(3);  // the node's x, y, z axes
    CModel backpackmesh;
};

struct CWeaponProperties {
    // One bullet-hole look of the weapon; the decals use the first.
    struct CDecalData {
        std::uint32_t texid = 0;
        float length = 0.0f;
        float width = 0.0f;
        std::int32_t fadetimethresh = 0;    // ms
        std::int32_t timetolive = 0;        // ms

        friend bool operator==(const CDecalData&, const CDecalData&) = default;
    };

    // The short light of a shot. Its 88-byte stored image is these members in order; of the
    // five vectors the fourth is the light's colour, the others are carried only.
    struct CMuzzleDynLight {
        float lifetime = 0.0f;              // ms, a whole number in every light the game makes
        float constantattenuation = 0.0f;
        float linearattenuation = 0.0f;
        float quadraticattenuation = 0.0f;
        float reservedvalue0 = 0.0f;
        float reservedvalue1 = 0.0f;
        float range = 0.0f;                 // reach, world units
        CVector3f reservedvector0;
        CVector3f reservedvector1;
        CVector3f reservedvector2;
        CVector3f color;                    // red, green, blue
        CVector3f reservedvector3;

        friend bool operator==(const CMuzzleDynLight&, const CMuzzleDynLight&) = default;
    };

    std::int32_t weapontype = 5;            // 0 Berettas, 1 Desert Eagle, 2 shotgun, 3 Uzi, 4 AK, 5 none
    std::string name;
    std::int32_t maxammunition = 0;
    std::uint32_t hudtexid = 0;
    std::int32_t holsterbone_id = -1;       // bone of the holster attachment
    std::int32_t unholsterbone_id = -1;     // bone of the hand attachment
    float range = 0.0f;                     // length of a shot
    float healthimpact = 0.0f;              // damage of a hit
    float regeneratetime = 0.0f;            // least ms between two shots
    std::int32_t weapongrade = 0;           // 0 to 3
    // Motion ids (every reader writes them; -1 until then).
    std::int32_t unholster1_animo = -1;
    std::int32_t unholster2_animo = -1;
    std::int32_t unholsterpose_animo = -1;
    std::int32_t totarget_animo = -1;
    std::int32_t targetpose_animo = -1;
    std::int32_t fromtarget_animo = -1;
    std::int32_t holster1_animo = -1;
    std::int32_t holster2_animo = -1;
    std::int32_t reload_animo = -1;
    std::int32_t firing_animo = -1;
    std::vector<CDecalData> decaldata_vec;
    CParticleEmitterManager particleemittermanager;  // muzzle effect emitters
    std::string shotsound;                  // path of the shot sound, chosen by the weapon type
    CVector3f ammuorigpoint;                // where shots leave the weapon, weapon axes
    CVector3f billboardeffxpoint;           // the weapon's billboard effect point, weapon axes
    CVector3f holsterbone_offset_hel;       // holster attachment node position
    CVector3f unholsterbone_offset_hel;     // hand attachment node position
    std::vector<CVector3f> holsterbone_xyzaxes_hel_vec = std::vector<CVector3f>(3);
    std::vector<CVector3f> unholsterbone_xyzaxes_hel_vec = std::vector<CVector3f>(3);
    CModel weaponmesh;
    CMuzzleDynLight muzzlelight;
};
