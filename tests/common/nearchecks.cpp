/*
 * Compares vectors and quaternions one component at a time, so each one out of tolerance is
 * reported by itself.
 */
#include "tests/common/nearchecks.h"

#include <gtest/gtest.h>

namespace testsupport {

void expectnear(const CVector3f& actual, const CVector3f& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Signs count here: a quaternion and its negative are the same rotation, yet they fail this check.
void expectnear(const CQuaternion& actual, const CQuaternion& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace testsupport
