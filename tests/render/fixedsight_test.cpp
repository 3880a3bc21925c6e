#include "render/targeting.h"

#include <gtest/gtest.h>

#include "scene/scene.h"
#include "tests/common/sightsegments.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

// Over every sample level, the fixed view's sight test that passes over models by their boxes
// answers as the one that reads every triangle, for lines both blocked and clear.
TEST(FixedViewSight, PassingModelsOverByTheirBoxesChangesNoAnswer)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        const CScene& scene = level.level.scene;
        int blocked = 0, clear = 0;
        for (const auto& [a, b] : testsupport::sightsegments(scene, 3000)) {
            const bool literal = sightblockedeveryface(scene, a, b);
            ASSERT_EQ(sightblocked(scene, a, b), literal)
                << level.name << ": (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y << ", "
                << b.z << ")";
            (literal ? blocked : clear) += 1;
        }
        EXPECT_GT(blocked, 300) << level.name;
        EXPECT_GT(clear, 300) << level.name;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
