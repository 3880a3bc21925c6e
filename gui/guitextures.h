#pragma once
#include "gui/guiengine.h"

// The menus' image names, all under "images" and marked "_NMM_" (no mipmaps): with
// `flag` not 0 the ".gtx" files, with 0 the ".tga" files of the same names.
CGuiEngine::CImageLists guiimagelists(int flag);

// Start-up: names every menu image and builds the menus from them (the screen size set,
// a GL context current).
void loadguitextures(CGuiEngine& gui, int flag);
