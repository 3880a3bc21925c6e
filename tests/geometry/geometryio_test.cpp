/*
 * Checks the byte layout of stored spheres, boxes, quaternions and two-component vectors, and that
 * reading gives back what was written. A sample value goes through a ByteWriter, chosen offsets
 * are compared with its members, and a ByteReader rebuilds it for a whole-value comparison. The
 * fixed offsets matter because a round trip alone would still pass if writer and reader moved a
 * field in the same way.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/geometryio.h"

namespace GAME_TEST_FILE {

namespace {

// Takes the lowest byte first, whatever the host's byte order. There is no bounds check, so the
// tests assert the image size before they index.
std::uint32_t u32at(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // A byte promotes to int, and 0x80 or more shifted by 24 does not fit a signed int, hence the
    // cast on the top byte. Bytes 00 00 80 3F give 0x3F800000.
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

float floatat(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    const std::uint32_t u = u32at(bytes, offset);
    float f;
    // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0f, not
    // 1065353216.
    std::memcpy(&f, &u, 4);
    return f;
}

// Every member a distinct value, so a swapped or shifted field cannot round-trip.
CSphere samplesphere(float base)
{
    CSphere s;
    s.isellipsoid = 1;
    s.yscale = base + 0.5f;
    s.zscale = base + 0.25f;
    s.radius = base + 2;
    s.semiaxislengths = {base + 3, base + 4, base + 5};
    s.centre = {base + 6, base + 7, base + 8};
    s.semiaxes = {CVector3f(base + 9, base + 10, base + 11), CVector3f(base + 12, base + 13, base + 14),
                  CVector3f(base + 15, base + 16, base + 17)};
    // Base 0 gives 100 to 115 and 200 to 215. Whole numbers and quarters this small are exact in a
    // float, so the tests can compare for equality.
    for (int i = 0; i < 16; ++i) {
        s.tounit.m[i] = base + 100 + i;
        s.fromunit.m[i] = base + 200 + i;
    }
    return s;
}

CBox samplebox()
{
    CBox b;
    b.centre = {1, 2, 3};
    b.axes = {CVector3f(4, 0.5f, 0), CVector3f(-0.5f, 6, 0), CVector3f(0, 0, 8)};
    b.sizes = {4.25f, 6.5f, 8};
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    // Ramps of 300 to 315 and 400 to 415 keep the two matrices apart from each other and from the
    // sphere, whose floats lie above 1000.
    for (int i = 0; i < 16; ++i) {
        b.worldtobox.m[i] = 300.0f + i;
        b.worldtoboxtransposed.m[i] = 400.0f + i;
    }
    b.sphere = samplesphere(1000);
    return b;
}

TEST(StoredSphere, LayoutAndRoundTrip)
{
    const CSphere s = samplesphere(0);
    ByteWriter w;
    writesphere(w, s);
    std::vector<std::uint8_t> bytes = w.data();
    ASSERT_EQ(bytes.size(), kStoredSphereBytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(floatat(bytes, 4), s.yscale);
    EXPECT_EQ(floatat(bytes, 8), s.zscale);
    EXPECT_EQ(floatat(bytes, 12), s.radius);
    EXPECT_EQ(floatat(bytes, 16), s.semiaxislengths[0]);
    EXPECT_EQ(floatat(bytes, 28), s.centre.x);
    EXPECT_EQ(floatat(bytes, 40), s.semiaxes[0].x);
    EXPECT_EQ(floatat(bytes, 76), s.tounit.m[0]);
    EXPECT_EQ(floatat(bytes, 140), s.fromunit.m[0]);
    EXPECT_EQ(floatat(bytes, 200), s.fromunit.m[15]);

    // Readers ignore whatever a writer left in the padding.
    bytes[1] = 0xAA;
    bytes[2] = 0xBB;
    bytes[3] = 0xCC;
    ByteReader r(bytes);
    CSphere back;
    ASSERT_TRUE(readsphere(r, back));
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(back, s);
}

TEST(StoredBox, LayoutAndRoundTrip)
{
    const CBox b = samplebox();
    ByteWriter w;
    writebox(w, b);
    const std::vector<std::uint8_t>& bytes = w.data();
    ASSERT_EQ(bytes.size(), kStoredBoxBytes);
    EXPECT_EQ(floatat(bytes, 0), b.sizes[0]);
    EXPECT_EQ(floatat(bytes, 12), b.axes[0].x);
    EXPECT_EQ(floatat(bytes, 48), b.centre.x);
    EXPECT_EQ(floatat(bytes, 60), b.planes[0].equation.x);
    EXPECT_EQ(floatat(bytes, 60 + 16), b.planes[0].unitequation.x);
    EXPECT_EQ(floatat(bytes, 60 + 64 + 48), b.planes[1].negunitequation.x);
    EXPECT_EQ(u32at(bytes, 444 + 16), b.quads[1].indices[0]);
    EXPECT_EQ(floatat(bytes, 540 + 12), b.corners[1].x);
    // Face 1's record: cylinders 1, 2, 5, 6 then spheres 1, 2, 5, 6 as 16-bit values.
    EXPECT_EQ(bytes[636 + 16 + 2], 2);
    // Skips face 0's 16 bytes and face 1's four 16-bit cylinders; the fourth sphere then starts 6
    // bytes on, low byte first.
    EXPECT_EQ(bytes[636 + 16 + 8 + 6], 6);
    EXPECT_EQ(floatat(bytes, 732), 300.0f);
    EXPECT_EQ(floatat(bytes, 796), 400.0f);
    EXPECT_EQ(bytes[860], 1);
    EXPECT_EQ(floatat(bytes, 860 + 12), b.sphere.radius);

    ByteReader r(bytes);
    CBox back;
    ASSERT_TRUE(readbox(r, back));
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(back, b);
}

TEST(StoredBox, ShortImageLeavesTheDestination)
{
    ByteWriter w;
    writebox(w, samplebox());
    // Cuts at nothing, after the three sizes, just before the closing 204-byte sphere, and one
    // byte short of complete.
    for (std::size_t cut : {std::size_t{0}, std::size_t{12}, kStoredBoxBytes - 204, kStoredBoxBytes - 1}) {
        std::vector<std::uint8_t> bytes(w.data().begin(), w.data().begin() + static_cast<std::ptrdiff_t>(cut));
        ByteReader r(bytes);
        CBox dest;
        // The marked centre would reveal a reader that fills the destination before it knows the
        // image is complete.
        dest.centre = {7, 7, 7};
        const CBox before = dest;
        EXPECT_FALSE(readbox(r, dest)) << cut;
        EXPECT_EQ(dest, before) << cut;
    }
}

TEST(StoredValues, SmallRecords)
{
    ByteWriter w;
    writequaternion(w, CQuaternion(0.5f, 1, 2, 3));
    // 4000000000 is above 2147483647, so a signed reading would come back negative.
    writevec2ui(w, {7, 4000000000u});
    writevec2i(w, {-3, 5});
    writevec2f(w, {0.25f, -8});
    ASSERT_EQ(w.size(), 16u + 8 + 8 + 8);
    EXPECT_EQ(floatat(w.data(), 0), 0.5f);  // w first

    ByteReader r(w.data());
    CQuaternion q;
    CVector2ui ui;
    CVector2i i;
    CVector2f f;
    // The && chain runs left to right, which reads the records in the order they were written.
    ASSERT_TRUE(readquaternion(r, q) && readvec2ui(r, ui) && readvec2i(r, i) && readvec2f(r, f));
    EXPECT_EQ(q, CQuaternion(0.5f, 1, 2, 3));
    EXPECT_EQ(ui, (CVector2ui{7, 4000000000u}));
    EXPECT_EQ(i, (CVector2i{-3, 5}));
    EXPECT_EQ(f, (CVector2f{0.25f, -8}));
}

}  // namespace

} // namespace GAME_TEST_FILE
