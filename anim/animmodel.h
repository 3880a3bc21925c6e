#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodelaccess.h"
#include "anim/animotions.h"
#include "anim/motionrules.h"
#include "base/sharedvector.h"
#include "geometry/geometry.h"
#include "render/model.h"

struct CAnimotion;

// Keys of a bone's tracks, in increasing time (ms from the track's start).
struct CRotKey {
    std::uint8_t flag = 0;                          // on root motions: the collision switch while current
    std::uint8_t marker = 0;                        // one-shot marker reported by the sampler
    std::uint32_t time = 0;
    CQuaternion rot;

    friend bool operator==(const CRotKey&, const CRotKey&) = default;
};

struct CPosKey {
    std::uint32_t time = 0;
    CVector3f pos;

    friend bool operator==(const CPosKey&, const CPosKey&) = default;
};

struct CScaleKey {
    std::uint32_t time = 0;
    CVector3f scale;

    friend bool operator==(const CScaleKey&, const CScaleKey&) = default;
};

// A track with its playback cursors: prevkey is the key at or before the track time,
// currkey the key ending the current interval; starttime 0 means not started.
struct CAnimRot {
    std::uint8_t proplegbones = 1;                  // root motions: the leg chains follow the root's rotation
    std::uint8_t proptorsobone = 1;                 // root motions: the torso chain does too
    CSharedVector<CRotKey> rotkeys;            // shared with the copies
    std::int32_t prevkey = -1;
    std::int32_t currkey = 0;
    std::uint32_t starttime = 0;
    std::uint32_t elapsedtime = 0;

    // The rotation at `now` into `out`, past the last key that key as stored; writes the
    // motion's finished byte and the marker of the key ending the interval.
    void sample(std::uint32_t now, CQuaternion& out, CAnimotion& motion, std::uint8_t& marker);

    friend bool operator==(const CAnimRot&, const CAnimRot&) = default;
};

struct CAnimPos {
    CSharedVector<CPosKey> poskeys;
    std::int32_t prevkey = -1;
    std::int32_t currkey = 0;
    std::uint32_t starttime = 0;
    std::uint32_t elapsedtime = 0;

    // The position at `now` into `out`; writes the motion's finished byte.
    void sample(std::uint32_t now, CVector3f& out, CAnimotion& motion);

    friend bool operator==(const CAnimPos&, const CAnimPos&) = default;
};

struct CAnimScale {
    CSharedVector<CScaleKey> scalekeys;
    std::int32_t prevkey = -1;
    std::int32_t currkey = 0;
    std::uint32_t starttime = 0;
    std::uint32_t elapsedtime = 0;

    // The scale at `now` into `out`; writes the motion's finished byte.
    void sample(std::uint32_t now, CVector3f& out, CAnimotion& motion);

    friend bool operator==(const CAnimScale&, const CAnimScale&) = default;
};

struct CTransforms {
    CAnimRot animrot;
    CAnimPos animpos;
    CAnimScale animscale;

    friend bool operator==(const CTransforms&, const CTransforms&) = default;
};

// One motion of one bone. A new motion counts as finished, so a fresh character switches
// every bone to its slot's motion at its first update.
struct CAnimotion {
    std::uint8_t finished = 1;
    std::int32_t id = NONE;
    CTransforms transforms;

    friend bool operator==(const CAnimotion&, const CAnimotion&) = default;
};

// One skin vertex moved by a bone.
struct CVertsData {
    std::uint32_t vertexindex = 0;                  // into modelpos0's vertices and the skinned vertices
    float weight = 0.0f;
    CVector3f offset;                               // the vertex from the bone, bind pose
    CVector3f auxoffset;                            // kept with the record; skinning does not use it

    friend bool operator==(const CVertsData&, const CVertsData&) = default;
};

// One bone. Rotations are world orientations with the heading included; the position is
// relative to the character's position.
struct CBone {
    static constexpr std::size_t maxnamelength = 255;

    std::uint8_t switchrequest = 0;                 // bone 0 only: switch the root's motion this frame
    std::int32_t currindex = 0;                     // into animotions_vec
    std::int32_t nextindex = 0;
    std::int32_t group = 0;                         // 0 legs, 1 torso, 2 arms, 3 head
    std::int32_t currid = 0;
    std::int32_t wantedid = 0;                      // taken from the group's slot at the next switch
    CQuaternion rotation;
    CQuaternion aimrot;                             // weapon aim overlay
    CQuaternion correctionrot;                      // upper-body correction of bones 9 to 32
    CVector3f translation;
    CVector3f offset;                               // from the parent bone
    CVector3f position;
    CVector3f scale;
    CSharedVector<CVertsData> influencedverts_vec;  // bind pose, shared with the copies
    std::vector<CAnimotion> animotions_vec;         // one per motion, same order in every bone
    std::string name;
    CSharedVector<std::uint32_t> children;

    friend bool operator==(const CBone&, const CBone&) = default;
};

// The pose helper points of one posture class: p0-p1 spans the height, p2-p3 and p4-p5
// the two horizontal extents (relative to the origin, unrotated), and their turned copies.
struct CAnimPoseHelpers {
    std::array<CVector3f, 6> points{};
    std::array<CVector3f, 6> rotatedpoints{};

    friend bool operator==(const CAnimPoseHelpers&, const CAnimPoseHelpers&) = default;
};

// The hero's mouse look: the head turns within the limits and blends back when released.
struct CHeadMouseControl {
    std::uint8_t active = 0;
    std::uint8_t returning = 0;
    float pitchmax = 1.0471975f;
    float pitchmin = -1.0471975f;
    float yawmax = 1.0471975f;
    float yawmin = -1.0471975f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    std::uint32_t returnstart = 0;
    std::int32_t returnduration = 1000;             // ms
    std::int32_t returnid = NONE;
    CQuaternion lookrot;
    CQuaternion returnrot;

    friend bool operator==(const CHeadMouseControl&, const CHeadMouseControl&) = default;
};

// The animated, skinned character: the hero, and the body of every civilian and civilian
// template. Copies are whole, independent characters with their own draw buffer and
// skinned vertices; moves hand everything over without copying.
class CAnimModel {
public:
    // Body-part groups of the bones and their slots.
    static constexpr std::int32_t group_legs = 0;
    static constexpr std::int32_t group_torso = 1;
    static constexpr std::int32_t group_arms = 2;
    static constexpr std::int32_t group_head = 3;

    // Fixed bone numbers every skeleton keeps (at least 33 bones).
    static constexpr std::int32_t bone_root = 0;
    static constexpr std::int32_t bone_upperbodyfirst = 9;
    static constexpr std::int32_t bone_head = 32;
    static constexpr std::int32_t minbones = 33;

    // Indices into `flags` that carry a meaning; key rules may write any of the sixteen.
    static constexpr std::size_t flagcount = 16;
    static constexpr std::size_t flag_collisiontest = 2;   // locomotion tests collisions while set
    static constexpr std::size_t flag_rootupdated0 = 3;    // 3 and 4: set by every root update
    static constexpr std::size_t flag_rootupdated1 = 4;
    static constexpr std::size_t flag_onledge = 6;
    static constexpr std::size_t flag_markerreached = 7;   // a jump or fall reached its marked key
    static constexpr std::size_t flag_slidejump = 9;       // the jump started from a slide
    static constexpr std::size_t flag_risecleared = 10;    // room above to stand up from a squat
    static constexpr std::size_t flag_isdead = 11;
    static constexpr std::size_t flag_isexhausted = 12;
    static constexpr std::size_t flag_isalerted = 14;      // civilians
    static constexpr std::size_t flag_armaimoff = 15;      // no aim overlay, aim rotations reset

    // The ledge a hanging character holds. Stale once the on-ledge flag is cleared.
    struct CEdgeHangData {
        std::int32_t hangmodel_index = -1;          // world object in the scene carrying the ledge, -1 none
        std::int32_t hangedge_index = 0;            // into that object's mesh triedges_vec
        std::int32_t vert0_index = 0;               // vertex of edgepoints[0]
        std::int32_t vert1_index = 0;               // vertex of edgepoints[1]
        std::array<CVector3f, 2> edgepoints{};      // world space

        friend bool operator==(const CEdgeHangData&, const CEdgeHangData&) = default;
    };

    // The heading about +Y; every writer of `angle` rewrites `rotation` from it.
    struct CGlobalRot {
        std::uint32_t lastturntick = 0;             // last key-rule turn
        float angle = 0.0f;                         // radians
        CQuaternion rotation;                       // (cos(angle/2), 0, sin(angle/2), 0)

        // The angle and the quaternion made from it.
        void setangle(float a);

        friend bool operator==(const CGlobalRot&, const CGlobalRot&) = default;
    };

    struct CFallPhysc {
        std::uint8_t restart = 1;                   // the next fall step restarts the fall clock
        std::uint32_t lasttick = 0;
        float stepseconds = 0.0f;
        CVector3f startpoint;
        CVector3f fallvelocity;
        CVector3f gravity{0.0f, -980.0f, 0.0f};
        CVector3f fallstart;                        // fall damage measures from its y
        CVector3f carriedvelocity;                  // added whole to every fall step

        friend bool operator==(const CFallPhysc&, const CFallPhysc&) = default;
    };

    struct CJumpPhysc {
        // Launch of one jump motion, in the character's own frame (x sideways, y up, z forward).
        struct CPerAnimJumpData {
            std::int32_t animoid = NONE;
            float droplimit = 0.0f;                 // how far below its start the jump may sink
            CVector3f launchvelocity;

            friend bool operator==(const CPerAnimJumpData&, const CPerAnimJumpData&) = default;
        };

        std::uint8_t restart = 1;                   // the next step captures a new jump
        std::int32_t perjumpdata_index = -1;        // entry of the current jump
        std::uint32_t lasttick = 0;
        float stepseconds = 0.0f;
        std::vector<CPerAnimJumpData> perjumpdata_vec = defaultjumptable();
        CVector3f jumpposition;
        CVector3f launchvelocity;                   // turned by the heading at the start
        CVector3f gravity{0.0f, -980.0f, 0.0f};
        CVector3f startposition;
        CVector3f verticalvelocity;
        CVector3f horizontalvelocity;
        CVector3f horizontaldisplacement;

        // The ten jump motions every character knows; no file changes them.
        static std::vector<CPerAnimJumpData> defaultjumptable();

        // One frame of the jump of motion `animoid` from `position`. A set `restart` first
        // captures the time, the start and the table's launch velocity turned by `heading`.
        // Writes the frame's vertical and horizontal displacements and returns true, or
        // returns false once the character sank more than the motion's drop limit below its
        // start, or when no table entry has that motion (nothing written then).
        bool step(const CVector3f& position, std::uint32_t now, CVector3f& verticalout, CVector3f& horizontalout,
                  std::int32_t animoid, const CQuaternion& heading);

        friend bool operator==(const CJumpPhysc&, const CJumpPhysc&) = default;
    };

    // A world triangle gathered near the character for collision.
    struct CCollBBoxTri {
        std::uint32_t model_index = 0;              // world object in the scene
        std::uint32_t tri_index = 0;                // triangle of its mesh

        friend bool operator==(const CCollBBoxTri&, const CCollBBoxTri&) = default;
    };

    // A member added here must be added to the copy constructor as well.
    std::array<std::uint8_t, flagcount> flags{};
    std::uint8_t fired = 0;                         // fired a shot this frame; shot resolution clears it
    std::vector<float> renderdata;                  // 36 floats per skin triangle; never shared
    std::int32_t slidejumpmotion = NONE;            // the slide (1 or 2) the current jump started from
    std::int32_t legsmotion = ST_STAND;             // wanted motion of the legs and the root bone
    std::int32_t torsomotion = ST_STAND;
    std::int32_t armsmotion = ST_STAND;
    std::int32_t headmotion = ST_STAND;
    std::int32_t nearestlight_index = -1;           // the scene light lighting the character, -1 none
    std::int32_t posture = posture_standing;        // indexes animposehelpers
    std::int32_t curanimodata_index = 0;            // into animodata_vec
    std::int32_t renderdatacount = 0;               // floats in renderdata
    std::int32_t hitbone = 0;                       // bone the last shot hit
    float bodyheight = 185.8f;                      // pose helpers 0 to 1 of the posture, plus 0.1
    float alpha = 1.0f;
    std::array<float, 3> collextents{};             // the ellipsoid along world X, Y, Z
    CVector3f rootpossample;                        // root motion position sampled this frame
    CVector3f prevrootpossample;
    CVector3f rootdisplacement;                     // this frame's root motion, in world axes
    CVector3f shotorigin;                           // muzzle point of the last shot
    CVector3f shotdirection;                        // unit
    CVector3f shotvector;                           // direction times the weapon's range
    CEdgeHangData edgehangdata;
    CQuaternion rootrotation;
    CHeadMouseControl headmousecontrol;
    CSphere collsphere;                             // the collision ellipsoid
    CBox mainbox;                                   // fitted to the pose
    CBox enlargedbox;                               // gathers nearby world triangles
    CBox standupbox;                                // clearance to stand up from a squat
    CModel modelpos0;                               // the skin mesh in its bind pose
    CFallPhysc fallphysc;
    CJumpPhysc jumpphysc;
    std::vector<CToRenderVertData> skinnedverts_vec;  // one per modelpos0 vertex
    CVector3f position;
    CVector3f centreoffset;                         // to the centre of the collision volumes
    CGlobalRot globalrot;                           // the heading
    CAnimModelAccess animmodelaccess;               // what the character carries
    std::vector<CBone> bones_vec;                   // bone 0 is the root
    std::vector<std::uint32_t> legbonesids_vec;
    std::vector<std::uint32_t> torsobonesids_vec;   // starts with the root bone
    std::vector<std::uint32_t> armbonesids_vec;
    std::vector<std::uint32_t> headbonesids_vec;
    std::int32_t rootbone_index = -1;               // bone 0 once the skeleton exists, -1 none
    std::vector<CAnimPoseHelpers> animposehelpers;  // one per posture class, in class order
    std::vector<CCollBBoxTri> collbboxtris_vec;     // gathered world triangles
    std::vector<CAnimotion_Data> animodata_vec;     // the motion rules
    std::vector<std::string> pressedkeynames_vec;   // this frame's pressed key names (hero)

    CAnimModel() = default;
    // Copies everything but the draw data: the copy gets its own renderdata and fresh
    // skinned vertices when its skin mesh has triangles.
    CAnimModel(const CAnimModel& other);
    CAnimModel& operator=(const CAnimModel& other);
    CAnimModel(CAnimModel&&) noexcept = default;
    CAnimModel& operator=(CAnimModel&&) noexcept = default;
    ~CAnimModel() = default;

    // renderdata sized at 36 floats per skin-mesh triangle. Reports a buffer that is still
    // set, and leaves none (count 0) when the allocation fails.
    void allocrenderdata();
    // One fresh skinned vertex per skin-mesh vertex, appended in vertex order.
    void initrenderverts();
    // Zeroes the position and normal of each skinned vertex of the skin mesh before the
    // frame's skinning (defined with the skinning in anim/skinning.cpp).
    void clearskinnedverts();
    // Makes the first motion data of `motionid` current; no such data leaves it unchanged.
    void selectanimodata(std::int32_t motionid);
    // Gives this character its own copy of every list it shares with the character it was
    // copied from (and that one's other copies): keys, bind pose, bone children, and the skin's
    // triangles, colours and texture coordinates.
    void unsharelists();

    // After a controller turned or moved the character: samples the root's rotation and
    // scale at `now` (no switch, no root motion), sets the marker flag, turns the root by
    // the heading and refits the collision volumes at position plus the stored centre
    // offset, keeping their world extents in collextents.
    void refreshrootpose(std::uint32_t now);
    // The main box grown along each axis by 2.2 times the probe's projection on it and
    // placed at `centre`, into enlargedbox: the volume a step of `probe` may sweep.
    void buildenlargedbox(const CVector3f& probe, const CVector3f& centre);

    friend bool operator==(const CAnimModel&, const CAnimModel&) = default;
};
