// The skeleton helpers of the animation tests serve the civilians' tests too.
#include "tests/anim/support/skeleton.cpp"
