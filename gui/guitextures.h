#pragma once
#include "gui/guiengine.h"

// The menus' image names, all under "images" and marked "_NMM_" (no mipmaps): with
// `flag` not 0 the ".gtx" files, with 0 the ".tga" files of the same names.
CGuiEngine::CImageLists guiimagelists(int flag);

// Each path of the lists once, in the order the menus' build first takes it.
std::vector<std::string> guiimagepaths(const CGuiEngine::CImageLists& lists);

// Start-up: names every menu image and builds the menus from them (the screen size set,
// a GL context current), taking the images in `read` from there.
void loadguitextures(CGuiEngine& gui, int flag, CGuiEngine::ImagesRead read = {});
