/*
 * Turns model files into scene elements, one object or door for each file, with its mesh, node
 * transform and culling box. A file is read front to back, so the blocks are asked for in the
 * order they stand in it: ambient, node name, texture layers, transform, door block, vertices,
 * triangles. The transform is read before the vertices because each vertex is measured against it
 * to size the culling box. The node name decides which scene list gets the element, and for world
 * objects which flags and effect files apply. All files of a level widen the same two bounding
 * corners and share one texture lookup.
 */
#include "import/levelmodels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/oncebox.h"
#include "import/itemimport.h"
#include "import/meshblock.h"
#include "import/octreebuild.h"
#include "import/textfaults.h"
#include "import/textscan.h"
#include "scene/scene.h"

// The same settings go to the texture layer reader and the triangle reader, so both treat the mesh
// block alike.
MeshVariant levelmodelvariant()
{
    MeshVariant v;
    v.owner = "tmpmodel->model";
    v.relativevertices = false;
    v.dividebylength = true;
    v.findnormals = false;
    v.checkindices = true;
    return v;
}

namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Per-file values of the node transform.
struct NodeTransform {
    // Takes a vertex from the file's own axes to its offset from the box centre; it must be
    // applied before the change to engine axes.
    CMatrix4x4f inverse;            // the node matrix, inverted when it can be
    CQuaternion rotation;
    CVector3f axes[3];              // scaled unit axes, before the extents
    CVector3f centre;               // engine axes
};

// False after the fault's box when a line of the transform is missing.
bool readnodetransform(TextStream& file, const TextFault& fault, CModel& model, CVector3f& scratch, NodeTransform& t)
{
    CMatrix4x4f node;
    // Starts as the identity, so a number the scan does not fill keeps a harmless value instead of
    // an undefined one.
    float rows[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const char* rowkeys[3] = {"*TM_ROW0", "*TM_ROW1", "*TM_ROW2"};
    for (int r = 0; r < 3; ++r) {
        if (!requirekeyword(file, rowkeys[r], "*ENDNODE_TM", fault))
            return false;
        scan(file, "%f\t%f\t%f", rows[r][0], rows[r][1], rows[r][2]);
    }
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    if (!requirekeyword(file, "*TM_POS", "*ENDNODE_TM", fault))
        return false;
    scan(file, "%f\t%f\t%f", px, py, pz);
    float angle = 0.0f;
    if (!requirekeyword(file, "*TM_ANGLE_AXIS", "*ENDNODE_TM", fault))
        return false;
    scan(file, "%f\t%f\t%f\t%f", angle, scratch.x, scratch.y, scratch.z);
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    if (!requirekeyword(file, "*TM_SCALE", "*ENDNODE_TM", fault))
        return false;
    scan(file, "%f\t%f\t%f", sx, sy, sz);
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    if (!requirekeyword(file, "*CENTER", "NONE", fault))
        return false;
    scan(file, "%f\t%f\t%f", cx, cy, cz);

    const float centre[3] = {cx, cy, cz};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            node.at(r, c) = rows[r][c];
        // The translation column is the "*CENTER" point, not "*TM_POS", because extents are
        // measured from the box centre. With identity rows, a centre of 10 and a vertex at 13 on
        // one axis give an offset of 3.
        node.at(r, 3) = centre[r];
    }
    t.inverse = node;
    // A matrix that cannot be inverted, for instance one with a scale of zero, is put back as
    // read, so the transform never holds a half-finished inverse.
    if (!t.inverse.invert())
        t.inverse = node;
    maxtogl(px, py, pz, model.nodeposition);

    t.rotation = angleaxisquaternion(angle, scratch);
    // Each scale factor is laid along its own axis and then turned, so the three vectors carry
    // both the node's rotation and its scale.
    t.axes[0] = rotatebyquaternion(t.rotation, {sx, 0.0f, 0.0f});
    t.axes[1] = rotatebyquaternion(t.rotation, {0.0f, sy, 0.0f});
    t.axes[2] = rotatebyquaternion(t.rotation, {0.0f, 0.0f, sz});
    maxtogl(cx, cy, cz, t.centre);
    return true;
}

// False after the fault's box when a door line is missing; a "*NONE" line ends the block
// early, and the door keeps what it has.
bool readdoorblock(TextStream& file, const TextFault& fault, CPhyscAnimModel_Door& door, CVector3f& scratch)
{
    if (!requirekeyword(file, "*PhyscAnimModel_Door", "*NONE", fault) ||
        !requirekeyword(file, "*anglevelopersec", "*NONE", fault))
        return false;
    scan(file, "%f", door.angspeed);
    if (!requirekeyword(file, "*anglethresh", "*NONE", fault))
        return false;
    scan(file, "%f", door.maxangle);
    if (!requirekeyword(file, "*rotaxis", "*NONE", fault))
        return false;
    scan(file, "%f\t%f\t%f", scratch.x, scratch.y, scratch.z);
    // Written in the door's own axes: no conversion.
    door.axis = scratch;
    const float len = length(door.axis);
    // The threshold keeps a zero axis from being divided by its own length; such an axis stays as
    // read. An axis of (0, 0, 2) has length 2 and becomes (0, 0, 1).
    if (len > 0.00001f)
        door.axis = {door.axis.x / len, door.axis.y / len, door.axis.z / len};
    return true;
}

// Needs corners that start with min no greater than max: a coordinate that lowers the minimum is
// not also tried against the maximum. From 0 and 0, the values 5 and then -2 give a maximum of 5
// and a minimum of -2. The corners are never reset here, so their starting point stays inside the
// bounds.
void widen(const CVector3f& w, CVector3f& maxcorner, CVector3f& mincorner)
{
    const float wc[3] = {w.x, w.y, w.z};
    float* mx[3] = {&maxcorner.x, &maxcorner.y, &maxcorner.z};
    float* mn[3] = {&mincorner.x, &mincorner.y, &mincorner.z};
    for (int k = 0; k < 3; ++k) {
        if (wc[k] < *mn[k])
            *mn[k] = wc[k];
        else if (wc[k] > *mx[k])
            *mx[k] = wc[k];
    }
}

// The margin all round a culling box: a box that only just enclosed its vertices would be
// met at best touching by a foot resting on its top face, and touching counts as outside,
// so the floor under him would go ungathered; a flat mesh would get no thickness at all.
constexpr float kBoxMargin = cullingboxmargin;

// Extents are half sizes measured from the centre. Sizes, axes and centre must be filled before
// the four calls that take no arguments, since those work from the box's own fields.
void buildcullingbox(CBox& box, const NodeTransform& t, const CVector3f& extents)
{
    const float e[3] = {extents.x + kBoxMargin, extents.y + kBoxMargin, extents.z + kBoxMargin};
    for (int k = 0; k < 3; ++k) {
        box.sizes[static_cast<std::size_t>(k)] = 2.0f * e[k];
        // These axes are full edge vectors from one side of the box to the other, unlike t.axes,
        // which stay free of the extents.
        box.axes[static_cast<std::size_t>(k)] = t.axes[k] * e[k] * 2.0f;
    }
    box.centre = t.centre;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    box.setupfaceedges();
    CMatrix4x4f m;
    for (int r = 0; r < 3; ++r) {
        const CVector3f& u = t.axes[r];
        m.at(r, 0) = u.x;
        m.at(r, 1) = u.y;
        m.at(r, 2) = u.z;
        // Row r then gives dot(u, p - centre), so the centre maps to zero. With u = (1, 0, 0) and
        // centre (10, 0, 0), the point (13, 0, 0) gives 13 - 10 = 3.
        m.at(r, 3) = -dot(u, t.centre);
    }
    box.worldtobox = m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            box.worldtoboxtransposed.at(r, c) = m.at(c, r);
    box.sphere.isellipsoid = 0;
    // Half the sum of the edge vectors reaches from the centre to a corner. Perpendicular edges of
    // 6, 4 and 12 have a diagonal of 14, hence a radius of 7.
    box.sphere.radius = 0.5f * length(box.axes[0] + box.axes[1] + box.axes[2]);
}

// The billboard file, then the emitter file, a node name names.
void loadmodeleffects(const std::string& nodename, CModelEx& object, TextureTarget textures)
{
    // A file that cannot be opened shows a message, but nothing is returned to the caller, so the
    // model itself still loads without that effect.
    if (nodename.find("_BBFILE_") != std::string::npos) {
        const ReadingFile reading(tagfilename(nodename, "_BBFILE_"));
        if (std::optional<TextStream> file = opentextfile(tagfilename(nodename, "_BBFILE_")))
            loadbillboardfile(*file, object.billboardsmanager_model, textures,
                              {13421772, "tmpmodel->billboardsmanager_model.billboards_vec"},
                              {1073741823, "billBptr_tmp->texture_ids_vec"});
        else
            importerror("Error Loading Model Bill Board file");
    }
    if (nodename.find("_PEFILE_") != std::string::npos) {
        const CountGuard guard{134217727, "tmpmodel->particleemittermanager_model.particleemitter_vec"};
        const ReadingFile reading(tagfilename(nodename, "_PEFILE_"));
        if (std::optional<TextStream> file = opentextfile(tagfilename(nodename, "_PEFILE_")))
            loademitterfile(*file, object.particleemittermanager_model, textures, &guard);
        else
            importerror("Error Loading Model Emitter Bill Board file");
    }
}

bool loadmodelfile(CScene& scene, const std::string& path, CVector3f& maxcorner, CVector3f& mincorner,
                   TextureLookup& lookup)
{
    // Cleared and set again for each file, so after several files the scene holds the ambient of
    // the last one read.
    scene.sceneambient = {};
    const ReadingFile reading(path);
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened) {
        importerror("Unable to open model file \"" + path + "\"");
        return false;
    }
    TextStream& file = *opened;
    // A missing line would make the search read through the rest of the file: an empty
    // object, or values taken from the wrong lines.
    const TextFault missing{"Bad mesh data", path};
    CVector3f scratch;
    CVector3f& ambient = scene.sceneambient;
    if (!requirekeyword(file, "*SCENE_AMBIENT_STATIC", "NONE", missing))
        return false;
    scan(file, "%f\t%f\t%f", ambient.x, ambient.y, ambient.z);
    ambient = {ambient.x + 1.0f, ambient.y + 1.0f, ambient.z + 1.0f};
    std::string nodename;
    if (!requirekeyword(file, "*GEOMOBJECT", "NONE", missing) ||
        !requirekeyword(file, "*NODE_NAME", "*ENDGEOMOBJECT", missing))
        return false;
    scan(file, "%s", nodename);

    const bool isdoor = contains(nodename, "PhyscAnimModel_Door");
    // These pointers, and the model reference below, point into a scene vector. Nothing may be
    // added to that vector until this file is done, or they would dangle.
    CPhyscAnimModel_Door* door = nullptr;
    CModelEx* object = nullptr;
    // A door skips the name markers and the effect files; those apply to world objects alone.
    if (isdoor) {
        door = &scene.scenedoors.emplace_back();
        object = &door->modelex;
    } else {
        object = &scene.models_vec.emplace_back();
        applynamemarkers(nodename, *object);
        loadmodeleffects(nodename, *object, {scene.maps_vec, lookup});
    }
    CModel& model = object->model;
    model.name = nodename;

    const MeshVariant variant = levelmodelvariant();
    if (!loadtexturelayers(file, path, model, {scene.maps_vec, lookup}, variant))
        return false;
    NodeTransform transform;
    if (!readnodetransform(file, missing, model, scratch, transform))
        return false;
    // Tested only for doors, and placed here because the door block follows the transform and
    // precedes the mesh counts.
    if (door && !readdoorblock(file, missing, *door, scratch))
        return false;

    std::int32_t verts = 0, faces = 0;
    if (!readmeshcounts(file, missing, verts, faces))
        return false;
    // The count comes from the file, so it is checked against a limit and the bytes left before it
    // becomes an allocation.
    if (!checkcount(verts, 357913941, file.bytesleft(), "tmpmodel->model.verts_vec", sizeof(CVector3f)))
        return false;
    model.verts_vec.reserve(static_cast<std::size_t>(verts));
    CVector3f extents;
    for (std::int32_t i = 0; i < verts; ++i) {
        if (!requireentry(file, "*MESH_VERTEX", "*ENDMESH_VERTEX_LIST", i, verts, "*MESH_NUMVERTEX", "vertices",
                          missing))
            return false;
        std::int32_t entry = 0;
        scan(file, "%d\t%f\t%f\t%f", entry, scratch.x, scratch.y, scratch.z);
        // Vertices are stored by arrival, and the triangles refer to them by index, so the number
        // written in the line has to agree with i.
        if (!requiresequence(file, "*MESH_VERTEX", entry, i))
            return false;
        const CVector3f w = maxtogl(scratch);
        model.verts_vec.push_back(w);
        // Uses the vertex as written, not w, because the inverse works in the file's axes. Only
        // the greatest distance on either side counts: offsets of -3 and 2 give an extent of 3,
        // and the box is symmetric about its centre.
        const CVector3f l = maxtogl(transformpoint(transform.inverse, scratch));
        extents = {std::max(extents.x, std::fabs(l.x)), std::max(extents.y, std::fabs(l.y)),
                   std::max(extents.z, std::fabs(l.z))};
        widen(w, maxcorner, mincorner);
    }
    if (!requirelistend(file, "*MESH_VERTEX", "*ENDMESH_VERTEX_LIST", verts, "*MESH_NUMVERTEX", "vertices", missing))
        return false;
    // Has to wait for the whole vertex list, since the last vertex may still enlarge the extents.
    buildcullingbox(object->modelbox, transform, extents);
    if (!loadtriangles(file, path, model, faces, variant))
        return false;
    // One object a file: a second would be passed over without a word.
    if (strictimport() && findkeyword(file, false, "*GEOMOBJECT", "NONE"))
        return missing.refuse("a second *GEOMOBJECT (line " + std::to_string(file.line()) +
                              ") would be passed over: one object a file");
    // Runs last, when both the box and the finished mesh are in the object; an empty string means
    // no fault.
    const std::string fault = cullingboxfault(*object, path);
    if (!fault.empty()) {
        importerror(fault);
        return false;
    }
    return true;
}

} // namespace

CBox levelmodelbox(const std::vector<CVector3f>& verts, const CVector3f& centre)
{
    // The inverse is left alone, as buildcullingbox reads just the axes and the centre. A turn of
    // angle zero leaves the unit axes along the world's.
    NodeTransform t;
    t.rotation = angleaxisquaternion(0.0f, {0.0f, 0.0f, 1.0f});
    t.axes[0] = rotatebyquaternion(t.rotation, {1.0f, 0.0f, 0.0f});
    t.axes[1] = rotatebyquaternion(t.rotation, {0.0f, 1.0f, 0.0f});
    t.axes[2] = rotatebyquaternion(t.rotation, {0.0f, 0.0f, 1.0f});
    t.centre = centre;
    // The reader's distances, taken in the exporter's axes, differ only in sign.
    CVector3f extents;
    // With no vertices the extents are not raised, and the margin alone gives the box its size.
    for (const CVector3f& v : verts)
        extents = {std::max(extents.x, std::fabs(v.x - centre.x)), std::max(extents.y, std::fabs(v.y - centre.y)),
                   std::max(extents.z, std::fabs(v.z - centre.z))};
    CBox box;
    buildcullingbox(box, t, extents);
    return box;
}

void applynamemarkers(const std::string& nodename, CModelEx& object)
{
    if (contains(nodename, "_NOCOLLTEST_"))
        object.colltest = 0;
    // Written either way, so a missing marker clears it. The collision, liquid and grid fields
    // change only when their marker is present and otherwise keep the value they had.
    object.canclimb = contains(nodename, "_CANCLIMB_") ? 1 : 0;
    if (contains(nodename, "_ISLIQUID_"))
        object.isliquid = 1;
    const std::size_t grid = nodename.find("_WORLDGRID");
    if (grid != std::string::npos) {
        // The marker is 10 characters long, so this is the position just after it. One digit is
        // read: "_WORLDGRID3_" gives 3 and "_WORLDGRID12" gives 1. A name that ends at the marker,
        // or goes on with another character, gives 0.
        const std::size_t digit = grid + 10;
        const char c = digit < nodename.size() ? nodename[digit] : '\0';
        object.worldgriddigit = (c >= '0' && c <= '9') ? c - '0' : 0;
    }
}

// Stops at the first file that fails; an empty list succeeds. Because the corners are widened and
// not reset, separate calls for models and doors can build up one set of bounds.
bool loadmodels(CScene& scene, const std::vector<std::string>& files, CVector3f& maxcorner, CVector3f& mincorner,
                TextureLookup& lookup)
{
    // Declared outside the loop so that it spans the whole list and not a single file.
    ImportScope scope;
    for (const std::string& path : files) {
        if (!loadmodelfile(scene, path, maxcorner, mincorner, lookup))
            return false;
    }
    return true;
}
