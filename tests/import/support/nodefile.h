#pragma once
// Node blocks of the attachment and placement files, and a loose vector comparison for
// the rotations they give.
#include <cmath>
#include <string>

#include "geometry/geometry.h"

namespace importtest {

// One node: name, identity rows, "*TM_POS" and, when given, "*TM_ANGLE_AXIS".
inline std::string node(const std::string& name, const std::string& pos = "1.0\t2.0\t3.0",
                        const std::string& angleaxis = "")
{
    std::string text = "*NODE_TM\n*NODE_NAME\t" + name +
                       "\n*TM_ROW0\t1.0\t0.0\t0.0\n*TM_ROW1\t0.0\t1.0\t0.0\n*TM_ROW2\t0.0\t0.0\t1.0\n*TM_POS\t" + pos + "\n";
    if (!angleaxis.empty())
        text += "*TM_ANGLE_AXIS\t" + angleaxis + "\n";
    return text + "*ENDNODE_TM\n";
}

inline bool near(const CVector3f& a, const CVector3f& b)
{
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

} // namespace importtest
