#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "geometry/geometry.h"
#include "gui/guiquad.h"
#include "render/model.h"

class CAnimModel;
struct CBillBoardsManager;
struct CLightObject;
struct CMaps;
struct CModelEx;
struct CWeaponProperties;

// One skinned or render vertex: the position accumulated over the bones that move it
// (character space, before the character's position is added) and the sum of the
// unnormalised normals of the triangles that use it. Created once per mesh vertex, then
// only rewritten.
struct CToRenderVertData {
    CVector3f position;
    CVector3f normal;

    friend bool operator==(const CToRenderVertData&, const CToRenderVertData&) = default;
};

// What a character carries. Items refer to their templates by index into the scene's
// template vectors and to bones by index into the owner's bones_vec; the GL textures they
// name belong to the scene's texture table.
class CAnimModelAccess {
public:
    struct CSmallHealthPack {
        std::uint32_t count = 0;                    // loose packs carried

        friend bool operator==(const CSmallHealthPack&, const CSmallHealthPack&) = default;
    };

    struct CValuable {
        std::uint32_t worth = 0;                    // total worth collected

        friend bool operator==(const CValuable&, const CValuable&) = default;
    };

    struct CLetter {
        std::uint32_t collected = 0;                // 1 once picked up
        std::uint32_t contenttextid = 0;            // GL texture of the page

        friend bool operator==(const CLetter&, const CLetter&) = default;
    };

    class CWeapon {
    public:
        struct CAmmunitionPack {
            std::int32_t weapontype = 5;
            std::int32_t ammunition = 0;            // shots in the pack
            std::int32_t template_index = 0;        // into the scene's ammunition pack templates

            friend bool operator==(const CAmmunitionPack&, const CAmmunitionPack&) = default;
        };

        // Positions in `animoids`, in the order the template lists them.
        enum EWeaponAnimo : std::size_t {
            animo_unholster1 = 0,
            animo_unholster2,
            animo_unholsterpose,
            animo_totarget,
            animo_targetpose,
            animo_fromtarget,
            animo_holster1,
            animo_holster2,
            animo_reload,
            animo_firing,
            animo_count
        };

        std::uint8_t owned = 0;                     // picked up: only owned weapons are drawn and used
        std::uint8_t mouseaim = 1;                  // the mouse steers the aim pitch
        std::uint8_t spareflag = 0;                 // kept from the level file
        std::uint8_t busy = 0;                      // the right button's aim blend is running
        std::int32_t template_index = -1;           // into the scene's worldweapons
        std::int32_t holsterbone = -1;
        std::int32_t handbone = -1;
        // -1 holstered, 0 and 1 drawing, 2 ready, 3 raising, 4 aiming, 5 lowering,
        // 6 and 7 holstering.
        std::int32_t state = -1;
        std::int32_t leftbutton = -1;               // this frame's input handed to the weapon
        std::int32_t rightbutton = -1;
        std::int32_t cursorx = -1;
        std::int32_t cursory = -1;
        std::int32_t ammunition = 0;                // shots loaded
        std::uint32_t meshtexture = 0;              // GL texture of the mesh's first layer
        std::uint32_t aimreturnstart = 0;           // tick the aim blend started
        std::uint32_t lastshottick = 0;
        std::int32_t shotinterval = 0;              // least ms between shots
        std::int32_t damage = 0;
        float pitch = 0.0f;                         // aim pitch, radians
        std::int32_t weapontype = 5;                // 0..4 the five guns, 5 none
        CVector3f holsteroffset;                    // attachment point from the holster bone
        CVector3f handoffset;                       // attachment point from the hand bone
        CVector3f effectpoint;
        std::array<std::int32_t, animo_count> animoids{NONE, NONE, NONE, NONE, NONE,
                                                        NONE, NONE, NONE, NONE, NONE};
        std::vector<CToRenderVertData> renderverts_vec;   // one per mesh vertex
        std::vector<CVector3f> holsteraxes_vec = std::vector<CVector3f>(3);
        std::vector<CVector3f> handaxes_vec = std::vector<CVector3f>(3);
        std::vector<CVector3f> curholsteraxes_vec = std::vector<CVector3f>(3);  // states -1, 0, 7
        std::vector<CVector3f> curhandaxes_vec = std::vector<CVector3f>(3);     // every other state
        std::vector<CAmmunitionPack> ammunitionpacks_vec;
        std::array<CQuaternion, 2> aimrots{};       // the two ends of the aim blend
        CMatrix4x4f weaponmatrix;                   // placement in the world
        CBox box;
        CModel weaponmesh;

        // One fresh render vertex per mesh vertex, appended in vertex order.
        void initrenderverts() { renderverts_vec.resize(renderverts_vec.size() + weaponmesh.verts_vec.size()); }

        // The frame's run after the owner's pose and the turn of the axis points: placement at
        // the holster or the hand bone, the player's shot in the owner's shot fields (or the
        // armed civilian's branch, against `blocking` and with `weaponsequence`), then the
        // mesh brought into the world and lit by the owner's light. Defined in weapons/.
        void update(CAnimModel& owner, std::uint32_t tick, const CWeaponProperties& properties,
                    const std::vector<CLightObject>& lights, const CVector3f& ambient, bool player,
                    const std::vector<const CModelEx*>& blocking, const CAnimModel& hero,
                    std::int32_t weaponsequence, CBillBoardsManager& billboards,
                    const std::vector<std::uint32_t>& gunblasttextures);

        // The hero's weapon handling of one frame: stores the buttons (0 or 32768) and the
        // cursor, then runs the state machine: the left button draws and raises, the right
        // lowers and holsters; while aiming it writes the hero's alpha and the camera mode
        // and turns the heading and the aim pitch by the cursor. Defined in weapons/.
        void updateplayerhandling(std::int32_t leftbutton, std::int32_t rightbutton, const CVector2i& cursor,
                                  CAnimModel& owner, std::uint32_t tick, float& alpha, std::int32_t& cameramode);

        // While owned: the mesh brought into the world by the weapon matrix and lit by the
        // owner's light (`lightindex` into `lights`, -1 none) with `alpha`. Defined in weapons/.
        void transformandlight(float alpha, const std::vector<CLightObject>& lights, std::int32_t lightindex,
                               const CVector3f& ambient);

        friend bool operator==(const CWeapon&, const CWeapon&) = default;
    };

    class CBackPack {
    public:
        std::int32_t linkbone = -1;
        std::int32_t template_index = -1;           // into the scene's backpack templates
        std::int32_t meshtexture = -1;              // GL texture of the mesh's first layer
        std::int32_t smallhealthpacks = 0;          // packs stored inside
        CVector3f linkoffset;                       // attachment point from the link bone
        std::vector<CToRenderVertData> renderverts_vec;   // one per mesh vertex
        std::vector<CVector3f> linkbone_xyzaxes_hel_vec = std::vector<CVector3f>(3);
        std::vector<CVector3f> axes_vec = std::vector<CVector3f>(3);  // turned by the link bone
        CMatrix4x4f backpackmatrix;
        CModel backpackmesh;

        // One fresh render vertex per mesh vertex, appended in vertex order.
        void initrenderverts()
        {
            renderverts_vec.resize(renderverts_vec.size() + backpackmesh.verts_vec.size());
        }

        // The frame's placement from the turned axis points and the link bone, then the mesh
        // brought into the world and lit by the owner's light. Defined in weapons/.
        void update(const CAnimModel& owner, const std::vector<CLightObject>& lights, const CVector3f& ambient);
        // The mesh brought into the world by the backpack matrix and lit as the weapon's is.
        void transformandlight(float alpha, const std::vector<CLightObject>& lights, std::int32_t lightindex,
                               const CVector3f& ambient);

        friend bool operator==(const CBackPack&, const CBackPack&) = default;
    };

    // The full-screen reader of the collected letters. The letter shown is the owner's
    // curletter_index; only the hero's reader is ever opened.
    class CLetterDisplayEngine {
    public:
        std::uint8_t readeropen = 0;                // shown: the frame driver runs the reader instead of the game
        std::uint32_t readeropentick = 0;           // tick it was opened, for the pause shift
        std::int32_t readerstate = -1;              // -1 showing, 2 close requested
        CGuiQuad prevletter_quad;
        CGuiQuad nextletter_quad;
        CGuiQuad closereader_quad;

        // Level load: lays the three buttons out along the bottom edge of the screen and
        // gives each one texture from the level's table (defined in gui/letterreader.cpp).
        void initbuttons(std::vector<CMaps>& maps, const std::string& prevpath, const std::string& nextpath,
                         const std::string& closepath);
        // One frame's input: hover shading, paging `currletter` within `letters`, close.
        void update(std::uint32_t tick, std::int32_t& currletter, const std::vector<CLetter>& letters);
        // Draws the page and the buttons and presents the frame.
        void render(std::int32_t currletter, const std::vector<CLetter>& letters) const;
        // The close button was pressed: the frame driver ends the pause after this frame.
        bool closerequested() const { return readeropen != 0 && readerstate == 2; }
        // Hides the reader and gives the length of the pause (tick - readeropentick), by
        // which the frame driver shifts the level's time stamps.
        std::uint32_t close(std::uint32_t tick);

        friend bool operator==(const CLetterDisplayEngine&, const CLetterDisplayEngine&) = default;
    };

    std::int32_t curweapon_index = -1;              // into weapons_vec, -1 none
    std::int32_t curletter_index = -1;              // into letters_vec, -1 none
    std::uint32_t vitalstick = 0;                   // tick of the last stamina and health step
    float health = 100.0f;                          // dies below 1
    float stamina = 100.0f;                         // exhausted below 1
    std::int32_t storedvalue = 0;                   // kept from the level file
    CSmallHealthPack smallhealthpacks;
    CValuable valuables;
    std::vector<CLetter> letters_vec;               // in pickup order
    std::vector<CBackPack> backpacks_vec;
    std::vector<CWeapon> weapons_vec;
    CLetterDisplayEngine letterdisplayengine;

    friend bool operator==(const CAnimModelAccess&, const CAnimModelAccess&) = default;
};
