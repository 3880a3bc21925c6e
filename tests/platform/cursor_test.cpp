/*
 * Builds cursor files byte by byte in memory and checks what the platform's cursor parser makes of
 * them. Small writers append integers and chunks to a byte vector; on these stand builders for
 * bitmaps and PNGs, which are wrapped in a .cur directory, and those files in turn become the
 * frames of an animated .ani file. The tests compare decoded pixels, hot spots and frame timing,
 * then feed in truncated, inconsistent and oversized files that must be refused. The last test
 * goes through real files on disk.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/common/internal.h"
#include "platform/platform.h"
#include "tests/common/scratchfolder.h"

namespace GAME_TEST_FILE {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// Little-endian, as the cursor, bitmap and RIFF formats need; higher bits of v are dropped. PNG
// fields use the big-endian writer below instead.
void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}
void put32be(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}
// Copies exactly four characters, so shorter ids need their trailing space, as in "seq ".
void fourcc(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// The 3 x 2 picture every decoder case shows, top row first. Pixel 5 is masked out.
constexpr int W = 3, H = 2;
// Channels are in R, G, B, A order, the order in which the tests read decoded pixels.
const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
    black{0, 0, 0, 255}, clear{0, 0, 0, 0};
// Indexed y * W + x from the top row, so the one set entry is x = 2, y = 1.
const std::vector<bool> mask{false, false, false, false, false, true};

// A device-independent bitmap as icons store it: header with double height, palette,
// colour rows bottom-up, then the AND mask rows bottom-up. `values` are palette
// indices, or 0xAARRGGBB for 24 and 32 bits.
Bytes dib(int bits, const std::vector<Rgba>& palette, const std::vector<std::uint32_t>& values, bool withmask = true)
{
    Bytes b;
    put32(b, 40);
    put32(b, W);
    // The stored height counts the colour rows and the mask rows together, so a picture 2 high is
    // written as 4.
    put32(b, H * 2);
    put16(b, 1);
    put16(b, bits);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(palette.size()));
    put32(b, 0);
    for (const Rgba& c : palette)
        b.insert(b.end(), {c[2], c[1], c[0], 0});
    // Rows are padded to whole 32-bit words. Three pixels at 24 bits are 72 bits, giving (72 + 31)
    // / 32 = 3 words or 12 bytes; at 1, 4 or 8 bits the row is 4 bytes.
    std::size_t colorrow = ((W * bits + 31) / 32) * 4;
    for (int y = H - 1; y >= 0; --y) {
        Bytes row(colorrow, 0);
        for (int x = 0; x < W; ++x) {
            std::uint32_t v = values[y * W + x];
            if (bits >= 24) {
                // Writing the low byte first turns 0xAARRGGBB into the B, G, R, A order of the
                // bitmap; at 24 bits the loop stops before alpha.
                for (int k = 0; k < bits / 8; ++k)
                    row[x * (bits / 8) + k] = std::uint8_t(v >> (8 * k));
            } else {
                int bit = x * bits;
                // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 0 shifts by
                // 4 and x = 1 by 0, sharing byte 0, and x = 2 shifts by 4 again in byte 1.
                row[bit / 8] |= std::uint8_t(v << (8 - bits - bit % 8));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = H - 1; withmask && y >= 0; --y) {
        // One bit per pixel padded to 32 bits, so 4 bytes hold a row of this width. Pixel 5 sets
        // 0x80 >> 2 = 0x20.
        Bytes row(4, 0);
        for (int x = 0; x < W; ++x)
            if (mask[y * W + x])
                row[0] |= std::uint8_t(0x80 >> x);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// The size and hot spot here go into the directory entry only. They may differ from the size in
// the image data, which lets a test make the directory claim something else.
struct DirImage {
    int width, height, hotx, hoty;
    Bytes data;
};

Bytes curfile(const std::vector<DirImage>& images)
{
    Bytes b;
    put16(b, 0);
    // Type 2 marks a cursor; in such a file the two 16-bit fields of each entry hold the hot spot.
    put16(b, 2);
    put16(b, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, so at byte 22 for
    // a single image. The truncation test patches bytes by these positions.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const DirImage& i : images) {
        // Each size is cut to one byte, so callers pass 0 for an image too large for the field.
        b.insert(b.end(), {std::uint8_t(i.width), std::uint8_t(i.height), 0, 0});
        put16(b, i.hotx);
        put16(b, i.hoty);
        put32(b, static_cast<std::uint32_t>(i.data.size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(i.data.size());
    }
    for (const DirImage& i : images)
        b.insert(b.end(), i.data.begin(), i.data.end());
    return b;
}

Bytes curfile(const Bytes& image, int hotx = 1, int hoty = 0) { return curfile({{W, H, hotx, hoty, image}}); }

std::uint32_t crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Bitwise CRC-32 as PNG uses it: 0u - (c & 1) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void pngchunk(Bytes& b, const char* type, const Bytes& body)
{
    put32be(b, static_cast<std::uint32_t>(body.size()));
    // Taken after the length is written, because the checksum covers the type and the body but not
    // the length.
    std::size_t start = b.size();
    fourcc(b, type);
    b.insert(b.end(), body.begin(), body.end());
    put32be(b, crc32(&b[start], b.size() - start));
}

int paeth(int a, int b, int c)
{
    // On a tie the left byte wins over the upper one, and the upper one over the upper left. The
    // order is part of the format, so a decoder would rebuild other bytes if it changed.
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// A PNG of the 3 x 2 picture: `rows` hold the packed samples, each row filtered with
// its own filter type; the compressed stream uses one stored deflate block.
Bytes png(int colortype, int depth, const std::vector<Bytes>& rows, const std::vector<int>& filters, int bpp,
          const Bytes& plte = {}, const Bytes& trns = {})
{
    Bytes raw;
    // The row above the first one counts as zeros.
    Bytes prior(rows[0].size(), 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const Bytes& r = rows[y];
        raw.push_back(std::uint8_t(filters[y]));
        for (std::size_t i = 0; i < r.size(); ++i) {
            // a, b and c are the left, upper and upper-left bytes, taken from the unfiltered rows.
            // "Left" means bpp bytes back, which is 1 for the packed 2-bit palette rows.
            int a = i >= std::size_t(bpp) ? r[i - bpp] : 0, b = prior[i], c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
            int predict = filters[y] == 1 ? a : filters[y] == 2 ? b : filters[y] == 3 ? (a + b) / 2
                        : filters[y] == 4 ? paeth(a, b, c) : 0;
            // The difference wraps modulo 256. In the palette case the second row is 0x70 and the
            // Average prediction is (0 + 0x6C) / 2 = 0x36, so 0x3A is stored.
            raw.push_back(std::uint8_t(r[i] - predict));
        }
        prior = r;
    }
    // A two-byte zlib header, then the byte that marks a final stored block. Its 16-bit length and
    // the complement of that length follow, so raw must stay below 65536 bytes.
    Bytes z{0x78, 0x01, 0x01};
    put16(z, static_cast<std::uint32_t>(raw.size()));
    put16(z, static_cast<std::uint32_t>(~raw.size() & 0xFFFF));
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 over the filtered but uncompressed bytes. It closes the zlib stream big-endian,
    // with s2 in the upper half.
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    put32be(z, (s2 << 16) | s1);

    Bytes b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put32be(ihdr, W);
    put32be(ihdr, H);
    ihdr.insert(ihdr.end(), {std::uint8_t(depth), std::uint8_t(colortype), 0, 0, 0});
    pngchunk(b, "IHDR", ihdr);
    // PNG requires the palette before the transparency chunk, and both before the image data.
    if (!plte.empty())
        pngchunk(b, "PLTE", plte);
    if (!trns.empty())
        pngchunk(b, "tRNS", trns);
    pngchunk(b, "IDAT", z);
    pngchunk(b, "IEND", {});
    return b;
}

struct DecodeCase {
    const char* name;
    Bytes file;
    std::vector<Rgba> expected;
};

// The list serves two tests: one decodes each file and compares the pixels, the other cuts each
// file at every length and expects a refusal.
std::vector<DecodeCase> decodecases()
{
    std::vector<DecodeCase> cases;
    const std::vector<Rgba> pal4{black, red, green, blue};
    // 0..3 index pal4; 5 is masked; pixel 3 uses index 1 again.
    const std::vector<std::uint32_t> idx{1, 2, 3, 1, 0, 0};
    const std::vector<Rgba> paletted{red, green, blue, red, black, clear};

    // Some alpha bytes are nonzero, so the alpha channel decides: pixel 3 comes out clear although
    // the mask leaves it visible.
    cases.push_back({"32-bit with alpha", curfile(dib(32, {}, {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF,
                                                               0xFF000000, 0x00000000})),
                     {red, {0, 255, 0, 128}, blue, {255, 255, 255, 0}, black, clear}});
    // Here every alpha byte is zero, which would make the whole picture invisible, so opacity
    // comes from the mask and only pixel 5 is clear.
    cases.push_back({"32-bit without alpha takes the mask",
                     curfile(dib(32, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x123456})),
                     {red, green, blue, white, black, {0x12, 0x34, 0x56, 0}}});
    cases.push_back({"24-bit", curfile(dib(24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0})),
                     {red, green, blue, white, black, clear}});
    cases.push_back({"8-bit", curfile(dib(8, pal4, idx)), paletted});
    cases.push_back({"4-bit", curfile(dib(4, pal4, idx)), paletted});
    // Masked white inverts the screen on the original system: shown as opaque black.
    cases.push_back({"1-bit", curfile(dib(1, {black, white}, {1, 0, 1, 0, 1, 1})),
                     {white, black, white, black, white, black}});

    // RGBA PNG, rows filtered with Sub and Paeth.
    cases.push_back({"PNG RGBA", curfile(png(6, 8, {{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255},
                                                      {255, 255, 255, 0, 10, 20, 30, 255, 0, 0, 0, 0}},
                                               {1, 4}, 4)),
                     {red, {0, 255, 0, 128}, blue, {255, 255, 255, 0}, {10, 20, 30, 255}, clear}});
    // Palette PNG of 2-bit indices, index 0 transparent, rows filtered with Up and Average.
    cases.push_back({"PNG palette", curfile(png(3, 2, {{0b01101100}, {0b01110000}}, {2, 3}, 1,
                                                  {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, {0})),
                     {red, green, blue, red, blue, clear}});
    return cases;
}

TEST(CursorFile, DecodesEveryPixelFormat)
{
    for (const DecodeCase& c : decodecases()) {
        platform::CursorData data;
        // These two must be ASSERTs: the code below indexes frames[0], which a failed parse need
        // not provide.
        ASSERT_TRUE(platform::parsecursorfile(c.file, data)) << c.name;
        ASSERT_EQ(data.frames.size(), 1u) << c.name;
        const platform::CursorImage& image = data.frames[0];
        EXPECT_EQ(image.width, W) << c.name;
        EXPECT_EQ(image.height, H) << c.name;
        EXPECT_EQ(image.hotx, 1) << c.name;
        EXPECT_EQ(image.hoty, 0) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            Rgba got{image.rgba[i * 4], image.rgba[i * 4 + 1], image.rgba[i * 4 + 2], image.rgba[i * 4 + 3]};
            if (c.expected[i][3] == 0)
                EXPECT_EQ(got[3], 0) << c.name << " pixel " << i; // colour of clear pixels is free
            else
                EXPECT_EQ(got, c.expected[i]) << c.name << " pixel " << i;
        }
    }
}

TEST(CursorFile, PicksTheImageNearestTheCursorSize)
{
    // A 3 x 2 image claims 16 x 16 in the directory; the 32 x 32 entry is taken.
    Bytes small = dib(8, {black, red}, {1, 1, 1, 1, 1, 1});
    // The low byte of a 24-bit value is blue, so this image is solid blue and the small one solid
    // red; byte 2 of the first pixel tells them apart.
    Bytes big = dib(24, {}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    platform::CursorData data;
    ASSERT_TRUE(platform::parsecursorfile(curfile({{16, 16, 0, 0, small}, {32, 32, 2, 1, big}}), data));
    EXPECT_EQ(data.frames[0].rgba[2], 255); // blue: the second image
    EXPECT_EQ(data.frames[0].hotx, 2);
    EXPECT_EQ(data.frames[0].hoty, 1);
}

// `announced` is the header's frame count when it differs from the frames the list holds.
Bytes anifile(const std::vector<Bytes>& frames, std::uint32_t steps, std::uint32_t flags,
              const std::vector<std::uint32_t>& rates, const std::vector<std::uint32_t>& seq,
              std::optional<std::uint32_t> announced = std::nullopt)
{
    // Built before the RIFF header, because that header states the size of everything after it,
    // including the "ACON" tag.
    Bytes body;
    fourcc(body, "ACON");
    fourcc(body, "anih");
    // The chunk size and then the header's own size field, which counts itself: nine 32-bit values
    // make 36 bytes.
    put32(body, 36);
    put32(body, 36);
    put32(body, announced.value_or(static_cast<std::uint32_t>(frames.size())));
    put32(body, steps);
    for (int i = 0; i < 4; ++i)
        put32(body, 0);
    put32(body, 10); // default rate: 10 jiffies
    // Bit 0 says the frames are icon or cursor files, bit 1 that a sequence chunk is present.
    put32(body, flags);
    // An empty vector writes no chunk at all, which leaves the parser to its defaults. Entries are
    // 4 bytes each, so these chunks need no padding.
    auto list = [&](const char* id, const std::vector<std::uint32_t>& v) {
        if (v.empty())
            return;
        fourcc(body, id);
        put32(body, static_cast<std::uint32_t>(v.size() * 4));
        for (std::uint32_t x : v)
            put32(body, x);
    };
    list("rate", rates);
    list("seq ", seq);
    Bytes fram;
    fourcc(fram, "fram");
    for (const Bytes& f : frames) {
        fourcc(fram, "icon");
        put32(fram, static_cast<std::uint32_t>(f.size()));
        fram.insert(fram.end(), f.begin(), f.end());
        // RIFF chunks start on even offsets. The pad byte is left out of the frame's own size but
        // counted in the enclosing list's.
        if (f.size() & 1)
            fram.push_back(0);
    }
    fourcc(body, "LIST");
    put32(body, static_cast<std::uint32_t>(fram.size()));
    body.insert(body.end(), fram.begin(), fram.end());
    Bytes b;
    fourcc(b, "RIFF");
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Must stay below the colours and the mask, since globals in one source file are initialised in
// the order they are written.
const Bytes frame0 = curfile(dib(8, {black, red}, {1, 1, 1, 1, 1, 1}), 0, 0);
const Bytes frame1 = curfile(dib(8, {black, blue}, {1, 1, 1, 1, 1, 1}), 2, 1);

TEST(CursorFile, AnimatedCursorFollowsItsSequenceAndRates)
{
    // Steps 0,1,1,0 for 6, 12, 6 and 3 jiffies: 100, 200, 100 and 50 ms.
    platform::CursorData data;
    ASSERT_TRUE(platform::parsecursorfile(anifile({frame0, frame1}, 4, 3, {6, 12, 6, 3}, {0, 1, 1, 0}), data));
    ASSERT_EQ(data.frames.size(), 2u);
    EXPECT_EQ(data.frames[1].hotx, 2);
    EXPECT_EQ(data.frames[1].rgba[2], 255);
    EXPECT_EQ(data.cycle, 450u);
    // A step's end belongs to the next step, so 99 shows frame 0 and 100 shows frame 1. Ticks wrap
    // at the cycle: 450 * 1000 + 120 falls at 120, inside step 1.
    const std::pair<std::uint32_t, std::size_t> schedule[] = {
        {0, 0}, {99, 0}, {100, 1}, {399, 1}, {400, 0}, {449, 0}, {450, 0}, {550, 1}, {450u * 1000 + 120, 1}};
    for (auto [tick, frame] : schedule)
        EXPECT_EQ(data.frameat(tick), frame) << tick;

    // Without a sequence the frames run in order at the default rate (10 jiffies).
    ASSERT_TRUE(platform::parsecursorfile(anifile({frame0, frame1}, 2, 1, {}, {}), data));
    // Each step is rounded down on its own: 10 jiffies of 1/60 s are 166.67 ms, stored as 166, so
    // the cycle is 332 and not 333.
    EXPECT_EQ(data.cycle, 2 * 166u);
    EXPECT_EQ(data.frameat(170), 1u);
}

TEST(CursorFile, TruncatedOrLyingFilesAreRefused)
{
    std::vector<Bytes> files;
    for (const DecodeCase& c : decodecases())
        files.push_back(c.file);
    files.push_back(anifile({frame0, frame1}, 4, 3, {6, 12, 6, 3}, {0, 1, 1, 0}));
    for (const Bytes& f : files) {
        // Stops one short of the full size, so every proper prefix is tried, including the empty
        // file.
        for (std::size_t n = 0; n < f.size(); ++n) {
            platform::CursorData data;
            EXPECT_FALSE(platform::parsecursorfile(Bytes(f.begin(), f.begin() + n), data)) << n << " of " << f.size();
        }
    }

    Bytes manyentries = frame0;
    // Byte 4 is the low byte of the entry count. The directory alone would then need 6 + 16 * 255
    // = 4086 bytes.
    manyentries[4] = 0xFF; // 255 directory entries in a small file
    Bytes farimage = frame0;
    // Byte 18 is the low byte of the entry's image offset, which goes from 22 to 240 in a file of
    // 86 bytes.
    farimage[18] = 0xF0; // image offset past the end
    Bytes hugewidth = frame0;
    hugewidth[22 + 4 + 2] = 0x10; // DIB width of 1 MiB pixels
    const Bytes lies[] = {
        manyentries, farimage, hugewidth,
        anifile({frame0, frame1}, 0xFFFFFFFF, 3, {}, {0, 1}),        // more steps than the sequence holds
        anifile({frame0, frame1}, 2, 3, {}, {0, 7}),                 // sequence names a missing frame
        anifile({frame0, frame1}, 2, 0, {}, {}),                     // frames are not icons
        anifile({frame0}, 0xFFFFFFFF, 1, {}, {}),                    // steps past the frames
    };
    for (const Bytes& f : lies) {
        platform::CursorData data;
        EXPECT_FALSE(platform::parsecursorfile(f, data));
    }
}

// A side x side one-bit palette PNG of colour 0, its zero rows deflated as runs (fixed
// Huffman codes): a few hundred bytes that decode to side x side x 4 bytes.
Bytes blankpng(std::uint32_t side)
{
    // Side must be a multiple of 8, or the row size would be wrong. For 1024 this is 129 * 1024 =
    // 132096 bytes.
    const std::size_t rawsize = (side / 8 + 1) * side; // a filter byte and the bits of each row
    Bytes z{0x78, 0x01};
    std::uint32_t acc = 0;
    int nbits = 0;
    // Collects bits in acc and moves out whole bytes, so at most 7 bits wait between calls.
    auto bits = [&](std::uint32_t v, int n) { // least significant bit first
        acc |= v << nbits;
        nbits += n;
        for (; nbits >= 8; nbits -= 8, acc >>= 8)
            z.push_back(std::uint8_t(acc));
    };
    auto code = [&](std::uint32_t c, int n) { // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i)
            bits((c >> i) & 1, 1);
    };
    bits(1, 1); // last block
    bits(1, 2); // fixed codes
    // A run copies earlier output, so one zero has to be written literally before the first run
    // can refer to it.
    code(0x30, 8); // literal 0
    std::size_t left = rawsize - 1;
    // For side 1024, the 132095 bytes left make 511 runs of 258 and a rest of 257, which goes out
    // as single literals and so needs no length codes with extra bits.
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    // Seven zero bits push out a last partial byte whatever its fill; what then remains in acc is
    // only padding.
    bits(0, 7);
    // Over zero bytes s1 stays 1 and s2 grows by 1 per byte, so the checksum needs no loop: 132096
    // % 65521 = 1054 for side 1024.
    const std::uint32_t s1 = 1, s2 = static_cast<std::uint32_t>(rawsize % 65521);
    put32be(z, (s2 << 16) | s1);

    Bytes b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put32be(ihdr, side);
    put32be(ihdr, side);
    ihdr.insert(ihdr.end(), {1, 3, 0, 0, 0});
    pngchunk(b, "IHDR", ihdr);
    pngchunk(b, "PLTE", {0, 0, 0});
    pngchunk(b, "IDAT", z);
    pngchunk(b, "IEND", {});
    return b;
}

std::size_t decodedbytes(const platform::CursorData& data)
{
    std::size_t total = 0;
    for (const platform::CursorImage& image : data.frames)
        total += image.rgba.size();
    return total;
}

TEST(CursorFile, AnimatedCursorDecodesOnlyTheFramesItAnnounces)
{
    // Hundreds of large frames behind a header that announces one; the second is broken,
    // which only matters if it is decoded.
    const Bytes big = curfile({{0, 0, 3, 4, blankpng(1024)}});
    std::vector<Bytes> frames(512, big);
    frames[1].resize(big.size() / 2);
    const Bytes file = anifile(frames, 0, 1, {}, {}, 1);
    // Keeps the input small against what it could unpack to: 512 frames of 4 MiB would be 2 GiB.
    ASSERT_LT(file.size(), 1024u * 1024u);

    platform::CursorData data;
    ASSERT_TRUE(platform::parsecursorfile(file, data));
    ASSERT_EQ(data.frames.size(), 1u);
    EXPECT_EQ(data.frames[0].width, 1024);
    EXPECT_EQ(data.frames[0].hoty, 4);
    EXPECT_EQ(decodedbytes(data), 1024u * 1024u * 4u);
    // The header gives 0 steps, yet the single announced frame still gets one.
    EXPECT_EQ(data.steps.size(), 1u);
}

TEST(CursorFile, AnimatedCursorPastTheFrameOrSizeLimitIsRefused)
{
    const Bytes big = curfile({{0, 0, 0, 0, blankpng(1024)}});
    const std::size_t bigbytes = 1024u * 1024u * 4u;
    const std::size_t bigframes = platform::maxanimbytes / bigbytes;
    // The limit must be a whole number of large frames; otherwise the first case below would stop
    // short of it and not test the exact boundary.
    ASSERT_EQ(bigframes * bigbytes, platform::maxanimbytes);
    const std::size_t limit = platform::maxanimframes;
    struct Case {
        const char* name;
        std::vector<Bytes> frames;
        bool accepted;
    };
    // The first four cases pair a file exactly at a limit with one a single frame past it, so an
    // off-by-one in either check shows up.
    const Case cases[] = {
        {"large frames up to the size limit", std::vector<Bytes>(bigframes, big), true},
        {"one large frame more", std::vector<Bytes>(bigframes + 1, big), false},
        {"small frames up to the count limit", std::vector<Bytes>(limit, frame0), true},
        {"one small frame more", std::vector<Bytes>(limit + 1, frame0), false},
        {"hundreds of large frames", std::vector<Bytes>(512, big), false},
    };
    for (const Case& c : cases) {
        platform::CursorData data;
        const bool accepted = platform::parsecursorfile(anifile(c.frames, 0, 1, {}, {}), data);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        if (accepted) {
            EXPECT_EQ(data.frames.size(), c.frames.size()) << c.name;
            EXPECT_LE(decodedbytes(data), platform::maxanimbytes) << c.name;
        } else {
            // A refused file must leave no partly decoded frames behind.
            EXPECT_TRUE(data.frames.empty()) << c.name;
        }
    }
}

TEST(CursorFile, LoadCursorReadsDataPathsAndRefusesBadFiles)
{
    namespace fs = std::filesystem;
    const testsupport::ScratchFolder dir("platform_cursor");
    fs::create_directories(dir / "Images");
    {
        // The inner scope closes both streams, so their contents are flushed to disk before the
        // loader opens the files.
        Bytes good = anifile({frame0, frame1}, 2, 1, {}, {});
        std::ofstream out(dir / "Images" / "Anim_Cursor.ani", std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
        std::ofstream bad(dir / "Images" / "bad.cur", std::ios::binary);
        // 30 of 86 bytes: the directory is whole, but the file ends 8 bytes into the bitmap
        // header.
        bad.write(reinterpret_cast<const char*>(frame0.data()), 30);
    }
    // The path differs from the file on disk in letter case and uses a backslash, so the load
    // succeeds only if the loader resolves both.
    platform::CursorHandle cursor = platform::loadcursor((dir / "images\\anim_cursor.ani").string());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->frames.size(), 2u);
    platform::freecursor(cursor);
    EXPECT_EQ(platform::loadcursor((dir / "Images/bad.cur").string()), nullptr);
    EXPECT_EQ(platform::loadcursor((dir / "Images/missing.cur").string()), nullptr);
}

} // namespace

} // namespace GAME_TEST_FILE
