#pragma once
#include <cstdint>
#include <vector>
#include "anim/animmodel.h"
#include "geometry/geometry.h"
#include "npc/npc.h"
#include "npc/sniper.h"
#include "npc/worldgrid.h"
#include "player/movehints.h"
#include "render/billboard.h"
#include "render/camera.h"
#include "render/door.h"
#include "render/maps.h"
#include "render/model.h"
#include "scene/itemtemplates.h"
#include "scene/octree.h"
#include "scene/worldrecords.h"

// The running level. A default-constructed scene is the empty level: every list empty,
// the hero and the camera at their defaults, fog off. Unloading assigns a default scene
// to the live one, so copies and assignments are memberwise and deep; moves are cheap.
// Records refer to one another by indices into these vectors, never by pointers, so any
// vector may grow and the whole scene may be copied.
class CScene {
public:
    // Item kinds are numbered 1..6 in the order of the six placement vectors below.

    // The items lying in the world. Each placement carries its own world-space copy of its
    // template's mesh and is listed at `octreenode_slot` of one octree node's list for its kind.
    class CWorldAccess {
    public:
        class CWorldWeapon {
        public:
            CModel model;
            std::int32_t propertyindex = -1;         // into worldweapons
            std::int32_t octreenode_index = -1;
            std::int32_t octreenode_slot = -1;
            std::int32_t ammunition = 0;             // rounds that come with the weapon
            std::uint32_t texid = 0;
            std::int32_t weapontype = 5;             // 0..4; 5 none until the loader sets it
            CVector3f position;
            CMatrix4x4f worldmatrix;

            friend bool operator==(const CWorldWeapon&, const CWorldWeapon&) = default;
        };

        class CWorldBackPack {
        public:
            // One content entry; laid out like a carried weapon's ammunition entry.
            class CAmmunitionPack {
            public:
                std::int32_t weapontype = 5;         // 5: none
                std::int32_t amount = 0;             // rounds
                std::int32_t propertyindex = 0;      // into worldammunitionpacks_vec

                friend bool operator==(const CAmmunitionPack&, const CAmmunitionPack&) = default;
            };

            std::int32_t propertyindex = -1;         // into worldbackpacks_vec
            std::int32_t octreenode_index = -1;
            std::int32_t octreenode_slot = -1;
            std::int32_t quantity = 0;               // 0 once taken
            std::uint32_t texid = 0xFFFFFFFFu;
            std::vector<CAmmunitionPack> contents_vec;
            CVector3f position;
            CMatrix4x4f worldmatrix;
            CModel model;

            friend bool operator==(const CWorldBackPack&, const CWorldBackPack&) = default;
        };

        class CAmmunitionPack {
        public:
            std::int32_t weapontype = 5;             // 0..4, 5 none
            std::int32_t octreenode_index = -1;
            std::int32_t octreenode_slot = -1;
            std::int32_t amount = 0;                 // rounds
            std::uint32_t texid = 0;
            std::int32_t propertyindex = 0;          // into worldammunitionpacks_vec
            CVector3f position;
            CMatrix4x4f worldmatrix;
            CModel model;

            friend bool operator==(const CAmmunitionPack&, const CAmmunitionPack&) = default;
        };

        class CSmallHealthPack {
        public:
            std::uint32_t texid = 0;
            std::int32_t propertyindex = -1;         // into worldsmallhealthpacks_vec
            std::int32_t octreenode_index = -1;
            std::int32_t octreenode_slot = -1;
            CVector3f position;
            CMatrix4x4f worldmatrix;
            CModel model;

            friend bool operator==(const CSmallHealthPack&, const CSmallHealthPack&) = default;
        };

        class CLetter {
        public:
            std::uint8_t missionflag = 0;            // placed at the hero's feet on load
            std::uint32_t texid = 0;
            std::uint32_t contenttexid = 0;          // the page shown by the letters reader
            std::int32_t propertyindex = -1;         // into worldlettersprops_vec
            std::int32_t octreenode_index = -1;
            std::int32_t octreenode_slot = -1;
            CVector3f position;
            CMatrix4x4f worldmatrix;
            CModel model;

            friend bool operator==(const CLetter&, const CLetter&) = default;
        };

        class CValuable {
        public:
            std::int32_t worth = 0;
            std::uint32_t texid = 0;
            std::int32_t propertyindex = -1;         // into worldvaluables_vec
            std::int32_t octreenode_index = -1;
            std::int32_t octreenode_slot = -1;
            CVector3f position;
            CMatrix4x4f worldmatrix;
            CModel model;

            friend bool operator==(const CValuable&, const CValuable&) = default;
        };

        std::vector<CWorldWeapon> weapons_vec;
        std::vector<CWorldBackPack> backpacks_vec;
        std::vector<CAmmunitionPack> ammunitionpacks_vec;
        std::vector<CSmallHealthPack> smallhealthpacks_vec;
        std::vector<CLetter> letters_vec;
        std::vector<CValuable> valuables_vec;

        friend bool operator==(const CWorldAccess&, const CWorldAccess&) = default;
    };

    // The pending squat-to-pick pickup.
    class CSt_Squoting_ToPick_Keeper {
    public:
        std::uint8_t done = 0;
        std::int32_t kind = -1;                      // item kind 1..6; -1 nothing pending
        std::int32_t templateindex = -1;             // set together with kind
        std::int32_t placementindex = -1;            // into the worldaccess vector of the kind
        std::int32_t pickframe = 33;                 // squat key at which the item is taken (+-3)

        friend bool operator==(const CSt_Squoting_ToPick_Keeper&, const CSt_Squoting_ToPick_Keeper&) = default;
    };

    class CAtmosphere {
    public:
        class CFog {
        public:
            std::uint8_t enabled = 0;                // the level file can only switch it on
            float skyboxfog = 0.0f;                  // fog coordinate of the sky box faces
            CVector4f color;
            std::int32_t fogmode = 0;                // GL enumerations
            std::int32_t foghint = 0;
            float density = 0.0f;
            float start = 0.0f;
            float end = 0.0f;

            friend bool operator==(const CFog&, const CFog&) = default;
        };

        CFog fog;

        friend bool operator==(const CAtmosphere&, const CAtmosphere&) = default;
    };

    class CSkyBox {
    public:
        std::uint32_t texid = 0;                     // a level without a sky box draws texture 0
        CBox cube;                                   // refitted around the camera every frame

        friend bool operator==(const CSkyBox&, const CSkyBox&) = default;
    };

    // The octree build's candidates of one world model: the triangles a node still has to
    // test, handed from a node to its children.
    class COctreeBuilderHelper {
    public:
        std::int32_t modelindex = -1;                // into models_vec
        std::vector<std::uint32_t> facesinnode;      // into that model's trifaces_vec, in test order

        friend bool operator==(const COctreeBuilderHelper&, const COctreeBuilderHelper&) = default;
    };

    // A timed light of a shot, added into the colour draw arrays of the models it reaches.
    class CDynLight {
    public:
        class CDynLightModel_Affected {
        public:
            class CVertColorData {
            public:
                std::int32_t colorindex = -1;        // red of one corner: 12 x triangle + 4 x corner
                CVector3f color;                     // added every frame while the light lives

                friend bool operator==(const CVertColorData&, const CVertColorData&) = default;
            };

            std::uint8_t inactive = 0;               // skipped when the light is applied
            std::int32_t modelindex = -1;            // into models_vec
            std::vector<CVertColorData> vertcoloradds_vec;

            friend bool operator==(const CDynLightModel_Affected&, const CDynLightModel_Affected&) = default;
        };

        std::uint32_t duration = 0;                  // ms
        std::uint32_t starttime = 0;                 // tick
        std::vector<CDynLightModel_Affected> affectedmodels_vec;

        friend bool operator==(const CDynLight&, const CDynLight&) = default;
    };

    // Counters of the civilian spawn score. The spawned counts divide, so they start at 1.
    class CA_NPC_spawndata {
    public:
        float plainkilled = 0.0f;
        float plainspawned = 1.0f;
        float armedkilled = 0.0f;
        float armedspawned = 1.0f;
        float extraterm = 10.0f;

        friend bool operator==(const CA_NPC_spawndata&, const CA_NPC_spawndata&) = default;
    };

    class CA_NPC_spawnsession {
    public:
        std::uint8_t active = 0;
        std::uint32_t interval = 30000;              // ms between two sessions
        std::uint32_t lasttime = 0;                  // tick the last session ended
        std::int32_t target = 0;                     // armed-spawn count that ends the session

        friend bool operator==(const CA_NPC_spawnsession&, const CA_NPC_spawnsession&) = default;
    };

    // The blinking full-screen flash of the heads-up display; idle while requested is 0.
    class CHUDflash {
    public:
        std::uint8_t phase = 1;                      // 1 showing, 0 waiting between blinks
        std::int32_t requested = 0;                  // blinks asked for
        std::int32_t count = 0;                      // blinks done
        std::uint32_t offstart = 0;
        std::uint32_t offdelay = 100;                // ms
        std::uint32_t onstart = 0;
        std::uint32_t ontime = 200;                  // ms
        std::int32_t texindex = 0;                   // into flash_texid_vec
        std::vector<std::uint32_t> flash_texid_vec;

        friend bool operator==(const CHUDflash&, const CHUDflash&) = default;
    };

    // One heads-up notice of picked-up items; a later pickup of the same code adds to it.
    class CItemPicked {
    public:
        std::uint32_t displaytime = 10000;           // ms the notice stays
        std::uint32_t solidtime = 8000;              // ms of that at full strength
        std::uint32_t starttime = 0;                 // tick made or last added to
        std::int32_t itemcode = -1;
        std::int32_t count = 0;
        std::uint32_t icon_texid = 0;

        friend bool operator==(const CItemPicked&, const CItemPicked&) = default;
    };

    // One contact triangle of the contact correction. The owner is named by index (into
    // models_vec, or into scenedoors when `isdoor` is set) so a copied scene stays sound.
    class CCollGeomCorrect {
    public:
        std::int32_t model = -1;
        std::uint8_t isdoor = 0;
        std::int32_t triangle = -1;                  // into the owner's trifaces_vec
        float distance = 0.0f;                       // |n . centre + d| of the triangle's plane

        bool operator<(const CCollGeomCorrect& other) const { return distance < other.distance; }

        friend bool operator==(const CCollGeomCorrect&, const CCollGeomCorrect&) = default;
    };

    using CWorldGridBuild_Help = ::CWorldGridBuild_Help;

    std::vector<std::uint32_t> visibleweapons_vec;          // into worldaccess, per frame
    std::vector<std::uint32_t> visiblebackpacks_vec;
    std::vector<std::uint32_t> visibleammunitionpacks_vec;
    std::vector<std::uint32_t> visiblesmallhealthpacks_vec;
    std::vector<std::uint32_t> visibleletters_vec;
    std::vector<std::uint32_t> visiblevaluables_vec;
    std::uint8_t menurequest = 0;                            // the frame driver opens the menu
    std::uint32_t crosshair_texid = 0;
    std::uint32_t fixedcamdelay = 600000;                    // idle ms before a fixed viewpoint
    std::uint32_t fixedcamstart = 0;                         // tick the idle time started
    CVector3f sceneambient;
    CVector3f floorprobe{0.0f, -40.0f, 0.0f};                // downward motion of floor sweeps
    CVector3f downvector{0.0f, -1.0f, 0.0f};
    CSt_Squoting_ToPick_Keeper squotingtopick;
    CMoveHints movehints;                                    // the frame's hint words
    CBox querybox;                                           // the hero's surroundings
    CAnimModel hero;
    CCamera camera;
    CBox targetingbox;                                       // the aiming volume along the arm
    CBillBoardsManager billboardsmanager;
    CWorldAccess worldaccess;
    CAtmosphere atmosphere;
    std::vector<CVector3f> auxcams_vec;                      // fixed camera viewpoints
    std::vector<CModelEx> models_vec;
    std::vector<COctreeNode> octreenodes_vec;                // node 0 is the root
    std::vector<CMaps> maps_vec;                             // the level's texture table
    std::vector<CLightObject> lightobjects_vec;
    std::vector<CAmmunitionPackProperties> worldammunitionpacks_vec;
    std::vector<CSmallHealthPackProperties> worldsmallhealthpacks_vec;
    std::vector<CLetterProperties> worldlettersprops_vec;
    std::vector<CValuablesProperties> worldvaluables_vec;
    std::vector<CBackPackProperties> worldbackpacks_vec;
    std::vector<CWeaponProperties> worldweapons;
    std::vector<CPhyscAnimModel_Door> scenedoors;
    std::vector<std::uint32_t> visiblelights_vec;            // into lightobjects_vec, per frame
    std::vector<std::uint32_t> visibledoors_vec;             // into scenedoors, per frame
    std::vector<std::uint32_t> visiblenpcs_vec;              // into NPCs_vec, per frame
    std::vector<CCollGeomCorrect> collgeomcorrect_vec;       // reused by every contact correction
    std::vector<std::int32_t> backpackfillcounts_vec{0, 3, 5, 7, 10};
    std::vector<std::int32_t> visiblemodels_vec;             // into models_vec, per frame
    std::vector<CDynLight> dynlights_vec;
    std::vector<CItemPicked> itemspicked_vec;
    std::vector<CBandit> bandits_vec;                        // no level fills it
    std::vector<CSnipeBox> sniperboxes_vec;
    CSkyBox skybox;
    CWorldGrid worldgrid;
    std::vector<CWorldGridBuild_Help> gridbuildhelp_vec;     // the grid build's scratch list
    std::vector<CNPC> NPCs_vec;
    std::vector<CNPC_Template> NPC_templates_vec;
    CA_NPC_spawndata npcspawndata;
    CA_NPC_spawnsession npcspawnsession;
    std::uint8_t npcplacementflag = 0;                       // a civilian was put on a ledge it stands over
    CHUDflash hudflash;
    std::vector<std::uint32_t> gunblast_texids_vec;
    std::vector<std::uint32_t> weaponpicks_vec;              // into worldweapons, drawn per load

    // The world object that owns a contact triangle: a world model or a door's object.
    CModelEx& collmodel(const CCollGeomCorrect& contact);
    const CModelEx& collmodel(const CCollGeomCorrect& contact) const;
};
