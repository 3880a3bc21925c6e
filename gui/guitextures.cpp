#include "gui/guitextures.h"

CGuiEngine::CImageLists guiimagelists(int flag)
{
    const std::string extension = flag != 0 ? ".gtx" : ".tga";
    auto image = [&](const char* name) { return std::string("images/") + name + "_NMM_" + extension; };

    const std::string ok = image("OKcopy");
    const std::string cancel = image("cancelcopy");
    const std::string up = image("scrollupcopy");
    const std::string down = image("scrolldowncopy");
    const std::vector<std::string> panelbuttons = {ok, cancel, up, down};
    const std::vector<std::string> exitbuttons = {ok, cancel};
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

void loadguitextures(CGuiEngine& gui, int flag) { gui.loadgui(guiimagelists(flag)); }
