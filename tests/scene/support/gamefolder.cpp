/*
 * Fills the scratch folder with encoded levels and their images.
 */
#include "gamefolder.h"

#include "tests/common/levelparts.h"

namespace loadtest {

void GameFolder::writelevel(const std::string& name, const LevelDescription& level) const
{
    // Without the leading :: the name would find this member instead.
    write("levels/" + name + "/level.lbn", ::writelevel(level));
}

void GameFolder::writefloorlevelimages() const { writeimages(testsupport::floorlevelimages()); }

} // namespace loadtest
