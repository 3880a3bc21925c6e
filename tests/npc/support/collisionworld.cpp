// The collision worlds of the geometry tests serve the civilians' ground placement too.
#include "tests/geometry/support/collisionworld.cpp"
