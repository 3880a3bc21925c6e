#pragma once
// Component-wise closeness checks for vectors and rotations, named in failures by `what`.

#include <string>

#include "geometry/quaternion.h"
#include "geometry/vector.h"

namespace testsupport {

void expectnear(const CVector3f& actual, const CVector3f& expected, float tolerance, const std::string& what = {});

void expectnear(const CQuaternion& actual, const CQuaternion& expected, float tolerance,
                const std::string& what = {});

} // namespace testsupport
