// The small-skeleton character of the locomotion tests serves the civilians' ground
// collision tests too.
#include "tests/player/support/heroworld.cpp"
