/*
 * Builds whole levels from authoring text and checks the scene, the message boxes and the GL state
 * that result. A small writer produces model files in exporter axes, and one fixture lays out a
 * complete level on disk and loads it through the application object. A second fixture calls the
 * model reader alone on a scene of its own, to look at single files. The window has to be created
 * before anything is loaded and destroyed only after the textures are gone. The refusal tests
 * damage one thing at a time and expect exactly one message and nothing left behind.
 */
#include "import/leveltext.h"

#include "import/levelextras.h"
#include "import/levelmodels.h"
#include <GL/gl.h>
#include "platform/headless/headless.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/ogl.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using Names = std::vector<std::string>;
using V3 = std::array<float, 3>;

// One model file as the exporter writes it; vertices in exporter axes.
struct ModelText {
    std::string ambient = "0.1\t0.2\t0.3";   // no "*SCENE_AMBIENT_STATIC" when empty
    std::string name = "floor";
    std::vector<std::string> materials;       // one layer, a frame per file
    std::string layerlines;                   // replaces the animation lines of the layer
    // Goes into the "*CENTER" line as it stands. It isn't worked out from the vertices unless
    // makebox fills both.
    V3 centre{0.0f, 0.0f, 0.0f};
    // Holds the whole line, so an empty string leaves it out of the file.
    std::string scale = "*TM_SCALE 1.0\t1.0\t1.0\n";
    // Written between the centre and the mesh, which is where a door's extra lines belong.
    std::string doorblock;
    std::vector<V3> verts;
    std::vector<std::array<int, 3>> faces;
    // Colours have their own list and their own index triples, apart from the vertices and faces.
    std::vector<V3> colours;
    std::vector<std::array<int, 3>> colourfaces;

    std::string text() const
    {
        // The counts are written from the sizes of the lists, so this text agrees with itself.
        // Tests that need a false count edit the finished text.
        std::ostringstream s;
        if (!ambient.empty())
            s << "*SCENE_AMBIENT_STATIC " << ambient << "\n";
        s << "*GEOMOBJECT {\n\t*NODE_NAME " << name << "\n\t*MATFILE\n\t*MATFILE_COUNT "
          << (materials.empty() ? 0 : 1) << "\n";
        // Without materials the layer count is 0 and none of the layer lines may follow, or they
        // would stand where the reader expects the end of the block.
        if (!materials.empty()) {
            // By default both intervals are 0, which means no animation. Replacement lines must
            // supply the texture interval too, since they take the place of both.
            s << (layerlines.empty() ? "\t*MATRIX_ANIMTHRESH_TIME 0\n\t*TEXTURE_ANIMTHRESH_TIME 0\n" : layerlines)
              << "\t*FILE_COUNT " << materials.size() << "\n";
            for (const std::string& m : materials)
                s << "\t*FILE 0\t" << m << "\n";
        }
        // Identity rows, no offset and an angle of 0 about the axis (0, 0, 1). That axis is the
        // one a door falls back on when it gives none of its own.
        s << "\t*ENDMATFILE\n\t*NODE_TM\n\t*TM_ROW0 1.0\t0.0\t0.0\n\t*TM_ROW1 0.0\t1.0\t0.0\n\t*TM_ROW2 0.0\t0.0\t1.0\n"
          << "\t*TM_POS 0.0\t0.0\t0.0\n\t*TM_ANGLE_AXIS 0.0\t0.0\t0.0\t1.0\n\t" << scale << "\t*ENDNODE_TM\n"
          << "\t*CENTER " << centre[0] << "\t" << centre[1] << "\t" << centre[2] << "\n"
          << doorblock << "\t*MESH {\n\t*MESH_NUMVERTEX " << verts.size() << "\n\t*MESH_NUMFACES " << faces.size()
          << "\n\t*MESH_VERTEX_LIST {\n";
        for (std::size_t i = 0; i < verts.size(); ++i)
            s << "\t*MESH_VERTEX " << i << "\t" << verts[i][0] << "\t" << verts[i][1] << "\t" << verts[i][2] << "\n";
        s << "\t*ENDMESH_VERTEX_LIST\n\t*MESH_FACE_LIST {\n";
        for (std::size_t i = 0; i < faces.size(); ++i)
            s << "\t*MESH_FACE " << i << ":\tA:\t" << faces[i][0] << " B:\t" << faces[i][1] << " C:\t" << faces[i][2]
              << "\n";
        s << "\t*ENDMESH_FACE_LIST\n\t*MESH_NUMCVERTEX " << colours.size() << "\n\t*MESH_CVERTLIST {\n";
        for (std::size_t i = 0; i < colours.size(); ++i)
            s << "\t*MESH_VERTCOL " << i << "\t" << colours[i][0] << "\t" << colours[i][1] << "\t" << colours[i][2]
              << "\n";
        s << "\t*ENDMESH_CVERTLIST\n\t*MESH_NUMCVFACES " << colourfaces.size() << "\n\t*MESH_CFACELIST {\n";
        for (std::size_t i = 0; i < colourfaces.size(); ++i)
            s << "\t*MESH_CFACE " << i << "\t" << colourfaces[i][0] << "\t" << colourfaces[i][1] << "\t"
              << colourfaces[i][2] << "\n";
        s << "\t*ENDMESH_CFACELIST\n\t*ENDMESH\n*ENDGEOMOBJECT\n";
        return s.str();
    }
};

// An axis-aligned box between two corners (exporter axes): eight vertices, twelve triangles.
void makebox(ModelText& m, V3 lo, V3 hi)
{
    // Each bit of i picks the low or high corner on one axis. For i = 5, binary 101, the vertex is
    // (hi x, lo y, hi z). The vertices are appended, so the model must have none before the call.
    for (int i = 0; i < 8; ++i)
        m.verts.push_back({(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]});
    // The indices run from 0 to 7 and replace any earlier faces, so they fit only a model whose
    // first eight vertices are this box.
    m.faces = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
               {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    m.centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// Gives each test a window, an application object and a folder with the images and character files
// a level build reads. The tests add their own level, model and material files to it.
class LevelTextBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("levels", 64, 64, 24));
        // The screen size is global state that outlives a test, so TearDown puts it back to 0.
        screenwidth = 1024;
        screenheight = 768;
        // Created after the window, so a GL context is already there for it.
        app = std::make_unique<COGL>();
        // Includes the files behind the tagged counts checked later: one target image, two flashes
        // and four blasts.
        folder.writeimages({"images/target.tga", "images/sky.tga", "images/prev_letter_NMM_.tga",
                            "images/next_letter_NMM_.tga", "images/resume_letter_NMM_.tga",
                            "images/healthpack_hud_flash.tga", "images/shot_hud_flash.tga", "images/blast1.tga",
                            "images/blast2.tga", "images/blast3.tga", "images/blast4.tga", "images/wall.tga"});
        write("mat/wall.txt", authoringtext::materialfile("images/wall.tga", 12));
        authoringtext::writecharacter(folder.path(), {"ST_STAND.ano", "ST_FALLING.ano"});
    }
    void TearDown() override
    {
        // Unloading deletes GL textures, so it comes before the window goes. It also runs after a
        // test whose load was refused or which never loaded.
        unloadlevel(*app);
        platform::destroywindow();
        screenwidth = 0;
        screenheight = 0;
    }

    void write(const std::string& path, const std::string& text)
    {
        // A failed ASSERT leaves only this helper. The test goes on and is marked as failed.
        ASSERT_TRUE(authoringtext::writetext(folder.path() / path, text));
    }

    // Two world models, a door, two light files, a sky box and fog.
    void writelevel()
    {
        ModelText floor;
        floor.name = "floor_WORLDGRID1";
        floor.materials = {"mat/wall.txt"};
        // x 100..200 and y 0..50 in engine axes (exporter -y), z -20..80 (exporter y).
        makebox(floor, {100.0f, -80.0f, 0.0f}, {200.0f, 20.0f, 50.0f});
        write("models/floor.txt", floor.text());
        // Lies inside the floor's extent, so it doesn't widen the level. In engine axes it spans x
        // 120 to 130, y 0 to 10 and z 0 to 10.
        ModelText block;
        block.name = "block_CANCLIMB_";
        block.ambient = "0.5\t0.5\t0.5";
        block.materials = {"mat/wall.txt"};
        makebox(block, {120.0f, -10.0f, 0.0f}, {130.0f, 0.0f, 10.0f});
        write("models/block.txt", block.text());
        // The copy keeps the block's material, which the shared-texture check relies on. Its eight
        // vertices have to be cleared before makebox appends the door's own.
        ModelText door = block;
        door.name = "gate_PhyscAnimModel_Door_CANCLIMB_";
        door.ambient = "0.25\t0.25\t0.25";
        door.verts.clear();
        makebox(door, {150.0f, -30.0f, 0.0f}, {160.0f, -29.0f, 20.0f});
        // The axis has length 3 so that normalising shows: the door must end up with (0, 1, 0).
        door.doorblock = "\t*PhyscAnimModel_Door\n\t*anglevelopersec 1.5\n\t*anglethresh 2.0\n\t*rotaxis 0.0\t3.0\t0.0\n";
        write("doors/PhyscAnimModel_Door/gate.txt", door.text());
        write("lights/a.txt", "*ALLLIGHTS_SETTINGS\n*MAXDIST 300\n*CONST_ATT 1\n*LINEAR_ATT 0\n*QUAD_ATT 0\n"
                              "*ENDALLLIGHTS_SETTINGS\n*LIGHTOBJECT\n*NODE_NAME l1\n*TM_POS 150 -10 40\n");
        // The bar at the end of the second light's name is what sets its mark. The first light has
        // none.
        write("lights/b.txt", "*ALLLIGHTS_SETTINGS\n*MAXDIST 100\n*CONST_ATT 0.5\n*LINEAR_ATT 0\n*QUAD_ATT 0\n"
                              "*ENDALLLIGHTS_SETTINGS\n*LIGHTOBJECT\n*NODE_NAME l2|\n*TM_POS 160 -10 40\n");
        // The door is listed first on purpose, to show that the order of reading isn't the order
        // of the list.
        write("levels/Yard/cfg.txt", "*LIGHTS_COUNT 2\nlights/a.txt\nlights/b.txt\n*MODELS_COUNT 3\n"
                                     "doors/PhyscAnimModel_Door/gate.txt\nmodels/floor.txt\nmodels/block.txt\n"
                                     "*SKYBOX 1\nimages/sky.tga\n");
        write("levelfogdata.txt", "*ISENABLED 1\n*FOGCOLOR 0.1 0.2\t0.3 1.0\n*FOGMODE 2048\n*FOGHINT 4354\n"
                                  "*FOGDENSITY 0.5\n*FOGSTART 10\n*FOGEND 100\n*SKYBOXFOG_VAL 0.7\n");
    }

    std::size_t tagged(const char* tag) const
    {
        std::size_t n = 0;
        // The comparison counts as 0 or 1, so the sum is the number of entries with the tag.
        for (const CMaps& m : app->gameworld.maps_vec)
            n += m.tag == tag;
        return n;
    }

    testsupport::WorkingFolder folder;
    std::unique_ptr<COGL> app;
};

TEST_F(LevelTextBuild, SmallLevelBuildsAndPassesTheCheck)
{
    writelevel();
    ASSERT_TRUE(loadlevel(*app, "Yard", levelmode_text)) << ::testing::PrintToString(testsupport::errorboxtexts());
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
    const CScene& scene = app->gameworld;
    ASSERT_EQ(scene.models_vec.size(), 2u);
    ASSERT_EQ(scene.scenedoors.size(), 1u);
    // The door file is read last, though listed first: its ambient colour stays.
    EXPECT_EQ(scene.sceneambient, (CVector3f{1.25f, 1.25f, 1.25f}));
    // The digit comes from the end of the name "floor_WORLDGRID1".
    EXPECT_EQ(scene.models_vec[0].worldgriddigit, 1);
    EXPECT_EQ(scene.models_vec[1].canclimb, 1);
    const CPhyscAnimModel_Door& door = scene.scenedoors[0];
    // The door's name has the same climb marker as the block's, and on a door it has no effect.
    EXPECT_EQ(door.modelex.canclimb, 0);
    EXPECT_EQ(door.axis, (CVector3f{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(door.angspeed, 1.5f);
    EXPECT_EQ(door.maxangle, 2.0f);
    // Bounds (0, 0, -20) to (200, 50, 80): a root cube of edge 200 at (0, 0, -20).
    ASSERT_FALSE(scene.octreenodes_vec.empty());
    // The floor starts at x = 100, yet the bounds begin at 0 because they start from the origin.
    // The longest side, 200 along x, sets the edge of the cube.
    const CBox& root = scene.octreenodes_vec[0].box;
    EXPECT_EQ(root.sizes, (std::array<float, 3>{200.0f, 200.0f, 200.0f}));
    // Half the edge added to the low corner: (0 + 100, 0 + 100, -20 + 100).
    EXPECT_EQ(root.centre, (CVector3f{100.0f, 100.0f, 80.0f}));
    EXPECT_EQ(scene.lightobjects_vec.size(), 2u);
    EXPECT_EQ(scene.lightobjects_vec[1].markedname, 1);
    EXPECT_EQ(scene.hero.position.z, 5000.0f);
    EXPECT_TRUE(scene.auxcams_vec.empty());
    EXPECT_TRUE(scene.worldbackpacks_vec.empty());
    // Tags per loader; the material bitmap is one untagged entry shared by all three meshes.
    EXPECT_EQ(tagged("WEAPON-TARGET"), 1u);
    EXPECT_EQ(tagged("SKYBOX"), 1u);
    EXPECT_EQ(tagged("HUDFLASH"), 2u);
    EXPECT_EQ(tagged("GUNBLASTS"), 4u);
    EXPECT_NE(scene.crosshair_texid, 0u);
    EXPECT_NE(scene.skybox.texid, 0u);
    EXPECT_EQ(scene.hudflash.flash_texid_vec.size(), 2u);
    EXPECT_EQ(scene.gunblast_texids_vec.size(), 4u);
    const std::uint32_t wall = scene.models_vec[0].model.textures_vec.at(0).texturesex_vec.at(0).texture;
    EXPECT_NE(wall, 0u);
    // Equal ids show that the door and the floor use one texture, not two copies of the same
    // image.
    EXPECT_EQ(door.modelex.model.textures_vec.at(0).texturesex_vec.at(0).texture, wall);
    // Fog on, with its GL state.
    EXPECT_EQ(scene.atmosphere.fog.enabled, 1);
    GLint mode = 0;
    // Asks GL itself, since the record could be right while the state was never set. The file's
    // 2048 is GL_EXP.
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_EXP);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Widening the side first makes the product a size_t, like the size it is compared with.
    EXPECT_EQ(scene.worldgrid.cells_vec.size(), std::size_t{scene.worldgrid.side} * scene.worldgrid.side);
    EXPECT_GT(scene.worldgrid.side, 0u);

    // The level file's build asks for no grid: none is built.
    unloadlevel(*app);
    // Loads the same level with the last argument false. The models must still be there, and the
    // grid must have neither a side nor cells, so one left from the first load would show.
    ASSERT_TRUE(loadleveltext(*app, "Yard", false));
    EXPECT_EQ(app->gameworld.models_vec.size(), 2u);
    EXPECT_EQ(app->gameworld.worldgrid.side, 0u);
    EXPECT_TRUE(app->gameworld.worldgrid.cells_vec.empty());
}

// Reads `files` with loadmodels into a fresh scene.
class LevelModels : public LevelTextBuild {
protected:
    // Appends to the fixture's scene and widens the same bounds on each call. A test that reads
    // twice has to clear the model lists itself if it looks at index 0.
    bool read(const Names& files)
    {
        return loadmodels(scene, files, maxcorner, mincorner, lookup);
    }
    CScene scene;
    CVector3f maxcorner, mincorner;
    TextureLookup lookup;

    void TearDown() override
    {
        // This scene isn't the application's, so unloading the level doesn't reach its textures.
        // They are deleted before the base class destroys the window.
        deletetextures(scene.maps_vec);
        LevelTextBuild::TearDown();
    }
};

// The smallest model that reads: no material, and legs of length 1, so its normal is a whole unit
// vector.
ModelText triangle()
{
    ModelText m;
    // Engine (0, 0, 0), (1, 0, 0), (0, 0, -1).
    m.verts = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    m.faces = {{0, 1, 2}};
    return m;
}

// The second file's 0.5 replaces the first file's colour and isn't added to it. Reading it again
// still gives 1.5 and not 2.5, so the added 1 doesn't pile up between loads.
TEST_F(LevelModels, AmbientIsTheLastFilesValuePlusOne)
{
    ModelText a = triangle();
    ModelText c = triangle();
    c.ambient = "0.5\t0.5\t0.5";
    write("a.txt", a.text());
    write("c.txt", c.text());
    ASSERT_TRUE(read({"a.txt", "c.txt"}));
    EXPECT_EQ(scene.sceneambient, (CVector3f{1.5f, 1.5f, 1.5f}));
    ASSERT_TRUE(read({"c.txt"}));
    EXPECT_EQ(scene.sceneambient, (CVector3f{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
}

// A missing keyword line would make its search read through the rest of the file into an
// empty or wrong model; a count larger than its list would add triangles at the origin or
// read the next list as this one. Each is refused naming the file and what is wrong.
TEST_F(LevelModels, MissingLinesAndCountsThatLieAreRefusedNamingTheFile)
{
    const std::string material = authoringtext::materialfile("images/wall.tga", 1);
    // Takes out the first match only. If the line isn't there, the expectation names it and erase
    // then throws out_of_range, so a fixture that no longer holds the line can't pass as a damaged
    // one.
    const auto without = [](std::string text, const std::string& line) {
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        return text.erase(at, line.size());
    };
    // The leading asterisk matters in the patterns: "*FILE_COUNT 1" doesn't match inside
    // "*MATFILE_COUNT 1", which comes earlier in the text.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    write("mat/nodiffuse.txt", without(material, "\t*MATERIAL_DIFFUSE 0.4\t0.5\t0.6\n"));
    // Declares 4 texture faces where the list has 1. The reader must report both numbers and name
    // the material file, not the model that uses it.
    write("mat/lyingfaces.txt", replaced(material, "*MESH_NUMTVFACES 1", "*MESH_NUMTVFACES 4"));
    write("mat/lyingcoords.txt", replaced(material, "*MESH_NUMTVERTEX 3", "*MESH_NUMTVERTEX 7"));
    // Has a material so that the layer and file lines exist and can be removed or altered.
    ModelText plain = triangle();
    plain.materials = {"mat/wall.txt"};
    const std::string good = plain.text();
    ModelText noambient = plain;
    noambient.ambient = "";
    ModelText noscale = plain;
    noscale.scale = "";
    const auto withmaterial = [&](const char* path) {
        ModelText m = plain;
        m.materials = {path};
        return m.text();
    };
    // Has neither an axis nor a stop line, so the search for the axis has nothing to end it. With
    // a stop line the missing axis is allowed, as the door test further down shows.
    ModelText door = plain;
    door.name = "gate_PhyscAnimModel_Door";
    door.doorblock = "\t*PhyscAnimModel_Door\n\t*anglevelopersec 1.0\n\t*anglethresh 1.0\n";
    // Each row damages one thing in otherwise good text. The message is given without the "Bad
    // mesh data: " that all of them start with.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"no ambient line", noambient.text(), "m.txt, no *SCENE_AMBIENT_STATIC line"},
        {"no material block", without(good, "\t*MATFILE\n"), "m.txt, no *MATFILE line"},
        {"no layer count", without(good, "\t*MATFILE_COUNT 1\n"), "m.txt, no *MATFILE_COUNT line"},
        {"no texture flip line", without(good, "\t*TEXTURE_ANIMTHRESH_TIME 0\n"),
         "m.txt, no *TEXTURE_ANIMTHRESH_TIME line"},
        {"no node row", without(good, "\t*TM_ROW1 0.0\t1.0\t0.0\n"), "m.txt, no *TM_ROW1 line"},
        {"no scale line", noscale.text(), "m.txt, no *TM_SCALE line"},
        {"no centre line", replaced(good, "*CENTER", "*CENTRE"), "m.txt, no *CENTER line"},
        {"no vertex count", without(good, "\t*MESH_NUMVERTEX 3\n"), "m.txt, no *MESH_NUMVERTEX line"},
        {"door without its axis or a stop line", door.text(), "m.txt, no *rotaxis line"},
        {"more faces than given", replaced(good, "*MESH_NUMFACES 1", "*MESH_NUMFACES 3"),
         "m.txt, *MESH_NUMFACES declares 3 faces, the list gives 1"},
        {"more vertices than given", replaced(good, "*MESH_NUMVERTEX 3", "*MESH_NUMVERTEX 5"),
         "m.txt, *MESH_NUMVERTEX declares 5 vertices, the list gives 3"},
        {"more material files than given", replaced(good, "*FILE_COUNT 1", "*FILE_COUNT 2"),
         "m.txt, *FILE_COUNT declares 2 material files, the list gives 1"},
        {"material file missing", withmaterial("mat/missing.txt"),
         "mat/missing.txt, the material file cannot be opened"},
        {"material without its diffuse line", withmaterial("mat/nodiffuse.txt"),
         "mat/nodiffuse.txt, no *MATERIAL_DIFFUSE line"},
        {"more texture faces than given", withmaterial("mat/lyingfaces.txt"),
         "mat/lyingfaces.txt, *MESH_NUMTVFACES declares 4 texture faces, the list gives 1"},
        {"more texture vertices than given", withmaterial("mat/lyingcoords.txt"),
         "mat/lyingcoords.txt, *MESH_NUMTVERTEX declares 7 texture vertices, the list gives 3"},
    };
    for (const auto& c : cases) {
        write("m.txt", c.text);
        platform::headless::clearmessageboxes();
        // Both lists are emptied because the door case could leave something in the second.
        scene.models_vec.clear();
        scene.scenedoors.clear();
        EXPECT_FALSE(read({"m.txt"})) << c.what;
        EXPECT_EQ(testsupport::errorboxtexts(), Names{"Bad mesh data: " + c.message}) << c.what;
    }
    // The same file with its lines in place reads.
    write("m.txt", good);
    platform::headless::clearmessageboxes();
    scene.models_vec.clear();
    EXPECT_TRUE(read({"m.txt"}));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
}

TEST_F(LevelModels, TrianglePlaneNormalsAndTheCullingBox)
{
    ModelText tri = triangle();
    // One colour used by all three corners, so the model must hold one colour for its three
    // vertices.
    tri.colours = {{1.0f, 0.0f, 0.0f}};
    tri.colourfaces = {{0, 0, 0}};
    write("tri.txt", tri.text());
    ModelText box;
    // In engine axes x runs from -2 to 6 and the other two from -1 to 1, which makes x the long
    // side.
    makebox(box, {-2.0f, -1.0f, -1.0f}, {6.0f, 1.0f, 1.0f});
    write("box.txt", box.text());
    ASSERT_TRUE(read({"tri.txt", "box.txt"}));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
    const CModel& t = scene.models_vec[0].model;
    EXPECT_EQ(t.verts_vec[2], (CVector3f{0.0f, 0.0f, -1.0f}));
    // The edges (1, 0, 0) and (0, 0, -1) have the cross product (0, 1, 0). Its length is already
    // 1, so the plain and the unit equation agree.
    EXPECT_EQ(t.trifaces_vec[0].plane.equation, (CVector4f{0.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(t.trifaces_vec[0].plane.unitequation, (CVector4f{0.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(t.vertnormals_vec, (std::vector<CVector3f>(3, CVector3f{0.0f, 1.0f, 0.0f})));
    EXPECT_EQ(t.vertcolors_vec.size(), 1u);
    const CBox& b = scene.models_vec[1].modelbox;
    // Half extents 4 and a margin of 1 all round: a foot resting on a top face is inside.
    EXPECT_EQ(b.sizes[0], 10.0f);
    EXPECT_EQ(b.axes[0], (CVector3f{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(b.centre, (CVector3f{2.0f, 0.0f, 0.0f}));
    // The flat triangle's box keeps a thickness along its normal, and every face a plane.
    const CBox& flat = scene.models_vec[0].modelbox;
    // The triangle has no height, so the whole thickness of 2 is the margin, 1 above and 1 below.
    EXPECT_EQ(flat.sizes[1], 2.0f);
    EXPECT_EQ(flat.axes[1], (CVector3f{0.0f, 2.0f, 0.0f}));
    // A box side without thickness could leave a plane with a zero normal. The limit of 0.5 tells
    // that from a unit normal without depending on rounding.
    for (const CPlane& plane : flat.planes)
        EXPECT_GT(length(plane.unitnormal()), 0.5f);
    // Bounds start at the origin and only widen.
    EXPECT_EQ(mincorner, (CVector3f{-2.0f, -1.0f, -1.0f}));
    EXPECT_EQ(maxcorner, (CVector3f{6.0f, 1.0f, 1.0f}));
}

TEST_F(LevelModels, DoorsSkipMarkersAndKeepTheirAxisAsWritten)
{
    ModelText door = triangle();
    // Carries the climb, collision and effect-file markers at once. The door must ignore all
    // three: no climbing, collision still tested and no message about the effect file.
    door.name = "gate_PhyscAnimModel_Door_CANCLIMB__NOCOLLTEST__BBFILE_fx/none.txt-";
    // No "*rotaxis" before the block's stop line: the angle-axis line's axis (0, 0, 1), not
    // turned into engine axes.
    door.doorblock = "\t*PhyscAnimModel_Door\n\t*anglevelopersec 1.0\n\t*anglethresh 1.0\n\t*NONE\n";
    write("gate.txt", door.text());
    ModelText tree = triangle();
    // The same effect marker on a world object is followed. The file doesn't exist, which shows a
    // box but doesn't make the read fail.
    tree.name = "tree_BBFILE_fx/none.txt-_CANCLIMB_";
    write("tree.txt", tree.text());
    ASSERT_TRUE(read({"gate.txt", "tree.txt"}));
    ASSERT_EQ(scene.scenedoors.size(), 1u);
    const CPhyscAnimModel_Door& gate = scene.scenedoors[0];
    EXPECT_EQ(gate.axis, (CVector3f{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(gate.modelex.canclimb, 0);
    EXPECT_EQ(gate.modelex.colltest, 1);
    ASSERT_EQ(scene.models_vec.size(), 1u);
    EXPECT_EQ(scene.models_vec[0].canclimb, 1);
    // Only the world object's effect file is looked for.
    EXPECT_EQ(testsupport::errorboxtexts(), Names{"Error Loading Model Bill Board file"});
    EXPECT_EQ(gate.modelex.model.trifaces_vec.size(), 1u) << "the door's mesh is read after its stop line";
}

TEST_F(LevelModels, LayerAnimationRowsAreReadOnlyWithAnInterval)
{
    // In the first row the scale of 5 is skipped because the interval is 0, so the default of 1
    // stays. In the last row the angle's line is missing and the rotation step becomes 3, the
    // scale read just before it. In the middle row no step comes earlier and the scale is 0; the
    // interval of 40 isn't carried over.
    const struct {
        const char* what;
        const char* lines;
        int flag;
        float scale, rotstep;
    } cases[] = {
        {"zero interval", "*MATRIX_ANIMTHRESH_TIME 0\n*MATRIX_ANIM_SCALE 5\n*TEXTURE_ANIMTHRESH_TIME 0\n", 0, 1.0f,
         0.0f},
        // A stop line in place of a step: the step takes the value read before it.
        {"missing scale",
         "*MATRIX_ANIMTHRESH_TIME 40\nNONE\n*MATRIX_ANIM_ROT_ANGLE 0.5\n*MATRIX_ANIM_TRANSL_AMOUNT_X 0\n"
         "*MATRIX_ANIM_TRANSL_AMOUNT_Y 0\n*MATRIX_ANIM_ROT_AXIS 0 0 1\n*TEXTURE_ANIMTHRESH_TIME 0\n",
         1, 0.0f, 0.5f},
        {"missing angle",
         "*MATRIX_ANIMTHRESH_TIME 40\n*MATRIX_ANIM_SCALE 3\nNONE\n*MATRIX_ANIM_TRANSL_AMOUNT_X 2\n"
         "*MATRIX_ANIM_TRANSL_AMOUNT_Y 0\n*MATRIX_ANIM_ROT_AXIS 0 0 1\n*TEXTURE_ANIMTHRESH_TIME 0\n",
         1, 3.0f, 3.0f},
    };
    for (const auto& c : cases) {
        ModelText m = triangle();
        m.materials = {"mat/wall.txt"};
        m.layerlines = c.lines;
        write("m.txt", m.text());
        // Leaves this case's model at index 0, where the layer is looked up.
        scene.models_vec.clear();
        ASSERT_TRUE(read({"m.txt"})) << c.what;
        const CModel::CTextureData& layer = scene.models_vec.at(0).model.textures_vec.at(0);
        EXPECT_EQ(layer.animatematrix, c.flag) << c.what;
        EXPECT_EQ(layer.scale, c.scale) << c.what;
        EXPECT_EQ(layer.rotstep, c.rotstep) << c.what;
    }
}

TEST_F(LevelModels, FogFileSetsTheRecordAndTheGlStateGlAccepts)
{
    // Only the value 1 turns fog on; 2 counts as off. The record keeps the number as read, while
    // GL takes it only if it is valid. "0x2601" is read as 0 and "1234" is no hint, so in those
    // rows GL must keep what it had before.
    const struct {
        const char* what;
        const char *on, *modetext, *hinttext;
        int enabled;
        int mode, glmode;   // the record's, GL's after the read
        int hint, glhint;
    } cases[] = {
        {"off by 0", "0", "2049", "4353", 0, GL_EXP2, GL_EXP2, GL_FASTEST, GL_FASTEST},
        {"off by 2", "2", "9729", "4354", 0, GL_LINEAR, GL_LINEAR, GL_NICEST, GL_NICEST},
        {"hexadecimal mode", "1", "0x2601", "4352", 1, 0, GL_EXP, GL_DONT_CARE, GL_DONT_CARE},
        {"bad hint", "1", "2048", "1234", 1, GL_EXP, GL_EXP, 1234, GL_FASTEST},
    };
    for (const auto& c : cases) {
        // Known values set before each read. Without them the last two rows could pass or fail on
        // state left by the row before.
        glFogi(GL_FOG_MODE, GL_EXP);
        glHint(GL_FOG_HINT, GL_FASTEST);
        write("levelfogdata.txt", std::string("*ISENABLED ") + c.on + "\n*FOGCOLOR 0.1 0.2\t0.3 1\n*FOGMODE " +
                                      c.modetext + "\n*FOGHINT " + c.hinttext +
                                      "\n*FOGDENSITY 0.5\n*FOGSTART 10\n*FOGEND 90\n*SKYBOXFOG_VAL 0.7\n");
        CScene::CAtmosphere atmosphere;
        loadlevelfogdata(atmosphere, "levelfogdata.txt");
        EXPECT_EQ(atmosphere.fog.enabled, c.enabled) << c.what;
        EXPECT_EQ(atmosphere.fog.fogmode, c.mode) << c.what;
        EXPECT_EQ(atmosphere.fog.foghint, c.hint) << c.what;
        GLint mode = 0, hint = 0;
        glGetIntegerv(GL_FOG_MODE, &mode);
        glGetIntegerv(GL_FOG_HINT, &hint);
        EXPECT_EQ(mode, c.glmode) << c.what;
        EXPECT_EQ(hint, c.glhint) << c.what;
        // A rejected mode or hint must not leave a GL error behind for a later check to trip over.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        // Every other value is read and set, fog on or off.
        EXPECT_EQ(atmosphere.fog.color, (CVector4f{0.1f, 0.2f, 0.3f, 1.0f})) << c.what;
        EXPECT_EQ(atmosphere.fog.skyboxfog, 0.7f) << c.what;
        GLfloat end = 0.0f;
        glGetFloatv(GL_FOG_END, &end);
        EXPECT_EQ(end, 90.0f) << c.what;
    }
}

TEST_F(LevelTextBuild, RefusedLevelsShowOneMessageAndLeaveNothing)
{
    // Provides the good floor model, the light and the material that the bad levels are built
    // around, so each refusal comes from the one odd model.
    writelevel();
    ModelText bad = triangle();
    // The triangle has three vertices, so 2 is the highest index allowed.
    bad.faces = {{0, 1, 9}};
    write("models/bad.txt", bad.text());
    // One mistyped coordinate: a level 690000 units wide, whose grid memory would not hold.
    ModelText far = triangle();
    far.name = "far";
    // The floor reaches x = 200, so the width is 200 + 690000 = 690200, the number in the message.
    far.verts[2] = {-690000.0f, 1.0f, 0.0f};
    write("models/far.txt", far.text());
    // An emitter asking for more billboard templates than the whole import may hold: its
    // reader gives up quietly, the build is refused at its end.
    ModelText sparks = triangle();
    sparks.name = "sparks_PEFILE_fx/sparks.txt-";
    write("models/sparks.txt", sparks.text());
    // The padding makes the file longer than 100000 bytes, so the count isn't more than the file's
    // own length. What refuses it is the limit on the import as a whole.
    write("fx/sparks.txt", "*PARTICLEEMITTERS_COUNT 1\n*GESTATIONPERIOD 10\n*EMITTERBILLBOARDS_COUNT 100000\n# " +
                               std::string(110000, 'x') + "\n");
    // Each model text starts with its count, because it is put straight after "*MODELS_COUNT ".
    const struct {
        const char* what;
        const char* models;
        const char* message;
    } cases[] = {
        {"bad face index", "2\nmodels/floor.txt\nmodels/bad.txt\n",
         "Bad mesh data: models/bad.txt, face 0: vertex index 9 is not below 3 vertices"},
        {"missing model file", "2\nmodels/floor.txt\nmodels/missing.txt\n",
         "Unable to open model file \"models/missing.txt\""},
        {"no geometry", "0\n", "Bad level data: octree: has no root node"},
        {"far vertex", "2\nmodels/floor.txt\nmodels/far.txt\n",
         "Bad level data: the level is 690200 units wide, more than the 144700 its world grid can hold; world "
         "model 1 \"far\" reaches x = -690000"},
        {"more than the import may hold", "2\nmodels/floor.txt\nmodels/sparks.txt\n",
         "Import too large: the authoring files ask for more than they hold"},
    };
    for (const auto& c : cases) {
        write("levels/Bad/cfg.txt", std::string("*LIGHTS_COUNT 1\nlights/a.txt\n*MODELS_COUNT ") + c.models +
                                        "*SKYBOX 1\nimages/sky.tga\n");
        // Each case has to show exactly one box, so those of the case before are dropped.
        platform::headless::clearmessageboxes();
        EXPECT_FALSE(loadlevel(*app, "Bad", levelmode_text)) << c.what;
        EXPECT_EQ(testsupport::errorboxtexts(), Names{c.message}) << c.what;
        EXPECT_TRUE(app->gameworld.models_vec.empty()) << c.what;
        // The floor is read before the bad model in most rows, so this checks that what was
        // already built is taken down again.
        EXPECT_TRUE(app->gameworld.maps_vec.empty()) << c.what;
        EXPECT_TRUE(app->gameworld.lightobjects_vec.empty()) << c.what;
        EXPECT_TRUE(app->gameworld.weaponpicks_vec.empty()) << c.what;
        // An empty table doesn't prove that the textures are gone, since an id could be dropped
        // without being deleted. So GL is asked about ids 1 to 63 directly.
        for (GLuint id = 1; id < 64; ++id)
            EXPECT_FALSE(glIsTexture(id)) << c.what << " texture " << id;
    }
    // A level name with no folder builds nothing and is refused for it; without the levels
    // folder the one message is the folder's.
    platform::headless::clearmessageboxes();
    // The name differs from the existing folder only in its first letter's case, and that must not
    // match.
    EXPECT_FALSE(loadlevel(*app, "bad", levelmode_text));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{"Bad level data: octree: has no root node"});
    // Removes the parent folder, so the failure comes earlier than for a single missing level.
    std::filesystem::remove_all(folder.path() / "levels");
    platform::headless::clearmessageboxes();
    EXPECT_FALSE(loadlevel(*app, "Bad", levelmode_text));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{"Unable To Open Levels Directory"});
}

// A sky list naming many missing images: the first shows its boxes, the rest are logged and
// counted, as in a level file's load.
TEST_F(LevelTextBuild, MissingImagesShowTheFirstFilesBoxesAndLogTheRest)
{
    writelevel();
    std::string sky = "*SKYBOX 20\n";
    for (int k = 0; k < 20; ++k)
        sky += "images/nosky" + std::to_string(k) + ".tga\n";
    // Replaces the level's own list with no lights and one model, so the only missing files are
    // the 20 sky images.
    write("levels/Yard/cfg.txt", "*LIGHTS_COUNT 0\n*MODELS_COUNT 1\nmodels/floor.txt\n" + sky);
    testing::internal::CaptureStderr();
    // Missing images don't refuse the level. The load must succeed even though none of the sky
    // images exists.
    ASSERT_TRUE(loadlevel(*app, "Yard", levelmode_text));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::errorboxtexts(), (Names{"Could not open the tga file", "Null pImage"}));
    // The first file was shown in boxes, so its name must not turn up in the log as well.
    EXPECT_EQ(log.find("[images/nosky0.tga]"), std::string::npos);
    EXPECT_NE(log.find("ERROR: Could not open the tga file [images/nosky19.tga]\n"), std::string::npos);
    // Of the 20 missing images one was shown, which leaves 19 for the count.
    const std::string count = "ERROR: 19 more images could not be loaded (logged above, not shown)\n";
    // Stops the test if the log is shorter than the line. The unsigned subtraction below would
    // otherwise wrap round and substr would throw.
    ASSERT_GE(log.size(), count.size());
    // Compares the tail of the log, so the count has to come after the single messages and be the
    // last thing written.
    EXPECT_EQ(log.substr(log.size() - count.size()), count);
}

} // namespace

} // namespace GAME_TEST_FILE
