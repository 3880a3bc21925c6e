#pragma once
// The level's item side from authoring text: weapon and item templates with the weapons'
// light and particle files, billboard and emitter files, the weapon attachment nodes, the
// items placed in the world and the civilian templates. Every reader appends to the scene
// it is given; those that make GL textures need the GL context current.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry.h"
#include "import/meshblock.h"
#include "render/billboard.h"
#include "scene/itemtemplates.h"

class CScene;
class CAnimModelLoader;

// The file name a tag inside a name gives: the text after the first `tag` up to the next
// '-' or the end; empty when the tag is not there.
std::string tagfilename(std::string_view text, std::string_view tag);

// A count guard of a caller: a count above `limit` shows "Vec too large, -<member>".
struct CountGuard {
    std::uint32_t limit;
    std::string member;
};

// Muzzle light file: life time, range, three attenuations and colour.
void loadmuzzlelightfile(TextStream& file, CWeaponProperties::CMuzzleDynLight& light);
// Emitter file: appends its emitters, each with its billboard blocks. Without a guard a
// count that is negative or larger than the file could hold reads nothing, silently.
// Billboards that cannot be drawn are dropped.
void loademitterfile(TextStream& file, CParticleEmitterManager& emitters, TextureTarget textures,
                     const CountGuard* emitterguard);
// Billboard file: appends its billboards; those that cannot be drawn are dropped.
void loadbillboardfile(TextStream& file, CBillBoardsManager& billboards, TextureTarget textures,
                       const CountGuard& billboardguard, const CountGuard& textureguard);
// One billboard block into `billboard` (freshly appended). `work` is the file's work
// integer: switches and the fade time take its last value when their line is missing.
void readbillboardblock(TextStream& file, CBillBoard& billboard, TextureTarget textures, std::int32_t& work,
                        const CountGuard* textureguard);

// Weapon property files: one template per file that opens, appended to worldweapons.
void loadweaponproperties(CScene& scene, const std::vector<std::string>& paths);

// Item property files of the five kinds, one template per file that opens.
enum class ItemKind { backpack, ammunitionpack, smallhealthpack, letter, valuable };
void loaditemproperties(CScene& scene, ItemKind kind, const std::vector<std::string>& paths);
void loadbackpackproperties(CScene& scene, const std::vector<std::string>& paths);
void loadammunitionpackproperties(CScene& scene, const std::vector<std::string>& paths);
void loadsmallhealthpackproperties(CScene& scene, const std::vector<std::string>& paths);
void loadletterproperties(CScene& scene, const std::vector<std::string>& paths);
void loadvaluablesproperties(CScene& scene, const std::vector<std::string>& paths);

// Weapon attachment node files: link bones, offsets from the bind pose of `loader` and
// axes of the weapon and backpack templates the nodes name.
void loadanimmodelaccessories(const std::vector<std::string>& nodefiles, CScene& scene,
                              const CAnimModelLoader& loader);

// Item placements files: one world item per node, its mesh copied from its template and
// moved into world space. Backpack contents are drawn from the tick count.
void loadworldaccessories(CScene& scene, const std::vector<std::string>& paths);

// Civilian template files: one template per file that opens and whose character loads.
void loadnpctemplates(CScene& scene, const std::vector<std::string>& paths);

// --- Node transforms of the attachment and placement files

// The rows (read and not used) and the position of a node, kept from node to node so a
// line that does not scan keeps the previous node's values.
struct NodeTransformWork {
    CVector3f rows[3];
    CVector3f pos;
};
// Reads "*TM_ROW0".."*TM_POS" and "*TM_ANGLE_AXIS" (bounded by "*ENDNODE_TM"; absent:
// angle 0). Returns the rotation in engine axes.
CQuaternion readnodetransform(TextStream& file, NodeTransformWork& work);
// The rotation of `angle` radians about an exporter axis, in engine axes, the half angle in
// double. An axis of length 0.00001 or less gives no rotation; one whose length is off 1 by
// more than 0.001 is made unit first; a unit axis is used as read.
CQuaternion angleaxisquaternion(float angle, const CVector3f& axis);

// Reads a word value of at most 254 characters after `keyword` ("" when none was read).
std::string readwordvalue(TextStream& file, std::string_view keyword, std::string_view stopword);
// A count without a guard of its own, of records of `recordbytes` each: 0 when negative,
// larger than the bytes left or past what the running import may still hold (which then
// refuses the import).
std::int32_t unguardedcount(std::int32_t count, const TextStream& file, std::size_t recordbytes);
