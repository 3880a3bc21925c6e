#include <optional>
#include <utility>

#include "base/random.h"
#include "base/oncebox.h"
#include "import/itemimport.h"
#include "import/nodenames.h"
#include "import/textscan.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace {

constexpr std::string_view stop = "NONE";

using World = CScene::CWorldAccess;

// The pose of one node: its position and its placement matrix (axes as columns).
struct Placement {
    CVector3f position;
    CMatrix4x4f matrix;
};

Placement readplacement(TextStream& file, NodeTransformWork& work)
{
    const CQuaternion q = readnodetransform(file, work);
    Placement p;
    p.position = maxtogl(work.pos);
    const CVector3f columns[3] = {rotatebyquaternion(q, {1.0f, 0.0f, 0.0f}), rotatebyquaternion(q, {0.0f, 1.0f, 0.0f}),
                                  rotatebyquaternion(q, {0.0f, 0.0f, 1.0f})};
    for (int c = 0; c < 3; ++c) {
        p.matrix.at(0, c) = columns[c].x;
        p.matrix.at(1, c) = columns[c].y;
        p.matrix.at(2, c) = columns[c].z;
    }
    p.matrix.at(0, 3) = p.position.x;
    p.matrix.at(1, 3) = p.position.y;
    p.matrix.at(2, 3) = p.position.z;
    return p;
}

// Moves a template mesh copy into world space. Planes face the other way than the mesh
// readers' ((C - A) x (B - A)); nothing reads the planes of placed items.
void movemesh(CModel& mesh, const CMatrix4x4f& matrix)
{
    for (CVector3f& v : mesh.verts_vec)
        v = transformpoint(matrix, v);
    for (CVector3f& n : mesh.vertnormals_vec)
        n = {};
    const std::size_t verts = mesh.verts_vec.size();
    const std::size_t normals = mesh.vertnormals_vec.size();
    for (CTriangle& tri : mesh.trifaces_vec.edit()) {
        const auto& vi = tri.vertindices;
        if (vi[0] >= verts || vi[1] >= verts || vi[2] >= verts)
            continue;
        const CVector3f& a = mesh.verts_vec[vi[0]];
        const CVector3f& b = mesh.verts_vec[vi[1]];
        const CVector3f& c = mesh.verts_vec[vi[2]];
        const CVector3f n = cross(c - a, b - a);
        const float d = -dot(n, a);
        tri.plane = CPlane();
        tri.plane.equation = {n.x, n.y, n.z, d};
        tri.plane.unitequation = {};
        const float len = length(n);
        if (len > 0.0f)
            tri.plane.unitequation = {n.x / len, n.y / len, n.z / len, d / len};
        tri.plane.negequation = {};
        tri.plane.negunitequation = {};
        for (std::uint32_t k : tri.normalindices)
            if (k < normals)
                mesh.vertnormals_vec[k] = mesh.vertnormals_vec[k] + n;
    }
    for (CVector3f& n : mesh.vertnormals_vec) {
        const float len = length(n);
        if (len > 0.00001f)
            n = n * (1.0f / len);
    }
}

// GL texture of the first frame of the first layer; 0 when the mesh has none.
std::uint32_t firsttexture(const CModel& mesh)
{
    if (mesh.textures_vec.empty() || mesh.textures_vec.front().texturesex_vec.empty())
        return 0;
    return mesh.textures_vec.front().texturesex_vec.front().texture;
}

// What a copy of a template's mesh holds (its lists; their own small members aside).
std::uint64_t meshbytes(const CModel& mesh)
{
    std::uint64_t bytes = (mesh.verts_vec.size() + mesh.vertnormals_vec.size() + mesh.vertcolors_vec.size()) *
                              sizeof(CVector3f) +
                          mesh.trifaces_vec.size() * sizeof(CTriangle) +
                          (mesh.verts_array.size() + mesh.vertcolors_array.size()) * sizeof(float) +
                          mesh.drawelementsindices.size() * sizeof(std::uint32_t);
    for (const CModel::CTextureData& layer : mesh.textures_vec)
        for (const CModel::CTextureData::TexturesEx& frame : layer.texturesex_vec)
            bytes += frame.textcoords_vec.size() * sizeof(CVector2f) +
                     frame.textfaces_vec.size() * sizeof(frame.textfaces_vec[0]) +
                     frame.texture_array.size() * sizeof(float);
    return bytes;
}

// Every placed item copies its template's mesh: a node naming one template over and over
// pays for each copy, like a count, within what the import may hold.
bool roomforcopy(const CModel& mesh)
{
    ImportBudget* budget = activeimportbudget();
    return !budget || budget->take(meshbytes(mesh));
}

// Appends a placed item: template index, mesh copy (none past the import's room) and
// texture; the pose comes later.
template <class Record>
Record& appendrecord(std::vector<Record>& list, std::size_t index, const CModel& mesh)
{
    Record& r = list.emplace_back();
    r.propertyindex = static_cast<std::int32_t>(index);
    if (roomforcopy(mesh))
        r.model = mesh;
    r.texid = firsttexture(mesh);
    return r;
}

template <class Record>
void place(Record& r, TextStream& file, NodeTransformWork& work)
{
    const Placement p = readplacement(file, work);
    r.position = p.position;
    r.worldmatrix = p.matrix;
    movemesh(r.model, p.matrix);
}

// The first ammunition template feeding `weapontype`.
std::optional<std::size_t> ammunitionfor(const CScene& scene, std::int32_t weapontype)
{
    for (std::size_t i = 0; i < scene.worldammunitionpacks_vec.size(); ++i)
        if (scene.worldammunitionpacks_vec[i].weapontype == weapontype)
            return i;
    return std::nullopt;
}

// A random fill of ammunition packs: how many from the tick, which by reshuffling the
// templates once per entry, each shuffle going on from the last.
void fillbackpack(const CScene& scene, World::CWorldBackPack& backpack)
{
    gamesrand(platform::tickcount());
    const int r = gamerand();
    const std::vector<std::int32_t>& counts = scene.backpackfillcounts_vec;
    const std::int32_t k = counts.empty() ? 0 : counts[static_cast<std::size_t>(r) % counts.size()];
    std::vector<std::pair<std::int32_t, std::int32_t>> packs;  // weapon type, full stock
    packs.reserve(10);
    for (const CAmmunitionPackProperties& t : scene.worldammunitionpacks_vec)
        packs.emplace_back(t.weapontype, t.fullstock);
    for (std::int32_t i = 0; i < k && !packs.empty(); ++i) {
        gamesrand(platform::tickcount() + static_cast<std::uint32_t>(i));
        gameshuffle(packs);
        World::CWorldBackPack::CAmmunitionPack& entry = backpack.contents_vec.emplace_back();
        entry.weapontype = packs.front().first;
        entry.amount = packs.front().second;
        entry.propertyindex = static_cast<std::int32_t>(ammunitionfor(scene, entry.weapontype).value_or(0));
    }
    backpack.quantity = 1;
}

// The letter's template name: from the first '-' to the first '0' after it.
std::optional<std::string_view> lettertemplate(std::string_view name)
{
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::size_t zero = name.find('0', dash + 1);
    if (zero == std::string_view::npos)
        return std::nullopt;
    return name.substr(dash + 1, zero - dash - 1);
}

std::int32_t worthfield(std::optional<std::string_view> field)
{
    std::int32_t worth = 0;
    if (field) {
        TextStream text(*field);
        scan(text, "%d", worth);
    }
    return worth;
}

// Places one node; false when its name gives no template to place.
bool placenode(CScene& scene, TextStream& file, std::string_view name, NodeTransformWork& work)
{
    World& world = scene.worldaccess;
    const auto has = [&](std::string_view word) { return name.find(word) != std::string_view::npos; };
    if (has("WEAPON")) {
        const auto index = findtemplateindex(scene.worldweapons, namefield(name, 0));
        if (!index)
            return false;
        const CWeaponProperties& t = scene.worldweapons[*index];
        World::CWorldWeapon& r = appendrecord(world.weapons_vec, *index, t.weaponmesh);
        r.weapontype = t.weapontype;
        if (const auto ammo = ammunitionfor(scene, t.weapontype))
            r.ammunition = scene.worldammunitionpacks_vec[*ammo].fullstock;
        place(r, file, work);
    } else if (has("BACKPACK")) {
        const auto index = findtemplateindex(scene.worldbackpacks_vec, namefield(name, 0));
        if (!index)
            return false;
        World::CWorldBackPack& r = appendrecord(world.backpacks_vec, *index, scene.worldbackpacks_vec[*index].backpackmesh);
        fillbackpack(scene, r);
        place(r, file, work);
    } else if (has("AMMUNITIONPACK")) {
        if (scene.worldammunitionpacks_vec.empty())
            return false;
        // A name that matches nothing takes the first template.
        const std::size_t index = findtemplateindex(scene.worldammunitionpacks_vec, namefield(name, 0)).value_or(0);
        const CAmmunitionPackProperties& t = scene.worldammunitionpacks_vec[index];
        World::CAmmunitionPack& r = appendrecord(world.ammunitionpacks_vec, index, t.ammunitionpackmesh);
        r.amount = t.fullstock;
        r.weapontype = t.weapontype;
        place(r, file, work);
    } else if (has("SMALLHEALTHPACK")) {
        const auto index = findtemplateindex(scene.worldsmallhealthpacks_vec, namefield(name, 0));
        if (!index)
            return false;
        place(appendrecord(world.smallhealthpacks_vec, *index, scene.worldsmallhealthpacks_vec[*index].smallhealthpackmesh),
              file, work);
    } else if (has("VALUABLE")) {
        const auto index = findtemplateindex(scene.worldvaluables_vec, namefield(name, 1));
        if (!index)
            return false;
        World::CValuable& r = appendrecord(world.valuables_vec, *index, scene.worldvaluables_vec[*index].valuablemesh);
        r.worth = worthfield(namefield(name, 0));
        place(r, file, work);
    } else if (has("LETTER")) {
        const auto index = findtemplateindex(scene.worldlettersprops_vec, lettertemplate(name));
        if (!index)
            return false;
        World::CLetter& r = appendrecord(world.letters_vec, *index, scene.worldlettersprops_vec[*index].lettermesh);
        if (name.find("FILENAME_") == std::string_view::npos)
            importerror("Error reading letter content: loadworldaccessories()");
        else
            r.contenttexid = appendandloadtexture(scene.maps_vec, tagfilename(name, "FILENAME_"));
        place(r, file, work);
    } else {
        return false;
    }
    return true;
}

} // namespace

void loadworldaccessories(CScene& scene, const std::vector<std::string>& paths)
{
    ImportScope scope;
    NodeTransformWork work;
    for (const std::string& path : paths) {
        const ReadingFile reading(path);
        std::optional<TextStream> file = opentextfile(path);
        if (!file)
            continue;
        // Past the import's room the rest of the file is left: the import is refused.
        while (!scope.budget().exceeded() && findkeyword(*file, false, "*NODE_TM", stop)) {
            const std::string name = readwordvalue(*file, "*NODE_NAME", stop);
            if (!placenode(scene, *file, name, work))
                importerror("Error loading world accessories at: loadworldaccessories()");
        }
    }
}
