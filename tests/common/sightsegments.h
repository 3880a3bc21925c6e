#pragma once
// Lines of sight across a level, for comparing the fixed view's sight tests. Header only: the
// sight benchmark uses it without the test support library.

#include <cstdint>
#include <utility>
#include <vector>

#include "scene/scene.h"
#include "tests/common/unitdraw.h"

namespace testsupport {

// `count` segments in the level's root octree box, from walking height up to well over its
// roofs: every third runs from one of the level's camera points (when it has any), the rest
// between two points drawn anywhere. The same segments every run.
inline std::vector<std::pair<CVector3f, CVector3f>> sightsegments(const CScene& scene, int count)
{
    std::vector<std::pair<CVector3f, CVector3f>> out;
    if (scene.octreenodes_vec.empty())
        return out;
    const CBox& root = scene.octreenodes_vec.front().box;
    const CVector3f lo = root.centre - (root.axes[0] + root.axes[1] + root.axes[2]) * 0.5f;
    const CVector3f size{root.axes[0].x, root.axes[1].y, root.axes[2].z};
    testsupport::UnitDraw unit{12345};
    const auto anywhere = [&] {
        return CVector3f{lo.x + size.x * unit(), 20.0f + 480.0f * unit(), lo.z + size.z * unit()};
    };
    for (int i = 0; i < count; ++i) {
        const bool frompoint = !scene.auxcams_vec.empty() && i % 3 == 0;
        const CVector3f a = frompoint ? scene.auxcams_vec[static_cast<std::size_t>(i / 3) % scene.auxcams_vec.size()]
                                      : anywhere();
        out.emplace_back(a, anywhere());
    }
    return out;
}

} // namespace testsupport
