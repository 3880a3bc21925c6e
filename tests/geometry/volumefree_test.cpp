#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "geometry/octreequery.h"
#include "scene/scene.h"
#include "tools/gamefolder.h"
#include "tests/common/unitdraw.h"

namespace GAME_TEST_FILE {

namespace {

// A fixed sequence of numbers in [0, 1).
// A box of the hero's sizes or a little more, turned about the vertical and tipped a little,
// its planes worked out from its corners as the catches make theirs.
CBox turnedbox(const CVector3f& centre, const CVector3f& size, float yaw, float tip)
{
    const float c = std::cos(yaw), s = std::sin(yaw), ct = std::cos(tip), st = std::sin(tip);
    CBox box;
    box.axes = {CVector3f{size.x * c, size.x * st, -size.x * s}, CVector3f{0.0f, size.y * ct, 0.0f},
                CVector3f{size.z * s, 0.0f, size.z * c}};
    box.centre = centre;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

}  // namespace

// Boxes laid against the faces of every sample level (centred near a corner of a face, so many
// touch it and many clear it): the test that passes over faces beyond the box's reach answers
// as the one that clips every face.
TEST(VolumeFree, PassingOverFacesBeyondTheBoxChangesNoAnswer)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        // The triangles' reach tables, as a level load builds them.
        CScene scene = level.level.scene;
        for (CModelEx& object : scene.models_vec)
            object.trireach_table.build(object.model);
        ASSERT_FALSE(scene.models_vec.empty()) << level.name;
        testsupport::UnitDraw draw{77};
        int free = 0, taken = 0;
        for (int k = 0; k < 1500; ++k) {
            const CModel& mesh =
                scene.models_vec[static_cast<std::size_t>(draw() * static_cast<float>(scene.models_vec.size()))].model;
            if (mesh.verts_vec.empty())
                continue;
            const CVector3f& at = mesh.verts_vec[static_cast<std::size_t>(draw() * static_cast<float>(mesh.verts_vec.size()))];
            const CVector3f size{30.0f + 40.0f * draw(), 60.0f + 140.0f * draw(), 30.0f + 40.0f * draw()};
            const CVector3f off{(draw() - 0.5f) * size.x * 1.5f, (draw() - 0.5f) * size.y * 1.5f,
                                (draw() - 0.5f) * size.z * 1.5f};
            const CBox box = turnedbox(at + off, size, 6.2831853f * draw(), k % 4 == 0 ? 0.2f * draw() : 0.0f);
            const bool answer = isvolumefree(scene, box, 0);
            SCOPED_TRACE(testing::Message() << level.name << " box " << k << " at (" << box.centre.x << ", "
                                            << box.centre.y << ", " << box.centre.z << ")");
            ASSERT_EQ(isvolumefreewithin(scene, box, 0), answer);
            (answer ? free : taken) += 1;
        }
        EXPECT_GT(free, 100) << level.name;
        EXPECT_GT(taken, 100) << level.name;
    }
}

} // namespace GAME_TEST_FILE
