/*
 * Checks the world grid file from both sides: the bytes written against an image spelled out by
 * hand, a built grid written and loaded again, and damaged or missing files refused with a message
 * box. The fixture gives a test its own folder and a reset headless platform, so files and
 * recorded boxes belong to that test alone. The damage test relies on fixed byte offsets into one
 * known image, so a change to the layout must be carried into the hand-written words and those
 * offsets too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "npc/worldgridbuild.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "scene/worldgridfile.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tests/npc/support/gridlevels.h"

namespace GAME_TEST_FILE {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testsupport::boxes;

namespace {

// A level folder of its own for each test.
class WorldGridFile : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }

    std::string dir() const { return folder.str(); }
    fs::path file() const { return folder / "world.gbn"; }
    Bytes readfile() const { return folder.read("world.gbn"); }
    // ASSERT_TRUE returns only from this helper: a failed write is recorded, but the calling test
    // runs on.
    void writefile(const Bytes& bytes) const { ASSERT_TRUE(writefileatomic(file().string(), bytes)); }

    testsupport::ScratchFolder folder{"gridfile"};
};

// Little-endian image of 32-bit words written out by hand.
Bytes words(std::initializer_list<std::uint32_t> list)
{
    Bytes out;
    // Shifting puts the low byte first whatever the host's byte order: 0xC37A0000 becomes 00 00 7A
    // C3.
    for (std::uint32_t w : list)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    return out;
}

// Side 1: one border cell at (-250, 130), one obstruction listing it with one edge.
CWorldGrid tinygrid()
{
    CWorldGrid grid;
    grid.side = 1;
    grid.origin = {-250.0f, 130.0f};
    grid.origincell = {0xFFFFFFFEu, 1};
    // x, z and aux are left at their defaults, which the expected bytes show as 0, 0 and 1.
    CCell& cell = grid.cells_vec.emplace_back();
    cell.type = CELL_BORDER;
    // The cell is 100 wide, so the centre lies 50 from each side; the corners run round it from
    // low x and high z.
    cell.centre = {-200.0f, 180.0f};
    cell.corners = {CVector2f{-250.0f, 230.0f}, CVector2f{-150.0f, 230.0f}, CVector2f{-150.0f, 130.0f},
                    CVector2f{-250.0f, 130.0f}};
    CWorldGrid::CObstruction& o = grid.obstructions_vec.emplace_back();
    o.insidecells_vec = {0};
    CWorldGrid::CObstruction::CEdgeData& e = o.edgedata_vec.emplace_back();
    // The edge's numbers differ from one another, so two members written in the wrong order change
    // the bytes.
    e.value0 = 7;
    e.value1 = 0xFFFFFFFFu;
    e.point0 = {1.0f, -1.0f};
    e.point1 = {0.5f, 2.0f};
    e.cell0 = {3, 4};
    e.cell1 = {5, 6};
    return grid;
}

TEST_F(WorldGridFile, WritesThePackedLittleEndianLayout)
{
    // -250 = C37A0000, 130 = 43020000, -200 = C3480000, 180 = 43340000, 230 = 43660000,
    // -150 = C3160000, 1 = 3F800000, -1 = BF800000, 0.5 = 3F000000, 2 = 40000000.
    const Bytes golden = words({
        1, 0xC37A0000, 0x43020000, 0xFFFFFFFE, 1, 1,                      // header, N = 1
        0, 0, 1, 0xFFFFFFFF, 0,                                           // x, z, aux, type, k
        0xC3480000, 0x43340000,                                           // centre
        0xC37A0000, 0x43660000, 0xC3160000, 0x43660000,                   // corners 0, 1
        0xC3160000, 0x43020000, 0xC37A0000, 0x43020000,                   // corners 2, 3
        1,                                                                // M
        1, 0, 0, 0,                                                       // inside {0}, two empty rings
        1, 7, 0xFFFFFFFF, 0x3F800000, 0xBF800000, 0x3F000000, 0x40000000, 3, 4, 5, 6,  // one edge
    });
    const CWorldGrid grid = tinygrid();
    ASSERT_TRUE(writeworldgbn(dir(), grid));
    EXPECT_EQ(readfile(), golden);
    // The image is 37 words, 148 bytes: 6 for the header, 15 for the cell, 1 for M, 4 for the cell
    // lists and 11 for the edges. The estimate below comes to 148 - 8 - 4 - 16 = 120.
    EXPECT_EQ(worldgbnfilesize(grid), golden.size());
    // The estimate leaves out the two record counts and every list's count.
    EXPECT_EQ(bytesize(grid), golden.size() - 8.0 - 4.0 * 1 - 16.0 * 1);

    const CWorldGrid empty;
    ASSERT_TRUE(writeworldgbn(dir(), empty));
    // Seven zero words: side, two each for origin and origin cell, and the two counts. The same
    // path held 148 bytes before, so this also shows that the old content is replaced, not partly
    // overwritten.
    EXPECT_EQ(readfile(), Bytes(28, 0));
    EXPECT_EQ(bytesize(empty), 20.0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(WorldGridFile, ABuiltGridReadsBackUnchanged)
{
    CScene scene = gridlevels::randomlevel(3000.0f, 20, 5);
    ASSERT_TRUE(buildworldgrid(scene));
    const CWorldGrid& built = scene.worldgrid;
    // Without an obstruction the second loop below would compare nothing and still pass.
    ASSERT_FALSE(built.obstructions_vec.empty());
    ASSERT_TRUE(writeworldgbn(dir(), built));
    EXPECT_EQ(fs::file_size(file()), worldgbnfilesize(built));

    CWorldGrid loaded;
    ASSERT_TRUE(loadworldgbn(dir(), loaded));
    EXPECT_EQ(loaded.side, built.side);
    EXPECT_EQ(loaded.origin, built.origin);
    EXPECT_EQ(loaded.origincell, built.origincell);
    // The sizes must match before the loops, which index both grids by the built one's count.
    ASSERT_EQ(loaded.cells_vec.size(), built.cells_vec.size());
    ASSERT_EQ(loaded.obstructions_vec.size(), built.obstructions_vec.size());
    for (std::size_t i = 0; i < built.cells_vec.size(); ++i) {
        const CCell& a = loaded.cells_vec[i];
        const CCell& b = built.cells_vec[i];
        ASSERT_TRUE(a.x == b.x && a.z == b.z && a.aux == b.aux && a.type == b.type &&
                    a.neighbours_vec == b.neighbours_vec && a.centre == b.centre && a.corners == b.corners)
            << "cell " << i;
    }
    for (std::size_t i = 0; i < built.obstructions_vec.size(); ++i) {
        const CWorldGrid::CObstruction& a = loaded.obstructions_vec[i];
        const CWorldGrid::CObstruction& b = built.obstructions_vec[i];
        EXPECT_EQ(a.insidecells_vec, b.insidecells_vec) << i;
        EXPECT_EQ(a.ring1cells_vec, b.ring1cells_vec) << i;
        EXPECT_EQ(a.ring2cells_vec, b.ring2cells_vec) << i;
        // This trip has no edges to compare; the hand-made grid further down covers them.
        EXPECT_TRUE(a.edgedata_vec.empty());
    }

    // Edges and the empty grid survive the trip as well.
    for (const CWorldGrid& grid : {tinygrid(), CWorldGrid{}}) {
        ASSERT_TRUE(writeworldgbn(dir(), grid));
        CWorldGrid back;
        ASSERT_TRUE(loadworldgbn(dir(), back));
        // Comparing the encoded bytes covers the stored members at once, edges included.
        EXPECT_EQ(encodeworldgrid(back), encodeworldgrid(grid));
    }
    EXPECT_TRUE(boxes().empty());
}

// Side 2, four cells of three neighbours (72 bytes each from offset 24), then one
// obstruction from offset 312 listing cell 3 with one edge: 376 bytes.
Bytes goodimage()
{
    CScene scene = gridlevels::levelwithroot(0.0f, 0.0f, 0.0f, 50.0f);
    EXPECT_TRUE(buildworldgrid(scene));
    // The grid built from this level has no obstruction of its own, so this one is the first
    // record after M.
    CWorldGrid::CObstruction& o = scene.worldgrid.obstructions_vec.emplace_back();
    o.insidecells_vec = {3};
    o.edgedata_vec.emplace_back();
    Bytes bytes = encodeworldgrid(scene.worldgrid);
    // Guards the offsets in the damage table: 24 + 4 * 72 = 312 for M, then 4 + 20 + 40 bytes for
    // M, the obstruction's counts and cell, and its edge. EXPECT is needed because ASSERT cannot
    // leave a function that returns a value.
    EXPECT_EQ(bytes.size(), 376u);
    return bytes;
}

TEST_F(WorldGridFile, ADamagedFileIsRefusedAndDropped)
{
    struct Damage {
        const char* what;
        std::size_t offset;  // a 32-bit word to overwrite, or the size to cut or grow to
        std::uint32_t value;
        bool resize;
    };
    // The first cell starts at 24, with its type at 36, neighbour count at 40 and first neighbour
    // at 44. Index 4 is one past the last of four cells. The two huge counts also test the size
    // arithmetic: 0x40000000 entries of 4 bytes, or 0x10000000 obstructions of at least 16, make
    // 2^32, which is 0 in 32 bits.
    const Damage damages[] = {
        {"cell count not side squared", 20, 3, false},
        {"side not the root of the count", 0, 3, false},
        {"column off the grid", 24, 2, false},
        {"row off the grid", 28, 2, false},
        {"type above the last", 36, 9, false},
        {"type below the border", 36, 0xFFFFFFFE, false},
        {"neighbour index past the cells", 44, 4, false},
        {"neighbour count past the end", 40, 0x40000000, false},
        {"obstruction count past the end", 312, 0x10000000, false},
        {"obstruction cell past the cells", 320, 4, false},
        {"edge count past the end", 332, 2, false},
        {"ends after the corner cell", 20, 0, true},
        {"ends one byte short", 375, 0, true},
        {"a byte past the last record", 377, 0, true},
    };
    for (const Damage& d : damages) {
        // A new image for each row, so one damage never hides behind another.
        Bytes bytes = goodimage();
        if (d.resize) {
            bytes.resize(d.offset);
        } else {
            // The length stays 376 here, so the loader has to notice the bad value itself.
            for (int i = 0; i < 4; ++i)
                bytes[d.offset + i] = static_cast<std::uint8_t>(d.value >> (8 * i));
        }
        writefile(bytes);
        // Cleared after the image is built and written, so the box counted below can only come
        // from the load.
        platform::headless::clearmessageboxes();

        CWorldGrid grid;
        EXPECT_FALSE(loadworldgbn(dir(), grid)) << d.what;
        // A refused load must leave the grid empty, not filled up to the point of damage.
        EXPECT_TRUE(grid.side == 0 && grid.cells_vec.empty() && grid.obstructions_vec.empty()) << d.what;
        EXPECT_FALSE(fs::exists(file())) << d.what << ": kept, so never rebuilt";
        const std::vector<std::string> shown = boxes();
        // Must stop the test on failure, since the next lines read shown[0].
        ASSERT_EQ(shown.size(), 1u) << d.what;
        EXPECT_EQ(shown[0].rfind("ERROR: The world grid file ", 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find("world.gbn is damaged"), std::string::npos) << shown[0];
    }

    // The undamaged image loads.
    writefile(goodimage());
    // Shows that the refusals above come from the damage and not from the image itself.
    CWorldGrid grid;
    EXPECT_TRUE(loadworldgbn(dir(), grid));
    EXPECT_EQ(grid.cells_vec.size(), 4u);
}

TEST_F(WorldGridFile, MissingFilesAndFoldersAreReported)
{
    CWorldGrid grid;
    // The folder exists but holds no file yet.
    EXPECT_FALSE(loadworldgbn(dir(), grid));
    EXPECT_TRUE(grid.cells_vec.empty());

    const std::string missing = (folder / "nolevel").string();
    EXPECT_FALSE(writeworldgbn(missing, tinygrid()));
    // The writer must not create a missing level folder.
    EXPECT_FALSE(fs::exists(folder / "nolevel"));
    // One box from the failed load and one from the failed write, both with the same wording.
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{"ERROR: Cannot open output bin file.", "ERROR: Cannot open output bin file."}));
}

}  // namespace

} // namespace GAME_TEST_FILE
