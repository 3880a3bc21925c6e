#pragma once
// The authoring text of a level's items: the template files, the placements and the hero's
// weapon attachment nodes, at the fixed paths every text build reads them from.

#include <vector>

#include "scene/scene.h"
#include "tools/authoringtext.h"

namespace authoringtext {

// The files of the scene's item templates that the text build reads (a weapon or an
// ammunition pack whose name has a file of the list; the first health pack, letter and
// valuable), the placements of items of those templates, and the attachment nodes of the
// weapons against the bind pose of the scene's hero. Backpacks have no text at all.
std::vector<TextFile> itemfiles(const CScene& scene);

} // namespace authoringtext
