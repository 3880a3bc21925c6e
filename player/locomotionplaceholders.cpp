// Stand-ins for the locomotion families still to come: each leaves the hero as it is.
// This file goes when they arrive.
#include "player/locomotionfamilies.h"

void climbing(CLocomotionFrame&) {}
void dropbelowledge(CLocomotionFrame&) {}
void crawling(CLocomotionFrame&) {}
