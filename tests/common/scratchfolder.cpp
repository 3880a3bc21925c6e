#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/bytes.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Named after the running test and the folders it made before: test programs running side
// by side run other tests, and the child process of a death test, which runs the test again,
// comes to the folder its parent made and removes at the end.
std::string scratchname(const std::string& prefix)
{
    static std::string lasttest;
    static unsigned serial = 0;
    std::string test;
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    if (test != lasttest) {
        lasttest = test;
        serial = 0;
    }
    std::string name = prefix + "-" + test + "-" + std::to_string(serial++);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace

ScratchFolder::ScratchFolder(const std::string& prefix)
    : root_(fs::path(testing::TempDir()) / scratchname(prefix))
{
    fs::remove_all(root_);
    fs::create_directories(root_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string ScratchFolder::write(const std::string& relative, const Bytes& bytes) const
{
    const fs::path path = root_ / relative;
    std::error_code ignored;  // a folder that cannot be made fails the write below
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
    return path.string();
}

void ScratchFolder::writeimages(const std::vector<std::string>& paths) const
{
    // Uncompressed true colour, 24 bits, bottom-up.
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    tga.insert(tga.end(), 2 * 2 * 3, 128);
    for (const std::string& path : paths)
        write(path, tga);
}

Bytes ScratchFolder::read(const std::string& relative) const
{
    Bytes bytes;
    if (!readwholefile(file(relative), bytes))
        bytes.clear();
    return bytes;
}

std::string ScratchFolder::readtext(const std::string& relative) const
{
    const Bytes bytes = read(relative);
    return std::string(bytes.begin(), bytes.end());
}

void ScratchFolder::makefolder(const std::string& relative) const { fs::create_directories(root_ / relative); }

bool ScratchFolder::exists(const std::string& relative) const { return fs::exists(root_ / relative); }

WorkingFolder::WorkingFolder(const std::string& prefix) : ScratchFolder(prefix), previous_(fs::current_path())
{
    fs::current_path(path());
}

WorkingFolder::~WorkingFolder()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

} // namespace testsupport
