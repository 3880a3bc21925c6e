#pragma once
// Fixtures of the frame driver and render pass tests: a scratch game folder with levels,
// and a recorder of the render pass's steps.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "shell/renderscene.h"
#include "tests/common/playtest.h"
#include "tests/common/scratchfolder.h"
#include "tools/levelwriter_level.h"

namespace frametest {

using testsupport::closegamewindow;
using testsupport::opengamewindow;

// The game folder the frame tests run in, with playable levels.
class GameFolder : public testsupport::WorkingFolder {
public:
    // "levels/<name>/level.lbn" of the level and a one-cell "world.gbn" beside it, so the
    // level loads without the installation.
    void writelevel(const std::string& name, const LevelDescription& level) const;
    // The sample floor level under `name`, with every image it names.
    void writefloorlevel(const std::string& name) const;
};

struct Step {
    RenderStep step = RenderStep::world;
    std::uint32_t index = 0;

    friend bool operator==(const Step&, const Step&) = default;
};
std::ostream& operator<<(std::ostream& out, const Step& s);

// Records every step of the render passes run while it lives.
class RenderPassRecorder {
public:
    RenderPassRecorder();
    ~RenderPassRecorder();
    RenderPassRecorder(const RenderPassRecorder&) = delete;
    RenderPassRecorder& operator=(const RenderPassRecorder&) = delete;

    const std::vector<Step>& steps() const;
    // Passes run: each pass ends with its GL error check.
    std::size_t passes() const;
    void clear();
};

} // namespace frametest
