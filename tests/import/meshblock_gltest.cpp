/*
 * Checks how the bitmaps named by material files end up in a shared texture table. The mesh block
 * reader goes through a lookup and reuses the entry of a path, while the skin mesh loader appends
 * an entry per material. The last test changes the table behind the lookup's back and requires the
 * same answers as a scan from the front. The fixture supplies a graphics context, the image and
 * material files and a one-triangle mesh.
 */
#include "import/animmodelloader.h"
#include "import/meshblock.h"

#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {


class Bitmaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
        folder.writeimages({"images/brick.tga", "images/roof.tga"});
        write("brick.mat", authoringtext::materialfile("images/brick.tga", 1));
        // A second material file with the same bitmap: sharing must go by the bitmap's path, not
        // by the material's name.
        write("brick2.mat", authoringtext::materialfile("images/brick.tga", 1));
        write("roof.mat", authoringtext::materialfile("images/roof.tga", 1));
        mesh.verts = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        mesh.faces = {{0, 1, 2}};
        mesh.materialfiles = {"brick.mat", "roof.mat", "brick2.mat"};
    }
    void TearDown() override
    {
        // Textures belong to the context, so they are deleted while it still exists.
        deletetextures(table);
        platform::headless::destroycontext();
    }
    void write(const std::string& name, const std::string& text) const
    {
        authoringtext::writetext(folder / name, text);
    }

    testsupport::WorkingFolder folder;
    authoringtext::Mesh mesh;
    std::vector<CMaps> table;
};

TEST_F(Bitmaps, ItemsShareOneEntryPerPath)
{
    CModel model;
    TextureLookup lookup;
    TextStream s(authoringtext::block(mesh));
    ASSERT_TRUE(loadmeshblock(s, "item.env", model, {table, lookup}, itemmeshvariant("x")));
    // Three materials make two entries: brick, roof, and brick2 falling back on the first. Hence
    // frames 0 and 2 below have the same texture.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].path, "images/brick.tga");
    EXPECT_EQ(table[1].path, "images/roof.tga");
    const auto& frames = model.textures_vec.at(0).texturesex_vec;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NE(frames[0].texture, 0u);
    EXPECT_NE(frames[0].texture, frames[1].texture);
    EXPECT_EQ(frames[0].texture, frames[2].texture);
    EXPECT_EQ(frames[0].diffuse, (CVector3f{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(frames[0].textcoords_vec.size(), 3u);
    EXPECT_TRUE(frames[0].hastexturearray());
    EXPECT_TRUE(testsupport::boxes().empty());
}

TEST_F(Bitmaps, SkinMeshAppendsEveryBitmap)
{
    mesh.materialfiles = {"brick.mat", "brick2.mat"};
    const std::string text = authoringtext::skinmesh("Skin", mesh);
    write("skinmesh.msh", text);
    table.emplace_back("images/brick.tga");   // already there: appended all the same
    CAnimModel_L target;
    ASSERT_TRUE(CAnimModelLoader::loadskinmesh("skinmesh.msh", target, table));
    ASSERT_EQ(table.size(), 3u);
    const auto& frames = target.modelpos0.textures_vec.at(0).texturesex_vec;
    // Entry 0 was put in by hand, so the two loaded bitmaps are entries 1 and 2, with separate
    // textures although the image is the same.
    EXPECT_EQ(frames[0].texture, table[1].texid);
    EXPECT_EQ(frames[1].texture, table[2].texid);
    EXPECT_NE(frames[0].texture, frames[1].texture);
}

TEST_F(Bitmaps, LookupKeepsTheFirstEntryOfThePlainScan)
{
    // Entries added around the lookup, duplicates among them, a failed image kept with 0.
    TextureLookup lookup;
    const std::uint32_t brick = findorloadtexture(table, lookup, "images/brick.tga");
    table.emplace_back("images/roof.tga");   // appended by another reader
    // A made-up id: getting 77 back shows that the existing entry was used and no image was
    // loaded.
    table.back().texid = 77;
    table.emplace_back("images/brick.tga");  // a duplicate an always-append reader made
    EXPECT_EQ(findorloadtexture(table, lookup, "images/roof.tga"), 77u);
    EXPECT_EQ(findorloadtexture(table, lookup, "images/brick.tga"), brick);
    // The failed image adds the fourth entry. Asking again finds that entry and returns its 0, so
    // the table doesn't grow with repeated requests.
    EXPECT_EQ(findorloadtexture(table, lookup, "images/missing.tga"), 0u);
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(findorloadtexture(table, lookup, "images/missing.tga"), 0u);
    EXPECT_EQ(table.size(), 4u);

    // Every path finds what a scan from the front finds, also after the table shrank.
    const auto scanned = [&](const std::string& path) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].path == path)
                return i;
        }
        // The table's size stands for "not found", and the lookup has to answer the same for
        // "other".
        return table.size();
    };
    for (const char* path : {"images/brick.tga", "images/roof.tga", "images/missing.tga", "other"})
        EXPECT_EQ(lookup.find(table, path), scanned(path)) << path;
    // Removing the front entry moves the rest down by one: roof goes from 1 to 0, missing from 3
    // to 2, and brick is now found at 1, its former duplicate. Positions remembered from before
    // would all be wrong.
    table.erase(table.begin());
    for (const char* path : {"images/brick.tga", "images/roof.tga", "images/missing.tga"})
        EXPECT_EQ(lookup.find(table, path), scanned(path)) << path;
}

} // namespace

} // namespace GAME_TEST_FILE
