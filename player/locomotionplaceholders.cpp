// Stand-ins for the locomotion families still to come: each leaves the hero as it is.
// This file goes when they arrive.
#include "player/locomotionfamilies.h"

void hangrealignandclimb(CScene&, CAnimModel&, const std::vector<std::uint32_t>&, std::uint32_t) {}

void unsquoting(CLocomotionFrame&) {}
void hangturn(CLocomotionFrame&) {}
void hangmove(CLocomotionFrame&) {}
void climbing(CLocomotionFrame&) {}
void dropbelowledge(CLocomotionFrame&) {}
void crawling(CLocomotionFrame&) {}
