/*
 * Checks which time stamps of a scene pauseshift moves by the length of a pause and which it
 * leaves alone. pausedscene builds a scene whose stamps are drawn from one StampValues counter,
 * and stamps lists a reader for each stamp it compares, with whether a move is expected. The
 * parameterised test shifts a copy of the scene and compares it with the original through those
 * readers, so a new kind of stamp needs a value in the first and an entry in the second. Two
 * further tests cover a billboard halfway along its path and a bone whose current motion index is
 * out of range.
 */
#include "shell/pauseshift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/billboard.h"
#include "scene/scene.h"

namespace GAME_TEST_FILE {

namespace {

// Every stamp starts at its own value just below the wrap, so a shift crosses it.
class StampValues {
public:
    // Steps before returning, so the first value is 0xFFFFFE07. pausedscene draws 71 values, the
    // last being 0xFFFFFFF1; the 74th would pass the wrap by itself and start again near 0. As the
    // values differ, a stamp overwritten with its neighbour's value shows up as a wrong number.
    std::uint32_t next()
    {
        value_ += 7;
        return value_;
    }

private:
    // 512 below the wrap. The first value drawn, shifted by 30000, wraps to 29495, and the shorter
    // pause of 6144 takes it to 5639.
    std::uint32_t value_ = 0xFFFFFE00u;
};

// Draws the starts in the order rotation, position, scale, which is also how trackstart numbers
// the tracks.
CAnimotion motion(StampValues& v)
{
    CAnimotion m;
    m.transforms.animrot.starttime = v.next();
    m.transforms.animpos.starttime = v.next();
    m.transforms.animscale.starttime = v.next();
    return m;
}

// Bone 0 plays the second of two motions; bone 1 plays its only motion, whose rotation
// track has not started.
std::vector<CBone> bones(StampValues& v)
{
    std::vector<CBone> b(2);
    b[0].animotions_vec = {motion(v), motion(v)};
    // A shift that took the first motion instead of the current one would move the wrong three
    // stamps and fail on both.
    b[0].currindex = 1;
    b[1].animotions_vec = {motion(v)};
    // The value drawn for this track is replaced, so the bone still uses up three. A shift that
    // ignored the zero would turn it into the pause length, and the track would then look started.
    b[1].animotions_vec[0].transforms.animrot.starttime = 0;
    b[1].currindex = 0;
    return b;
}

// The stamps go into a template and are read back from the CNPC built from it, so the constructor
// has to carry them over. changeractive sets nothing but the flag: the idle rules get their stamps
// either way, which lets the test tell a rule that was skipped from one that was never set.
CNPC civilian(StampValues& v, bool changeractive)
{
    CNPC_Template t;
    t.lastseentime = v.next();
    // A length and not a point in time, like the head turn's duration below. Adding the pause to
    // it would make the civilian wait longer, so 5000 is expected back unchanged.
    t.walkwaittime = 5000;
    t.waitstarttime = v.next();
    t.deathtime = v.next();
    t.alarmtime = v.next();
    t.posetime = v.next();
    t.animmodel.bones_vec = bones(v);
    t.staringcontrol.starttime = v.next();
    t.staringcontrol.duration = 5000;
    t.autoanimchange.isactive = changeractive ? 1 : 0;
    t.autoanimchange.animchangedata_vec.resize(2);
    for (CNPC::CAutoAnimChange::CAnimChangeData& rule : t.autoanimchange.animchangedata_vec)
        rule.lastchangetime = v.next();
    return CNPC(t);
}

// The four stamps are set whether or not the flags are on. With the flags off the start tick is
// still expected to move, while the matrix, texture and path stamps are expected to stay.
CBillBoard billboard(StampValues& v, bool animated)
{
    CBillBoard b;
    b.animatematrix = animated ? 1 : 0;
    b.animatetextures = animated ? 1 : 0;
    b.haspath = animated ? 1 : 0;
    b.starttick = v.next();
    b.lastmatrixstep = v.next();
    b.lasttexturechange = v.next();
    b.lastpathrestart = v.next();
    return b;
}

// A level frozen in mid-game with every kind of time stamp set.
CScene pausedscene()
{
    StampValues v;
    CScene s;
    s.hero.bones_vec = bones(v);
    s.hero.jumpphysc.lasttick = v.next();
    s.hero.fallphysc.lasttick = v.next();
    s.hero.globalrot.lastturntick = v.next();
    s.hero.animmodelaccess.vitalstick = v.next();
    s.hero.headmousecontrol.returnstart = v.next();
    s.NPCs_vec.push_back(civilian(v, true));
    s.NPCs_vec.push_back(civilian(v, false));
    // The positions matter to stamps(): billboard 0 is the animated one and billboard 1 the still
    // one, just as civilian 0 has active idle rules and civilian 1 inactive ones.
    s.billboardsmanager.billboards_vec = {billboard(v, true), billboard(v, false)};
    // The model's billboard has its animation flags on, yet its start is expected to stay, as are
    // the emitter's and the decal's stamps. This catches a shift that treats a model's own lists
    // like the scene's billboard list.
    s.models_vec.resize(1);
    s.models_vec[0].billboardsmanager_model.billboards_vec = {billboard(v, true)};
    s.models_vec[0].particleemittermanager_model.particleemitter_vec.resize(1);
    s.models_vec[0].particleemittermanager_model.particleemitter_vec[0].lastemission = v.next();
    s.models_vec[0].decalsmanager_model.decals_vec.resize(1);
    s.models_vec[0].decalsmanager_model.decals_vec[0].creationtime = v.next();
    s.scenedoors.resize(3);
    // The door clock is signed, so these values are stored as negative numbers. The reader in
    // stamps() casts them back, which keeps the comparison in unsigned arithmetic.
    for (CPhyscAnimModel_Door& door : s.scenedoors)
        door.lasttick = static_cast<std::int32_t>(v.next());
    // One leaf after another lists door 2.
    s.visibledoors_vec = {2, 0, 2};
    s.dynlights_vec.resize(1);
    s.dynlights_vec[0].starttime = v.next();
    s.itemspicked_vec.resize(1);
    s.itemspicked_vec[0].starttime = v.next();
    s.hudflash.onstart = v.next();
    s.hudflash.offstart = v.next();
    s.npcspawnsession.lasttime = v.next();
    s.fixedcamstart = v.next();
    return s;
}

// The name goes into the failure message, read fetches the value from whichever scene it is given,
// and moves decides whether the pause is added to the expected value.
struct Stamp {
    std::string name;
    std::function<std::uint32_t(const CScene&)> read;
    bool moves;
};

// The indexes are not checked, so they must fit what bones() builds: bone 0 has motions 0 and 1,
// bone 1 has motion 0 alone. Track 0 is rotation, 1 is position and any other number is scale.
std::uint32_t trackstart(const CAnimModel& m, std::size_t bone, std::size_t motionindex, int track)
{
    const CTransforms& t = m.bones_vec[bone].animotions_vec[motionindex].transforms;
    return track == 0 ? t.animrot.starttime : track == 1 ? t.animpos.starttime : t.animscale.starttime;
}

// Relies on the list sizes and positions that pausedscene sets up, so the two have to change
// together. The readers take the scene as an argument instead of holding one, so the same list
// serves the scene before and after the shift.
std::vector<Stamp> stamps()
{
    std::vector<Stamp> list;
    const char* const tracks[] = {"rotation", "position", "scale"};
    for (int track = 0; track < 3; ++track) {
        const std::string name = tracks[track];
        // The lambdas copy the track number, because they are called after the loop has ended and
        // a reference to it would dangle.
        list.push_back({"hero bone 0 playing motion, " + name,
                        [=](const CScene& s) { return trackstart(s.hero, 0, 1, track); }, true});
        list.push_back({"hero bone 0 other motion, " + name,
                        [=](const CScene& s) { return trackstart(s.hero, 0, 0, track); }, false});
        list.push_back({"civilian bone 0 playing motion, " + name,
                        [=](const CScene& s) { return trackstart(s.NPCs_vec[0].animmodel, 0, 1, track); }, true});
        list.push_back({"civilian bone 0 other motion, " + name,
                        [=](const CScene& s) { return trackstart(s.NPCs_vec[0].animmodel, 0, 0, track); }, false});
    }
    // A start of 0 marks a track not yet started.
    list.push_back({"hero bone 1 rotation not started", [](const CScene& s) { return trackstart(s.hero, 1, 0, 0); },
                    false});
    list.push_back({"hero bone 1 position", [](const CScene& s) { return trackstart(s.hero, 1, 0, 1); }, true});

    list.push_back({"hero jump clock", [](const CScene& s) { return s.hero.jumpphysc.lasttick; }, true});
    list.push_back({"hero fall clock", [](const CScene& s) { return s.hero.fallphysc.lasttick; }, true});
    list.push_back({"hero last turn", [](const CScene& s) { return s.hero.globalrot.lastturntick; }, true});
    list.push_back({"hero vitals", [](const CScene& s) { return s.hero.animmodelaccess.vitalstick; }, true});
    // The one hero clock here that is expected to stay; the jump, fall, turn and vitals clocks
    // above move.
    list.push_back({"hero head look return", [](const CScene& s) { return s.hero.headmousecontrol.returnstart; },
                    false});

    list.push_back({"civilian last seen", [](const CScene& s) { return s.NPCs_vec[0].lastseentime; }, true});
    list.push_back({"civilian walk wait", [](const CScene& s) { return s.NPCs_vec[0].waitstarttime; }, true});
    list.push_back({"civilian death", [](const CScene& s) { return s.NPCs_vec[0].deathtime; }, true});
    list.push_back({"civilian alarm", [](const CScene& s) { return s.NPCs_vec[0].alarmtime; }, true});
    list.push_back({"civilian reaction", [](const CScene& s) { return s.NPCs_vec[0].posetime; }, true});
    list.push_back({"civilian wait time (a length)", [](const CScene& s) { return s.NPCs_vec[0].walkwaittime; },
                    false});
    list.push_back({"civilian head turn", [](const CScene& s) { return s.NPCs_vec[0].staringcontrol.starttime; },
                    true});
    list.push_back({"civilian head turn length", [](const CScene& s) { return s.NPCs_vec[0].staringcontrol.duration; },
                    false});
    // The two civilians carry the same rules and differ in the active flag, so these pairs show
    // that the flag decides whether a rule's stamp moves.
    for (std::size_t r = 0; r < 2; ++r) {
        list.push_back({"active idle rule " + std::to_string(r),
                        [=](const CScene& s) { return s.NPCs_vec[0].autoanimchange.animchangedata_vec[r].lastchangetime; },
                        true});
        list.push_back({"inactive idle rule " + std::to_string(r),
                        [=](const CScene& s) { return s.NPCs_vec[1].autoanimchange.animchangedata_vec[r].lastchangetime; },
                        false});
    }
    list.push_back({"second civilian last seen", [](const CScene& s) { return s.NPCs_vec[1].lastseentime; }, true});

    // The written return type keeps the result a reference into the scene. Without it the lambda
    // would copy a whole billboard for each read.
    const auto scenebb = [](const CScene& s, std::size_t i) -> const CBillBoard& {
        return s.billboardsmanager.billboards_vec[i];
    };
    list.push_back({"animated billboard start", [=](const CScene& s) { return scenebb(s, 0).starttick; }, true});
    list.push_back({"animated billboard matrix step", [=](const CScene& s) { return scenebb(s, 0).lastmatrixstep; },
                    true});
    list.push_back({"animated billboard flip-book", [=](const CScene& s) { return scenebb(s, 0).lasttexturechange; },
                    true});
    list.push_back({"animated billboard path", [=](const CScene& s) { return scenebb(s, 0).lastpathrestart; }, true});
    list.push_back({"still billboard start", [=](const CScene& s) { return scenebb(s, 1).starttick; }, true});
    list.push_back({"still billboard matrix step", [=](const CScene& s) { return scenebb(s, 1).lastmatrixstep; },
                    false});
    list.push_back({"still billboard flip-book", [=](const CScene& s) { return scenebb(s, 1).lasttexturechange; },
                    false});
    list.push_back({"still billboard path", [=](const CScene& s) { return scenebb(s, 1).lastpathrestart; }, false});

    list.push_back({"model billboard",
                    [](const CScene& s) { return s.models_vec[0].billboardsmanager_model.billboards_vec[0].starttick; },
                    false});
    list.push_back({"model emitter",
                    [](const CScene& s) {
                        return s.models_vec[0].particleemittermanager_model.particleemitter_vec[0].lastemission;
                    },
                    false});
    list.push_back({"decal", [](const CScene& s) { return s.models_vec[0].decalsmanager_model.decals_vec[0].creationtime; },
                    false});

    // Doors 0 and 2 are the ones named in visibledoors_vec, hence the test for 1 as the door that
    // stays.
    for (std::size_t d = 0; d < 3; ++d)
        list.push_back({"door " + std::to_string(d),
                        [=](const CScene& s) { return static_cast<std::uint32_t>(s.scenedoors[d].lasttick); },
                        d != 1});

    list.push_back({"dynamic light", [](const CScene& s) { return s.dynlights_vec[0].starttime; }, false});
    list.push_back({"pickup notice", [](const CScene& s) { return s.itemspicked_vec[0].starttime; }, false});
    list.push_back({"heads-up flash on", [](const CScene& s) { return s.hudflash.onstart; }, false});
    list.push_back({"heads-up flash off", [](const CScene& s) { return s.hudflash.offstart; }, false});
    list.push_back({"spawn session", [](const CScene& s) { return s.npcspawnsession.lasttime; }, false});
    list.push_back({"fixed camera idle", [](const CScene& s) { return s.fixedcamstart; }, false});
    return list;
}

struct Pause {
    const char* name;
    std::uint32_t from;
    std::uint32_t to;
};

class PauseShift : public testing::TestWithParam<Pause> {};

TEST_P(PauseShift, MovesExactlyTheListedStampsByThePauseLength)
{
    // Unsigned subtraction gives the right length even when the tick count wraps during the pause:
    // 0x00000800 minus 0xFFFFF000 is 0x1800, which is 6144.
    const std::uint32_t pause = GetParam().to - GetParam().from;
    const CScene before = pausedscene();
    CScene after = before;
    pauseshift(after, pause);
    for (const Stamp& stamp : stamps()) {
        // The sum wraps in 32 bits just as the tick count does. For the pause of length 0 the
        // moving and the staying stamps must both read as before.
        const std::uint32_t expected = stamp.read(before) + (stamp.moves ? pause : 0u);
        EXPECT_EQ(stamp.read(after), expected) << stamp.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, PauseShift,
                         testing::Values(Pause{"thirtySeconds", 100000, 130000},
                                         Pause{"acrossTheWrap", 0xFFFFF000u, 0x00000800u},
                                         Pause{"none", 4242, 4242}),
                         [](const testing::TestParamInfo<Pause>& info) { return std::string(info.param.name); });

// Moving only its start tick would restart the run on resuming, the other way round.
TEST(PauseShiftPath, ABillboardOnAToAndFroPathGoesOnFromWhereThePauseFoundIt)
{
    // At 10400 the run that began at 10000 is 400 ticks into its interval of 1000. The shift by
    // 30000 should put the restart stamp at 40000, so that 40400 is again 400 ticks in. Left at
    // 10000, the stamp would be 30400 ticks old, far beyond the interval.
    CScene scene;
    CBillBoard walker;
    walker.texture_ids_vec = {1};
    walker.haspath = 1;
    walker.pathupdown = 1;
    walker.pathinterval = 1000;
    walker.pathvector = {100.0f, 0.0f, 0.0f};
    walker.starttick = 10000;
    walker.lastpathrestart = 10000;
    scene.billboardsmanager.billboards_vec = {walker};
    // Taken after the list has been assigned, since replacing or growing the vector would leave
    // this reference dangling.
    CBillBoard& live = scene.billboardsmanager.billboards_vec[0];
    const CVector3f eye{0.0f, 0.0f, -500.0f};
    live.update(10400, 400, eye);
    const CVector3f paused = live.pos;
    const float direction = live.pathdir;
    // Guards against a hollow pass: a walker that had not left its base position could satisfy the
    // comparison below without the path having gone on at all.
    ASSERT_NE(paused, walker.basepos);

    pauseshift(scene, 30000);
    // The tick is the only argument that differs from the first call, and it differs by exactly
    // the pause.
    live.update(40400, 400, eye);
    EXPECT_EQ(live.pos, paused);
    EXPECT_EQ(live.pathdir, direction);
}

TEST(PauseShiftBounds, ABoneOnAMotionItDoesNotHaveIsLeftAlone)
{
    CScene scene;
    scene.hero.bones_vec.resize(2);
    scene.hero.bones_vec[0].animotions_vec.resize(1);
    // The start is not zero, so the track counts as started. It would become 510 if an index out
    // of range fell back to motion 0.
    scene.hero.bones_vec[0].animotions_vec[0].transforms.animrot.starttime = 10;
    // Index 3 lies past the single motion, and -1 below goes with a bone that has no motions, so
    // both ends of the range are tried.
    scene.hero.bones_vec[0].currindex = 3;
    scene.hero.bones_vec[1].currindex = -1;
    const CScene before = scene;
    pauseshift(scene, 500);
    EXPECT_EQ(scene.hero.bones_vec, before.hero.bones_vec);
}

} // namespace

} // namespace GAME_TEST_FILE
