#include "geometry/sightline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "geometry/octreequery.h"
#include "geometry/sweep.h"
#include "geometry/triangle.h"
#include "render/door.h"
#include "render/targeting.h"
#include "scene/scene.h"
#include "tools/gamefolder.h"
#include "tests/common/unitdraw.h"

namespace GAME_TEST_FILE {

namespace {

// A fixed sequence of numbers in [0, 1).
CBox cube(const CVector3f& centre, const CVector3f& half)
{
    CBox box;
    box.axes = {CVector3f{2.0f * half.x, 0.0f, 0.0f}, CVector3f{0.0f, 2.0f * half.y, 0.0f},
                CVector3f{0.0f, 0.0f, 2.0f * half.z}};
    box.centre = centre;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

// The octree leaves round `centre` as the movement hints gather them.
std::vector<std::uint32_t> nodesround(const CScene& scene, const CVector3f& centre, const CVector3f& half)
{
    std::vector<std::uint32_t> nodes;
    collectoctreenodesinbox(scene, cube(centre, half), nodes, 0);
    return nodes;
}

// The same leaves, each with its box.
std::vector<CSightLeaf> leavesround(const CScene& scene, const CVector3f& centre, const CVector3f& half)
{
    std::vector<CSightLeaf> leaves;
    for (const std::uint32_t node : nodesround(scene, centre, half)) {
        CSightLeaf leaf;
        leaf.node = node;
        boxreach(scene.octreenodes_vec[node].box, leaf.lo, leaf.hi);
        leaves.push_back(leaf);
    }
    return leaves;
}

// Each sample level twice: as made in code, its triangles' reach unknown (the early reject reads
// their corners), and with the reach of each worked out as the level load does.
std::vector<std::pair<std::string, CScene>> levelsbothways()
{
    std::vector<std::pair<std::string, CScene>> out;
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        out.emplace_back(level.name + " (no reach table)", level.level.scene);
        out.emplace_back(level.name + " (reach tables as loaded)", level.level.scene);
        buildcollisionreach(out.back().second);
    }
    return out;
}

// Round many places of every sample level, lines as the hints ask them (from his feet to some
// 450 away, up and down, some reaching past the gathered box): the faces gathered into cells
// answer as the leaves they came from, and as every triangle of every collision-tested model
// and door; the whole octree from its root answers the same.
TEST(SightLine, CellsLeavesOctreeAndEveryFaceGiveOneAnswer)
{
    const CVector3f half{500.0f, 450.0f, 500.0f};
    for (const auto& [name, scene] : levelsbothways()) {
        ASSERT_FALSE(scene.octreenodes_vec.empty()) << name;
        const CBox& root = scene.octreenodes_vec.front().box;
        CVector3f rootlo, roothi;
        boxreach(root, rootlo, roothi);
        testsupport::UnitDraw draw{2024};
        CSightFaces faces;
        int blocked = 0, clear = 0;
        for (int place = 0; place < 40; ++place) {
            const CVector3f centre{rootlo.x + (roothi.x - rootlo.x) * draw(), 100.0f * draw(),
                                   rootlo.z + (roothi.z - rootlo.z) * draw()};
            const std::vector<CSightLeaf> leaves = leavesround(scene, centre, half);
            faces.gather(scene, nodesround(scene, centre, half), cube(centre, half));
            for (int k = 0; k < 60; ++k) {
                const float reach = k % 10 == 0 ? 700.0f : 450.0f;
                const CVector3f a = centre + CVector3f{(draw() - 0.5f) * 200.0f, (draw() - 0.7f) * 200.0f,
                                                       (draw() - 0.5f) * 200.0f};
                const CVector3f b = a + CVector3f{(draw() - 0.5f) * 2.0f * reach, (draw() - 0.6f) * 400.0f,
                                                  (draw() - 0.5f) * 2.0f * reach} *
                                            (k % 3 == 0 ? 0.1f : 1.0f);
                const CSightLine line(a, b);
                std::size_t fromcells = 0, fromleaves = 0;  // read, not compared: the bench times them
                const bool answer = sightblockedeveryface(scene, a, b);
                const bool inbox = line.lo.x >= centre.x - half.x &&
                                   line.hi.x <= centre.x + half.x && line.lo.z >= centre.z - half.z &&
                                   line.hi.z <= centre.z + half.z && line.lo.y >= centre.y - half.y &&
                                   line.hi.y <= centre.y + half.y;
                SCOPED_TRACE(testing::Message() << name << ": (" << a.x << ", " << a.y << ", " << a.z << ") to ("
                                                << b.x << ", " << b.y << ", " << b.z << ")");
                // The leaves round a place know only the faces near it: a line out of their box
                // is not theirs to answer.
                if (inbox) {
                    ASSERT_EQ(sightblockedamong(scene, leaves, line, &fromleaves), answer);
                    ASSERT_EQ(faces.blocked(scene, line, &fromcells), answer);
                }
                ASSERT_EQ(sightblocked(scene, a, b), answer);
                (answer ? blocked : clear) += 1;
            }
        }
        EXPECT_GT(blocked, 100) << name;
        EXPECT_GT(clear, 100) << name;
    }
}

// A segment across the middle of a door's thinnest side, a little longer than the door is thick.
std::pair<CVector3f, CVector3f> acrossdoor(const CPhyscAnimModel_Door& door)
{
    const CBox& box = door.modelex.modelbox;
    std::size_t thin = 0;
    for (std::size_t k = 1; k < 3; ++k)
        if (length(box.axes[k]) < length(box.axes[thin]))
            thin = k;
    const CVector3f across = box.axes[thin] * (1.0f + 20.0f / length(box.axes[thin]));
    return {box.centre - across * 0.5f, box.centre + across * 0.5f};
}

// The game sees a door where its swing has put it: shut, a line through its doorway is blocked;
// swung open, the same line passes, through every form of the test. A door the game does not
// collide with blocks nothing.
TEST(SightLine, AShutDoorBlocksAndAnOpenOneDoesNot)
{
    bool seen = false;
    for (auto& [name, scene] : levelsbothways()) {
        for (std::size_t d = 0; d < scene.scenedoors.size(); ++d) {
            SCOPED_TRACE(testing::Message() << name << ", door " << d);
            seen = true;
            CPhyscAnimModel_Door& door = scene.scenedoors[d];
            ASSERT_EQ(door.angle, 0.0f) << "laid shut";
            const auto [a, b] = acrossdoor(door);
            const CVector3f middle = door.modelex.modelbox.centre;
            const std::vector<CSightLeaf> leaves = leavesround(scene, middle, {500.0f, 450.0f, 500.0f});
            CSightFaces faces;
            faces.gather(scene, nodesround(scene, middle, {500.0f, 450.0f, 500.0f}), cube(middle, {500.0f, 450.0f, 500.0f}));
            EXPECT_TRUE(sightblocked(scene, a, b));
            EXPECT_TRUE(sightblockedamong(scene, leaves, CSightLine(a, b)));
            EXPECT_TRUE(faces.blocked(scene, CSightLine(a, b)));

            door.modelex.colltest = 0;
            faces.gather(scene, nodesround(scene, middle, {500.0f, 450.0f, 500.0f}), cube(middle, {500.0f, 450.0f, 500.0f}));
            EXPECT_FALSE(sightblockedeveryface(scene, a, b)) << "a door the game walks through";
            EXPECT_FALSE(sightblocked(scene, a, b));
            EXPECT_FALSE(faces.blocked(scene, CSightLine(a, b)));
            door.modelex.colltest = 1;

            // Swung wide, far from anyone who could stop it.
            const CBox nobody = cube({1.0e5f, 1.0e5f, 1.0e5f}, {10.0f, 10.0f, 10.0f});
            ASSERT_TRUE(door.use(1000));
            for (std::uint32_t t = 1000; t < 20000 && door.state == 1; t += 40)
                door.update(t, nobody);
            ASSERT_GT(door.angle, 1.0f) << "opened";
            faces.gather(scene, nodesround(scene, middle, {500.0f, 450.0f, 500.0f}), cube(middle, {500.0f, 450.0f, 500.0f}));
            bool doorcrossed = false;
            for (const CTriangle& tri : door.modelex.model.trifaces_vec) {
                CVector3f q;
                float t = 0.0f;
                doorcrossed = doorcrossed || segmenttriangle(tri, (a + b) * 0.5f, (b - a) * 0.5f, q, t);
            }
            EXPECT_FALSE(doorcrossed) << "the open door stands out of the doorway";
            EXPECT_FALSE(sightblockedeveryface(scene, a, b)) << "the doorway is open";
            EXPECT_FALSE(sightblocked(scene, a, b));
            EXPECT_FALSE(faces.blocked(scene, CSightLine(a, b)));
        }
    }
    EXPECT_TRUE(seen) << "a sample level has a door";
}

// A model the game does not collide with (a fountain's spray, say) lets a line through its
// faces; the same faces made solid block it.
TEST(SightLine, FacesTheGameDoesNotCollideWithDoNotBlock)
{
    int tried = 0;
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        CScene scene = level.level.scene;
        for (CModelEx& object : scene.models_vec) {
            if (object.colltest != 0 || object.model.trifaces_vec.empty())
                continue;
            // Through the middle of its first face, along the face's normal.
            const CTriangle& tri = object.model.trifaces_vec[0];
            const CVector3f centre = (tri.cornerpoints[0] + tri.cornerpoints[1] + tri.cornerpoints[2]) * (1.0f / 3.0f);
            const CVector3f n = tri.plane.unitnormal() * 3.0f;
            if (sightblockedeveryface(scene, centre - n, centre + n))
                continue;  // a solid face right there as well
            ++tried;
            EXPECT_FALSE(sightblocked(scene, centre - n, centre + n)) << level.name;
            object.colltest = 1;
            EXPECT_TRUE(sightblocked(scene, centre - n, centre + n)) << level.name;
            object.colltest = 0;
        }
    }
    EXPECT_GT(tried, 0) << "a sample level has a model the game does not collide with";
}

} // namespace

} // namespace GAME_TEST_FILE
