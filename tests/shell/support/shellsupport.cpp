/*
 * Gives each test a scratch folder named after it, with whole-file reading and writing, and
 * collects the texts of the error boxes shown.
 */
#include "shellsupport.h"

#include "base/bytes.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <fstream>

TempFolder::TempFolder()
{
    // There is a current test only while one runs, so the folder cannot be made at global scope.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, which would otherwise become nested
    // folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    path_ = std::filesystem::path(testing::TempDir()) / ("shelltest_" + name);
    // Clears what an interrupted earlier run may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TempFolder::read(const std::string& name) const
{
    std::vector<std::uint8_t> bytes;
    readwholefile((path_ / name).string(), bytes);
    return bytes;
}

std::string TempFolder::readtext(const std::string& name) const
{
    const std::vector<std::uint8_t> bytes = read(name);
    return std::string(bytes.begin(), bytes.end());
}

// Leaves the boxes in place, so a second call returns them again.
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
