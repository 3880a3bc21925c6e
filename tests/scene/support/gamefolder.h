#pragma once
// The scratch game folder the level load tests run in, with the level files they need.

#include <string>

#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tools/levelwriter_level.h"

namespace loadtest {

class GameFolder : public testsupport::WorkingFolder {
public:
    // "levels/<name>/level.lbn" of the level.
    void writelevel(const std::string& name, const LevelDescription& level) const;
    // Every image the sample floor level names.
    void writefloorlevelimages() const;
};

using testsupport::errorboxtexts;

} // namespace loadtest
