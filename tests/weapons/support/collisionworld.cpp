// The collision worlds of the geometry tests serve the shot tests too.
#include "tests/geometry/support/collisionworld.cpp"
