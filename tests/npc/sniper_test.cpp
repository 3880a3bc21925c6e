/*
 * Checks the default values of the sniper records and the byte image of a snipe zone. A sample
 * zone is written with writesnipebox, inspected at fixed offsets and read back with readsnipebox,
 * then cut short to see the read refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "npc/sniper.h"

namespace GAME_TEST_FILE {

namespace {

TEST(SniperRecords, DefaultsAreAnEmptyBoxWithTheStandardSniper)
{
    const CSnipeBox zone;
    EXPECT_EQ(zone.box, CBox{});
    EXPECT_EQ(zone.sniper.damage, 5u);
    EXPECT_EQ(zone.sniper.interval, 4000u);
    EXPECT_EQ(zone.sniper.lastshottime, 0u);

    const CBandit bandit;
    EXPECT_EQ(bandit.reserved, 0u);
    EXPECT_TRUE(bandit.points_vec.empty());
    EXPECT_EQ(bandit.animmodel, CAnimModel{});
}

// A zone whose every part of the box image differs from the defaults.
CSnipeBox samplezone()
{
    CSnipeBox zone;
    CBox& b = zone.box;
    b.sizes = {300.0f, 200.0f, 400.0f};
    b.axes = {CVector3f(300, 0, 0), CVector3f(0, 200, 0), CVector3f(0, 0, 400)};
    b.centre = CVector3f(1000.5f, -20.25f, 3000.0f);
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    // Set by hand after the compute calls so that the matrices hold values to compare too.
    b.worldtobox.at(0, 3) = -1000.5f;
    b.worldtoboxtransposed.at(3, 0) = -1000.5f;
    b.sphere.isellipsoid = 1;
    // Half the box diagonal: the root of 150² + 100² + 200² is about 269.26.
    b.sphere.radius = 269.26f;
    b.sphere.semiaxislengths = {150.0f, 100.0f, 200.0f};
    b.sphere.centre = b.centre;
    b.sphere.tounit.at(1, 1) = 0.01f;
    zone.sniper = CSniper{7, 250, 0xDEADBEEFu};
    return zone;
}

std::uint32_t u32at(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // Lowest byte first. The top byte is cast before its shift because 0xDE << 24 does not fit a
    // signed int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(SniperRecords, ZoneImageIs1076BytesAndReadsBackMemberForMember)
{
    const CSnipeBox source = samplezone();
    ByteWriter w;
    writesnipebox(w, source);
    const std::vector<std::uint8_t>& image = w.data();
    // 1064 bytes of box and three 4-byte sniper fields.
    ASSERT_EQ(image.size(), 1076u);
    // The sniper follows the box image, its fields in member order.
    EXPECT_EQ(u32at(image, 1064), 7u);
    EXPECT_EQ(u32at(image, 1068), 250u);
    EXPECT_EQ(u32at(image, 1072), 0xDEADBEEFu);

    // Read over a default zone: the stored last-shot time replaces the constructor's.
    ByteReader r(image);
    CSnipeBox read;
    ASSERT_TRUE(readsnipebox(r, read));
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(read.box, source.box);
    EXPECT_EQ(read.sniper.damage, 7u);
    EXPECT_EQ(read.sniper.interval, 250u);
    EXPECT_EQ(read.sniper.lastshottime, 0xDEADBEEFu);
}

TEST(SniperRecords, ACutImageIsRefused)
{
    ByteWriter w;
    writesnipebox(w, samplezone());
    // The cuts fall at nothing, early in the box, one byte before its end, right after it, before
    // the last sniper field and one byte short of the whole.
    for (std::size_t cut : {0u, 4u, 1063u, 1064u, 1072u, 1075u}) {
        ByteReader r(w.data().data(), cut);
        CSnipeBox zone;
        EXPECT_FALSE(readsnipebox(r, zone)) << cut;
        EXPECT_FALSE(r.ok()) << cut;
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
