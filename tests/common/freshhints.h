#pragma once
// The hint words worked out afresh from the scene as it stands, each in a record of its own with
// the edge stop as the scene's record holds it: the words the frame's update would leave in
// `scene.movehints` now, without stepping the scene's edge stop (player/movehintsteps.h says what
// each holds).

#include <string>

class CScene;

// The move words.
std::string movehintlabel(const CScene& scene);

// The words under the use key's hint.
std::string reachhintlabel(const CScene& scene);

// The valuables' count line.
std::string valuablesleftlabel(const CScene& scene);

// The other items' count line.
std::string itemsleftlabel(const CScene& scene);

// How many taps hint words count: "twice", "<n> times", else one.
int tapscounted(const std::string& words);
