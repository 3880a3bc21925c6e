#include "framesupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "npc/worldgrid.h"
#include "platform/headless/headless.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "scene/worldgridfile.h"
#include "tools/samplelevels.h"

namespace frametest {

namespace {

std::vector<Step>& recorded()
{
    static std::vector<Step> steps;
    return steps;
}

void record(RenderStep step, std::uint32_t index) { recorded().push_back({step, index}); }

// Uncompressed true-colour TGA of 2 x 2 grey pixels.
std::vector<std::uint8_t> greyimage()
{
    std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    tga.insert(tga.end(), 2 * 2 * 3, 128);
    return tga;
}

} // namespace

void opengamewindow(int width, int height)
{
    screenwidth = width;
    screenheight = height;
    fscreenwidth = static_cast<float>(width);
    fscreenheight = static_cast<float>(height);
    ASSERT_TRUE(platform::createwindow("frames", width, height, 24));
    GlCapabilities caps = queryglcapabilities();
    caps.doublebuffer = true;
    ASSERT_TRUE(checkoglextensions(caps, testing::TempDir()));
    setfirstviewport(width, height);
    setfixedglstate();
}

void closegamewindow()
{
    platform::destroywindow();
    screenwidth = screenheight = 0;
    fscreenwidth = fscreenheight = 0.0f;
}

GameFolder::GameFolder() : previous_(std::filesystem::current_path())
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = std::filesystem::path(testing::TempDir()) / ("framefolder_" + name);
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
    CWorldGrid grid;
    grid.side = 1;
    grid.origin = {-50.0f, -50.0f};
    grid.cells_vec.resize(1);
    grid.cells_vec[0].type = CELL_FREE;
    ASSERT_TRUE(writeworldgbn("levels/" + name, grid));
}

void GameFolder::writefloorlevel(const std::string& name) const
{
    const LevelDescription level = samplelevel::makefloorlevel();
    writelevel(name, level);
    std::vector<std::string> images = samplelevel::floorleveltextures();
    images.insert(images.end(), level.letterbuttons.begin(), level.letterbuttons.end());
    for (const std::string& path : images)
        write(path, greyimage());
}

std::ostream& operator<<(std::ostream& out, const Step& s)
{
    return out << "{" << static_cast<int>(s.step) << ", " << s.index << "}";
}

RenderPassRecorder::RenderPassRecorder()
{
    recorded().clear();
    renderpasswatch = record;
}

RenderPassRecorder::~RenderPassRecorder() { renderpasswatch = nullptr; }

const std::vector<Step>& RenderPassRecorder::steps() const { return recorded(); }

std::size_t RenderPassRecorder::passes() const
{
    return static_cast<std::size_t>(
        std::count_if(recorded().begin(), recorded().end(), [](const Step& s) { return s.step == RenderStep::glerror; }));
}

void RenderPassRecorder::clear() { recorded().clear(); }

} // namespace frametest
