#include "import/animmodelloader.h"

#include <optional>

#include "import/meshblock.h"
#include "import/textscan.h"
#include "render/texturetable.h"

bool CAnimModelLoader::loadskinmesh(const std::string& path, CAnimModel_L& target, std::vector<CMaps>& texturetable)
{
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened)
        return true;
    TextStream& file = *opened;
    CModel& model = target.modelpos0;
    // One object per file: a second one's file-local indices would not fit the first's lists.
    if (findkeyword(file, false, "*GEOMOBJECT", "NONE")) {
        findkeyword(file, false, "*NODE_NAME", "*ENDGEOMOBJECT");
        scan(file, "%s", model.name);
        TextureLookup unused;   // the skin mesh appends every bitmap
        if (!loadmeshblock(file, path, model, {texturetable, unused}, skinmeshvariant()))
            return false;
    }
    model.buildarrays();
    return true;
}
