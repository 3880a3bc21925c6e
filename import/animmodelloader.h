#pragma once
// The character import: a loader-side mirror of the runtime character that the text
// readers fill (bind pose, motions, skin mesh, vertex weights, pose helpers), from which the
// runtime CAnimModel is built. Cross references are indices; everything is held by value.

#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/geometry.h"
#include "render/maps.h"
#include "render/model.h"

struct CRotKey_L {
    // Euler angles in radians, as the motion file's degrees convert them.
    struct CTmpCVector3f {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        friend bool operator==(const CTmpCVector3f&, const CTmpCVector3f&) = default;
    };
    std::uint8_t flag = 0;
    std::uint8_t marker = 0;
    std::int32_t time = 0;
    CTmpCVector3f euler;
    CQuaternion quat;
};

struct CPosKey_L {
    std::int32_t time = 0;
    CVector3f pos;
};

struct CScaleKey_L {
    std::int32_t time = 0;
    CVector3f scale;
};

struct CAnimRot_L {
    std::uint8_t proplegbones = 1;
    std::uint8_t proptorsobone = 1;
    std::vector<CRotKey_L> rotkeys;
};

struct CAnimPos_L {
    std::vector<CPosKey_L> poskeys;
};

struct CAnimScale_L {
    std::vector<CScaleKey_L> scalekeys;
};

struct CTransforms_L {
    CAnimRot_L animrot;
    CAnimPos_L animpos;
    CAnimScale_L animscale;
};

// One motion of one bone.
struct CAnimotion_L {
    std::uint8_t finished = 0;
    std::int32_t id = 176;      // no motion until the file name gives one
    CVector3f nodepos;          // "*TM_POS", exporter axes
    CTransforms_L transforms;
};

// One skin vertex a bone moves.
struct CVertsData_L {
    std::int32_t vertexindex = 0;
    float weight = 0.0f;
    CVector3f offset;           // the vertex minus the bone's bind position, engine axes
};

struct CBone_L {
    std::int32_t group = 0;     // 0 legs, 1 torso, 2 arms, 3 head (0 also for none)
    CVector3f bindoffset;       // from the parent in the bind pose, engine axes
    std::vector<CVertsData_L> influencedverts_vec;
    std::vector<CAnimotion_L> animotions_vec;
    std::string name;
    std::string parentname;     // empty for the root
    std::vector<std::int32_t> children;
};

// The loader-side character. The runtime model's members that the import never touches are
// left out.
struct CAnimModel_L {
    CModel modelpos0;                          // the skin mesh
    std::vector<CBone_L> bones_vec;            // in order of first appearance
    std::vector<std::int32_t> legbonesids_vec;
    std::vector<std::int32_t> torsobonesids_vec;
    std::vector<std::int32_t> armbonesids_vec;
    std::vector<std::int32_t> headbonesids_vec;
    std::vector<CAnimPoseHelpers> animposehelpers;
};

// One skin vertex of the vertex-weight file.
struct CSkinVertWeightData {
    struct CWeightData {
        std::int32_t boneid = -1;
        float weight = 0.0f;
    };
    std::int32_t vertexindex = 0;              // its place in the file
    std::vector<CWeightData> weightdata_vec;
};

// One bone record of the vertex-weight file.
struct CSkinVertWeightBoneData {
    std::int32_t boneid = -1;
    std::string bonename;                      // at most 253 characters
};

class TextStream;

// The motion file names of the hero, in the order its loader reads them (175 files, the ids
// 0 to 174; the first fixes the bone order).
std::vector<std::string> heromotionfiles();

class CAnimModelLoader {
public:
    CAnimModel_L bindposemodel;                // "POSITION0.ano" only
    CAnimModel_L modeltoload;                  // motions, skin mesh, pose helpers
    std::vector<CSkinVertWeightData> skinvertweightdata_vec;
    std::vector<CSkinVertWeightBoneData> skinvertweightbonedata_vec;
    // The files the refusals of the hierarchy build name.
    std::string posefile;
    std::string firstmotionfile;               // the first motion file that was read
    std::vector<std::string> bonefiles;        // the motion file that first named each bone
    std::string weightfile;
    // Every listed motion file must be there (a civilian template lists its own); otherwise
    // one that cannot be read is passed over, as the hero's fixed list of every motion is.
    bool everymotionneeded = false;

    // Imports one character into `target` (freshly constructed): bind pose, motion files in
    // list order, skin mesh, vertex weights, pose helpers, hierarchy, transfer with the motion
    // rules (none when `rulesfile` is null). False after a box when the character cannot be
    // used (a count past its guard, bones that do not match, a keyword line or list entry
    // missing), and, before anything is read, when its bind pose, skin mesh, weights, rules
    // or a pose helper file cannot be read, when no listed motion file can, or, with
    // everymotionneeded, when one of them cannot. A motion the rules name that no motion
    // file held shows a box and the character loads without it.
    bool loadanimmodel(const std::string& posefile, const std::string& weightfile, const std::string& skinmeshfile,
                       const std::vector<std::string>& motionfiles, const std::vector<std::string>& helperfiles,
                       CAnimModel& target, const char* rulesfile, std::vector<CMaps>& texturetable);

    // Reads every node of one motion file into `model`: a new bone for a name not met before
    // (sorted into its body-part group), otherwise one more motion for the bone. The motion id
    // comes from the file name part of `path`.
    static void loadanimotionfile(TextStream& file, CAnimModel_L& model, const std::string& path);

    // Reads the first geometry object of the skin mesh file at `path` into
    // target.modelpos0: its name, then the mesh block in the skin mesh variant (each bitmap a
    // new entry of `texturetable`), then its draw arrays. A file that cannot be read leaves
    // the model as it was. False after a box when the mesh block is refused.
    static bool loadskinmesh(const std::string& path, CAnimModel_L& target, std::vector<CMaps>& texturetable);

    // The vertex-weight file into the two weight tables. A file that cannot be read adds
    // nothing. False after the guard's box on a count it cannot hold.
    bool loadvertexweights(const std::string& path);

    // One pose helper record per file name, in order, points relative to the first helper
    // object and in engine axes; all zero when the file cannot be read.
    void loadposehelpers(const std::vector<std::string>& helperfiles);

    // Links the bones of modeltoload, turns its keys into engine axes, milliseconds and
    // bind-relative quaternions, and gives each bone the skin vertices it moves. False after a
    // box naming the file and the first bad bone or vertex when the bind pose and the motions
    // hold different bones, a bind-pose bone has no rotation key, or a weight names a vertex
    // outside the skin mesh.
    bool buildbonehierarchy();

    // Appends the motion rules file's records to target.animodata_vec, links the rules'
    // targets and picks the starting motion data. A null path or a file that cannot be read
    // changes nothing.
    static void loadanimodata(const char* path, CAnimModel& target);

    // The motion rules, then modeltoload copied into `target`. False after a box when a list
    // is too long for the character.
    bool transfertoanimmodel(const char* rulesfile, CAnimModel& target);
};
