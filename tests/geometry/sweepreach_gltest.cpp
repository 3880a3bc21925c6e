#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "base/random.h"
#include "geometry/octreequery.h"
#include "geometry/sweep.h"
#include "player/locomotionframe.h"
#include "shell/ogl.h"
#include "support/collisionworld.h"
#include "tests/common/playtest.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

bool samebits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool samebits(const CVector3f& a, const CVector3f& b)
{
    return samebits(a.x, b.x) && samebits(a.y, b.y) && samebits(a.z, b.z);
}

// What the sweeps met, by kind (none, face, edge, corner), so a comparison is known to have
// covered every way a sweep ends.
struct Tally {
    int kinds[4] = {};
    int probes[2] = {};  // segment probes that missed, that hit
};

// The sweep reading the level's reach table gives what testing every gathered triangle gives,
// to the bit: flags, owner, kind, triangle, edge, t and point.
void expectsamesweep(const CScene& scene, const CAnimModel& character, const CVector3f& motion, Tally& tally,
                     const std::string& where)
{
    CCollResult fast, plain;
    const bool a = sweepcollbboxtris(scene, character, motion, fast);
    const bool b = sweepcollbboxtrisplain(scene, character, motion, plain);
    ASSERT_EQ(a, b) << where;
    ASSERT_TRUE(fast.hit == plain.hit && fast.edgehit == plain.edgehit && fast.model == plain.model &&
                fast.isdoor == plain.isdoor && fast.kind == plain.kind && fast.triangle == plain.triangle &&
                fast.edge == plain.edge && samebits(fast.t, plain.t) && samebits(fast.point, plain.point))
        << where << ": kind " << fast.kind << " / " << plain.kind << ", t " << fast.t << " / " << plain.t;
    ++tally.kinds[plain.kind & 3];
}

// A segment probe passing over triangles out of its reach gives what testing every gathered
// triangle gives, to the bit, climbing walls only or not.
void expectsameprobe(CScene& scene, CAnimModel& character, const CVector3f& start, const CVector3f& motion,
                     Tally& tally, const std::string& where)
{
    const std::vector<std::uint32_t> nodes;
    const CLocomotionFrame frame{scene, character, nodes, 0, 0, 0, {}};
    for (const bool climbable : {false, true}) {
        const CCollResult fast = segmentprobe(frame, start, motion, climbable);
        const CCollResult plain = segmentprobeplain(frame, start, motion, climbable);
        ASSERT_TRUE(fast.hit == plain.hit && fast.model == plain.model && fast.isdoor == plain.isdoor &&
                    fast.kind == plain.kind && fast.triangle == plain.triangle && samebits(fast.t, plain.t) &&
                    samebits(fast.point, plain.point))
            << where << " climbable " << climbable << ": t " << fast.t << " / " << plain.t;
        ++tally.probes[plain.hit != 0 ? 1 : 0];
    }
}

// A hero-sized ellipsoid stood off the collision-enabled triangles of every sample level,
// gathered from the level's octree as the game gathers, swept down, into the triangle, along
// it and up.
TEST(SweepReach, SampleLevelsSweepAsEveryTriangleTested)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        SCOPED_TRACE(level.name);
        PlayTest play(level.name);
        ASSERT_TRUE(play.loaded());
        CScene& scene = play.scene();
        for (const CModelEx& model : scene.models_vec)
            ASSERT_NE(model.trireach_table.of(model.model), nullptr) << "the load worked out every object's reach";

        Tally tally;
        std::size_t triangles = 0;
        for (const CModelEx& model : scene.models_vec)
            triangles += model.colltest != 0 ? model.model.trifaces_vec.size() : 0;
        // About four hundred places per level, spread over all its triangles.
        const std::size_t stride = triangles / 400 + 1;
        std::size_t seen = 0;
        std::vector<std::uint32_t> nodes;
        for (std::size_t m = 0; m < scene.models_vec.size(); ++m) {
            const CModelEx& model = scene.models_vec[m];
            if (model.colltest == 0)
                continue;
            for (std::size_t t = 0; t < model.model.trifaces_vec.size(); ++t, ++seen) {
                if (seen % stride != 0)
                    continue;
                const CTriangle& tri = model.model.trifaces_vec[t];
                const CVector3f normal = tri.plane.unitnormal();
                const CVector3f middle = (tri.cornerpoints[0] + tri.cornerpoints[1] + tri.cornerpoints[2]) * (1.0f / 3.0f);
                // Off its middle, and off its first corner, where edges and corners are met.
                for (const CVector3f& near : {middle, tri.cornerpoints[0] + (tri.cornerpoints[0] - middle) * 0.2f}) {
                    const CVector3f centre = near + normal * 45.0f;
                    CAnimModel character = collisionworld::makecharacter(centre, {20, 50, 20});
                    character.enlargedbox = collisionworld::makecube(centre, 400.0f);
                    nodes.clear();
                    collectoctreenodesinbox(scene, character.enlargedbox, nodes, 0);
                    collectcollbboxtris(scene, character, nodes);
                    const CVector3f motions[] = {scene.floorprobe, normal * -60.0f, {30, 0, 0}, {0, 0, -30},
                                                 {-21, -5, 21}, {0, 40, 0}};
                    const std::string where = "object " + std::to_string(m) + " triangle " + std::to_string(t);
                    for (const CVector3f& motion : motions) {
                        expectsamesweep(scene, character, motion, tally, where);
                        expectsameprobe(scene, character, centre, motion * 2.0f, tally, where);
                    }
                }
            }
        }
        EXPECT_GT(tally.kinds[CCollResult::kind_none], 0);
        EXPECT_GT(tally.kinds[CCollResult::kind_face], 0);
        EXPECT_GT(tally.kinds[CCollResult::kind_edge], 0);
        EXPECT_GT(tally.kinds[CCollResult::kind_corner], 0);
        EXPECT_GT(tally.probes[0], 0);
        EXPECT_GT(tally.probes[1], 0);
    }
}

// Townsfolk walking the town with its limit raised to 50: after each frame every one's own
// gathering, from where the frame left him, swept by the floor probe and by steps all round.
TEST(SweepReach, TownsfolkWalkingTheTownSweepAsEveryTriangleTested)
{
    gamesrand(35);
    PlayTest play("Town");
    ASSERT_TRUE(play.loaded());
    const std::uint32_t limit = npcmaximum;
    npcmaximum = 50;
    Tally tally;
    std::size_t most = 0;
    play.play(15.0, [&](int frame) {
        CScene& s = play.scene();
        most = std::max(most, s.NPCs_vec.size());
        if (frame % 3 != 0)
            return;
        for (std::size_t i = 0; i < s.NPCs_vec.size(); ++i) {
            CAnimModel& body = s.NPCs_vec[i].animmodel;
            const std::string where = "frame " + std::to_string(frame) + " civilian " + std::to_string(i);
            expectsamesweep(s, body, s.floorprobe, tally, where);
            for (const CVector3f& step : {CVector3f{25, 0, 0}, CVector3f{18, -4, 18}, CVector3f{0, 0, 25},
                                          CVector3f{-18, 0, 18}, CVector3f{-25, -4, 0}, CVector3f{-18, 0, -18},
                                          CVector3f{0, 0, -25}, CVector3f{18, -4, -18}}) {
                expectsamesweep(s, body, step, tally, where);
                // The settling probe down from ahead of him.
                expectsameprobe(s, body, body.collsphere.centre + step, {0, -150, 0}, tally, where);
            }
            // Straight at corners of what he gathered, where edges and corners are met.
            const std::vector<CAnimModel::CCollBBoxTri>& gathered = body.collbboxtris_vec;
            for (std::size_t k = 0; k < gathered.size(); k += gathered.size() / 4 + 1) {
                const CTriangle& tri = collbboxtrimodel(s, gathered[k]).model.trifaces_vec[gathered[k].tri_index];
                const CVector3f& corner = tri.cornerpoints[k % 3];
                const CVector3f beyond = corner + (corner - tri.cornerpoints[(k + 1) % 3]) * 0.1f;
                expectsamesweep(s, body, beyond - body.collsphere.centre, tally, where);
            }
        }
    });
    npcmaximum = limit;
    EXPECT_GE(most, 12u) << "a crowd came";
    EXPECT_GT(tally.kinds[CCollResult::kind_none], 0);
    EXPECT_GT(tally.kinds[CCollResult::kind_face], 0);
    EXPECT_GT(tally.kinds[CCollResult::kind_edge] + tally.kinds[CCollResult::kind_corner], 0);
    EXPECT_GT(tally.probes[1], 0);
}

}  // namespace

} // namespace GAME_TEST_FILE
