/*
 * Feeds short level texts to the import readers and compares what they leave in a config, an
 * object or a scene. Config texts, path lists and object names are passed from memory, while light
 * and camera texts are first written into a scratch folder and then opened by bare file name, so
 * that folder has to be the working folder. Error boxes pile up in the headless platform, and
 * tests compare the whole list of them, which is why the platform is reset before each test.
 */
#include "import/leveltext.h"

#include "import/levelextras.h"
#include "import/levelmodels.h"
#include "import/textscan.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using Names = std::vector<std::string>;

class LevelTextFiles : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    testsupport::WorkingFolder folder;
};

// Reads a text that is expected to be accepted. The check is an EXPECT because an ASSERT can't be
// used in a function that returns a value, so after a failure the caller still compares the config
// as it was left.
LevelConfig readconfig(const std::string& text)
{
    TextStream s(text);
    LevelConfig config;
    EXPECT_TRUE(readlevelconfig(s, "cfg.txt", config)) << text;
    return config;
}

TEST_F(LevelTextFiles, ConfigNamesAreFirstWordsOfTheLinesAfterTheirCount)
{
    // A section search reads past lines that are not its keyword: with a count of -3 no name is
    // taken, and "a.txt" is skipped on the way to *MODELS_COUNT. In the stop line case NONE ends
    // the search for *MODELS_COUNT, yet the read succeeds, and the search for *SKYBOX goes on
    // after NONE, over the models line and "m.txt", to find sky.tga.
    const struct {
        const char* what;
        std::string text;
        Names lights, models, sky;
    } cases[] = {
        {"trailing words and blank lines",
         "*LIGHTS_COUNT 2 lights follow\nlights/a.txt second word\n\n\n  lights/b.txt\n"
         "*MODELS_COUNT 1\nmodels/floor.txt\n*SKYBOX 1\nimages/sky.tga x\n",
         {"lights/a.txt", "lights/b.txt"}, {"models/floor.txt"}, {"images/sky.tga"}},
        {"negative and unreadable counts",
         "*LIGHTS_COUNT -3\na.txt\n*MODELS_COUNT many\nm.txt\n*SKYBOX 1\nsky.tga\n", {}, {}, {"sky.tga"}},
        // The author's stop line ends a section search: that section has no names.
        {"stop line", "*LIGHTS_COUNT 0\nNONE\n*MODELS_COUNT 1\nm.txt\n*SKYBOX 1\nsky.tga\n", {}, {}, {"sky.tga"}},
    };
    for (const auto& c : cases) {
        const LevelConfig config = readconfig(c.text);
        EXPECT_EQ(config.lightfilenames, c.lights) << c.what;
        EXPECT_EQ(config.modelfilenames, c.models) << c.what;
        EXPECT_EQ(config.skyboxtexnames, c.sky) << c.what;
    }
    // One check after the loop covers all cases, since nothing in the loop clears the boxes.
    EXPECT_TRUE(testsupport::errorboxtexts().empty());
}

// A section line that is missing would swallow the rest of the file, and a count larger
// than its list would read the next keyword lines as file names: one message each.
TEST_F(LevelTextFiles, ConfigWithoutASectionOrWithACountThatLiesIsRefused)
{
    // The message is the part after the file path. The first section that fails ends the read:
    // without a models line the search also runs over *SKYBOX, but only the models message is
    // expected. A list stops at the next keyword line or at the end of the text, so three declared
    // lights with one name before *MODELS_COUNT give 1.
    const struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"no lights line", "*MODELS_COUNT 1\nm.txt\n*SKYBOX 0\n", "no *LIGHTS_COUNT line"},
        // A keyword in other letter case is not found.
        {"lower-case keyword", "*lights_count 1\nl.txt\n*MODELS_COUNT 1\nm.txt\n*SKYBOX 0\n",
         "no *LIGHTS_COUNT line"},
        {"no models line", "*LIGHTS_COUNT 2\na.txt\nb.txt\n*SKYBOX 1\nsky.tga\n", "no *MODELS_COUNT line"},
        {"no sky line", "*LIGHTS_COUNT 0\n*MODELS_COUNT 1\nm.txt\n", "no *SKYBOX line"},
        {"three lights, one name", "*LIGHTS_COUNT 3\na.txt\n*MODELS_COUNT 1\nm.txt\n*SKYBOX 0\n",
         "*LIGHTS_COUNT declares 3 names, the list gives 1"},
        {"names end with the file", "*LIGHTS_COUNT 0\n*MODELS_COUNT 0\n*SKYBOX 5\nsky.tga\n",
         "*SKYBOX declares 5 names, the list gives 1"},
    };
    for (const auto& c : cases) {
        // The comparison below wants exactly one box, so the box of the case before must be gone.
        platform::headless::clearmessageboxes();
        TextStream s(c.text);
        LevelConfig config;
        EXPECT_FALSE(readlevelconfig(s, "levels/L/cfg.txt", config)) << c.what;
        EXPECT_EQ(testsupport::errorboxtexts(), Names{std::string("Bad level configuration: levels/L/cfg.txt, ") +
                                                      c.message})
            << c.what;
    }
    // A count past its guard shows the guard's message alone.
    platform::headless::clearmessageboxes();
    // The text also has too few names and no *MODELS_COUNT line, so a single box proves that the
    // guard acts before the names are counted or the next section is searched.
    TextStream s("*LIGHTS_COUNT 178956971\na.txt\n");
    LevelConfig config;
    EXPECT_FALSE(readlevelconfig(s, "cfg.txt", config));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{"Vec too large, -lightfilenames"});
}

TEST_F(LevelTextFiles, DoorFilesAreSplitByTheMarkerAnywhereInThePath)
{
    // The list is split in place: paths with the marker move to doors, the others stay, and both
    // keep their order. The marker counts in a folder name as well as in a file name, but letter
    // case matters, so the third path stays a model.
    Names models{"m/a.txt", "PhyscAnimModel_Door/x.txt", "m/physcanimmodel_door.txt", "m/b_PhyscAnimModel_Door.txt"};
    Names doors;
    splitdoorfiles(models, doors);
    EXPECT_EQ(models, (Names{"m/a.txt", "m/physcanimmodel_door.txt"}));
    EXPECT_EQ(doors, (Names{"PhyscAnimModel_Door/x.txt", "m/b_PhyscAnimModel_Door.txt"}));
}

TEST_F(LevelTextFiles, NameMarkersSetTheWorldObjectsFlags)
{
    // The digit is -1 without the grid marker. With it, one character after the marker is read:
    // "37" gives 3, while a letter or the end of the name gives 0. The other markers are found
    // anywhere in the name and can be combined.
    const struct {
        const char* name;
        int canclimb, colltest, isliquid, digit;
    } cases[] = {
        {"plain", 0, 1, 0, -1},
        {"wall_CANCLIMB__NOCOLLTEST__ISLIQUID_", 1, 0, 1, -1},
        {"floor_WORLDGRID37", 0, 1, 0, 3},
        {"floor_WORLDGRIDx", 0, 1, 0, 0},
        {"floor_WORLDGRID", 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        CModelEx object;
        object.canclimb = 1;  // cleared without its marker
        applynamemarkers(c.name, object);
        EXPECT_EQ(object.canclimb, c.canclimb) << c.name;
        EXPECT_EQ(object.colltest, c.colltest) << c.name;
        EXPECT_EQ(object.isliquid, c.isliquid) << c.name;
        EXPECT_EQ(object.worldgriddigit, c.digit) << c.name;
    }
}

const char* kLightsA = "*ALLLIGHTS_SETTINGS\n*MAXDIST 500\n*CONST_ATT 0\n*LINEAR_ATT 0.5\n*QUAD_ATT 0.25\n"
                       "*ENDALLLIGHTS_SETTINGS\n"
                       "*LIGHTOBJECT\n*NODE_NAME lamp|1\n*TM_POS 10.0\t20.0\t30.0\n*ENDNODE_TM\n"
                       "*LIGHT_COLOR 1.0\t0.5\t0.25\n*ENDLIGHT_SETTINGS\n*ENDLIGHTOBJECT\n"
                       "*LIGHTOBJECT\n*NODE_NAME lamp2\n*ENDNODE_TM\n*LIGHT_COLOR 1 1 1\n*ENDLIGHTOBJECT\n"
                       "NONE\n*LIGHTOBJECT\n*NODE_NAME late\n";
// Leaves out the quadratic setting, the colour and the *ENDNODE_TM line. The first file sets a
// quadratic value of 0.25, so a value carried over from it would show up in this light.
const char* kLightsB = "*ALLLIGHTS_SETTINGS\n*MAXDIST 0\n*CONST_ATT 2\n*LINEAR_ATT 0\n*ENDALLLIGHTS_SETTINGS\n"
                       "*LIGHTOBJECT\n*NODE_NAME |x\n*TM_POS 1 2 3\n*ENDLIGHTOBJECT\n";

TEST_F(LevelTextFiles, LightsTakeTheirFilesSettings)
{
    ASSERT_TRUE(authoringtext::writetext(folder.path() / "a.txt", kLightsA));
    ASSERT_TRUE(authoringtext::writetext(folder.path() / "b.txt", kLightsB));
    CScene scene;
    // The missing file sits in the middle on purpose: it costs one box, and loading goes on with
    // the next file, giving two lights from the first and one from the last.
    loadlights(scene, {"a.txt", "missing.txt", "b.txt"});
    EXPECT_EQ(testsupport::errorboxtexts(), Names{"Unable to open light file"});
    ASSERT_EQ(scene.lightobjects_vec.size(), 3u);
    const CLightObject& first = scene.lightobjects_vec[0];
    EXPECT_EQ(first.markedname, 1);
    EXPECT_EQ(first.constantattenuation, 0.0f);
    EXPECT_EQ(first.linearattenuation, 0.5f);
    EXPECT_EQ(first.quadraticattenuation, 0.25f);
    EXPECT_EQ(first.range, 500.0f);
    // Positions change axes on loading: file x, y, z becomes x, z, -y, so 10 20 30 is stored as
    // 10, 30, -20. Colours keep their order.
    EXPECT_EQ(first.position, (CVector3f{10.0f, 30.0f, -20.0f}));
    EXPECT_EQ(first.color, (CVector3f{1.0f, 0.5f, 0.25f}));
    // No position: the previous light's; the "NONE" line ends the file's lights.
    EXPECT_EQ(scene.lightobjects_vec[1].position, first.position);
    EXPECT_EQ(scene.lightobjects_vec[1].markedname, 0);
    // The second file has no "*QUAD_ATT": 0, and its own other settings.
    const CLightObject& third = scene.lightobjects_vec[2];
    EXPECT_EQ(third.range, 0.0f);
    EXPECT_EQ(third.constantattenuation, 2.0f);
    EXPECT_EQ(third.quadraticattenuation, 0.0f);
    EXPECT_EQ(third.markedname, 1);
    EXPECT_EQ(third.position, (CVector3f{1.0f, 3.0f, -2.0f}));
}

TEST_F(LevelTextFiles, ABarAnywhereInTheNodeNameMarksTheLightHoweverLongTheName)
{
    // Long names put the bar far into the line, at index 300 after this name and at index 254 in
    // the last case, so a name cut short before the search would lose its mark.
    const std::string longname(300, 'a');
    const struct {
        std::string name;
        std::uint8_t marked;
    } cases[] = {
        {"|lamp", 1}, {"la|mp", 1}, {"lamp|", 1}, {"lamp", 0},
        {longname + "|x", 1}, {"|" + longname, 1}, {longname, 0}, {std::string(254, 'b') + "|", 1},
    };
    std::string text = "*ALLLIGHTS_SETTINGS\n*MAXDIST 1\n*CONST_ATT 1\n*LINEAR_ATT 0\n*QUAD_ATT 0\n"
                       "*ENDALLLIGHTS_SETTINGS\n";
    // Each light gets its own index as x, which the axis change leaves alone. If a long name
    // spilled into the following lines, the position would no longer match the index.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "*LIGHTOBJECT\n*NODE_NAME " + cases[i].name + "\n*TM_POS " + std::to_string(i) +
                " 0 0\n*ENDNODE_TM\n*LIGHT_COLOR 1 1 1\n*ENDLIGHT_SETTINGS\n*ENDLIGHTOBJECT\n";
    ASSERT_TRUE(authoringtext::writetext(folder.path() / "bars.txt", text));
    CScene scene;
    loadlights(scene, {"bars.txt"});
    ASSERT_EQ(scene.lightobjects_vec.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(scene.lightobjects_vec[i].markedname, cases[i].marked) << cases[i].name.size() << " characters";
        // A long name takes nothing from the lines after it.
        EXPECT_EQ(scene.lightobjects_vec[i].position.x, static_cast<float>(i)) << i;
    }
    EXPECT_TRUE(testsupport::errorboxtexts().empty());
}

TEST_F(LevelTextFiles, CameraPointsOnePerPositionLineUntilNone)
{
    // Traced by line: the first gives 1, 3, -2; the second is ignored because the keyword is not
    // its first word; the unreadable one adds the previous point again; the fourth gives 4, 6, -5;
    // NONE stops the read before the last.
    ASSERT_TRUE(authoringtext::writetext(folder.path() / "cams.txt",
                                         "*TM_POS 1.0\t2.0\t3.0\nx *TM_POS 9 9 9\n*TM_POS bad\n*TM_POS 4 5 6\n"
                                         "NONE\n*TM_POS 7 8 9\n"));
    CScene scene;
    // A point already in the scene must survive, as loading appends. Having no file name, or a
    // name that can't be opened, adds nothing and, unlike with lights, shows no box.
    scene.auxcams_vec.push_back({5.0f, 5.0f, 5.0f});
    loadauxcams(scene, std::nullopt);
    loadauxcams(scene, std::string("missing.txt"));
    EXPECT_EQ(scene.auxcams_vec.size(), 1u);
    loadauxcams(scene, std::string("cams.txt"));
    EXPECT_EQ(scene.auxcams_vec, (std::vector<CVector3f>{
                                     {5.0f, 5.0f, 5.0f}, {1.0f, 3.0f, -2.0f}, {1.0f, 3.0f, -2.0f}, {4.0f, 6.0f, -5.0f}}));
    EXPECT_TRUE(testsupport::errorboxtexts().empty());
}

} // namespace

} // namespace GAME_TEST_FILE
