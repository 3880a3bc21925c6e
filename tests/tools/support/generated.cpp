/*
 * Writes the sample game folder into a scratch folder on first use and answers later requests from
 * that one copy. Reading a file asks for the folder first, so a read can be what triggers the
 * write; listing the menu images does not ask for it.
 */
#include "tests/tools/support/generated.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/bytes.h"
#include "gui/guitextures.h"
#include "tools/gamefolder.h"

namespace generated {

namespace fs = std::filesystem;

const fs::path& folder()
{
    // Statics here initialise in order on the first call, so the scratch folder exists before the
    // generator fills it.
    static const ScratchFolder scratch("sample_gamefolder");
    static const bool written = [] {
        std::string error;
        if (!gamefolder::writegamefolder(scratch.path().string(), error)) {
            std::fprintf(stderr, "the sample game folder could not be written: %s\n", error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)written;
    return scratch.path();
}

std::vector<std::uint8_t> bytes(const std::string& relative)
{
    std::vector<std::uint8_t> out;
    if (!readwholefile((folder() / relative).string(), out))
        out.clear();
    return out;
}

std::vector<std::string> menuimagepaths()
{
    const CGuiEngine::CImageLists lists = guiimagelists(1);
    std::vector<std::string> all;
    for (const std::vector<std::string>* list :
         {&lists.background, &lists.titlebuttons, &lists.titleload, &lists.titleoptions, &lists.titleexit,
          &lists.titleabout, &lists.ingamebuttons, &lists.ingameload, &lists.ingameoptions, &lists.ingameexit,
          &lists.ingameabout})
        all.insert(all.end(), list->begin(), list->end());
    all.insert(all.end(), {lists.curtain, lists.decreasearrow, lists.increasearrow, lists.panel});
    // unique drops only neighbouring repeats, so the sort must come first.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

} // namespace generated
