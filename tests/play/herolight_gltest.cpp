#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "scene/worldrecords.h"
#include "tests/common/playtest.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// What the lamp adds to the drawn corners of the hero's skin (their colour less the ambient
// term), on average, on either side of him across the line to `towards`: the corners more
// than 5 units nearer to it, and those more than 5 units farther.
struct Sides {
    float near = 0.0f;
    float far = 0.0f;
};

Sides lampbyside(const CAnimModel& hero, const CVector3f& ambient, const CVector3f& towards)
{
    CVector3f along = towards - hero.position;
    along.y = 0.0f;
    along = unit(along);
    const CModel& skin = hero.modelpos0;
    float sums[2] = {0.0f, 0.0f};
    int counts[2] = {0, 0};
    for (std::size_t t = 0; t < skin.trifaces_vec.size(); ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t corner = 3 * t + k;
            const float* p = skin.verts_array.data() + 3 * corner;
            const float* c = skin.vertcolors_array.data() + 4 * corner;
            const float side = (p[0] - hero.position.x) * along.x + (p[2] - hero.position.z) * along.z;
            if (side > -5.0f && side < 5.0f)
                continue;
            const std::uint32_t ci = skin.trifaces_vec[t].colorindices[k];
            const CVector3f vc = ci < skin.vertcolors_vec.size() ? skin.vertcolors_vec[ci] : CVector3f{1.0f, 1.0f, 1.0f};
            const int s = side > 0.0f ? 0 : 1;
            sums[s] += (c[0] - vc.x * ambient.x) + (c[1] - vc.y * ambient.y) + (c[2] - vc.z * ambient.z);
            ++counts[s];
        }
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    return {sums[0] / static_cast<float>(counts[0] > 0 ? counts[0] : 1),
            sums[1] / static_cast<float>(counts[1] > 0 ? counts[1] : 1)};
}

// Begun as a player begins, the hero stands by the start lamp: the half of him facing it is
// lit, the half turned away keeps the ambient colour.
TEST(PlayHeroLight, TheSideFacingTheStartLampIsTheBrighterOne)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    // The lights seen in one frame light him in the next.
    play.frames(2);
    const CAnimModel& hero = play.hero();
    ASSERT_GE(hero.nearestlight_index, 0);
    const CLightObject& lamp = play.scene().lightobjects_vec.at(static_cast<std::size_t>(hero.nearestlight_index));
    const Sides sides = lampbyside(hero, play.scene().sceneambient, lamp.position);
    EXPECT_GT(sides.near, 1.5f * sides.far) << "facing the lamp " << sides.near << ", turned away " << sides.far;
    play.expectnoboxes();
}

}  // namespace

} // namespace GAME_TEST_FILE
