/*
 * Builds the paths of the menu images and hands them to the menu build. The same path strings
 * identify an image in the lists, in the flattened path list and among images already read, so all
 * three must come from the same `flag`. Buttons that look alike share one path across panels.
 */
#include "gui/guitextures.h"

#include <algorithm>

CGuiEngine::CImageLists guiimagelists(int flag)
{
    const std::string extension = flag != 0 ? ".gtx" : ".tga";
    // With `flag` 0, "OKcopy" becomes "images/OKcopy_NMM_.tga".
    auto image = [&](const char* name) { return std::string("images/") + name + "_NMM_" + extension; };

    const std::string ok = image("OKcopy");
    const std::string cancel = image("cancelcopy");
    const std::string up = image("scrollupcopy");
    const std::string down = image("scrolldowncopy");
    const std::vector<std::string> panelbuttons = {ok, cancel, up, down};
    const std::vector<std::string> exitbuttons = {ok, cancel};
    // The order follows the quads: close, up, down. The close button uses the OK image.
    const std::vector<std::string> aboutbuttons = {ok, up, down};

    CGuiEngine::CImageLists lists;
    lists.background = {image("bkgroundcopy")};
    lists.curtain = image("lowecurtaincopy");
    lists.titlebuttons = {image("Begincopy"), image("loadcopy"), image("optionscopy"), image("Exitcopy"),
                          image("Aboutcopy")};
    lists.titleload = panelbuttons;
    lists.titleoptions = panelbuttons;
    lists.decreasearrow = image("dec_opt");
    lists.increasearrow = image("incr_opt");
    lists.titleexit = exitbuttons;
    lists.titleabout = aboutbuttons;
    lists.ingamebuttons = {image("Begincopy"), image("resumecopy"), image("loadcopy"), image("optionscopy"),
                           image("Exitcopy"), image("Aboutcopy")};
    lists.ingameload = panelbuttons;
    lists.ingameoptions = panelbuttons;
    lists.ingameexit = exitbuttons;
    lists.ingameabout = aboutbuttons;
    lists.panel = image("bkimage");
    return lists;
}

std::vector<std::string> guiimagepaths(const CGuiEngine::CImageLists& lists)
{
    std::vector<std::string> paths;
    auto add = [&paths](const std::string& path) {
        // The first occurrence fixes a path's place. The lists built above hold 42 entries but
        // only 15 different paths, few enough for a linear search.
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    };
    auto addall = [&add](const std::vector<std::string>& group) {
        for (const std::string& path : group)
            add(path);
    };
    // The panel goes first here although it is the last member of the lists; this sequence, not
    // the member order, decides the result.
    add(lists.panel);
    addall(lists.background);
    add(lists.curtain);
    addall(lists.titlebuttons);
    addall(lists.ingamebuttons);
    addall(lists.titleload);
    addall(lists.ingameload);
    addall(lists.titleoptions);
    addall(lists.ingameoptions);
    add(lists.decreasearrow);
    add(lists.increasearrow);
    addall(lists.titleexit);
    addall(lists.titleabout);
    addall(lists.ingameexit);
    addall(lists.ingameabout);
    return paths;
}

void loadguitextures(CGuiEngine& gui, int flag, CGuiEngine::ImagesRead read)
{
    // The images are moved on, not copied; one whose path is not found among them is read during
    // the build.
    gui.loadgui(guiimagelists(flag), std::move(read));
}
