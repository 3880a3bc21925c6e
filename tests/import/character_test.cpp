/*
 * Feeds small text files to CAnimModelLoader's separate readers for vertex weights, pose helpers
 * and motions, and pins down what they make of odd or damaged input. The fixture's write() puts a
 * file into the scratch folder, which is the working directory, and the readers then open it by
 * name. Weights and pose helpers are stored in the loader, while loadanimotionfile is static and
 * adds to a model the caller passes in, so several motion files can be read into one model in
 * turn.
 */
#include "import/animmodelloader.h"
#include "import/textscan.h"

#include "platform/headless/headless.h"
#include "tools/authoringtext.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using authoringtext::Key;
using authoringtext::Node;

class Character : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void write(const std::string& name, const std::string& text) { authoringtext::writetext(folder / name, text); }

    testsupport::WorkingFolder folder;
    CAnimModelLoader loader;
};

TEST_F(Character, VertexWeightFile)
{
    write("zero.wei", "numberBones 0\nvertexCount 0\n");
    ASSERT_TRUE(loader.loadvertexweights("zero.wei"));
    EXPECT_TRUE(loader.skinvertweightbonedata_vec.empty());
    EXPECT_TRUE(loader.skinvertweightdata_vec.empty());

    // A tab or two blanks after "[boneName]".
    write("w.wei", "numberBones 3\n[boneName]\tBip01 L Thigh\n[boneID] 4\n[boneName]  Bip01 Head\n[boneID] 7\n"
                   "vertexCount 0\n[boneName] Bip01 Neck");
    ASSERT_TRUE(loader.loadvertexweights("w.wei"));
    const auto& bones = loader.skinvertweightbonedata_vec;
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[0].bonename, "Bip01 L Thigh");
    EXPECT_EQ(bones[0].boneid, 4);
    // One separator character is skipped after the keyword, so the second of two blanks stays as
    // the first character of the name.
    EXPECT_EQ(bones[1].bonename, " Bip01 Head");
    // The third name is searched past "vertexCount": found on the last line, which has no
    // line end, it loses a letter; its "[boneID]" is missing.
    EXPECT_EQ(bones[2].bonename, "Bip01 Nec");
    // A bone without its own id line keeps -1.
    EXPECT_EQ(bones[2].boneid, -1);
}

TEST_F(Character, VertexWeightRecords)
{
    // Pairs on the keyword's line or the next lines; a vertex without "vertexWeight" makes
    // the next records read out of step.
    write("w.wei", "numberBones 1\n[boneName] Bip01 Neck\n[boneID] 3\n"
                   "vertexCount 4\nvertexWeightCount 2\nvertexWeight 3,0.75 5,0.25\n"
                   "vertexWeightCount 2\nvertexWeight\n3,0.75\n\t5,0.25\n"
                   "vertexWeightCount 0\n"
                   "vertexWeightCount 1\nvertexWeight 9,1.0\n");
    ASSERT_TRUE(loader.loadvertexweights("w.wei"));
    const auto& v = loader.skinvertweightdata_vec;
    // The declared count sets the size, so four records exist although only the first two receive
    // weights.
    ASSERT_EQ(v.size(), 4u);
    for (int k : {0, 1}) {
        ASSERT_EQ(v[k].weightdata_vec.size(), 2u) << k;
        EXPECT_EQ(v[k].weightdata_vec[0].boneid, 3);
        EXPECT_EQ(v[k].weightdata_vec[0].weight, 0.75f);
        EXPECT_EQ(v[k].weightdata_vec[1].boneid, 5);
        EXPECT_EQ(v[k].weightdata_vec[1].weight, 0.25f);
    }
    // Vertex 2 has no "vertexWeight" line: its search takes vertex 3's, whose count is then
    // searched past the end.
    EXPECT_EQ(v[2].vertexindex, 2);
    EXPECT_TRUE(v[2].weightdata_vec.empty());
    EXPECT_TRUE(v[3].weightdata_vec.empty());

    // Counts the file cannot hold refuse the character after the guard's box.
    const std::pair<std::string, std::string> counts[] = {
        {"numberBones 16519105\n", "Vec too large, -skinvertweightbonedata_vec"},
        {"numberBones -1\n", "Vec too large, -skinvertweightbonedata_vec"},
        {"numberBones 0\nvertexCount 500\n", "Vec too large, -skinvertweightdata_vec"},
        {"numberBones 0\nvertexCount 1\nvertexWeightCount 99\nvertexWeight 1,1\n",
         "Vec too large, -skinvertweightdata_vec[skinvertweightdata_vec.size()-1].weightdata_vec"},
    };
    for (const auto& [text, box] : counts) {
        platform::headless::reset();
        write("bad.wei", text);
        // Each bad file gets a fresh loader and an empty box list, so its one box can only come
        // from its own count. A count of -1 is refused by the same guard as one that is too large.
        CAnimModelLoader refused;
        EXPECT_FALSE(refused.loadvertexweights("bad.wei")) << text;
        EXPECT_EQ(testsupport::errorboxtexts(), std::vector<std::string>{box}) << text;
    }
    // A missing weight file is no failure at this level. The refusal that names the file belongs
    // to loadanimmodel, which loads the whole character.
    EXPECT_TRUE(loader.loadvertexweights("missing.wei"));
}

TEST_F(Character, PoseHelperFiles)
{
    std::string helpers;
    const float points[7][3] = {{10, 20, 30}, {11, 22, 33}, {10, 20, 30}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    for (int i = 0; i < 7; ++i) {
        helpers += "*HELPEROBJECT {\n\t*NODE_NAME \"P\"\n";
        // Helper 3 gets no position line, so the search for one runs on to the bounding box
        // numbers, 5, 6 and 7.
        if (i != 3)
            helpers += "\t*TM_POS " + std::to_string(points[i][0]) + " " + std::to_string(points[i][1]) + "  " +
                       std::to_string(points[i][2]) + "\n";
        helpers += "\t*BOUNDINGBOX_MIN 5.0 6.0 7.0\n}\n";
    }
    write("STAND.hel", helpers);
    loader.loadposehelpers({"STAND.hel", "missing.hel", "STAND.hel"});
    const auto& records = loader.modeltoload.animposehelpers;
    ASSERT_EQ(records.size(), 3u);
    // The first helper is the origin and the other six are the points. Helper 1 gives (11, 22, 33)
    // less (10, 20, 30), or (1, 2, 3), and the engine's axes make that (1, 3, -2).
    EXPECT_EQ(records[0].points[0], (CVector3f{1, 3, -2}));           // (1, 2, 3) from the origin
    EXPECT_EQ(records[0].points[1], (CVector3f{0, 0, 0}));            // the origin itself
    // (5, 6, 7) less the origin is (-5, -14, -23), which turns into (-5, -23, 14).
    EXPECT_EQ(records[0].points[2], (CVector3f{-5, -23, 14}));        // no "*TM_POS": the box's numbers
    // Records follow the order of the file list, so a missing file leaves a default record rather
    // than moving the later ones up.
    EXPECT_EQ(records[1], CAnimPoseHelpers());                        // keeps its place
    EXPECT_EQ(records[2], records[0]);

    CAnimModelLoader none;
    none.loadposehelpers({});
    EXPECT_TRUE(none.modeltoload.animposehelpers.empty());
}

TEST_F(Character, MotionFileNodes)
{
    Node pelvis{"Bip01 Pelvis", "", {1, 2, 3}};
    pelvis.poskeys = {{160, {1, 2, 3}}};
    pelvis.rotkeys = {{0, {10, 20, 30}, 1, 0}, {160, {0, 0, 0}, 0, 5}};
    pelvis.scalekeys = {{0, {1, 2, 3}}};
    pelvis.proplegbones = 0;
    pelvis.proptorsobone = 7;
    Node spine{"Bip01 Spine", "Bip01 Pelvis"};
    spine.rotkeys = {{0, {10, 20, 30}}};
    Node quoted{"\"Bip01 Spine1\"", "Bip01 Spine"};
    Node root{"Bip01", ""};
    write("ST_STAND.ano", authoringtext::motionfile({pelvis, spine, quoted}));
    // This file has the shared bones in another order, lacks one and adds one. Bones are matched
    // by name: those already known keep their index and the new one goes to the end.
    write("second.ano", authoringtext::motionfile({spine, pelvis, root}));

    CAnimModel_L model;
    // The id comes from the path given, its folders (either separator) and extension dropped.
    for (const auto& [file, path] : {std::pair{"ST_STAND.ano", "ST_STAND.ano"}, {"second.ano", "a/b\\ST_FALLING.txt"}}) {
        // The file opened and the path passed on are separate: second.ano is read, but the
        // motion's id comes from the name in the path.
        std::optional<TextStream> text = opentextfile(file);
        ASSERT_TRUE(text) << file;
        CAnimModelLoader::loadanimotionfile(*text, model, path);
    }
    ASSERT_EQ(model.bones_vec.size(), 4u);
    EXPECT_EQ(model.bones_vec[2].name, "\"Bip01 Spine1\"");
    EXPECT_EQ(model.bones_vec[3].name, "Bip01");
    EXPECT_EQ(model.bones_vec[1].parentname, "Bip01 Pelvis");
    EXPECT_EQ(model.bones_vec[0].parentname, "");
    // The quotes count as part of the third bone's name, so it is not recognised as a torso bone.
    EXPECT_EQ(model.torsobonesids_vec, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(model.headbonesids_vec.empty());
    EXPECT_EQ(model.bones_vec[3].group, 0);
    EXPECT_EQ(model.bones_vec[0].animotions_vec.size(), 2u);
    // A bone only has the motions of files that contain it. Index 0 is therefore ST_STAND on the
    // pelvis but ST_FALLING on bone 3, which came with the second file.
    EXPECT_EQ(model.bones_vec[2].animotions_vec.size(), 1u);
    EXPECT_EQ(model.bones_vec[0].animotions_vec[0].id, ST_STAND);
    EXPECT_EQ(model.bones_vec[0].animotions_vec[1].id, ST_FALLING);   // "ST_FALLING.ano"
    EXPECT_EQ(model.bones_vec[3].animotions_vec[0].id, ST_FALLING);

    const CAnimotion_L& p = model.bones_vec[0].animotions_vec[0];
    EXPECT_EQ(p.nodepos, (CVector3f{1, 2, 3}));
    ASSERT_EQ(p.transforms.animpos.poskeys.size(), 1u);
    EXPECT_EQ(p.transforms.animpos.poskeys[0].time, 160);
    EXPECT_EQ(p.transforms.animpos.poskeys[0].pos, (CVector3f{1, 2, 3}));
    EXPECT_EQ(p.transforms.animrot.proplegbones, 0);
    // The file holds 7 here; any value but zero is stored as 1, just as the second key's marker of
    // 5 is.
    EXPECT_EQ(p.transforms.animrot.proptorsobone, 1);
    ASSERT_EQ(p.transforms.animrot.rotkeys.size(), 2u);
    const CRotKey_L& r = p.transforms.animrot.rotkeys[0];
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.marker, 0);
    EXPECT_EQ(p.transforms.animrot.rotkeys[1].marker, 1);
    EXPECT_EQ(r.euler.x, 10.0f * 0.017453292f);
    // Angles become radians and change axes on the way: (10, 20, 30) degrees is stored as (10, 30,
    // -20). The position keys above stay in the exporter's axes.
    EXPECT_EQ(r.euler.y, 30.0f * 0.017453292f);
    EXPECT_EQ(r.euler.z, -20.0f * 0.017453292f);
    // A scale swaps y and z without a change of sign, since a size has no direction.
    EXPECT_EQ(p.transforms.animscale.scalekeys.at(0).scale, (CVector3f{1, 3, 2}));
    // On another bone a rotation key has no flag and marker integers.
    const CRotKey_L& s = model.bones_vec[1].animotions_vec[0].transforms.animrot.rotkeys.at(0);
    EXPECT_EQ(s.euler.x, 10.0f * 0.017453292f);
    EXPECT_EQ(s.flag, 0);
    EXPECT_TRUE(testsupport::boxes().empty());
}

TEST_F(Character, LongNodeNamesAreCut)
{
    Node pelvis{"Bip01 Pelvis"};
    pelvis.rotkeys = {Key(0, {1, 2, 3})};
    Node longname{std::string(300, 'n')};
    write("ST_STAND.ano", authoringtext::motionfile({longname, pelvis}));
    CAnimModel_L model;
    std::optional<TextStream> file = opentextfile("ST_STAND.ano");
    ASSERT_TRUE(file);
    CAnimModelLoader::loadanimotionfile(*file, model, "ST_STAND.ano");
    ASSERT_EQ(model.bones_vec.size(), 2u);
    // The 47 characters beyond the cut must be dropped, not read as the next node. The pelvis
    // after it still has its name and its key.
    EXPECT_EQ(model.bones_vec[0].name, std::string(253, 'n'));
    EXPECT_EQ(model.bones_vec[1].name, "Bip01 Pelvis");
    EXPECT_EQ(model.bones_vec[1].animotions_vec[0].transforms.animrot.rotkeys.size(), 1u);
}

TEST(HeroMotionFiles, EveryMotionOnceStandingFirst)
{
    const std::vector<std::string> files = heromotionfiles();
    ASSERT_EQ(files.size(), 175u);
    EXPECT_EQ(files[0], "ST_STAND.ano");
    // Positions in the list are not ids: entry 3 is motion 5 and entry 134 is motion 131.
    EXPECT_EQ(files[3], animotionfilename(5));
    EXPECT_EQ(files[134], animotionfilename(131));
    EXPECT_EQ(files[174], "HOLSTER_AK_2.ano");
    // One counter for each id. With 175 files and each counter at exactly 1, no motion is missing
    // or listed twice.
    std::vector<int> seen(175, 0);
    for (const std::string& f : files) {
        std::int32_t id = -1;
        ASSERT_TRUE(animotionfileid(f.c_str(), id)) << f;
        ASSERT_LT(id, 175) << f;
        ++seen[static_cast<std::size_t>(id)];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 175);
}

TEST_F(Character, MotionIdsFromPaths)
{
    Node pelvis{"Bip01 Pelvis"};
    write("one.ano", authoringtext::motionfile({pelvis, Node{"Bip01 Spine"}}));
    // The same file is read under each path, so only the path can change the id. An unknown name
    // gives NONE without a box.
    const std::pair<const char*, std::int32_t> paths[] = {
        {"m/ST_STAND", ST_STAND}, {"C:\\m\\ST_STAND.ano", ST_STAND}, {"m/UNKNOWN.ano", NONE}, {"m/", NONE}};
    for (const auto& [path, id] : paths) {
        platform::headless::reset();
        CAnimModel_L model;
        std::optional<TextStream> file = opentextfile("one.ano");
        ASSERT_TRUE(file);
        CAnimModelLoader::loadanimotionfile(*file, model, path);
        // Even a path without a name part does not stop the load: both bones arrive, with NONE as
        // their motion's id.
        ASSERT_EQ(model.bones_vec.size(), 2u) << path;
        EXPECT_EQ(model.bones_vec[0].animotions_vec.at(0).id, id) << path;
        EXPECT_EQ(model.bones_vec[1].animotions_vec.at(0).id, id) << path;
        // Only the path without a name part is reported, once for the file.
        EXPECT_EQ(testsupport::errorboxtexts().size(), std::string(path) == "m/" ? 1u : 0u) << path;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
