#pragma once
// Writer of level file records (level.lbn): the mirror of scene/levelrecords.h, field by
// field, for test fixtures and the sample game folder. Whatever a reader reads back from
// these bytes equals what was written, texture names aside (see LevelWriter::maps).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "geometry/geometry.h"
#include "render/maps.h"
#include "scene/scene.h"

// The bytes being written and the texture table that turns the texture names held by the
// records back into the image paths the file stores. Reading the file into a scene whose
// table holds the same entries gives back the same texture names without loading images.
class LevelWriter {
public:
    LevelWriter() = default;
    explicit LevelWriter(std::vector<CMaps> table) : maps(std::move(table)) {}

    ByteWriter out;
    std::vector<CMaps> maps;

    // Path of the first entry holding this texture name; empty when there is none.
    std::string texturepath(std::uint32_t texid) const;
};

// A 255-byte name field (longer text is cut to 255 bytes, without a terminator).
void writename(LevelWriter& w, const std::string& name);
// A texture reference by path, as written.
void writetexturepath(LevelWriter& w, const std::string& path);
// A texture reference for a texture name, through the writer's table.
void writetexture(LevelWriter& w, std::uint32_t texid);

// A list: the 32-bit count, then `writeelement(element)` for each element.
template <class T, class WriteElement>
void writelist(LevelWriter& w, const std::vector<T>& list, WriteElement&& writeelement)
{
    w.out.u32(static_cast<std::uint32_t>(list.size()));
    for (const T& element : list)
        writeelement(element);
}

void writeu32list(LevelWriter& w, const std::vector<std::uint32_t>& list);
void writevec3list(LevelWriter& w, const std::vector<CVector3f>& list);

void writemodel(LevelWriter& w, const CModel& model);
void writebillboard(LevelWriter& w, const CBillBoard& billboard);
void writebillboardsmanager(LevelWriter& w, const CBillBoardsManager& manager);
void writeparticleemitter(LevelWriter& w, const CParticleEmitter& emitter);
void writeparticleemittermanager(LevelWriter& w, const CParticleEmitterManager& manager);
void writemodelex(LevelWriter& w, const CModelEx& object);
void writeoctreenode(LevelWriter& w, const COctreeNode& node);
void writelightobject(LevelWriter& w, const CLightObject& light);
// Writes every corner of doorverts_tmp.
void writephyscdoor(LevelWriter& w, const CPhyscAnimModel_Door& door);
// The on value is 1 when the settings are enabled, else 0.
void writefogdata(LevelWriter& w, const CScene::CAtmosphere::CFog& fog);
