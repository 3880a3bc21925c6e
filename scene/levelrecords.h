#pragma once
// Readers of the level file's records (level.lbn): meshes, world objects, effects, octree
// nodes, lights, doors and fog, and the texture references they meet.
//
// Every reader decodes one record from a ByteReader over the whole file in memory into an
// object its caller has default-constructed. A reader returns false when the record cannot
// be trusted (a count over its bound, a count the bytes left cannot hold, a file that ends
// inside the record): the first such fault is shown once in an "ERROR" box and kept in the
// context, and the caller refuses the whole level. Members a record does not store keep
// their constructor values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "geometry/geometry.h"
#include "render/texturetable.h"
#include "scene/scene.h"

// Width of every name and texture reference field.
inline constexpr std::size_t kLevelNameBytes = 255;

// Shown when the file ends inside a record or a count promises more than the file holds.
inline constexpr std::string_view kLevelFileDamaged = "The level file is damaged or incomplete.";

// What every reader of one level load shares: the scene whose texture table resolves the
// texture references, and the first fault met.
struct LevelReadContext {
    CScene& scene;
    bool failed = false;
    std::string error;   // text of the first fault's box
    TextureLookup textures;  // finds the entries of scene.maps_vec by path

    explicit LevelReadContext(CScene& target) : scene(target) {}

    // Records a fault; only the first one is shown, later ones follow from it. Returns false.
    bool fail(std::string_view message);
    // Fails with kLevelFileDamaged when the reader ran out of bytes. Returns r.ok().
    bool check(const ByteReader& r);
};

// The bound and message of one stored list. `bound` is the literal guard the file format
// carries (4294967295 divided by the element size of the 32-bit build); `minbytes` is the
// least an element takes in the file, so a count the bytes left cannot hold is caught
// before anything is reserved; `member` follows "Vec too large, -" in the guard's box.
struct ListRule {
    std::uint32_t bound;
    std::size_t minbytes;
    std::string_view member;
};

// Reads and checks a list count: over the bound shows "Vec too large, -<member>", more
// elements than bytes left (or no count at all) shows kLevelFileDamaged.
bool readcount(LevelReadContext& ctx, ByteReader& r, std::uint32_t& n, const ListRule& rule);

// The list rule: count, guard, reserve, then per element append a default element and read
// it in place with `readelement(element)` (returning false on a fault).
template <class T, class ReadElement>
bool readlist(LevelReadContext& ctx, ByteReader& r, std::vector<T>& list, const ListRule& rule,
              ReadElement&& readelement)
{
    std::uint32_t n = 0;
    if (!readcount(ctx, r, n, rule))
        return false;
    list.reserve(list.size() + n);
    for (std::uint32_t i = 0; i < n; ++i) {
        list.emplace_back();
        if (!readelement(list.back()))
            return false;
    }
    return true;
}

// Lists of plain values: 32-bit indices or texture names (bound 1073741823), points
// (357913941).
bool readu32list(LevelReadContext& ctx, ByteReader& r, std::vector<std::uint32_t>& list, std::string_view member);
bool readvec3list(LevelReadContext& ctx, ByteReader& r, std::vector<CVector3f>& list, std::string_view member);

// A 255-byte name field; a field without a terminator gives its 255 bytes.
bool readname(LevelReadContext& ctx, ByteReader& r, std::string& name);

// One texture reference: the GL texture of the scene's texture table entry whose path is
// exactly the stored text. A new path gets a new entry (empty tag) whose image is loaded
// once (the file is looked up through the platform's path resolution, the entry keeps the
// path as written); an image that cannot be loaded leaves texture 0 for every reference.
bool readtexture(LevelReadContext& ctx, ByteReader& r, std::uint32_t& texid);

// One mesh record; builds the frames' texture arrays and the mesh's draw arrays afterwards.
bool readmodel(LevelReadContext& ctx, ByteReader& r, CModel& model);

// Effects: billboards, billboard lists, emitters and emitter lists. The list readers keep
// only drawable billboards (at least one texture, a strip with at least two points).
bool readbillboard(LevelReadContext& ctx, ByteReader& r, CBillBoard& billboard);
bool readbillboardsmanager(LevelReadContext& ctx, ByteReader& r, CBillBoardsManager& manager);
bool readparticleemitter(LevelReadContext& ctx, ByteReader& r, CParticleEmitter& emitter);
bool readparticleemittermanager(LevelReadContext& ctx, ByteReader& r, CParticleEmitterManager& manager);

// One world object: flags, mesh, emitters, billboards and its stored culling box.
bool readmodelex(LevelReadContext& ctx, ByteReader& r, CModelEx& object);

bool readoctreenode(LevelReadContext& ctx, ByteReader& r, COctreeNode& node);
bool readlightobject(LevelReadContext& ctx, ByteReader& r, CLightObject& light);
// A door starts closed; its stored corner points replace the first of doorverts_tmp.
bool readphyscdoor(LevelReadContext& ctx, ByteReader& r, CPhyscAnimModel_Door& door);

// The fog record; when it switches fog on, the GL fog state is set from it at once (a
// current GL context is needed then). GL_FOG itself is left to the frame driver.
bool readfogdata(LevelReadContext& ctx, ByteReader& r, CScene::CAtmosphere::CFog& fog);
// Hands fog settings to GL: mode, colour, density, hint, start, end, the explicit fog
// coordinate source and the sky box's fog coordinate. A mode or hint GL would refuse is
// not passed: GL keeps its setting.
void applyfog(const CScene::CAtmosphere::CFog& fog);
