#include "gamefolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/headless/headless.h"
#include "tools/samplelevels.h"

namespace loadtest {

GameFolder::GameFolder() : previous_(std::filesystem::current_path())
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    root_ = std::filesystem::path(testing::TempDir()) / ("gamefolder_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
}

GameFolder::~GameFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void GameFolder::write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << relative;
}

void GameFolder::writelevel(const std::string& name, const LevelDescription& level) const
{
    write("levels/" + name + "/level.lbn", ::writelevel(level));
}

void GameFolder::writeimages(const std::vector<std::string>& paths) const
{
    // Uncompressed true-colour TGA, 24 bits, bottom-up.
    std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    tga.insert(tga.end(), 2 * 2 * 3, 128);
    for (const std::string& path : paths)
        write(path, tga);
}

void GameFolder::writefloorlevelimages() const
{
    std::vector<std::string> paths = samplelevel::floorleveltextures();
    const LevelDescription level;
    paths.insert(paths.end(), level.letterbuttons.begin(), level.letterbuttons.end());
    writeimages(paths);
}

std::vector<std::string> errorboxtexts()
{
    std::vector<std::string> texts;
    for (const auto& box : platform::headless::messageboxes()) {
        EXPECT_EQ(box.caption, "ERROR");
        EXPECT_EQ(box.icon, platform::BoxIcon::error);
        texts.push_back(box.text);
    }
    return texts;
}

} // namespace loadtest
