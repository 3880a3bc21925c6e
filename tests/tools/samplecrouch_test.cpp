#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/bones.h"
#include "anim/motionswitch.h"
#include "anim/rootbone.h"
#include "anim/skinning.h"
#include "render/camera.h"
#include "tools/samplehero.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

constexpr std::size_t kRightThigh = static_cast<std::size_t>(samplelevel::kRightThigh);
constexpr std::size_t kRightCalf = 2;
constexpr std::size_t kLeftThigh = 4;
constexpr std::size_t kLeftCalf = 5;
constexpr std::size_t kChest = 10;
constexpr std::size_t kNeck = 31;
constexpr std::size_t kHead = 32;

template <class Track>
void restart(Track& track, std::uint32_t start)
{
    track.starttime = start;
    track.elapsedtime = 0;
    track.prevkey = -1;
    track.currkey = 0;
}

constexpr std::uint32_t kStart = 1000;

// Every bone of the hero into motion `id`, started at kStart.
void startmotion(CAnimModel& hero, std::int32_t id)
{
    for (CBone& bone : hero.bones_vec) {
        const std::int32_t index = findmotion(bone, id);
        EXPECT_GE(index, 0);
        bone.currindex = bone.nextindex = index;
        bone.currid = bone.wantedid = id;
        CAnimotion& motion = bone.animotions_vec[static_cast<std::size_t>(index)];
        motion.finished = 0;
        restart(motion.transforms.animpos, kStart);
        restart(motion.transforms.animrot, kStart);
        restart(motion.transforms.animscale, kStart);
    }
    hero.legsmotion = hero.torsomotion = hero.armsmotion = hero.headmotion = id;
}

// The hero posed by the game's own bone walk and skinning `ms` into motion `id` on every bone,
// facing +z at the origin.
CAnimModel posed(std::int32_t id, std::uint32_t ms)
{
    CAnimModel hero = samplehero::makehero({}, 7);
    startmotion(hero, id);
    hero.bones_vec[CAnimModel::bone_root].rotation = hero.globalrot.rotation;
    CCamera camera;
    updatebones(hero, kStart + ms, CBoneWalkInput{}, camera);
    hero.skinnedverts_vec.resize(hero.modelpos0.verts_vec.size());
    skincharacter(hero);
    return hero;
}

std::uint32_t lastkey(const CAnimModel& hero, std::int32_t id)
{
    const CBone& root = hero.bones_vec[CAnimModel::bone_root];
    return root.animotions_vec[static_cast<std::size_t>(findmotion(root, id))].transforms.animrot.rotkeys.back().time;
}

struct Extent {
    CVector3f lo, hi;
};

// The box round `points`, each read by `at`.
template <class Points, class At>
Extent extentof(const Points& points, At at)
{
    Extent e{at(points.front()), at(points.front())};
    for (const auto& p : points)
        for (int k = 0; k < 3; ++k) {
            e.lo[k] = std::min(e.lo[k], at(p)[k]);
            e.hi[k] = std::max(e.hi[k], at(p)[k]);
        }
    return e;
}

// The box round his drawn skin, from the pelvis.
Extent skinextent(const CAnimModel& hero)
{
    return extentof(hero.skinnedverts_vec, [](const CToRenderVertData& v) { return v.position; });
}

// How far the top of his head stands over the highest point of the rest of him behind it: what
// a view from behind him, level with his head, sees of it.
float headclearsbody(const CAnimModel& hero)
{
    std::vector<bool> ownhead(hero.skinnedverts_vec.size(), false);
    for (const std::size_t b : {kNeck, kHead})
        for (const CVertsData& v : hero.bones_vec[b].influencedverts_vec)
            ownhead[v.vertexindex] = true;
    const float front = hero.bones_vec[kHead].position.z;
    float head = -1.0e6f, body = -1.0e6f;
    for (std::size_t i = 0; i < hero.skinnedverts_vec.size(); ++i) {
        const CVector3f& p = hero.skinnedverts_vec[i].position;
        if (ownhead[i])
            head = std::max(head, p.y);
        else if (p.z < front)
            body = std::max(body, p.y);
    }
    return head - body;
}

struct PoseCase {
    const char* name;
    std::int32_t motion;
    float fraction;  // of the motion's length
    bool feetflat;   // squatting on his soles, not kneeling on all fours
};

// Squatting, crawling and up on a top after the climb, seen from behind by the follow view: his
// head stands above his hips and knees and above everything between it and the view, his back
// rises from the hips to the shoulders; his skin stays within the squatting volume's height,
// width and back (his head and hands may reach ahead of it: the crawl keeps them out of walls),
// and rests on the floor under it.
TEST(SampleCrouch, HisBackAndHeadShowFromBehindWithinTheSquattingVolume)
{
    const PoseCase cases[] = {
        {"squatting still", SQ_SQUOTED, 0.5f, true},
        {"squatted down", SQ_SQUOTING, 1.0f, true},
        {"turning squatted", SQ_RIGHT_CRAWLTURN, 0.5f, true},
        {"on a top after the climb", HA_HANG_TOSQUOTED, 1.0f, true},
        {"crawling", SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, 0.5f, false},
        {"crawling back", SQ_BC_LEFTFOOT_CRAWL_CONTINUE, 0.25f, false},
        {"crawling sideways", SQ_LEFT_CRAWLSTRAFE_CONTINUE, 0.75f, false},
    };
    const CAnimModel model = samplehero::makehero({}, 7);
    const std::array<CVector3f, 6>& squat = model.animposehelpers[posture_squatting].points;
    const float top = squat[0].y, floor = squat[1].y;
    const Extent standing = extentof(model.modelpos0.verts_vec, [](const CVector3f& v) { return v; });
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CAnimModel hero = posed(c.motion, static_cast<std::uint32_t>(c.fraction * lastkey(model, c.motion)));
        const auto at = [&](std::size_t b) { return hero.bones_vec[b].position; };
        EXPECT_GT(at(kHead).y, at(CAnimModel::bone_root).y + 10.0f) << "his head not over his hips";
        EXPECT_GT(at(kHead).y, std::max(at(kRightCalf).y, at(kLeftCalf).y) + 20.0f) << "his head not over his knees";
        EXPECT_GT(at(kChest).y, at(CAnimModel::bone_root).y) << "his back folded down";
        EXPECT_GT(at(kNeck).y, at(kChest).y) << "his back folded down";
        EXPECT_GT(headclearsbody(hero), 15.0f) << "his head hidden behind his body";
        const Extent e = skinextent(hero);
        EXPECT_LE(e.hi.y, top + 0.5f) << "over the squatting volume";
        EXPECT_NEAR(e.lo.y, floor, 3.0f) << "not resting on the floor";
        EXPECT_GE(e.lo.x, standing.lo.x - 0.5f) << "wider than he stands";
        EXPECT_LE(e.hi.x, standing.hi.x + 0.5f) << "wider than he stands";
        EXPECT_GE(e.lo.z, squat[5].z - 0.5f) << "behind the squatting volume";
        // Knees bent: squatting each thigh reaches forward more than down; crawling the knees
        // come forward under his belly, one at least low over the floor.
        float lowestknee = 1.0e6f;
        for (const std::size_t thigh : {kRightThigh, kLeftThigh}) {
            const CVector3f knee = at(thigh + 1) - at(thigh);
            lowestknee = std::min(lowestknee, at(thigh + 1).y);
            EXPECT_GT(knee.z, c.feetflat ? -knee.y : 0.0f) << "thigh " << thigh << " not bent forward";
        }
        if (!c.feetflat) {
            EXPECT_LT(lowestknee, floor + 20.0f) << "his knees high off the floor";
        }
    }
}

// Squatting down lowers his pelvis from standing to its squatting height over the same floor,
// rising takes it back, and the squat to pick goes down and back up; at every key of each his
// lowest point rests on the floor as his legs fold.
TEST(SampleCrouch, SquattingDownAndRisingCarryThePelvisWithTheLegs)
{
    const CAnimModel model = samplehero::makehero({}, 7);
    const float drop = samplehero::pelvisheight - samplehero::squatpelvisheight;
    EXPECT_NEAR(-model.animposehelpers[posture_squatting].points[1].y, samplehero::squatpelvisheight, 1e-4f);
    struct Case {
        std::int32_t motion;
        float startheight;  // of the pelvis over the floor
        float travel;       // over the motion
    };
    for (const Case& c : {Case{SQ_SQUOTING, samplehero::pelvisheight, -drop},
                          Case{ST_UNSQUOTING, samplehero::squatpelvisheight, drop},
                          Case{ST_SQUOTING_TOPICK, samplehero::pelvisheight, 0.0f}}) {
        SCOPED_TRACE(c.motion);
        const CBone& root = model.bones_vec[CAnimModel::bone_root];
        const CAnimotion& motion = root.animotions_vec[static_cast<std::size_t>(findmotion(root, c.motion))];
        const auto& keys = motion.transforms.animpos.poskeys.get();
        EXPECT_NEAR(keys.back().pos.y, c.travel, 1e-3f);
        for (const CPosKey& key : keys) {
            SCOPED_TRACE(key.time);
            const CAnimModel hero = posed(c.motion, key.time);
            const float lowest = skinextent(hero).lo.y + c.startheight + key.pos.y;
            EXPECT_NEAR(lowest, 0.0f, 1.0f) << "off the floor";
        }
    }
}

// The squat to pick is down, his hands at the floor before his feet, at every key at which the
// item may be taken (root keys 30 to 36), and stands him up again before its end, whose last
// step of travel the game leaves out.
TEST(SampleCrouch, TheSquatToPickIsDownWithHandsAtTheFloorThroughThePickKeys)
{
    const CAnimModel model = samplehero::makehero({}, 7);
    const CBone& root = model.bones_vec[CAnimModel::bone_root];
    const CAnimotion& motion = root.animotions_vec[static_cast<std::size_t>(findmotion(root, ST_SQUOTING_TOPICK))];
    const auto& rot = motion.transforms.animrot.rotkeys.get();
    const auto& pos = motion.transforms.animpos.poskeys.get();
    ASSERT_GE(rot.size(), 37u);
    ASSERT_EQ(pos.size(), rot.size());
    const float drop = samplehero::pelvisheight - samplehero::squatpelvisheight;
    for (std::size_t k = 30; k <= 36; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pos[k].time, rot[k].time);
        const CAnimModel hero = posed(ST_SQUOTING_TOPICK, rot[k].time);
        const float floor = -samplehero::pelvisheight - pos[k].pos.y;
        EXPECT_NEAR(pos[k].pos.y, -drop, 1e-3f) << "not down";
        for (const std::int32_t hand : {samplelevel::kRightHand, samplelevel::kLeftHand}) {
            const CVector3f at = hero.bones_vec[static_cast<std::size_t>(hand)].position;
            EXPECT_LT(at.y - floor, 20.0f) << "hand " << hand << " off the floor";
            EXPECT_GT(at.z, hero.bones_vec[3].position.z) << "hand " << hand << " behind his feet";
        }
    }
    EXPECT_EQ(pos[pos.size() - 2].pos.y, 0.0f) << "still down before the end";
    EXPECT_EQ(rot.back().rot, CQuaternion{}) << "his pelvis tipped";
}

// How far ahead of his pelvis his head's skin reaches.
float headreach(const CAnimModel& hero)
{
    float reach = -1.0e6f;
    for (const std::size_t b : {kNeck, kHead})
        for (const CVertsData& v : hero.bones_vec[b].influencedverts_vec)
            reach = std::max(reach, hero.skinnedverts_vec[v.vertexindex].position.z);
    return reach;
}

// The crawl stops with his head short of a wall and goes back to the crouch on the spot: the
// crouch's head, and the head on the way from the crawl to it, may reach no farther ahead than
// the crawl's head at any point of its stride, or it would go into the wall.
TEST(SampleCrouch, TheCrouchsHeadReachesNoFartherAheadThanTheCrawls)
{
    const CAnimModel model = samplehero::makehero({}, 7);
    float crawl = 1.0e6f;
    for (const float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        for (const std::int32_t id : {SQ_FC_RIGHTFOOT_CRAWL_CONTINUE, SQ_FC_LEFTFOOT_CRAWL_CONTINUE})
            crawl = std::min(crawl, headreach(posed(id, static_cast<std::uint32_t>(f * lastkey(model, id)))));
    struct Case {
        const char* name;
        std::int32_t motion;
        float fraction;
    };
    for (const Case& c : {Case{"squatting still", SQ_SQUOTED, 0.5f}, Case{"crawl stopping", SQ_FC_RIGHTFOOT_CRAWL_STOP, 0.5f},
                          Case{"crawl stopped", SQ_FC_LEFTFOOT_CRAWL_STOP, 1.0f}, Case{"turning", SQ_RIGHT_CRAWLTURN, 0.5f}}) {
        SCOPED_TRACE(c.name);
        const float reach = headreach(posed(c.motion, static_cast<std::uint32_t>(c.fraction * lastkey(model, c.motion))));
        EXPECT_LE(reach, crawl + 0.5f);
    }
}

// Squatting on a floor at height 0, the room his rise asks for starts just over that floor:
// lower, the floor itself would fill it and he could never stand up again.
TEST(SampleCrouch, TheRoomToRiseFromTheSquatStartsOverItsFloor)
{
    CAnimModel hero = samplehero::makehero({0.0f, samplehero::squatpelvisheight, 0.0f}, 7);
    startmotion(hero, ST_UNSQUOTING);
    hero.posture = posture_standing;
    hero.flags[CAnimModel::flag_risecleared] = 0;
    CQuaternion view;
    updaterootbone(hero, kStart + 10, view, false);
    ASSERT_EQ(hero.bones_vec[CAnimModel::bone_root].currid, ST_UNSQUOTING);
    float lowest = hero.standupbox.corners[0].y, highest = lowest;
    for (const CVector3f& c : hero.standupbox.corners) {
        lowest = std::min(lowest, c.y);
        highest = std::max(highest, c.y);
    }
    EXPECT_GT(lowest, 0.0f) << "the floor fills the room to rise";
    EXPECT_LT(lowest, 5.0f) << "the room to rise starts well over the floor";
    EXPECT_GT(highest, samplehero::pelvisheight + hero.animposehelpers[posture_standing].points[0].y - 5.0f);
}

} // namespace

} // namespace GAME_TEST_FILE
