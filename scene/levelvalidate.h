#pragma once
// The check a freshly read level passes before its first frame: every index that came from
// the file points inside the list it names, the octree and the skeletons are trees, every
// item lies in an octree leaf, and the characters carry the bones, bone lists, pose helpers
// and tracks that the per-frame code reads without further checks, and the level is narrow
// enough for its navigation grid.

#include <string>

#include "scene/scene.h"

// Empty when the level is sound; otherwise the text of the first fault found, naming the
// record and the index ("Bad level data: world model 2, triangle 7: vertex index 40 is not
// below 12 vertices").
std::string validatelevel(const CScene& scene);
