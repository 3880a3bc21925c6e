/*
 * Pins the values that cameras, billboards, emitters, item templates, doors, octree nodes, decals
 * and mesh parts hold right after default construction, and the lengths at which a texture table
 * entry cuts its text. Objects are built locally in each test, their fields become labelled rows
 * through eq, and expectrows takes the rows. The tests share nothing but two constants, so their
 * order does not matter. Changing a default in one of these types means changing its row here too.
 */
#include "render/billboard.h"
#include "render/camera.h"
#include "render/decal.h"
#include "render/door.h"
#include "render/maps.h"
#include "render/model.h"
#include "scene/itemtemplates.h"
#include "scene/octree.h"
#include "support/checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using rendertest::eq;
using rendertest::expectrows;

namespace {

// The expected value in the rows for points, axes and vectors. The braces value-initialise it, so
// a member left at the default of CVector3f matches it.
const CVector3f zero3{};
// The parentheses make 3 a count: three value-initialised points. A list equal to this one must
// hold exactly three entries, so an axes list that starts out empty would not match.
const std::vector<CVector3f> threezeros(3);

}  // namespace

TEST(RenderDefaults, Camera)
{
    // Default initialisation without braces does not zero the object first, so the rows below read
    // what the type's own initialisers or constructor set. Writing CCamera{} here could hide a
    // field that nothing sets.
    const CCamera c;
    // The rows go into a named vector, not straight into expectrows, because the frustum planes
    // are appended afterwards. Rows that compare with CMatrix4x4f{}, CQuaternion{} or CBox{} show
    // that the member equals a fresh object of its type, not which numbers that object holds; for
    // the rotation, a separate row fixes w at 1. The default eye is at the origin with the centre
    // one unit along -z and up along +y, so the view direction and the up vector are perpendicular
    // from the start.
    std::vector<rendertest::Row> rows = {
        eq("mode", c.mode, 0),
        eq("mindistance", c.mindistance, 50.0f),
        eq("distance", c.distance, 125.0f),
        eq("eye", c.eye, zero3),
        eq("center", c.center, CVector3f{0.0f, 0.0f, -1.0f}),
        eq("up", c.up, CVector3f{0.0f, 1.0f, 0.0f}),
        eq("look", c.look, zero3),
        eq("orbitrotation", c.orbitrotation, CQuaternion{}),
        eq("orbitrotation w", c.orbitrotation.w, 1.0f),
        eq("visibleleaves_vec empty", c.visibleleaves_vec.empty(), true),
        eq("collfaces_vec empty", c.collfaces_vec.empty(), true),
        eq("projectionmatrix", c.projectionmatrix, CMatrix4x4f{}),
        eq("modelviewmatrix", c.modelviewmatrix, CMatrix4x4f{}),
        eq("clipmatrix", c.clipmatrix, CMatrix4x4f{}),
        eq("collsphere radius", c.collsphere.radius, 10.0f),
        eq("collsphere flag", c.collsphere.isellipsoid, 0),
        eq("collsphere centre", c.collsphere.centre, zero3),
        eq("collsphere tounit", c.collsphere.tounit, CMatrix4x4f{}),
        eq("facesbox", c.facesbox, CBox{}),
    };
    // The index goes into the label so that the six otherwise equal rows can be told apart.
    for (int i = 0; i < 6; ++i)
        rows.push_back(eq("frustum plane " + std::to_string(i), c.frustumplanes[i], CPlane{}));
    expectrows(rows);

    // A face record names its owner and triangle by index.
    const CCamera::CCollFace f;
    // A default record reads as triangle 0 of the world model. That is also what a real hit on the
    // first triangle would look like, so these values cannot serve as a mark for "no face".
    expectrows({eq("face owner", f.owner, CCamera::CCollFace::worldmodel), eq("face owner index", f.ownerindex, 0u),
                eq("face triangle", f.triangleindex, 0u)});
}

TEST(RenderDefaults, BillboardsAndEmitters)
{
    const CBillBoard b;
    // The numbers here start at zero except scale, pathdir and the four colour components, which
    // start at 1. Code that fills in a billboard can leave those alone for an unscaled, white,
    // opaque one, but has to set a width and length itself. Of the corners, only 0 and 3 are
    // looked at.
    expectrows({
        eq("fade", b.fade, 0), eq("haspath", b.haspath, 0), eq("hasconstraintaxis", b.hasconstraintaxis, 0),
        eq("widthanim", b.widthanim, 0), eq("lengthanim", b.lengthanim, 0), eq("isstrip", b.isstrip, 0),
        eq("animatematrix", b.animatematrix, 0), eq("animatetextures", b.animatetextures, 0),
        eq("pathupdown", b.pathupdown, 0),
        eq("pathdisplfrac", b.pathdisplfrac, 0.0f), eq("pathfrac", b.pathfrac, 0.0f), eq("width", b.width, 0.0f),
        eq("length", b.length, 0.0f), eq("maxwidth", b.maxwidth, 0.0f), eq("maxlength", b.maxlength, 0.0f),
        eq("currentwidth", b.currentwidth, 0.0f), eq("currentlength", b.currentlength, 0.0f),
        eq("qstripwidth", b.qstripwidth, 0.0f),
        eq("scale", b.scale, 1.0f),
        eq("rotstep", b.rotstep, 0.0f), eq("translstepx", b.translstepx, 0.0f),
        eq("translstepy", b.translstepy, 0.0f), eq("angle", b.angle, 0.0f), eq("uoffset", b.uoffset, 0.0f),
        eq("voffset", b.voffset, 0.0f),
        eq("pathdir", b.pathdir, 1.0f),
        eq("starttick", b.starttick, 0u), eq("timetolive", b.timetolive, 0u), eq("fadetime", b.fadetime, 0u),
        eq("currenttexture", b.currenttexture, 0u), eq("matrixinterval", b.matrixinterval, 0u),
        eq("lastmatrixstep", b.lastmatrixstep, 0u), eq("textureinterval", b.textureinterval, 0u),
        eq("lasttexturechange", b.lasttexturechange, 0u), eq("pathinterval", b.pathinterval, 0u),
        eq("lastpathrestart", b.lastpathrestart, 0u),
        eq("stripverts_vec empty", b.stripverts_vec.empty(), true),
        eq("polylinepoints_vec empty", b.polylinepoints_vec.empty(), true),
        eq("texture_ids_vec empty", b.texture_ids_vec.empty(), true),
        eq("basepos", b.basepos, zero3), eq("pos", b.pos, zero3), eq("pathvector", b.pathvector, zero3),
        eq("constraintaxis", b.constraintaxis, zero3), eq("rotaxis", b.rotaxis, zero3),
        eq("corner 0", b.corners[0], zero3), eq("corner 3", b.corners[3], zero3),
        eq("color", b.color, CVector4f{1.0f, 1.0f, 1.0f, 1.0f}),
    });

    const CParticleEmitter e;
    // The manager's list starts empty, so it offers no emitter whose defaults could be read; that
    // is why one is built on its own above.
    const CParticleEmitterManager m;
    // The current emitter is 0 even while the emitter list is empty, so that number alone does not
    // tell that there is an emitter to use. The unnamed CBillBoardsManager lives until the end of
    // this whole statement, long enough for its list to be asked.
    expectrows({
        eq("emitter interval", e.interval, 0u), eq("emitter last emission", e.lastemission, 0u),
        eq("emitter billboards empty", e.emitterbillboards.empty(), true),
        eq("manager current emitter", m.currentemitter, 0u),
        eq("manager emitters empty", m.particleemitter_vec.empty(), true),
        eq("billboard list empty", CBillBoardsManager{}.billboards_vec.empty(), true),
    });
}

TEST(RenderDefaults, WeaponTemplate)
{
    const CWeaponProperties w;
    // A reference into w, not a copy, so the muzzle rows read the light that sits inside the
    // weapon. It stays valid because w lives to the end of the test.
    const CWeaponProperties::CMuzzleDynLight& l = w.muzzlelight;
    // Bone ids and animation numbers start at -1, since 0 would be a usable index, whereas
    // hudtexid starts at 0. The emitter manager and the mesh are compared whole with fresh
    // objects; what such objects contain is spelled out in the BillboardsAndEmitters and MeshParts
    // tests.
    expectrows({
        eq("weapontype", w.weapontype, 5), eq("name", w.name, std::string()), eq("maxammunition", w.maxammunition, 0),
        eq("hudtexid", w.hudtexid, 0u), eq("holsterbone_id", w.holsterbone_id, -1),
        eq("unholsterbone_id", w.unholsterbone_id, -1), eq("range", w.range, 0.0f),
        eq("healthimpact", w.healthimpact, 0.0f), eq("regeneratetime", w.regeneratetime, 0.0f),
        eq("weapongrade", w.weapongrade, 0),
        eq("unholster1_animo", w.unholster1_animo, -1), eq("firing_animo", w.firing_animo, -1),
        eq("decaldata_vec empty", w.decaldata_vec.empty(), true),
        eq("emitters", w.particleemittermanager, CParticleEmitterManager{}),
        eq("shotsound", w.shotsound, std::string()),
        eq("ammuorigpoint", w.ammuorigpoint, zero3), eq("billboardeffxpoint", w.billboardeffxpoint, zero3),
        eq("holsterbone_offset_hel", w.holsterbone_offset_hel, zero3),
        eq("unholsterbone_offset_hel", w.unholsterbone_offset_hel, zero3),
        eq("holster axes: three zero points", w.holsterbone_xyzaxes_hel_vec, threezeros),
        eq("hand axes: three zero points", w.unholsterbone_xyzaxes_hel_vec, threezeros),
        eq("weaponmesh empty", w.weaponmesh, CModel{}),
        eq("muzzle lifetime", l.lifetime, 0.0f), eq("muzzle constant attenuation", l.constantattenuation, 0.0f),
        eq("muzzle range", l.range, 0.0f), eq("muzzle colour", l.color, zero3),
        eq("muzzle vector 0", l.reservedvector0, zero3), eq("muzzle vector 4", l.reservedvector3, zero3),
    });

    // A default weapon has an empty decal list, so a decal record has to be built separately for
    // its own defaults to be seen.
    const CWeaponProperties::CDecalData d;
    expectrows({eq("decal texid", d.texid, 0u), eq("decal length", d.length, 0.0f), eq("decal width", d.width, 0.0f),
                eq("decal fade threshold", d.fadetimethresh, 0), eq("decal time to live", d.timetolive, 0)});
}

TEST(RenderDefaults, OtherItemTemplates)
{
    const CAmmunitionPackProperties a;
    const CSmallHealthPackProperties h;
    const CLetterProperties l;
    const CValuablesProperties v;
    const CBackPackProperties b;
    // Ammunition starts with weapontype 5, the same number as a default CWeaponProperties, so an
    // untouched pack and an untouched weapon agree; a change to one default breaks that match. The
    // valuable's value and the backpack's valuables capacity likewise share one number. The
    // backpack's link bone starts at -1 and its axes list already holds three points.
    expectrows({
        eq("ammo hudtexid", a.hudtexid, 0u), eq("ammo fullstock", a.fullstock, 0), eq("ammo name", a.name, ""),
        eq("ammo weapontype", a.weapontype, 5), eq("ammo mesh", a.ammunitionpackmesh, CModel{}),
        eq("health name", h.name, ""), eq("health maxcarried", h.maxcarried, 10), eq("health hudtexid", h.hudtexid, 0u),
        eq("health restored", h.healthrestored, 10.0f), eq("health mesh", h.smallhealthpackmesh, CModel{}),
        eq("letter mission", l.missionletter, 0), eq("letter name", l.name, ""),
        eq("letter value", l.storedvalue, 100), eq("letter hudtexid", l.hudtexid, 0u),
        eq("letter mesh", l.lettermesh, CModel{}),
        eq("valuable name", v.name, ""), eq("valuable value", v.storedvalue, 1410065408),
        eq("valuable hudtexid", v.hudtexid, 0u), eq("valuable mesh", v.valuablemesh, CModel{}),
        eq("backpack name", b.name, ""), eq("backpack link bone", b.linkbone_id, -1),
        eq("backpack ammunition capacity", b.ammunitioncapacity, 10000),
        eq("backpack health-pack capacity", b.healthpackcapacity, 50),
        eq("backpack valuables capacity", b.valuablescapacity, 1410065408), eq("backpack hudtexid", b.hudtexid, 0u),
        eq("backpack link point", b.linkbone_offset_hel, zero3),
        eq("backpack axes: three zero points", b.linkbone_xyzaxes_hel_vec, threezeros),
        eq("backpack mesh", b.backpackmesh, CModel{}),
    });
}

TEST(RenderDefaults, DoorOctreeAndDecals)
{
    const CPhyscAnimModel_Door d;
    const COctreeNode n;
    // A new node's model entry list is empty, so the entry type is built by itself, as are the
    // decal and its fan vertex further down.
    const COctreeNode::CModel_Octree_Rep rep;
    const CDecalsManager dm;
    const CDecal dc;
    const CDecal::CTriFan::CVertData vd;
    const CAssulted hit;
    // State 0 is a closed door, and nextdir -1 means that no interrupted swing is waiting to be
    // resumed: from there a use starts opening, state 1. With angspeed 0 a used door closes again
    // at its first update. The eight corner points exist before the mesh has any vertices, and
    // validatedoor refuses a door with another number of them. The model entry index starts at -1,
    // but the hit's weapon and triangle start at 0, which is also a real index.
    expectrows({
        eq("door state", d.state, 0), eq("door nextdir", d.nextdir, -1), eq("door angspeed", d.angspeed, 0.0f),
        eq("door maxangle", d.maxangle, 0.0f), eq("door angle", d.angle, 0.0f), eq("door lasttick", d.lasttick, 0),
        eq("door axis", d.axis, CVector3f{0.0f, 1.0f, 0.0f}),
        eq("door colltest", d.modelex.colltest, 1), eq("door worldgriddigit", d.modelex.worldgriddigit, -1),
        eq("door mesh empty", d.modelex.model, CModel{}),
        eq("door corners: eight zero points", d.doorverts_tmp, std::vector<CVector3f>(8)),
        eq("node index", n.nodeindex, 0u), eq("node model entries empty", n.model_octree_rep_vec.empty(), true),
        eq("node is a leaf", n.isleaf(), true), eq("node weapons empty", n.worldaccess_weapons_index_vec.empty(), true),
        eq("node valuables empty", n.worldaccess_valuables_index_vec.empty(), true),
        eq("node lights empty", n.worldlights_index_vec.empty(), true),
        eq("node doors empty", n.scenedoors_index_vec.empty(), true),
        eq("node cameras empty", n.auxcams_index_vec.empty(), true), eq("node box", n.box, CBox{}),
        eq("model entry index", rep.modelindex, -1), eq("model entry faces empty", rep.face_indices_vec.empty(), true),
        eq("decals owner position", dm.ownerpos, zero3), eq("decals owner rotation", dm.ownerrot, CQuaternion{}),
        eq("decals empty", dm.decals_vec.empty(), true),
        eq("decal texid", dc.texid, 0u), eq("decal fade threshold", dc.fadetimethresh, 0),
        eq("decal time to live", dc.timetolive, 0), eq("decal creation", dc.creationtime, 0u),
        eq("decal local centre", dc.localcentre, zero3), eq("decal fans empty", dc.localtrifans_vec.empty(), true),
        eq("vertex alpha", vd.alpha, 1.0f), eq("vertex texcoord", vd.texcoord, CVector2f{}),
        eq("vertex pos", vd.pos, zero3), eq("vertex normal", vd.normal, zero3),
        eq("vertex colour", vd.color, CVector3f{1.0f, 1.0f, 1.0f}),
        eq("hit reserved", hit.reserved, 0), eq("hit weapon", hit.weaponindex, 0),
        eq("hit triangle", hit.triangleindex, 0), eq("hit point", hit.hitpoint, zero3),
    });
}

TEST(RenderDefaults, MeshParts)
{
    const CModel m;
    const CModel::CTextureData layer;
    const CModel::CTextureData::TexturesEx frame;
    const CModel::CTriEdges edge;
    const CTriangle tri;
    const CTriangle::CNeighHangTri hang;
    const std::array<std::uint32_t, 3> zeros3{};
    // Several lists are joined with && into one row, so a failure there names the group and not
    // the list that was filled. The index arrays are compared here as well, and their rows carry
    // only the result. A default edge runs from vertex 0 to vertex 0 with length 0, so its indices
    // mean nothing until set; its crease starts at -1, unlike the other numbers of the edge.
    expectrows({
        eq("mesh arrays empty",
           m.verts_array.empty() && m.vertcolors_array.empty() && m.drawelementsindices.empty(), true),
        eq("mesh index count", m.indexcount, 0u), eq("mesh name", m.name, ""),
        eq("mesh node position", m.nodeposition, zero3),
        eq("mesh lists empty",
           m.verts_vec.empty() && m.vertnormals_vec.empty() && m.vertcolors_vec.empty() && m.textures_vec.empty() &&
               m.trifaces_vec.empty() && m.triedges_vec.empty(),
           true),
        eq("layer matrix flag", layer.animatematrix, 0), eq("layer flip flag", layer.animatetextures, 0),
        eq("layer scale", layer.scale, 1.0f), eq("layer rotstep", layer.rotstep, 0.0f),
        eq("layer angle", layer.angle, 0.0f), eq("layer rotaxis", layer.rotaxis, zero3),
        eq("layer matrix interval", layer.matrixinterval, 0u), eq("layer current frame", layer.currentframe, 0u),
        eq("layer frames empty", layer.texturesex_vec.empty(), true),
        eq("frame array empty", frame.texture_array.empty(), true), eq("frame texture", frame.texture, 0u),
        eq("frame ambient", frame.ambient, zero3), eq("frame specular", frame.specular, zero3),
        eq("edge hangable", edge.hangable, 0), eq("edge crease", edge.crease, -1.0f),
        eq("edge length", edge.length, 0.0f), eq("edge vertex 0", edge.vertindex0, 0u),
        eq("edge vertex 1", edge.vertindex1, 0u), eq("edge vector", edge.edgevector, zero3),
        eq("edge lists empty", edge.sharingtris_vec.empty() && edge.neighedge_indices_vec.empty(), true),
        eq("triangle vertex indices", tri.vertindices == zeros3, true),
        eq("triangle normal indices", tri.normalindices == zeros3, true),
        eq("triangle colour indices", tri.colorindices == zeros3, true),
        eq("triangle corner 2", tri.cornerpoints[2], zero3), eq("triangle plane", tri.plane, CPlane{}),
        eq("triangle lists empty",
           tri.neighbourtris_vec.empty() && tri.edges_vec.empty() && tri.neighhangtris_vec.empty(), true),
        eq("hang link", hang == CTriangle::CNeighHangTri{0, 0, 0}, true),
    });
}

TEST(TextureTable, EntryKeepsItsTextWithinItsFields)
{
    // The tag argument is left out, which must give an empty tag.
    const CMaps plain("images/wall.tga");
    expectrows({eq("texid", plain.texid, 0u), eq("reserved", plain.reserved, 0), eq("tag", plain.tag, ""),
                eq("path", plain.path, "images/wall.tga")});

    // A path field with no terminator carries 255 characters, all kept; more is cut.
    const std::string longpath(300, 'p');
    // Longer than the 49 characters that are kept, and of another letter than the path, so text
    // running over from one field into the other would show up in the comparison.
    const std::string longtag(80, 't');
    // Both texts are too long at once, so each cut is checked while the other field is full.
    const CMaps cut(longpath, longtag);
    // Of 300 characters the first 255 stay and the last 45 are dropped.
    EXPECT_EQ(cut.path, longpath.substr(0, 255));
    // Of 80 characters the first 49 stay and 31 are dropped.
    EXPECT_EQ(cut.tag, longtag.substr(0, 49));
}

} // namespace GAME_TEST_FILE
