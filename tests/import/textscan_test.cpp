/*
 * Pins down how the text importer reads: the keyword search, the formatted scan, the strict mode
 * and the small name and axis conversions. The stream tests build a stream over a literal string,
 * run searches or scans on it, and check the results and often what is left to read. The position
 * carries over between calls, so a search followed by a scan reads the values behind the keyword.
 * Variables are often preset to marker values, which show whether a failed read left them alone.
 */
#include "import/textscan.h"
#include "import/weaponnames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/headless.h"
#include "tests/common/boxes.h"

namespace GAME_TEST_FILE {

namespace {

// What follows the search: its result and the next word the stream gives.
struct ScanCase {
    const char* name;
    std::string text;
    const char* keyword;
    const char* stopword;
    bool found;
    const char* nextword;   // "" when the stream stands at the end
};

std::string nextword(TextStream& s)
{
    std::string word;
    s.readword(word, TextStream::namelimit);
    return word;
}

TEST(FindKeyword, Cases)
{
    const std::string longword(300, 'w');
    // In the row with the long line, the search takes "a" as first word and then drops 254
    // characters, the space and 253 x, so "*A" begins what counts as the next line. Where the
    // keyword and the stop word are the same, the keyword wins and the result is true.
    const ScanCase cases[] = {
        {"empty file", "", "*A", "NONE", false, ""},
        {"last line without end", "x\n*A 5", "*A", "NONE", true, "5"},
        {"stop word first", "*ENDNODE_TM\n*TM_ROW0 1\n*TM_POS 2", "*TM_ROW0", "*ENDNODE_TM", false, "*TM_ROW0"},
        {"keyword equals stop word", "a\n*X 1", "*X", "*X", true, "1"},
        {"indented and blank lines", "  a b\n\n\t \n\t  *A 7\n", "*A", "NONE", true, "7"},
        {"only first words", "a *A 1\n*B 2", "*A", "NONE", false, ""},
        {"whole-word compare", "*FILE_COUNT 3\n*FILE 1", "*FILE", "NONE", true, "1"},
        {"case-sensitive", "*node_name x\n*NODE_NAME y", "*NODE_NAME", "NONE", true, "y"},
        {"CR LF like LF", "a\r\n*B\r\n*A x\r\ny", "*A", "NONE", true, "x"},
        {"lone CR is white space", "a\r*A 3\n*A 4", "*A", "NONE", true, "4"},
        {"long word is cut and its rest skipped", longword + " q\n*A 1", "*A", "NONE", true, "1"},
        {"line past 254 characters goes on as a line",
         "a " + std::string(253, 'x') + "*A 9\n", "*A", "NONE", true, "9"},
    };
    for (const ScanCase& c : cases) {
        TextStream s(c.text);
        EXPECT_EQ(findkeyword(s, false, c.keyword, c.stopword), c.found) << c.name;
        // A search that ends at the stop word has consumed it: in the third row the next word is
        // "*TM_ROW0", so a later search can go on from there.
        EXPECT_EQ(nextword(s), c.nextword) << c.name;
    }
}

TEST(FindKeyword, LeftoverWordCountsAsLineStart)
{
    // After the caller's read, "B:" is tested as a first word; then the rest of its line goes.
    TextStream s("*MESH_FACE 0: A: 1 *ENDMESH_FACE_LIST 2\n*MESH_FACE 1\n");
    ASSERT_TRUE(findkeyword(s, false, "*MESH_FACE", "*ENDMESH_FACE_LIST"));
    std::int32_t entry = -1;
    // %d takes just the 0, so the next search begins at ":" and drops the rest of that line. The
    // stop word inside it is passed over because it is not the first word.
    ASSERT_EQ(scan(s, "%d", entry), 1);
    EXPECT_EQ(entry, 0);
    EXPECT_TRUE(findkeyword(s, false, "*MESH_FACE", "*ENDMESH_FACE_LIST"));
    EXPECT_EQ(nextword(s), "1");

    // A leftover word equal to the stop word ends the search right there.
    TextStream t("*K 5 *END rest\n*K 6\n");
    ASSERT_TRUE(findkeyword(t, false, "*K", "*END"));
    scan(t, "%d", entry);
    EXPECT_FALSE(findkeyword(t, false, "*K", "*END"));
    EXPECT_EQ(nextword(t), "rest");
}

TEST(FindKeyword, RewindFindsEarlierLines)
{
    TextStream s("*A 1\n*B 2\n");
    ASSERT_TRUE(findkeyword(s, false, "*B", "NONE"));
    // The stream already stands behind "*B", so searching on for "*A" runs to the end and fails;
    // the next call passes true to begin again at the top.
    EXPECT_FALSE(findkeyword(s, false, "*A", "NONE"));
    EXPECT_TRUE(findkeyword(s, true, "*A", "NONE"));
    EXPECT_EQ(nextword(s), "1");
}

TEST(ScanFormat, ExporterLines)
{
    std::int32_t entry = -1, a = -1, b = -1, c = -1;
    // Blanks in the format match any run of white space, so the tabs of the format accept the four
    // spaces here. The literals "A:", "B:" and "C:" must match, and the result counts the four
    // numbers stored.
    TextStream face("*MESH_FACE    12:    A:    3 B:    4 C:    5 AB:    1 BC:    1 CA:    0");
    ASSERT_TRUE(findkeyword(face, false, "*MESH_FACE", "NONE"));
    EXPECT_EQ(scan(face, "%d:\tA:\t%d B:\t%d C:\t%d", entry, a, b, c), 4);
    EXPECT_EQ(entry, 12);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 5);

    // "0 :" does not match ":": the read ends and A, B, C keep their values.
    TextStream spaced("0 :\tA: 7 B: 8 C: 9");
    a = b = c = -1;
    EXPECT_EQ(scan(spaced, "%d:\tA:\t%d B:\t%d C:\t%d", entry, a, b, c), 1);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(c, -1);

    float x = 0, y = 0, z = 0;
    TextStream vertex("\t7\t-1.5\t2e1 \t 0.25\n");
    EXPECT_EQ(scan(vertex, "%d %f\t%f\t%f", entry, x, y, z), 4);
    EXPECT_EQ(entry, 7);
    EXPECT_EQ(x, -1.5f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(z, 0.25f);

    // A pair may stand on two lines; "," must follow the id at once.
    float w = 0;
    TextStream weight("  3,\n0.5");
    // %d skips the leading blanks and %f skips the line end after the comma, which is why the pair
    // may be split but no blank may stand before the comma.
    EXPECT_EQ(scan(weight, "%d,%f", entry, w), 2);
    EXPECT_EQ(entry, 3);
    EXPECT_EQ(w, 0.5f);
    TextStream nocomma("4 ,0.7");
    w = -1.0f;
    EXPECT_EQ(scan(nocomma, "%d,%f", entry, w), 1);
    EXPECT_EQ(w, -1.0f);
}

TEST(ScanFormat, NumbersAndWords)
{
    struct IntCase {
        const char* text;
        int filled;
        std::int32_t value;
        const char* rest;
    };
    // Integers keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and -4294967295 is 1 -
    // 2^32 and gives 1 too. A word that is no number gives 0 and stays in the stream, while input
    // that ends before any value gives -1.
    const IntCase ints[] = {
        {"42", 1, 42, ""},
        {"-17x", 1, -17, "x"},
        {"0x1F", 1, 0, "x1F"},
        {"4294967297", 1, 1, ""},            // low 32 bits
        {"-4294967295", 1, 1, ""},
        {"abc", 0, 99, "abc"},
        {"   ", -1, 99, ""},
    };
    for (const IntCase& c : ints) {
        TextStream s(c.text);
        std::int32_t v = 99;
        EXPECT_EQ(scan(s, "%d", v), c.filled) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        std::string rest;
        s.readword(rest, 255);
        EXPECT_EQ(rest, c.rest) << c.text;
    }

    struct RealCase {
        const char* text;
        int filled;
        float value;
    };
    // Values past the range of a float, about 3.4e38, count as unread and leave the 7, but 1e-50
    // is read as 0. 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216.
    const RealCase reals[] = {
        {"1.5", 1, 1.5f},      {"-.25", 1, -0.25f},  {"3.", 1, 3.0f},     {"1e3", 1, 1000.0f},
        {"2e", 1, 2.0f},       {"0x10", 1, 0.0f},    {"1e39", 0, 7.0f},   {"-1e39", 0, 7.0f},
        {"nan", 0, 7.0f},      {"inf", 0, 7.0f},     {"1e-50", 1, 0.0f},  {".", 0, 7.0f},
        {"0.1", 1, 0.1f},      {"16777217", 1, 16777216.0f},
    };
    for (const RealCase& c : reals) {
        TextStream s(c.text);
        float v = 7.0f;
        EXPECT_EQ(scan(s, "%f", v), c.filled) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }

    // A word longer than the limit: the rest is the next word.
    TextStream s(std::string(300, 'a') + " b");
    std::string first, second;
    EXPECT_EQ(scan(s, "%s", first), 1);
    EXPECT_EQ(first.size(), 255u);
    scan(s, "%s", second);
    EXPECT_EQ(second, std::string(45, 'a'));

    // An indexed file name.
    TextStream file("*FILE 0\tmaps/brick wall.txt");
    ASSERT_TRUE(findkeyword(file, false, "*FILE", "NONE"));
    std::int32_t entry = -1;
    std::string path;
    EXPECT_EQ(scan(file, "%d\t%s", entry, path), 2);
    EXPECT_EQ(path, "maps/brick");
}

// A strict import refuses a read that stops short, naming the file, the line and why; the
// lenient one reads on in silence as it always has. A file tells its first fault only.
TEST(ScanFormat, StrictReadsRefuseWhatTheyCannotRead)
{
    struct Case {
        const char* text;
        const char* format;
        int filled;          // of two integers, or of one float ("%f") or integer ("%d")
        const char* reason;  // "" when the read is whole
    };
    // The filled counts hold for both modes. An integer out of range still counts as filled, as in
    // the second row with 2, yet strict mode reports it.
    const Case cases[] = {
        {"-2147483648 2147483647", "%d %d", 2, ""},
        {"1 -2147483649", "%d %d", 2, "line 1, \"-2147483649\" is past the range of a 32-bit integer"},
        {"4000000000", "%d", 1, "\"4000000000\" is past the range of a 32-bit integer"},
        {"7 abc", "%d %d", 1, "line 1, \"abc\" is not a 32-bit integer"},
        {"\n\n1.5e38 3.5e38", "%f %f", 1, "line 3, \"3.5e38\" is not a finite float"},
        {"nan", "%f", 0, "\"nan\" is not a finite float"},
        {"-inf", "%f", 0, "\"-inf\" is not a finite float"},
        {"1e308", "%f", 0, "\"1e308\" is not a finite float"},
        {"1e-60", "%f", 1, ""},
        {"3\n", "%d %d", 1, "line 2, the file ends inside a record"},
        {"3;4", "%d:%d", 1, "\";4\" where ':' is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool strict : {false, true}) {
            // The reset and the fresh scope come first, so that a box or fault of the previous
            // round does not count in this one.
            platform::headless::reset();
            ImportScope scope;
            if (strict)
                scope.budget().setstrict();
            TextStream file(c.text);
            file.setname("t.txt");
            std::int32_t a = -1, b = -1;
            float x = -1.0f, y = -1.0f;
            const bool real = std::string(c.format).find('f') != std::string::npos;
            const int filled = real ? scan(file, c.format, x, y) : scan(file, c.format, a, b);
            EXPECT_EQ(std::max(filled, 0), c.filled);
            const std::vector<std::string> boxes = testsupport::errorboxtexts();
            if (!strict || !*c.reason) {
                EXPECT_TRUE(boxes.empty()) << boxes.front();
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind("Bad authoring text: t.txt, line ", 0), 0u) << boxes[0];
            EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
            EXPECT_EQ(scope.budget().faults(), 1u);
            // Told once: a second fault of the same file adds no box.
            file.rewind();
            // Each text that gets here breaks off again before four integers: "3;4" gives 3 and
            // then stops at ";".
            scan(file, "%d%d%d%d", a, a, a, a);
            EXPECT_EQ(testsupport::errorboxtexts().size(), 1u);
        }
    }
}

// x stays, the old z becomes y, and the old y becomes z with its sign turned, so (1, 2, 3) gives
// (1, 3, -2).
TEST(MaxToGl, SwapsAxes)
{
    CVector3f out;
    maxtogl(1.0f, 2.0f, 3.0f, out);
    EXPECT_EQ(out, (CVector3f{1.0f, 3.0f, -2.0f}));
    maxtogl(0.0f, 0.0f, 1.0f, out);
    EXPECT_EQ(out, (CVector3f{0.0f, 1.0f, 0.0f}));
}

TEST(WeaponNames, Tables)
{
    struct Case {
        const char* name;
        bool istype;
        std::int32_t type;
        bool ismotion;
        std::int32_t motion;
    };
    // A name that is not found still writes a value: 5 for the type and 176 for the motion. The
    // compare is exact, so "AK " with its blank and the lower-case name both miss.
    const Case cases[] = {
        {"RIGHT_BARETTA", true, 0, false, 176}, {"BARETTAS", false, 5, false, 176},
        {"right_baretta", false, 5, false, 176}, {"AK", true, 4, false, 176},
        {"AK ", false, 5, false, 176},          {"", false, 5, false, 176},
        {"RELOAD_AK", false, 5, true, 168},     {"RELOAD_DESERT_EAGLE", false, 5, true, 138},
        {"UNHOLSTER_BARETTAS_1", false, 5, true, 125}, {"HOLSTER_AK_2", false, 5, true, 174},
        {"NONE", false, 5, false, 176},         {"ST_STAND", false, 5, false, 176},
    };
    for (const Case& c : cases) {
        std::int32_t type = -1, motion = -1;
        EXPECT_EQ(weaponnametotype(c.name, type), c.istype) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(weaponanimotionid(c.name, motion), c.ismotion) << c.name;
        EXPECT_EQ(motion, c.motion) << c.name;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
