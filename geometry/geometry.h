#pragma once
// Every geometry value type and primitive test.
#include "geometry/box.h"
#include "geometry/geometryio.h"
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/quaternion.h"
#include "geometry/sphere.h"
#include "geometry/triangle.h"
#include "geometry/vector.h"
