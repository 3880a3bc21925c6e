/*
 * Writes small playable levels for the frame tests and collects the steps of render passes through
 * the global renderpasswatch hook.
 */
#include "framesupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "npc/worldgrid.h"
#include "platform/headless/headless.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "scene/worldgridfile.h"
#include "tests/common/levelparts.h"
#include "tools/samplelevels.h"

namespace frametest {

namespace {

// One list serves the whole program, because record is a free function that has no recorder object
// to write to.
std::vector<Step>& recorded()
{
    static std::vector<Step> steps;
    return steps;
}

void record(RenderStep step, std::uint32_t index) { recorded().push_back({step, index}); }

} // namespace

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
    writelevel(name, samplelevel::makefloorlevel());
    writeimages(testsupport::floorlevelimages());
}

std::ostream& operator<<(std::ostream& out, const Step& s)
{
    return out << "{" << static_cast<int>(s.step) << ", " << s.index << "}";
}

// Only one recorder may live at a time: a second would wipe the steps of the first and, when
// destroyed, unhook it as well.
RenderPassRecorder::RenderPassRecorder()
{
    recorded().clear();
    renderpasswatch = record;
}

RenderPassRecorder::~RenderPassRecorder() { renderpasswatch = nullptr; }

const std::vector<Step>& RenderPassRecorder::steps() const { return recorded(); }

std::size_t RenderPassRecorder::passes() const
{
    // Counts the closing step, so a pass that stopped before its error check would not be counted.
    return static_cast<std::size_t>(
        std::count_if(recorded().begin(), recorded().end(), [](const Step& s) { return s.step == RenderStep::glerror; }));
}

void RenderPassRecorder::clear() { recorded().clear(); }

} // namespace frametest
