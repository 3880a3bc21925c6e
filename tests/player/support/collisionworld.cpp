// The collision worlds of the geometry tests serve the locomotion tests too.
#include "tests/geometry/support/collisionworld.cpp"
