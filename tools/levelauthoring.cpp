/*
 * Turns a scene held in memory into the text files of a level, handed back as pairs of path and
 * content. levelfiles drives the work: it adds the light files, then for each world object its
 * billboard and emitter files, its material file and its model file, then the doors in the same
 * way. The paths collected on the way go into cfg.txt, which is built last. Texture names become
 * image paths through the scene's table, and floats and points pass through shared helpers so that
 * the reader gets the same values and axes back. No state is kept between calls.
 */
#include "tools/levelauthoring.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace authoringtext {

namespace {

// Keeps the scene's own axes, so it suits colours, rotation axes and path vectors; positions that
// the reader turns into its own axes go through exporterpoint instead.
std::string triple(const CVector3f& v) { return real(v.x) + "\t" + real(v.y) + "\t" + real(v.z); }

// The first entry with this texture name wins. An unknown name gives an empty path, which
// levelfiles takes to mean that there is no sky image.
std::string texturepath(const std::vector<CMaps>& table, std::uint32_t texid)
{
    for (const CMaps& entry : table)
        if (entry.texid == texid)
            return entry.path;
    return {};
}

std::string texturepath(const CScene& scene, std::uint32_t texid) { return texturepath(scene.maps_vec, texid); }

// The reader adds 1 to the written ambient colour: the value whose sum gives back `wanted`.
float ambientwritten(float wanted)
{
    // Rounding in the subtraction can make written + 1 miss the wanted value, so this is only the
    // starting guess. For 0.5 the guess is -0.5, the sum is exact and the search below is skipped.
    const float written = wanted - 1.0f;
    float up = written, down = written;
    // Tries up to four neighbouring floats on each side of the guess, nearest first, and stops at
    // the first whose sum is exact. The condition on the sum doesn't change between steps; it only
    // decides whether to search at all.
    for (int step = 0; step < 4 && written + 1.0f != wanted; ++step) {
        up = std::nextafter(up, 10.0f);
        if (up + 1.0f == wanted)
            return up;
        down = std::nextafter(down, -10.0f);
        if (down + 1.0f == wanted)
            return down;
    }
    // Reached when the guess was already exact or when none of the eight neighbours gives an exact
    // sum; the plain difference is then the value to write.
    return written;
}

// The parts of a model file that differ between a world object and a door. The caller fills in the
// node name and the door block; levelfiles sets the material path once it knows that the mesh has
// a texture frame.
struct ModelFile {
    std::string nodename;
    std::string material;      // path of the material file; none when empty
    std::string doorblock;     // door lines after the node transform
};

// Joins the pieces in a fixed order: ambient colour, node name, texture layer, transform, centre,
// door block, then the mesh with its colours. The scene's ambient colour is repeated in each model
// file. The transform has identity rows and unit scale, so only its position carries information.
std::string modeltext(const CScene& scene, const CModelEx& object, const ModelFile& file)
{
    const CModel& model = object.model;
    std::ostringstream o;
    const CVector3f& a = scene.sceneambient;
    o << "*SCENE_AMBIENT_STATIC " << real(ambientwritten(a.x)) << "\t" << real(ambientwritten(a.y)) << "\t"
      << real(ambientwritten(a.z)) << "\n*GEOMOBJECT {\n\t*NODE_NAME " << file.nodename << "\n"
      << matfileblock(file.material);
    // The culling box: the node's rows and the centre place it, the vertices size it.
    o << "\t*NODE_TM\n\t*TM_ROW0 1\t0\t0\n\t*TM_ROW1 0\t1\t0\n\t*TM_ROW2 0\t0\t1\n\t*TM_POS "
      << exporterpoint(model.nodeposition) << "\n\t*TM_ANGLE_AXIS 0\t0\t0\t1\n\t*TM_SCALE 1\t1\t1\n\t*ENDNODE_TM\n\t*CENTER "
      << exporterpoint(object.modelbox.centre) << "\n"
      << file.doorblock << "\t*MESH {\n" << meshlists(model, true);
    o << "*ENDMESH\n*ENDGEOMOBJECT\n";
    return o.str();
}

// The markers of a world object's node name that the text build reads back.
std::string markers(const CModelEx& object)
{
    // The order is fixed and the parts simply run together: grid digit 3 on a climbable object
    // that takes part in collision tests gives "_WORLDGRID3_CANCLIMB_". An object with none of
    // these traits gets an empty string.
    std::string m;
    // Only a single digit can follow the marker, so a value outside 0 to 9 means no grid and
    // writes nothing.
    if (object.worldgriddigit >= 0 && object.worldgriddigit <= 9)
        m += "_WORLDGRID" + std::to_string(object.worldgriddigit);
    if (object.canclimb)
        m += "_CANCLIMB_";
    // Collision testing is the unmarked state; the marker is written for objects that opt out of
    // it.
    if (!object.colltest)
        m += "_NOCOLLTEST_";
    if (object.isliquid == 1)
        m += "_ISLIQUID_";
    return m;
}

// A node name is one word: an unnamed mesh is named after its place in the list.
std::string nodename(const std::string& name, const std::string& fallback)
{
    std::string word = name.empty() ? fallback : name;
    // A blank would end the word early and lose the markers appended after it, so "stone wall"
    // becomes "stone_wall". The result also goes into file names.
    for (char& c : word)
        if (c == ' ' || c == '\t')
            c = '_';
    return word;
}

// The index makes the node name unique within the level, as in "light0". A trailing "|" carries
// the markedname flag, so a marked first light is named "light0|".
std::string lighttext(const CLightObject& light, std::size_t index)
{
    std::ostringstream o;
    o << "*ALLLIGHTS_SETTINGS\n\t*MAXDIST " << real(light.range) << "\n\t*CONST_ATT "
      << real(light.constantattenuation) << "\n\t*LINEAR_ATT " << real(light.linearattenuation) << "\n\t*QUAD_ATT "
      << real(light.quadraticattenuation) << "\n*ENDALLLIGHTS_SETTINGS\n*LIGHTOBJECT\n\t*NODE_NAME light" << index
      << (light.markedname ? "|" : "") << "\n\t*NODE_TM\n\t*TM_POS " << exporterpoint(light.position)
      << "\n\t*ENDNODE_TM\n\t*LIGHT_SETTINGS\n\t*LIGHT_COLOR " << triple(light.color)
      << "\n\t*ENDLIGHT_SETTINGS\n*ENDLIGHTOBJECT\n";
    return o.str();
}

} // namespace

std::string real(float value)
{
    char text[32];
    // Nine significant digits are enough to tell any two single precision floats apart: 0.1f is
    // written as 0.100000001. The longest result, with sign and exponent, fits well within the
    // buffer.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Writes x, -z, y. The point (1, 2, 3) becomes 1, -3, 2, and the reader's swap to (x, z, -y) gives
// (1, 2, 3) again. Changing the sign or order here would misplace vertices, centres, lights and
// billboard start points alike.
std::string exporterpoint(const CVector3f& v) { return real(v.x) + "\t" + real(-v.z) + "\t" + real(v.y); }

std::string matfileblock(const std::string& material)
{
    std::ostringstream o;
    // The block is opened and closed even without a material; a count of 0 then stands in for the
    // layer lines.
    o << "\t*MATFILE\n\t*MATFILE_COUNT " << (material.empty() ? 0 : 1) << "\n";
    if (!material.empty())
        o << "\t*MATRIX_ANIMTHRESH_TIME 0\n\t*TEXTURE_ANIMTHRESH_TIME 0\n\t*FILE_COUNT 1\n\t*FILE 0\t" << material << "\n";
    o << "\t*ENDMATFILE\n";
    return o.str();
}

std::string meshlists(const CModel& model, bool colours)
{
    std::ostringstream o;
    o << "\t*MESH_NUMVERTEX " << model.verts_vec.size() << "\n\t*MESH_NUMFACES " << model.trifaces_vec.size()
      << "\n\t*MESH_VERTEX_LIST {\n";
    for (std::size_t i = 0; i < model.verts_vec.size(); ++i)
        o << "\t\t*MESH_VERTEX " << i << "\t" << exporterpoint(model.verts_vec[i]) << "\n";
    o << "\t*ENDMESH_VERTEX_LIST\n\t}\n\t*MESH_FACE_LIST {\n";
    for (std::size_t i = 0; i < model.trifaces_vec.size(); ++i) {
        // Faces hold indices into the vertex list above, so vertices must be written in their
        // stored order and none may be dropped or merged.
        const auto& v = model.trifaces_vec[i].vertindices;
        o << "\t\t*MESH_FACE " << i << ":\tA:\t" << v[0] << " B:\t" << v[1] << " C:\t" << v[2] << "\n";
    }
    o << "\t*ENDMESH_FACE_LIST\n\t}\n";
    // Callers that pass false get a text that ends after the face list, without even empty colour
    // sections.
    if (!colours)
        return o.str();
    o << "\t*MESH_NUMCVERTEX " << model.vertcolors_vec.size() << "\n\t*MESH_CVERTLIST {\n";
    for (std::size_t i = 0; i < model.vertcolors_vec.size(); ++i)
        o << "\t\t*MESH_VERTCOL " << i << "\t" << triple(model.vertcolors_vec[i]) << "\n";
    // Colour faces index the colour vertices. With no colour vertices their count is written as 0
    // and the loop below is skipped, so that no face points into an empty list; otherwise there is
    // one colour face per mesh face.
    o << "\t*ENDMESH_CVERTLIST\n\t}\n\t*MESH_NUMCVFACES "
      << (model.vertcolors_vec.empty() ? 0 : model.trifaces_vec.size()) << "\n\t*MESH_CFACELIST {\n";
    if (!model.vertcolors_vec.empty())
        for (std::size_t i = 0; i < model.trifaces_vec.size(); ++i) {
            const auto& c = model.trifaces_vec[i].colorindices;
            o << "\t\t*MESH_CFACE " << i << "\t" << c[0] << "\t" << c[1] << "\t" << c[2] << "\n";
        }
    o << "\t*ENDMESH_CFACELIST\n\t}\n";
    return o.str();
}

std::string materialtext(const std::vector<CMaps>& table, const CModel& model)
{
    std::ostringstream o;
    // Stays default-constructed when the mesh has no layer or its first layer has no frame, so the
    // text still has its full structure. levelfiles checks for a frame first and doesn't call this
    // without one.
    CModel::CTextureData::TexturesEx frame;
    if (!model.textures_vec.empty() && !model.textures_vec[0].texturesex_vec.empty())
        frame = model.textures_vec[0].texturesex_vec[0];
    o << "*MATERIAL {\n\t*MATERIAL_AMBIENT " << triple(frame.ambient) << "\n\t*MATERIAL_DIFFUSE "
      << triple(frame.diffuse) << "\n\t*MATERIAL_SPECULAR " << triple(frame.specular)
      << "\n\t*MAP_DIFFUSE {\n\t\t*BITMAP " << texturepath(table, frame.texture) << "\n\t}\n*ENDMATERIAL\n}\n"
      << "*MESH {\n\t*MESH_NUMFACES " << model.trifaces_vec.size() << "\n\t*MESH_NUMTVERTEX "
      << frame.textcoords_vec.size() << "\n\t*MESH_TVERTLIST {\n";
    for (std::size_t i = 0; i < frame.textcoords_vec.size(); ++i)
        o << "\t\t*MESH_TVERT " << i << "\t" << real(frame.textcoords_vec[i].x) << "\t"
          << real(frame.textcoords_vec[i].y) << "\n";
    o << "\t*ENDMESH_TVERTLIST\n\t}\n\t*MESH_NUMTVFACES " << frame.textfaces_vec.size() << "\n\t*MESH_TFACELIST {\n";
    for (std::size_t i = 0; i < frame.textfaces_vec.size(); ++i) {
        const auto& c = frame.textfaces_vec[i].coordindices;
        o << "\t\t*MESH_TFACE " << i << "\t" << c[0] << "\t" << c[1] << "\t" << c[2] << "\n";
    }
    o << "\t*ENDMESH_TFACELIST\n\t}\n*ENDMESH\n";
    return o.str();
}

namespace {

// The readers take every count and time with "%d": an unsigned member is written as the
// signed value of its bits, which reads back to the same bits.
std::string integer(std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

// One billboard block, its keywords in the order the reader seeks them.
std::string billboardblock(const std::vector<CMaps>& table, const CBillBoard& b)
{
    std::ostringstream o;
    // The int{} conversions make flags print as numbers; a std::uint8_t sent straight to the
    // stream would come out as a character.
    o << "*FADE\t" << int{b.fade} << "\n*FADETIME\t" << integer(b.fadetime) << "\n*W\t" << real(b.width) << "\n*L\t"
      << real(b.length) << "\n*HASANIMPATH\t" << int{b.haspath} << "\n*HASCONSTRAINTAXIS\t" << int{b.hasconstraintaxis}
      << "\n*HASWANIM\t" << int{b.widthanim} << "\n*HASLANIM\t" << int{b.lengthanim} << "\n*ISPOLYLINE_QSTRIPS\t"
      << int{b.isstrip} << "\n*POLYLINE_QSTRIPS_COUNT\t" << b.polylinepoints_vec.size() << "\n";
    for (const CVector3f& point : b.polylinepoints_vec)
        o << "*POINT\t" << triple(point) << "\n";
    o << "*ANIMATE_MATRIX\t" << int{b.animatematrix} << "\n*ANIMATE_TEXTURES\t" << int{b.animatetextures}
      << "\n*PATHDISPL_FRAC\t" << real(b.pathdisplfrac) << "\n*PATHTHRESHTIME\t" << integer(b.pathinterval)
      << "\n*PATHMOVEUPDOWN\t" << int{b.pathupdown} << "\n*MAX_W\t" << real(b.maxwidth) << "\n*MAX_L\t"
      << real(b.maxlength) << "\n*QSTRIPWIDTH\t" << real(b.qstripwidth) << "\n*SCALE\t" << real(b.scale)
      << "\n*ROTANGLE\t" << real(b.rotstep) << "\n*TRANSL_AMOUNT_X\t" << real(b.translstepx)
      << "\n*TRANSL_AMOUNT_Y\t" << real(b.translstepy) << "\n*TIMETOLIVE\t" << integer(b.timetolive)
      << "\n*UPDATE_MATRIX_THRESHTIME\t" << integer(b.matrixinterval) << "\n*UPDATE_TEXTURES_THRESHTIME\t"
      << integer(b.textureinterval) << "\n*TEXTURES_COUNT\t" << b.texture_ids_vec.size() << "\n";
    for (std::uint32_t texid : b.texture_ids_vec)
        o << "*FILE\t" << texturepath(table, texid) << "\n";
    // Only the start point is read in the exporter's axes.
    o << "*P0\t" << exporterpoint(b.basepos) << "\n*ANIMPATH\t" << triple(b.pathvector) << "\n*CONSTRAINTAXIS\t"
      << triple(b.constraintaxis) << "\n*ROTAXIS\t" << triple(b.rotaxis) << "\n*COLORANDALPHA\t" << real(b.color.x)
      << "\t" << real(b.color.y) << "\t" << real(b.color.z) << "\t" << real(b.color.w) << "\n";
    return o.str();
}

} // namespace

// Nests two counted lists: the emitters, and within each one its billboards in the same block
// format as a model's own billboards. The counts are what separates one emitter's blocks from the
// next.
std::string emittertext(const std::vector<CMaps>& table, const CParticleEmitterManager& emitters)
{
    std::ostringstream o;
    o << "*PARTICLEEMITTERS_COUNT\t" << emitters.particleemitter_vec.size() << "\n";
    for (const CParticleEmitter& e : emitters.particleemitter_vec) {
        o << "*GESTATIONPERIOD\t" << integer(e.interval) << "\n*EMITTERBILLBOARDS_COUNT\t" << e.emitterbillboards.size()
          << "\n";
        for (const CBillBoard& b : e.emitterbillboards)
            o << billboardblock(table, b);
    }
    return o.str();
}

namespace {

std::string billboardtext(const std::vector<CMaps>& table, const CBillBoardsManager& billboards)
{
    std::ostringstream o;
    o << "*BILLBOARDS_COUNT\t" << billboards.billboards_vec.size() << "\n";
    for (const CBillBoard& b : billboards.billboards_vec)
        o << billboardblock(table, b);
    return o.str();
}

// The side files of a world object's own billboards and emitters, beside its model file, and
// the markers that name them ("-" ends a name, so the level's folder must hold none).
std::string effectfiles(const CScene& scene, const CModelEx& object, const std::string& stem,
                        std::vector<TextFile>& files)
{
    std::string tags;
    if (!object.billboardsmanager_model.billboards_vec.empty()) {
        // The file is added first because the marker below takes its path from files.back(). The
        // path holds the mesh's name as well as the level's folder, so the rule about "-" covers
        // both.
        files.push_back({stem + "_billboards.txt", billboardtext(scene.maps_vec, object.billboardsmanager_model)});
        tags += "_BBFILE_" + files.back().path + "-";
    }
    if (!object.particleemittermanager_model.particleemitter_vec.empty()) {
        files.push_back({stem + "_emitters.txt", emittertext(scene.maps_vec, object.particleemittermanager_model)});
        tags += "_PEFILE_" + files.back().path + "-";
    }
    return tags;
}

} // namespace

std::vector<TextFile> levelfiles(const std::string& levelname, const CScene& scene)
{
    const std::string folder = "levels/" + levelname + "/";
    std::vector<TextFile> files;
    std::vector<std::string> lights, models;
    for (std::size_t i = 0; i < scene.lightobjects_vec.size(); ++i) {
        lights.push_back(folder + "lights/light" + std::to_string(i) + ".txt");
        files.push_back({lights.back(), lighttext(scene.lightobjects_vec[i], i)});
    }
    // Adds one model file, preceded by its material file if there is a texture frame. The file
    // description is taken by value, so the material path can be filled in here without touching
    // the caller's copy.
    auto addmodel = [&](const CModelEx& object, const std::string& path, ModelFile file) {
        const CModel& model = object.model;
        if (!model.textures_vec.empty() && !model.textures_vec[0].texturesex_vec.empty()) {
            // Dropping four characters removes ".txt", so the given path must end in it:
            // "0_wall.txt" gives "0_wall_material.txt".
            file.material = path.substr(0, path.size() - 4) + "_material.txt";
            files.push_back({file.material, materialtext(scene.maps_vec, model)});
        }
        models.push_back(path);
        files.push_back({path, modeltext(scene, object, file)});
    };
    for (std::size_t i = 0; i < scene.models_vec.size(); ++i) {
        const CModelEx& object = scene.models_vec[i];
        const std::string name = nodename(object.model.name, "model" + std::to_string(i));
        // The list index in front keeps paths distinct when several objects share a name, as in
        // "0_wall" and "1_wall".
        const std::string stem = folder + "models/" + std::to_string(i) + "_" + name;
        // effectfiles adds the side files while the node name is being put together, so they come
        // before the object's material and model files in the result.
        addmodel(object, stem + ".txt", {name + markers(object) + effectfiles(scene, object, stem, files), {}, {}});
    }
    for (std::size_t i = 0; i < scene.scenedoors.size(); ++i) {
        const CPhyscAnimModel_Door& door = scene.scenedoors[i];
        // These lines travel in the model file itself, between the node's centre and its mesh.
        std::ostringstream block;
        block << "\t*PhyscAnimModel_Door\n\t*anglevelopersec " << real(door.angspeed) << "\n\t*anglethresh "
              << real(door.maxangle) << "\n\t*rotaxis " << triple(door.axis) << "\n";
        addmodel(door.modelex, folder + "doors/" + std::to_string(i) + "_PhyscAnimModel_Door.txt",
                 {nodename(door.modelex.model.name, "door" + std::to_string(i)) + "_PhyscAnimModel_Door", {},
                  block.str()});
    }
    // Built only now because its counts and paths come from the lists filled above. World objects
    // come before doors in the one list of models.
    std::ostringstream cfg;
    cfg << "*LIGHTS_COUNT " << lights.size() << "\n";
    for (const std::string& path : lights)
        cfg << path << "\n";
    cfg << "*MODELS_COUNT " << models.size() << "\n";
    for (const std::string& path : models)
        cfg << path << "\n";
    // The flag depends on whether the table has a path for the sky's texture name, and the path
    // line follows only a flag of 1.
    const std::string sky = texturepath(scene, scene.skybox.texid);
    cfg << "*SKYBOX " << (sky.empty() ? 0 : 1) << "\n";
    if (!sky.empty())
        cfg << sky << "\n";
    files.push_back({folder + "cfg.txt", cfg.str()});
    return files;
}

// The path has no level folder, so the fog text of one level takes the place of another's. The
// colour is written with spaces between its four parts, not tabs.
TextFile fogfile(const CScene::CAtmosphere::CFog& fog)
{
    std::ostringstream o;
    o << "*ISENABLED " << int(fog.enabled) << "\n*FOGCOLOR " << real(fog.color.x) << " " << real(fog.color.y) << " "
      << real(fog.color.z) << " " << real(fog.color.w) << "\n*FOGMODE " << fog.fogmode << "\n*FOGHINT "
      << fog.foghint << "\n*FOGDENSITY " << real(fog.density) << "\n*FOGSTART " << real(fog.start)
      << "\n*FOGEND " << real(fog.end) << "\n*SKYBOXFOG_VAL " << real(fog.skyboxfog) << "\n";
    return {"levelfogdata.txt", o.str()};
}

} // namespace authoringtext
