#pragma once
// What the shell tests share: scratch folders and the error boxes shown.

#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"

using testsupport::errorboxtexts;
using testsupport::ScratchFolder;
using testsupport::WorkingFolder;
