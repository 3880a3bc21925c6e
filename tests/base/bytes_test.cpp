/*
 * Checks the seeded random generator, the ByteWriter and ByteReader pair, and the functions that
 * read and write whole files. Most reader tests build their bytes in code, read them back in the
 * same order and look at what a failure leaves behind. The file tests work in a scratch folder,
 * writing through writefileatomic before they read back, and hand the read a vector that already
 * holds bytes to show that old content goes.
 */
#include "base/bytes.h"
#include "base/random.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace GAME_TEST_FILE {

TEST(GameRandom, FirstDrawsFollowTheClassicRule)
{
    gamesrand(1);
    EXPECT_EQ(gamerand(), 41);
    EXPECT_EQ(gamerand(), 18467);
    EXPECT_EQ(gamerand(), 6334);
    gamesrand(12345);
    int first = gamerand();
    // The same seed must restart the sequence, whatever was drawn before.
    gamesrand(12345);
    EXPECT_EQ(gamerand(), first);
    for (int i = 0; i < 1000; ++i) {
        int v = gamerand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, gamerandmax);
    }
}

TEST(ByteReader, DecodesLittleEndianFields)
{
    ByteWriter w;
    w.u8(0xAB);
    w.i32(-2);
    w.u32(0x01020304);
    w.f32(1.5f);
    w.i16(-3);
    w.name("abc", 5);
    ByteReader r(w.data());
    std::uint8_t b;
    std::int32_t i;
    std::uint32_t u;
    float f;
    std::int16_t s;
    std::string n;
    // The bytes carry no types or names, so the fields must be read in the order and widths they
    // were written; the name takes a fixed 5 bytes. The chain stops at the first read that fails.
    EXPECT_TRUE(r.u8(b) && r.i32(i) && r.u32(u) && r.f32(f) && r.i16(s) && r.name(n, 5));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(n, "abc");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(w.data()[2], 0xFF);  // -2 low byte second: little-endian
}

TEST(ByteReader, ShortReadFailsAndStaysFailed)
{
    const std::vector<std::uint8_t> three = {1, 2, 3};
    ByteReader r(three);
    std::uint32_t u = 99;
    // Four bytes are wanted and three are there. The target is set to 0 rather than left at 99, so
    // a caller that ignores the result does not go on with an old value.
    EXPECT_FALSE(r.u32(u));
    EXPECT_EQ(u, 0u);
    EXPECT_FALSE(r.ok());
    std::uint8_t b = 7;
    EXPECT_FALSE(r.u8(b));  // the bytes were there, but the reader has failed
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, NameFieldWithoutTerminatorIsBounded)
{
    std::vector<std::uint8_t> data(255, 'x');
    data.push_back('y');
    ByteReader r(data);
    // One byte more than the field, for the terminator that the 255 bytes of data do not contain.
    char buf[256];
    EXPECT_TRUE(r.name(buf, 255));
    EXPECT_EQ(std::string(buf).size(), 255u);
    std::uint8_t next;
    EXPECT_TRUE(r.u8(next));
    EXPECT_EQ(next, 'y');
    // Ten bytes of a 255-byte field are a failed read, not a shorter name.
    ByteReader shortname(data.data(), 10);
    std::string s;
    EXPECT_FALSE(shortname.name(s, 255));
}

TEST(ByteReader, CountsAreCheckedAgainstGuardAndBytesLeft)
{
    struct Case {
        std::uint32_t count;
        std::size_t trailing;
        std::uint64_t guard;
        ByteReader::CountResult expect;
    };
    // Each element takes 4 bytes: a count of 2 fits in 8 trailing bytes, while 3 needs 12. A count
    // of 11 is refused by the guard of 10 although 1000 bytes would hold it. The largest count
    // passes its own guard but falls short of data.
    const Case cases[] = {
        {0, 0, 10, ByteReader::CountResult::ok},
        {2, 8, 10, ByteReader::CountResult::ok},
        {3, 8, 10, ByteReader::CountResult::short_data},
        {11, 1000, 10, ByteReader::CountResult::overguard},
        {0xFFFFFFFFu, 8, 0xFFFFFFFFull, ByteReader::CountResult::short_data},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        w.u32(c.count);
        w.zeros(c.trailing);
        ByteReader r(w.data());
        std::uint32_t n;
        EXPECT_EQ(r.count(n, 4, c.guard), c.expect) << c.count;
        // A refused count must also fail the reader, so that the reads after it fail too.
        EXPECT_EQ(r.ok(), c.expect == ByteReader::CountResult::ok);
    }
}

TEST(FileWrites, AtomicRewriteReplacesWholeAndFailsCleanly)
{
    namespace fs = std::filesystem;
    const testsupport::ScratchFolder dir("bytes_test");
    std::string path = (dir / "f.bin").string();
    ASSERT_TRUE(writefileatomic(path, {1, 2, 3, 4}));
    // Shorter than the first write, so a tail left from the old content would show.
    ASSERT_TRUE(writefileatomic(path, {9}));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readwholefile(path, back));
    EXPECT_EQ(back, std::vector<std::uint8_t>{9});
    ASSERT_TRUE(appendtofile(path, {8, 7}));
    ASSERT_TRUE(readwholefile(path, back));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{9, 8, 7}));
    // The write does not create a missing parent folder.
    EXPECT_FALSE(writefileatomic((dir / "nofolder" / "x.bin").string(), {1}));
    EXPECT_FALSE(readwholefile((dir / "missing").string(), back));
    EXPECT_FALSE(fs::exists(dir / "nofolder"));
}

TEST(FileReads, WholeFilesOfEverySizeAndFoldersRefused)
{
    const testsupport::ScratchFolder dir("bytes_read_test");
    // Around the read's chunk of 64 KiB, and empty.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{65537}, std::size_t{200000}}) {
        std::vector<std::uint8_t> bytes(size);
        // The i / 256 term makes neighbouring blocks of 256 bytes differ: byte 0 is 0 and byte 256
        // is 1.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        const std::string path = (dir / ("f" + std::to_string(size))).string();
        ASSERT_TRUE(writefileatomic(path, bytes));
        std::vector<std::uint8_t> back{1, 2, 3};
        ASSERT_TRUE(readwholefile(path, back)) << size;
        EXPECT_EQ(back, bytes) << size;
    }
    // A folder opens on some systems but is no file: nothing is read from it.
    std::vector<std::uint8_t> back{1};
    EXPECT_FALSE(readwholefile(dir.path().string(), back));
    EXPECT_TRUE(back.empty());
}

// What is no regular file, or too large, is refused before a byte is read: a pipe without a
// writer would block the open and a device would feed the read for ever.
TEST(FileReads, OnlyRegularFilesWithinTheLimit)
{
    namespace fs = std::filesystem;
    const testsupport::ScratchFolder dir("bytes_kind_test");
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = (dir / "huge").string();
    ASSERT_TRUE(writefileatomic(huge, {1}));
    fs::resize_file(huge, wholefilelimit + 1); // sparse: takes no room on disk
    // This file is empty, so its case is a read that succeeds and yields no bytes.
    const std::string atlimit = (dir / "atlimit").string();
    ASSERT_TRUE(writefileatomic(atlimit, {}));
    // A folder gets the same result and reason as a path that does not exist; a pipe or a device
    // is told apart as not a file.
    const struct {
        std::string path;
        WholeFile expect;
        const char* reason;
    } cases[] = {
        {pipe, WholeFile::notafile, "not a regular file"},
        {"/dev/zero", WholeFile::notafile, "not a regular file"},
        {huge, WholeFile::toolarge, "larger than 512 MB"},
        {(dir / "missing").string(), WholeFile::missing, "cannot be opened"},
        {dir.path().string(), WholeFile::missing, "cannot be opened"},
        {atlimit, WholeFile::ok, "read"},
    };
    for (const auto& c : cases) {
        // The old byte must be gone after every outcome, refusals included.
        std::vector<std::uint8_t> back{7};
        EXPECT_EQ(readwholefilechecked(c.path, back), c.expect) << c.path;
        EXPECT_EQ(wholefilereason(c.expect), c.reason);
        EXPECT_TRUE(back.empty()) << c.path;
        EXPECT_EQ(readwholefile(c.path, back), c.expect == WholeFile::ok) << c.path;
    }
}

} // namespace GAME_TEST_FILE
