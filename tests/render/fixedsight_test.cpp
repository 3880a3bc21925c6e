#include "render/targeting.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "scene/scene.h"
#include "tests/common/sightsegments.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

// The triangles of every collision-tested model and door: what a clear line reads when no
// model is passed over.
std::size_t sighttriangles(const CScene& scene)
{
    std::size_t n = 0;
    for (const CModelEx& object : scene.models_vec)
        n += object.colltest ? object.model.trifaces_vec.size() : 0;
    for (const CPhyscAnimModel_Door& door : scene.scenedoors)
        n += door.modelex.colltest ? door.modelex.model.trifaces_vec.size() : 0;
    return n;
}

// Over every sample level, the fixed view's sight test, which finds faces down the octree and
// passes over models by their boxes, answers as the one that reads every triangle, for lines
// both blocked and clear, and reads far fewer triangles doing so.
TEST(FixedViewSight, PassingModelsOverByTheirBoxesChangesNoAnswer)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        const CScene& scene = level.level.scene;
        int blocked = 0, clear = 0;
        std::size_t readfast = 0, readliteral = 0;
        for (const auto& [a, b] : testsupport::sightsegments(scene, 3000)) {
            std::size_t fast = 0, literal = 0;
            const bool answer = sightblockedeveryface(scene, a, b, &literal);
            ASSERT_EQ(sightblocked(scene, a, b, &fast), answer)
                << level.name << ": (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y << ", "
                << b.z << ")";
            // A clear line reads every triangle of the plain form; the octree's reads those of the
            // leaves and boxes it meets (a face in two leaves twice), and a blocked line stops at
            // the first crossing, which the two may come to in their own order.
            if (!answer) {
                ASSERT_EQ(literal, sighttriangles(scene)) << level.name << ": a clear line reads every triangle";
            }
            (answer ? blocked : clear) += 1;
            readfast += fast;
            readliteral += literal;
        }
        EXPECT_GT(blocked, 300) << level.name;
        EXPECT_GT(clear, 300) << level.name;
        EXPECT_LT(readfast * 4, readliteral) << level.name << ": the boxes passed over too few triangles";
    }
}

// One clear line across the yard, over its open ground from wall to wall: it reads only the
// triangles of the few models whose boxes it meets.
TEST(FixedViewSight, ALineAcrossTheYardReadsOnlyTheModelsItMeets)
{
    const gamefolder::SampleLevel level = gamefolder::samplelevels().front();
    const CScene& scene = level.level.scene;
    const CVector3f a{-1400.0f, 100.0f, -300.0f}, b{1400.0f, 100.0f, -300.0f};
    std::size_t fast = 0, literal = 0;
    ASSERT_FALSE(sightblockedeveryface(scene, a, b, &literal)) << level.name;
    ASSERT_FALSE(sightblocked(scene, a, b, &fast));
    EXPECT_EQ(literal, sighttriangles(scene));
    EXPECT_GT(fast, 0u) << "the floor under the line is not looked at";
    EXPECT_LT(fast * 4, literal);
}

} // namespace

} // namespace GAME_TEST_FILE
