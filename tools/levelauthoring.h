#pragma once
// The authoring text of a level described in code: the files an artist's exporter would
// have written for it, which the text mode of the level load builds back into the level.

#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/authoringtext.h"

namespace authoringtext {

// A float written so that it reads back to the same bits.
std::string real(float value);

// The files of the level named `levelname` kept in its own folder: "cfg.txt", one model file
// per world object and per door (with a material file each), one light file per light. The
// hero, the item templates and the fog are read from fixed paths shared by every level.
std::vector<TextFile> levelfiles(const std::string& levelname, const CScene& scene);

// The fog file every text build reads.
TextFile fogfile(const CScene::CAtmosphere::CFog& fog);

} // namespace authoringtext
