// Seam: the item, effect and civilian readers of the text build come with their own
// change; until then a text-built level has no item templates, placements, attachment
// nodes, civilian templates, model billboards or emitters.
#include "import/leveltextseams.h"

#include "import/textscan.h"

bool loadmodelbillboardfile(const std::string& path, CBillBoardsManager&)
{
    return opentextfile(path).has_value();
}

bool loadmodelemitterfile(const std::string& path, CParticleEmitterManager&)
{
    return opentextfile(path).has_value();
}

void loadtextitemtemplates(CScene&) {}
void loadtextitemplacements(CScene&) {}
void loadtextattachmentnodes(COGL&, CScene&, CAnimModelLoader&) {}
void loadtextciviliantemplates(CScene&) {}
