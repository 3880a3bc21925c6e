#include "tools/samplelevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "import/triedges.h"

namespace samplelevel {

namespace {

struct BoneSpec {
    const char* name;
    std::int32_t parent;
    std::int32_t group;
    CVector3f offset;
};

// Indexed by bone number; the numbers follow what the game addresses (see samplelevels.h).
// The root stands at the character's position, the pelvis; the arms hang at his sides and
// his left is +x, his front +z.
const std::array<BoneSpec, kBoneCount>& bonespecs()
{
    static const std::array<BoneSpec, kBoneCount> specs{{
        {"Bip01 Pelvis", -1, CAnimModel::group_torso, {0, 0, 0}},
        {"Bip01 R Thigh", 0, CAnimModel::group_legs, {-10, -5, 0}},
        {"Bip01 R Calf", 1, CAnimModel::group_legs, {0, -42, 0}},
        {"Bip01 R Foot", 2, CAnimModel::group_legs, {0, -41, 0}},
        {"Bip01 L Thigh", 0, CAnimModel::group_legs, {10, -5, 0}},
        {"Bip01 L Calf", 4, CAnimModel::group_legs, {0, -42, 0}},
        {"Bip01 L Foot", 5, CAnimModel::group_legs, {0, -41, 0}},
        {"Bip01 L Toe0", 6, CAnimModel::group_legs, {0, -2, 14}},
        {"Bip01 R Toe0", 3, CAnimModel::group_legs, {0, -2, 14}},
        {"Bip01 Spine", 0, CAnimModel::group_torso, {0, 10, 0}},
        {"Bip01 Spine1", 9, CAnimModel::group_torso, {0, 22, 0}},
        {"Bip01 R Clavicle", 10, CAnimModel::group_arms, {-4, 20, 0}},
        {"Bip01 R UpperArm", 11, CAnimModel::group_arms, {-16, 0, 0}},
        {"Bip01 R Forearm", 12, CAnimModel::group_arms, {-3, -27, 0}},
        {"Bip01 R Hand", 13, CAnimModel::group_arms, {0, -24, 0}},
        {"Bip01 R Finger0", 14, CAnimModel::group_arms, {2, -3, 3}},
        {"Bip01 R Finger01", 15, CAnimModel::group_arms, {0, -3, 2}},
        {"Bip01 R Finger02", 16, CAnimModel::group_arms, {0, -2, 1}},
        {"Bip01 R Finger1", 14, CAnimModel::group_arms, {0, -8, 0}},
        {"Bip01 R Finger11", 18, CAnimModel::group_arms, {0, -3, 0}},
        {"Bip01 R Finger12", 19, CAnimModel::group_arms, {0, -2, 0}},
        {"Bip01 L Clavicle", 10, CAnimModel::group_arms, {4, 20, 0}},
        {"Bip01 L UpperArm", 21, CAnimModel::group_arms, {16, 0, 0}},
        {"Bip01 L Forearm", 22, CAnimModel::group_arms, {3, -27, 0}},
        {"Bip01 L Hand", 23, CAnimModel::group_arms, {0, -24, 0}},
        {"Bip01 L Finger0", 24, CAnimModel::group_arms, {-2, -3, 3}},
        {"Bip01 L Finger01", 25, CAnimModel::group_arms, {0, -3, 2}},
        {"Bip01 L Finger02", 26, CAnimModel::group_arms, {0, -2, 1}},
        {"Bip01 L Finger1", 24, CAnimModel::group_arms, {0, -8, 0}},
        {"Bip01 L Finger11", 28, CAnimModel::group_arms, {0, -3, 0}},
        {"Bip01 L Finger12", 29, CAnimModel::group_arms, {0, -2, 0}},
        {"Bip01 Neck", 10, CAnimModel::group_head, {0, 25, 0}},
        {"Bip01 Head", 31, CAnimModel::group_head, {0, 8, 0}},
    }};
    return specs;
}

// One standing motion: a single key on each track, the root's rotation key switching the
// collision response on.
CAnimotion standingmotion(bool root)
{
    CAnimotion motion;
    motion.id = ST_STAND;
    CRotKey rot;
    rot.flag = root ? 1 : 0;
    motion.transforms.animrot.rotkeys.push_back(rot);
    motion.transforms.animpos.poskeys.push_back(CPosKey{});
    CScaleKey scale;
    scale.scale = {1.0f, 1.0f, 1.0f};
    motion.transforms.animscale.scalekeys.push_back(scale);
    return motion;
}

// Pose helpers of one posture: p0-p1 the height, p2-p3 the width, p4-p5 the depth. The pose
// fit centres the collision volumes at half the sum of all six points, so the width and
// depth pairs stand at the feet (y 0) and cancel out: the centre lands half way up the body.
CAnimPoseHelpers posehelpers(float height, float halfwidth, float halfdepth)
{
    CAnimPoseHelpers h;
    h.points = {CVector3f{0, height - 0.1f, 0}, CVector3f{0, 0, 0},         CVector3f{-halfwidth, 0, 0},
                CVector3f{halfwidth, 0, 0},     CVector3f{0, 0, -halfdepth}, CVector3f{0, 0, halfdepth}};
    h.rotatedpoints = h.points;
    return h;
}

CTriangle triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    CTriangle t;
    t.vertindices = {a, b, c};
    return t;
}

// A placement's own copy of a template mesh, moved to `position`.
CModel placedmesh(const CModel& mesh, const CVector3f& position)
{
    CModel placed = mesh;
    for (CVector3f& v : placed.verts_vec)
        v += position;
    for (CTriangle& tri : placed.trifaces_vec.edit()) {
        for (CVector3f& corner : tri.cornerpoints)
            corner += position;
        const CVector3f n = tri.plane.rawnormal();
        tri.plane.setequation(n, -dot(n, tri.cornerpoints[0]));
    }
    return placed;
}

// Texture names of the floor level, in the order of floorleveltextures().
enum FloorTexture : std::uint32_t {
    tex_crosshair = 1,
    tex_floor,
    tex_sky,
    tex_weapon,
    tex_weaponicon,
    tex_valuable,
    tex_valuableicon,
    tex_flashhealth,
    tex_flashhit,
    tex_gunblast,
    tex_prevletter,
    tex_nextletter,
    tex_closeletter,
};

// The three letter buttons, texture names 11 to 13 in both sample levels.
void addbuttontextures(LevelDescription& level)
{
    std::uint32_t texid = tex_prevletter;
    for (const std::string& path : level.letterbuttons) {
        CMaps entry(path);
        entry.texid = texid++;
        level.scene.maps_vec.push_back(entry);
    }
}

COctreeNode rootleaf()
{
    COctreeNode root;
    root.nodeindex = 0;
    root.box = makeaxisbox({0, 0, 0}, {4000, 4000, 4000});
    return root;
}

}  // namespace

// Fills planes, corner points, normals, shared edges and neighbours from the vertices and
// the triangles' vertex indices; normals and colours share the vertex numbering. A plane
// faces the side from which its triangle runs counter-clockwise, the side GL draws.
void finishmesh(CModel& m)
{
    m.vertnormals_vec.assign(m.verts_vec.size(), CVector3f{});
    m.vertcolors_vec = std::vector<CVector3f>(m.verts_vec.size(), CVector3f{1.0f, 1.0f, 1.0f});
    for (std::uint32_t t = 0; t < m.trifaces_vec.size(); ++t) {
        CTriangle& tri = m.trifaces_vec.edit()[t];
        const CVector3f& v0 = m.verts_vec[tri.vertindices[0]];
        const CVector3f& v1 = m.verts_vec[tri.vertindices[1]];
        const CVector3f& v2 = m.verts_vec[tri.vertindices[2]];
        const CVector3f n = cross(v1 - v0, v2 - v0);
        tri.plane.setequation(n, -dot(n, v0));
        tri.cornerpoints = {v0, v1, v2};
        tri.normalindices = tri.vertindices;
        tri.colorindices = tri.vertindices;
        for (int k = 0; k < 3; ++k)
            m.vertnormals_vec[tri.vertindices[k]] += normalised(n);
    }
    for (CVector3f& n : m.vertnormals_vec)
        n = normalised(n);
    buildtriedges(m);
}

// One layer of one frame whose texture coordinates follow the vertex numbering.
void addlayer(CModel& m, std::uint32_t texid, const std::vector<CVector2f>& uvs)
{
    CModel::CTextureData layer;
    CModel::CTextureData::TexturesEx frame;
    frame.texture = texid;
    frame.ambient = {0.2f, 0.2f, 0.2f};
    frame.diffuse = {0.8f, 0.8f, 0.8f};
    frame.textcoords_vec = uvs;
    for (const CTriangle& tri : m.trifaces_vec)
        frame.textfaces_vec.push_back({tri.vertindices});
    layer.texturesex_vec.push_back(std::move(frame));
    m.textures_vec.push_back(std::move(layer));
}

CVector3f bindposition(std::int32_t b)
{
    CVector3f p;
    for (; b >= 0; b = bonespecs()[static_cast<std::size_t>(b)].parent)
        p += bonespecs()[static_cast<std::size_t>(b)].offset;
    return p;
}

namespace {

// The rules of one motion: every key name the input produces leads to `next` (data `nextdata`),
// at the motion's end.
CAnimotion_Data motiondata(std::int32_t id, std::int32_t next, std::int32_t nextdata, bool turnallowed)
{
    CAnimotion_Data data;
    data.turnallowed = turnallowed ? 1 : 0;
    data.posture = posture_standing;
    data.animoid = id;
    for (const char* key : {"NONE", "UP", "DOWN", "LEFT", "RIGHT", "QUOTE", "COMMA", "RALT", "SLASH", "RSHIFT"}) {
        CPressedKeysSettings rule;
        rule.instepanimodata_index = nextdata;
        rule.legsanimodata_index = nextdata;
        rule.instepanimoid = next;
        rule.legsanimoid = next;
        rule.pressedkeys_vec = {key};
        data.pressedkeyssettings_vec.push_back(rule);
    }
    return data;
}

}  // namespace

CAnimModel makeminimalhero(const CVector3f& position)
{
    CAnimModel hero;
    hero.position = position;
    const auto& specs = bonespecs();
    hero.bones_vec.resize(kBoneCount);
    for (std::int32_t b = 0; b < kBoneCount; ++b) {
        CBone& bone = hero.bones_vec[static_cast<std::size_t>(b)];
        bone.name = specs[static_cast<std::size_t>(b)].name;
        bone.group = specs[static_cast<std::size_t>(b)].group;
        bone.offset = specs[static_cast<std::size_t>(b)].offset;
        bone.animotions_vec.push_back(standingmotion(b == CAnimModel::bone_root));
        const std::int32_t parent = specs[static_cast<std::size_t>(b)].parent;
        if (parent >= 0)
            hero.bones_vec[static_cast<std::size_t>(parent)].children.push_back(static_cast<std::uint32_t>(b));
        switch (bone.group) {
        case CAnimModel::group_legs:
            hero.legbonesids_vec.push_back(static_cast<std::uint32_t>(b));
            break;
        case CAnimModel::group_arms:
            hero.armbonesids_vec.push_back(static_cast<std::uint32_t>(b));
            break;
        default:
            break;
        }
    }
    // This bare fixture keeps its position at the feet.
    hero.bones_vec[CAnimModel::bone_root].offset = {0, 95, 0};
    // Root first, then up the spine to the chest; the head list ends with the head bone.
    hero.torsobonesids_vec = {0, 9, 10};
    hero.headbonesids_vec = {31, 32};
    hero.rootbone_index = CAnimModel::bone_root;

    hero.animposehelpers = {posehelpers(185.8f, 25.0f, 15.0f), posehelpers(185.8f, 25.0f, 15.0f),
                            posehelpers(100.0f, 25.0f, 30.0f)};

    hero.animodata_vec.push_back(motiondata(ST_STAND, ST_STAND, 0, true));
    return hero;
}

namespace {

// One motion of `keys` rotation keys `step` ms apart, turning from the identity about the
// x axis to `endangle` (radians) at the end; the standing motion's position and scale.
// Every track sampled sets whether the motion has ended, so the position and scale tracks
// are held to the rotation's length: a motion ends when all its tracks do.
void holdtracks(CAnimotion& motion)
{
    const std::uint32_t end = motion.transforms.animrot.rotkeys.back().time;
    std::vector<CPosKey>& pos = motion.transforms.animpos.poskeys.edit();
    if (pos.back().time < end)
        pos.push_back({end, pos.back().pos});
    std::vector<CScaleKey>& scale = motion.transforms.animscale.scalekeys.edit();
    if (scale.back().time < end)
        scale.push_back({end, scale.back().scale});
}

CAnimotion tiltmotion(std::int32_t id, bool root, std::size_t keys, std::uint32_t step, float endangle)
{
    CAnimotion motion = standingmotion(root);
    motion.id = id;
    motion.transforms.animrot.rotkeys.clear();
    for (std::size_t k = 0; k < keys; ++k) {
        const float t = keys > 1 ? static_cast<float>(k) / static_cast<float>(keys - 1) : 1.0f;
        const float half = 0.5f * endangle * t;
        CRotKey rot;
        rot.flag = root ? 1 : 0;
        rot.time = static_cast<std::uint32_t>(k) * step;
        rot.rot = {std::cos(half), std::sin(half), 0.0f, 0.0f};
        motion.transforms.animrot.rotkeys.push_back(rot);
    }
    holdtracks(motion);
    return motion;
}

}  // namespace

void addvitalsmotions(CAnimModel& hero)
{
    // Upright, squatting and crawling deaths fall on the back, the fall's death forward.
    const float deathangles[4] = {-1.5707963f, -1.2f, -0.3f, 1.5707963f};
    for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
        CBone& bone = hero.bones_vec[b];
        const bool root = b == static_cast<std::size_t>(CAnimModel::bone_root);
        for (std::int32_t d = 0; d < 4; ++d)
            bone.animotions_vec.push_back(tiltmotion(DEATH_UPRIGHT + d, root, root ? 13 : 2, root ? 100 : 1200,
                                                     root ? deathangles[d] : 0.0f));
        for (std::int32_t d = 0; d < 4; ++d)
            bone.animotions_vec.push_back(tiltmotion(DEATH_UPRIGHT_POSE + d, root, 1, 0, root ? deathangles[d] : 0.0f));
        // The squat bends forward and back; the item is taken at key 33 of its root.
        CAnimotion pick = tiltmotion(ST_SQUOTING_TOPICK, root, root ? 41 : 2, root ? 40 : 1600, 0.0f);
        if (root)
            for (std::size_t k = 0; k < pick.transforms.animrot.rotkeys.size(); ++k) {
                const float half = 0.35f * std::sin(3.1415927f * static_cast<float>(k) / 40.0f);
                pick.transforms.animrot.rotkeys.edit()[k].rot = {std::cos(half), std::sin(half), 0.0f, 0.0f};
            }
        bone.animotions_vec.push_back(pick);
        bone.animotions_vec.push_back(tiltmotion(ST_RISEFROMFALL, root, 2, 800, 0.0f));
    }
    const std::int32_t pickdata = static_cast<std::int32_t>(hero.animodata_vec.size());
    hero.animodata_vec.push_back(motiondata(ST_SQUOTING_TOPICK, ST_SQUOTING_TOPICK, pickdata, false));
    hero.animodata_vec.push_back(motiondata(ST_RISEFROMFALL, ST_STAND, 0, false));
}

void addgroundmotions(CAnimModel& hero)
{
    struct Motion {
        std::int32_t id;
        std::uint32_t length;   // ms
        std::int32_t next;      // where every key leads at the motion's end
    };
    const Motion motions[] = {{ST_FRONT_SLIDE, 400, ST_FRONT_SLIDE}, {ST_BACK_SLIDE, 400, ST_BACK_SLIDE},
                              {ST_BUMPONJUMP, 700, ST_STAND},        {ST_FRONT_SKID, 500, ST_STAND},
                              {ST_F3S_LEFTFOOT_3STEPS, 900, ST_STAND}, {ST_F3S_RIGHTFOOT_3STEPS, 900, ST_STAND},
                              {SHIELDFACEANDHEAD, 800, ST_STAND}};
    for (const Motion& m : motions) {
        for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
            CAnimotion motion = standingmotion(b == CAnimModel::bone_root);
            motion.id = m.id;
            CRotKey last = motion.transforms.animrot.rotkeys.front();
            last.time = m.length;
            motion.transforms.animrot.rotkeys.push_back(last);
            holdtracks(motion);
            hero.bones_vec[b].animotions_vec.push_back(motion);
        }
    }
    // The data follow in the same order; the slides lead to themselves, the rest to standing.
    const std::int32_t first = static_cast<std::int32_t>(hero.animodata_vec.size());
    std::int32_t index = first;
    for (const Motion& m : motions) {
        hero.animodata_vec.push_back(motiondata(m.id, m.next, m.next == ST_STAND ? 0 : index, false));
        ++index;
    }
}

void addairbornemotions(CAnimModel& hero)
{
    struct Motion {
        std::int32_t id;
        std::uint32_t runup;    // ms on the ground before the take-off; 0 for the falls
        std::uint32_t length;   // ms
        std::int32_t posture;
        std::vector<std::string> keys;  // what starts the jump from standing
    };
    const Motion motions[] = {
        {ST_FRONT_NORMALJUMP, 120, 2000, posture_standing, {"UP", "RALT"}},
        {ST_UP_NORMALJUMP, 120, 2000, posture_standing, {"RALT"}},
        {ST_BACK_SPINJUMP, 120, 2000, posture_standing, {"DOWN", "RALT"}},
        {ST_FRONT_NORMALLONGJUMP, 120, 2000, posture_standing, {}},
        {ST_RIGHT_SPINJUMP, 120, 2000, posture_standing, {"RIGHT", "RALT"}},
        {ST_LEFT_SPINJUMP, 120, 2000, posture_standing, {"LEFT", "RALT"}},
        {ST_FALLING, 0, 1000, posture_standing, {}},
        {HA_HANG_WHENFALLING, 0, 1000, posture_hanging, {}},
    };
    for (const Motion& m : motions) {
        for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
            const bool root = b == static_cast<std::size_t>(CAnimModel::bone_root);
            CAnimotion motion = standingmotion(root);
            motion.id = m.id;
            // The marker the root reports is the one of the key it moves toward: the run-up
            // keys carry 0, every key from the take-off on 1.
            std::vector<CRotKey>& keys = motion.transforms.animrot.rotkeys.edit();
            const CRotKey first = keys.front();
            keys.clear();
            std::vector<std::pair<std::uint32_t, std::uint8_t>> times;
            if (m.runup > 0)
                times = {{0, 0}, {m.runup, 0}, {m.runup + 40, 1}, {m.length, 1}};
            else
                times = {{0, 1}, {m.length, 1}};
            // Position and scale run as long as the rotation, or the motion would end at once.
            const CPosKey pos = motion.transforms.animpos.poskeys.front();
            const CScaleKey scale = motion.transforms.animscale.scalekeys.front();
            motion.transforms.animpos.poskeys.clear();
            motion.transforms.animscale.scalekeys.clear();
            for (const auto& [time, marker] : times) {
                CRotKey key = first;
                key.time = time;
                key.marker = marker;
                keys.push_back(key);
                CPosKey p = pos;
                p.time = time;
                motion.transforms.animpos.poskeys.push_back(p);
                CScaleKey sc = scale;
                sc.time = time;
                motion.transforms.animscale.scalekeys.push_back(sc);
            }
            hero.bones_vec[b].animotions_vec.push_back(motion);
        }
    }
    // At their end the jumps stand (a landing ends them sooner) and the falls go on.
    const std::int32_t first = static_cast<std::int32_t>(hero.animodata_vec.size());
    std::int32_t index = first;
    for (const Motion& m : motions) {
        const bool jump = m.runup > 0;
        CAnimotion_Data data = motiondata(m.id, jump ? ST_STAND : m.id, jump ? 0 : index, false);
        data.posture = m.posture;
        hero.animodata_vec.push_back(data);
        ++index;
    }
    // Space with an arrow, or alone, jumps at once from standing and starts the jump's physics:
    // the rule takes the place of standing's own for those keys, or comes before them.
    auto jumprule = [&](std::vector<CPressedKeysSettings>& rules, std::int32_t id, const std::vector<std::string>& keys) {
        std::int32_t data = first;
        while (motions[data - first].id != id)
            ++data;
        CPressedKeysSettings rule;
        rule.immediate = 1;
        rule.instepanimodata_index = data;
        rule.legsanimodata_index = data;
        rule.instepanimoid = id;
        rule.legsanimoid = id;
        rule.funccalls_vec = {0};
        rule.pressedkeys_vec = keys;
        auto same = std::find_if(rules.begin(), rules.end(),
                                 [&](const CPressedKeysSettings& r) { return r.pressedkeys_vec == keys; });
        if (same != rules.end())
            *same = rule;
        else
            rules.insert(rules.begin(), rule);
    };
    std::vector<CPressedKeysSettings>* standing = nullptr;
    for (CAnimotion_Data& data : hero.animodata_vec)
        if (data.animoid == ST_STAND && standing == nullptr)
            standing = &data.pressedkeyssettings_vec;
    if (standing != nullptr)
        for (const Motion& m : motions)
            if (!m.keys.empty())
                jumprule(*standing, m.id, m.keys);
    // On the move, Up and Space jump forward: from a walking or running step the plain jump,
    // from a sprint the long one. A hero without those motions gets no such rules.
    const std::array<std::int32_t, 8> steps = {ST_FW_RIGHTFOOT_WALK_START,      ST_FW_RIGHTFOOT_WALK_CONTINUE,
                                               ST_FW_LEFTFOOT_WALK_START,       ST_FW_LEFTFOOT_WALK_CONTINUE,
                                               ST_FS_RIGHTFOOT_SLOWRUN_START,   ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE,
                                               ST_FS_LEFTFOOT_SLOWRUN_START,    ST_FS_LEFTFOOT_SLOWRUN_CONTINUE};
    for (CAnimotion_Data& data : hero.animodata_vec) {
        const std::int32_t id = data.animoid;
        const bool sprint = id >= ST_FF_RIGHTFOOT_FASTRUN_START && id <= ST_FF_LEFTFOOT_FASTRUN_CONTINUE;
        if (sprint || std::find(steps.begin(), steps.end(), id) != steps.end())
            jumprule(data.pressedkeyssettings_vec, sprint ? ST_FRONT_NORMALLONGJUMP : ST_FRONT_NORMALJUMP,
                     {"UP", "RALT"});
    }
}

CMatrix4x4f translationmatrix(const CVector3f& p)
{
    CMatrix4x4f m;
    m.m[12] = p.x;
    m.m[13] = p.y;
    m.m[14] = p.z;
    return m;
}

CBox makeaxisbox(const CVector3f& centre, const CVector3f& size)
{
    CBox b;
    b.sizes = {size.x, size.y, size.z};
    b.axes = {CVector3f{size.x, 0, 0}, CVector3f{0, size.y, 0}, CVector3f{0, 0, size.z}};
    b.centre = centre;
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    b.worldtobox = translationmatrix(-centre);
    b.worldtoboxtransposed = transposed(b.worldtobox);
    b.sphere.radius = length(b.axes[0] + b.axes[1] + b.axes[2]) * 0.5f;
    return b;
}

CModel makeboxmesh(const std::string& name, const CVector3f& centre, const CVector3f& size, std::uint32_t texid)
{
    CModel m;
    m.name = name;
    m.nodeposition = centre;
    const CVector3f h = size * 0.5f;
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i)
        m.verts_vec.push_back({centre.x + ((i & 1) ? h.x : -h.x), centre.y + ((i & 2) ? h.y : -h.y),
                               centre.z + ((i & 4) ? h.z : -h.z)});
    // Faces -x, +x, -y, +y, -z, +z, each corner list counter-clockwise seen from outside, so
    // the faces survive back-face culling and their planes point out; two triangles each.
    const std::uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        m.trifaces_vec.push_back(triangle(f[0], f[1], f[2]));
        m.trifaces_vec.push_back(triangle(f[0], f[2], f[3]));
    }
    finishmesh(m);
    std::vector<CVector2f> uvs;
    for (int i = 0; i < 8; ++i)
        uvs.push_back({(i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f});
    addlayer(m, texid, uvs);
    return m;
}

CModel makefloormesh(const std::string& name, float y, float halfsize, std::uint32_t texid)
{
    CModel m;
    m.name = name;
    m.nodeposition = {0, y, 0};
    m.verts_vec = {{-halfsize, y, -halfsize}, {halfsize, y, -halfsize}, {halfsize, y, halfsize},
                   {-halfsize, y, halfsize}};
    // Counter-clockwise seen from above: drawn from above, its planes point up.
    m.trifaces_vec = {triangle(0, 3, 1), triangle(1, 3, 2)};
    finishmesh(m);
    const float repeat = halfsize / 100.0f;
    addlayer(m, texid, {{0, 0}, {repeat, 0}, {repeat, repeat}, {0, repeat}});
    return m;
}

LevelDescription makeminimallevel()
{
    LevelDescription level;
    level.scene.maps_vec.push_back(CMaps(""));
    addbuttontextures(level);
    level.scene.hero = makeminimalhero();
    level.scene.octreenodes_vec.push_back(rootleaf());
    return level;
}

std::vector<std::string> floorleveltextures()
{
    return {"images/crosshair.tga",    "images/floor.tga",        "images/sky.tga",
            "images/weapon.tga",       "images/weapon_icon.tga",  "images/valuable.tga",
            "images/valuable_icon.tga", "images/flash_health.tga", "images/flash_hit.tga",
            "images/gunblast.tga"};
}

LevelDescription makefloorlevel()
{
    LevelDescription level;
    CScene& s = level.scene;
    std::uint32_t texid = tex_crosshair;
    for (const std::string& path : floorleveltextures()) {
        CMaps entry(path);
        entry.texid = texid++;
        s.maps_vec.push_back(entry);
    }
    addbuttontextures(level);
    s.crosshair_texid = tex_crosshair;
    s.sceneambient = {0.4f, 0.4f, 0.4f};
    s.hero = makeminimalhero({0, 0, 0});
    s.skybox.texid = tex_sky;
    s.hudflash.flash_texid_vec = {tex_flashhealth, tex_flashhit};
    s.gunblast_texids_vec = {tex_gunblast};

    CModelEx floor;
    floor.model = makefloormesh("floor", 0.0f, 2000.0f, tex_floor);
    floor.modelbox = makeaxisbox({0, -1, 0}, {4000, 2, 4000});
    s.models_vec.push_back(floor);

    CValuablesProperties valuable;
    valuable.name = "GOLD_BAR";
    valuable.hudtexid = tex_valuableicon;
    valuable.valuablemesh = makeboxmesh("GOLD_BAR", {0, 5, 0}, {20, 10, 10}, tex_valuable);
    s.worldvaluables_vec.push_back(valuable);

    CWeaponProperties weapon;
    weapon.weapontype = 1;
    weapon.name = "DESERT_EAGLE";
    weapon.maxammunition = 7;
    weapon.hudtexid = tex_weaponicon;
    weapon.holsterbone_id = kRightThigh;
    weapon.unholsterbone_id = kRightHand;
    weapon.range = 5000.0f;
    weapon.healthimpact = 25.0f;
    weapon.regeneratetime = 300.0f;
    weapon.weapongrade = 1;
    weapon.unholster1_animo = weaponanimoid(1, 0);
    weapon.unholster2_animo = weaponanimoid(1, 1);
    weapon.unholsterpose_animo = weaponanimoid(1, 2);
    weapon.reload_animo = weaponanimoid(1, 3);
    weapon.totarget_animo = weaponanimoid(1, 4);
    weapon.targetpose_animo = weaponanimoid(1, 5);
    weapon.firing_animo = weaponanimoid(1, 6);
    weapon.fromtarget_animo = weaponanimoid(1, 7);
    weapon.holster1_animo = weaponanimoid(1, 8);
    weapon.holster2_animo = weaponanimoid(1, 9);
    weapon.ammuorigpoint = {0, 2, 15};
    weapon.billboardeffxpoint = {0, 2, 16};
    const std::vector<CVector3f> axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    weapon.holsterbone_xyzaxes_hel_vec = axes;
    weapon.unholsterbone_xyzaxes_hel_vec = axes;
    weapon.weaponmesh = makeboxmesh("DESERT_EAGLE", {0, 0, 5}, {3, 8, 20}, tex_weapon);
    weapon.muzzlelight.lifetime = 60.0f;
    weapon.muzzlelight.constantattenuation = 1.0f;
    weapon.muzzlelight.range = 400.0f;
    weapon.muzzlelight.color = {1.0f, 0.8f, 0.4f};
    s.worldweapons.push_back(weapon);

    COctreeNode root = rootleaf();
    root.model_octree_rep_vec.push_back({0, {0, 1}});
    root.worldaccess_valuables_index_vec = {0};
    s.octreenodes_vec.push_back(root);

    CScene::CWorldAccess::CValuable placed;
    placed.worth = 1000;
    placed.texid = tex_valuable;
    placed.propertyindex = 0;
    placed.octreenode_index = 0;
    placed.octreenode_slot = 0;
    placed.position = {150, 0, 150};
    placed.worldmatrix = translationmatrix(placed.position);
    placed.model = placedmesh(valuable.valuablemesh, placed.position);
    s.worldaccess.valuables_vec.push_back(placed);
    return level;
}

} // namespace samplelevel
