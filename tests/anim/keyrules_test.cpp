/*
 * Checks how pressed keys lead a character from one motion to the next. Each test builds a
 * seven-bone character, hangs key rules on its motion data, calls ombrelkeyboardupdate and reads
 * back the four motion slots, the finished marks on the bones, the posture, the flags and the
 * heading. The update looks for a rule in the current motion data, applies its target to the whole
 * body or the legs alone, at once or when the playing motion has ended, and then turns the body by
 * the arrows if the data now current allows it. The last test covers selectanimodata, which picks
 * motion data by motion id.
 */
#include "anim/keyrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "base/oncebox.h"
#include "platform/headless/headless.h"

namespace GAME_TEST_FILE {

namespace {

using Keys = std::vector<std::string>;

// Larger than the longest pause subtracted from it, 5000 ms, so the unsigned tick stays positive.
constexpr std::uint32_t kRulesNow = 10000;

// Motions every bone of the test character holds, in this order.
const std::vector<std::int32_t> kMotions = {ST_STAND,         ST_FRONT_SLIDE, ST_FRONT_NORMALJUMP, HA_HANG,
                                            ST_RIGHT_TURN,    ST_FALLING,     TOTARGET_WEAPON,     DEATH_FALL,
                                            HA_HANG_SWING};

// Motion data of the test character, by index.
enum Data : std::int32_t { data_stand, data_turn, data_hang, data_slide, data_jump, data_swing, data_count };

// Bone 0 the root (first torso bone), 1 and 2 legs, 3 torso, 4 and 5 arms, 6 head.
CAnimModel character()
{
    CAnimModel c;
    c.bones_vec.resize(7);
    c.rootbone_index = CAnimModel::bone_root;
    // Each bone gets the same motions in the same order, so one index from motionindex fits them
    // all.
    for (CBone& bone : c.bones_vec) {
        for (std::int32_t id : kMotions) {
            CAnimotion motion;
            motion.id = id;
            motion.finished = 0;
            bone.animotions_vec.push_back(motion);
        }
    }
    c.legbonesids_vec = {1, 2};
    // The root counts as a torso bone here, yet the cases below expect it to be marked together
    // with the legs when the legs change alone.
    c.torsobonesids_vec = {0, 3};
    c.armbonesids_vec = {4, 5};
    c.headbonesids_vec = {6};
    c.animodata_vec.resize(data_count);
    c.animodata_vec[data_stand].animoid = ST_STAND;
    c.animodata_vec[data_turn].animoid = ST_RIGHT_TURN;
    c.animodata_vec[data_hang].animoid = HA_HANG;
    // Hang and swing alone are given the hanging posture; the other data keep their default, which
    // the ledge cases rely on.
    c.animodata_vec[data_hang].posture = posture_hanging;
    c.animodata_vec[data_slide].animoid = ST_FRONT_SLIDE;
    c.animodata_vec[data_jump].animoid = ST_FRONT_NORMALJUMP;
    c.animodata_vec[data_swing].animoid = HA_HANG_SWING;
    c.animodata_vec[data_swing].posture = posture_hanging;
    c.curanimodata_index = data_stand;
    // Cases that expect a slot to stay untouched look for this 0.
    c.legsmotion = c.torsomotion = c.armsmotion = c.headmotion = 0;
    return c;
}

std::size_t motionindex(std::int32_t id)
{
    // The id must be one of kMotions. For an unknown id the result is 9, one past the last motion
    // of a bone; TOTARGET_WEAPON gives 6.
    return static_cast<std::size_t>(std::find(kMotions.begin(), kMotions.end(), id) - kMotions.begin());
}

// Every bone of `bones` plays `id`, finished or not.
void play(CAnimModel& c, const std::vector<std::uint32_t>& bones, std::int32_t id, bool finished)
{
    // Sets the bones but not the four motion slots. A case that needs a slot to agree, such as
    // armsmotion, sets it itself.
    for (std::uint32_t b : bones) {
        CBone& bone = c.bones_vec[b];
        bone.currindex = static_cast<std::int32_t>(motionindex(id));
        bone.currid = id;
        bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished = finished ? 1 : 0;
    }
}

void playall(CAnimModel& c, std::int32_t id, bool finished)
{
    for (std::uint32_t b = 0; b < c.bones_vec.size(); ++b)
        play(c, {b}, id, finished);
}

bool isfinished(const CAnimModel& c, std::uint32_t bone)
{
    // Reads the mark of the motion the bone plays now, so currindex must be valid; marks on its
    // other motions do not count.
    const CBone& b = c.bones_vec[bone];
    return b.animotions_vec[static_cast<std::size_t>(b.currindex)].finished != 0;
}

// Which of bones 0..6 have their current motion marked finished, as a string of 0 and 1.
std::string finishedmarks(const CAnimModel& c)
{
    // Bone 0 comes first, so "1110000" means the root and both legs.
    std::string s;
    for (std::uint32_t b = 0; b < c.bones_vec.size(); ++b)
        s += isfinished(c, b) ? '1' : '0';
    return s;
}

// The target motion and the data index are independent. Some cases pair a motion with the data of
// another, such as ST_RIGHT_TURN with data_hang, to show that the posture comes from the data.
CPressedKeysSettings rule(const Keys& keys, std::int32_t target, std::int32_t data, bool immediate)
{
    CPressedKeysSettings r;
    r.pressedkeys_vec = keys;
    r.instepanimoid = target;
    r.instepanimodata_index = data;
    r.immediate = immediate ? 1 : 0;
    return r;
}

// A rule that needs the upper body in step, with its legs-only target.
CPressedKeysSettings needsinstep(const Keys& keys, std::int32_t legstarget, std::int32_t legsdata, bool immediate)
{
    // The full-body target is fixed at ST_FALLING. The cases using this helper keep the arms out
    // of step, so ST_FALLING in a slot would mean that the wrong target was taken.
    CPressedKeysSettings r = rule(keys, ST_FALLING, data_jump, immediate);
    r.needsinstep = 1;
    r.legsanimoid = legstarget;
    r.legsanimodata_index = legsdata;
    return r;
}

// Rules are tried in the order they are added, and by default they go to the data that character()
// makes current.
void addrule(CAnimModel& c, const CPressedKeysSettings& r, std::int32_t data = data_stand)
{
    c.animodata_vec[static_cast<std::size_t>(data)].pressedkeyssettings_vec.push_back(r);
}

// The order is legs, torso, arms, head, and the expected arrays below follow it.
std::array<std::int32_t, 4> slots(const CAnimModel& c)
{
    return {c.legsmotion, c.torsomotion, c.armsmotion, c.headmotion};
}

class KeyRules : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // Which boxes have been shown is remembered beyond a single test. Without forgetting them,
        // an error shown earlier would be logged only, and the test for the first box would fail.
        forgetshownboxes();
    }
    void TearDown() override { forgetshownboxes(); }
};

// One key rule application: the character as set up, the keys pressed, what must hold.
struct KeyRuleCase {
    const char* name;
    std::function<void(CAnimModel&)> setup;
    Keys keys;
    std::function<void(const CAnimModel&)> check;
};

const Keys kUp{"UP"};
const Keys kUpQuote{"UP", "QUOTE"};

std::vector<KeyRuleCase> rulecases()
{
    return {
        {"exact list in order and length",
         [](CAnimModel& c) {
             // The same keys in another order, and then a shorter list. Both lead to
             // ST_RIGHT_TURN, so a loose match would show in the slot; just the third rule fits.
             addrule(c, rule({"QUOTE", "UP"}, ST_RIGHT_TURN, data_turn, true));
             addrule(c, rule(kUp, ST_RIGHT_TURN, data_turn, true));
             addrule(c, rule(kUpQuote, ST_FALLING, data_jump, true));
         },
         kUpQuote,
         [](const CAnimModel& c) {
             EXPECT_EQ(c.legsmotion, ST_FALLING);
             EXPECT_EQ(c.curanimodata_index, data_jump);
         }},
        {"first of two equal rules",
         [](CAnimModel& c) {
             addrule(c, rule(kUp, ST_RIGHT_TURN, data_turn, true));
             addrule(c, rule(kUp, ST_FALLING, data_jump, true));
         },
         kUp, [](const CAnimModel& c) { EXPECT_EQ(c.legsmotion, ST_RIGHT_TURN); }},
        {"disabled rule skipped",
         [](CAnimModel& c) {
             CPressedKeysSettings off = rule(kUp, ST_FALLING, data_jump, true);
             off.enabled = 0;
             addrule(c, off);
             addrule(c, rule(kUp, ST_RIGHT_TURN, data_turn, true));
         },
         kUp, [](const CAnimModel& c) { EXPECT_EQ(c.legsmotion, ST_RIGHT_TURN); }},
        {"immediate in step: four slots, every group marked",
         [](CAnimModel& c) {
             CPressedKeysSettings r = rule(kUp, ST_RIGHT_TURN, data_hang, true);
             // Each pair is a value and the flag it goes to: flag 2 becomes 1, flag 13 becomes 7,
             // then flag 2 goes back to 0. The repeated flag makes the order visible.
             r.colltestconfigdata_vec = {{1, 2}, {7, 13}, {0, 2}};
             r.funccalls_vec = {5, 0, 1};
             addrule(c, r);
             // Both restart marks are cleared and the velocities are made non-zero, so that the
             // effect of the rule's calls can be seen.
             c.jumpphysc.restart = 0;
             c.fallphysc.restart = 0;
             c.fallphysc.fallvelocity = {1.0f, 2.0f, 3.0f};
             c.fallphysc.carriedvelocity = {4.0f, 5.0f, 6.0f};
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{ST_RIGHT_TURN, ST_RIGHT_TURN, ST_RIGHT_TURN, ST_RIGHT_TURN}));
             EXPECT_EQ(finishedmarks(c), "1111111");
             EXPECT_EQ(c.curanimodata_index, data_hang);
             EXPECT_EQ(c.posture, posture_hanging);
             EXPECT_EQ(c.flags[2], 0) << "switches apply in order";
             EXPECT_EQ(c.flags[13], 7);
             EXPECT_EQ(c.jumpphysc.restart, 1);
             EXPECT_EQ(c.fallphysc.restart, 1);
             EXPECT_EQ(c.fallphysc.fallvelocity, CVector3f{});
             EXPECT_EQ(c.fallphysc.carriedvelocity, CVector3f{});
         }},
        {"immediate with the arms in a weapon motion: legs alone",
         [](CAnimModel& c) {
             // The bones and the slot both go to the weapon motion, which puts the upper body out
             // of step. A rule without needsinstep then still applies its ordinary target, but to
             // the legs alone.
             play(c, {4, 5}, TOTARGET_WEAPON, false);
             c.armsmotion = TOTARGET_WEAPON;
             addrule(c, rule(kUp, ST_RIGHT_TURN, data_turn, true));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{ST_RIGHT_TURN, 0, TOTARGET_WEAPON, 0}));
             EXPECT_EQ(finishedmarks(c), "1110000") << "the root and the legs only";
             EXPECT_EQ(c.curanimodata_index, data_turn);
         }},
        {"needs the upper body in step: the legs-only target without switches or calls",
         [](CAnimModel& c) {
             // Just the arm bones are changed and armsmotion stays 0, so being in step has to be
             // judged from the bones.
             play(c, {4, 5}, TOTARGET_WEAPON, false);
             CPressedKeysSettings r = needsinstep(kUp, HA_HANG_SWING, data_swing, true);
             // The switch and the calls belong to the full-body target; flag 5 and both restart
             // marks must stay 0.
             r.colltestconfigdata_vec = {{1, 5}};
             r.funccalls_vec = {0, 1};
             addrule(c, r);
             c.jumpphysc.restart = 0;
             c.fallphysc.restart = 0;
             c.flags[CAnimModel::flag_onledge] = 1;
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{HA_HANG_SWING, 0, 0, 0}));
             EXPECT_EQ(c.posture, posture_hanging);
             EXPECT_EQ(c.curanimodata_index, data_swing);
             EXPECT_EQ(finishedmarks(c), "1110000");
             EXPECT_EQ(c.flags[5], 0);
             EXPECT_EQ(c.flags[CAnimModel::flag_onledge], 1) << "no ledge rule";
             EXPECT_EQ(c.jumpphysc.restart, 0);
             EXPECT_EQ(c.fallphysc.restart, 0);
         }},
        {"legs-only deferred while the legs play on: posture alone",
         [](CAnimModel& c) {
             // The arms have ended but the legs have not, so the deferred change has to wait. The
             // two marks expected on bones 4 and 5 are the ones set here.
             play(c, {4, 5}, TOTARGET_WEAPON, true);
             addrule(c, needsinstep(kUp, HA_HANG_SWING, data_swing, false));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(c.posture, posture_hanging) << "set before anything else";
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
             EXPECT_EQ(c.curanimodata_index, data_stand);
             EXPECT_EQ(finishedmarks(c), "0000110");
         }},
        {"legs-only deferred once the legs' motion ended",
         [](CAnimModel& c) {
             play(c, {4, 5}, TOTARGET_WEAPON, false);
             // One leg bone is enough: bone 1, the first of the leg list, answers for both legs,
             // while bone 2 plays on.
             play(c, {1}, ST_STAND, true);
             addrule(c, needsinstep(kUp, HA_HANG_SWING, data_swing, false));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{HA_HANG_SWING, 0, 0, 0}));
             EXPECT_EQ(c.curanimodata_index, data_swing);
             EXPECT_EQ(finishedmarks(c), "0100000") << "nothing marked";
         }},
        {"hanging led to a standing motion of the hanging posture hangs on",
         [](CAnimModel& c) {
             // On the ledge, ST_STAND with data of the hanging posture is replaced by HA_HANG. The
             // current data must then be that of HA_HANG, not the data_swing named by the rule.
             c.flags[CAnimModel::flag_onledge] = 1;
             addrule(c, rule(kUp, ST_STAND, data_swing, true));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{HA_HANG, HA_HANG, HA_HANG, HA_HANG}));
             EXPECT_EQ(c.curanimodata_index, data_hang);
             EXPECT_EQ(c.flags[CAnimModel::flag_onledge], 1);
         }},
        {"hanging led to a standing posture leaves the ledge",
         [](CAnimModel& c) {
             c.flags[CAnimModel::flag_onledge] = 1;
             // The same target motion as in the case above, but data_stand does not hang. The
             // posture of the target data therefore decides between staying on the ledge and
             // leaving it.
             addrule(c, rule(kUp, ST_STAND, data_stand, true));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(c.legsmotion, ST_STAND);
             EXPECT_EQ(c.flags[CAnimModel::flag_onledge], 0);
         }},
        {"hanging led to a hang keeps the ledge",
         [](CAnimModel& c) {
             c.flags[CAnimModel::flag_onledge] = 1;
             addrule(c, rule(kUp, HA_HANG_SWING, data_swing, true));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(c.legsmotion, HA_HANG_SWING);
             EXPECT_EQ(c.curanimodata_index, data_swing);
             EXPECT_EQ(c.flags[CAnimModel::flag_onledge], 1);
         }},
        {"slide into a jump, immediate",
         [](CAnimModel& c) {
             // The slide is set on the bones alone while legsmotion stays 0, so slidejumpmotion
             // must be read from the bones, and before the slot changes.
             playall(c, ST_FRONT_SLIDE, true);
             addrule(c, rule(kUp, ST_FRONT_NORMALJUMP, data_jump, true), data_stand);
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(c.legsmotion, ST_FRONT_NORMALJUMP);
             EXPECT_EQ(c.flags[CAnimModel::flag_slidejump], 1);
             EXPECT_EQ(c.slidejumpmotion, ST_FRONT_SLIDE);
         }},
        {"slide into a jump, deferred",
         [](CAnimModel& c) {
             playall(c, ST_FRONT_SLIDE, true);
             // The deferred twin of the case above: the jump starts all the same, but the slide is
             // not recorded.
             addrule(c, rule(kUp, ST_FRONT_NORMALJUMP, data_jump, false), data_stand);
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{ST_FRONT_NORMALJUMP, ST_FRONT_NORMALJUMP,
                                                              ST_FRONT_NORMALJUMP, ST_FRONT_NORMALJUMP}));
             EXPECT_EQ(c.flags[CAnimModel::flag_slidejump], 0);
             EXPECT_EQ(c.slidejumpmotion, NONE);
             EXPECT_EQ(c.curanimodata_index, data_jump);
             EXPECT_EQ(finishedmarks(c), "1111111") << "as they were";
         }},
        {"slide into a jump on the legs alone, immediate",
         [](CAnimModel& c) {
             // With the arms in a weapon motion, just the legs go over to the jump, and an
             // immediate change records the slide here too.
             playall(c, ST_FRONT_SLIDE, false);
             play(c, {4, 5}, TOTARGET_WEAPON, false);
             addrule(c, needsinstep(kUp, ST_FRONT_NORMALJUMP, data_jump, true));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(c.legsmotion, ST_FRONT_NORMALJUMP);
             EXPECT_EQ(c.flags[CAnimModel::flag_slidejump], 1);
             EXPECT_EQ(c.slidejumpmotion, ST_FRONT_SLIDE);
         }},
        {"deferred: legs still playing, arms finished",
         [](CAnimModel& c) {
             // The arm bones answer for the whole upper body: torso and head change slots although
             // their own bones are unfinished.
             play(c, {4, 5}, ST_STAND, true);
             // Turn motion with hanging data and a switch on flag 3: data, posture and switch all
             // have to wait until the legs change.
             CPressedKeysSettings r = rule(kUp, ST_RIGHT_TURN, data_hang, false);
             r.colltestconfigdata_vec = {{1, 3}};
             addrule(c, r);
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{0, ST_RIGHT_TURN, ST_RIGHT_TURN, ST_RIGHT_TURN}));
             EXPECT_EQ(c.curanimodata_index, data_stand) << "only the legs' change moves the data on";
             EXPECT_EQ(c.posture, posture_standing);
             EXPECT_EQ(c.flags[3], 0);
         }},
        {"deferred: legs finished, arms playing",
         [](CAnimModel& c) {
             // The mirror of the case above. The legs' change brings data, posture and switch with
             // it, and the upper body keeps its slots.
             play(c, {1, 2}, ST_STAND, true);
             CPressedKeysSettings r = rule(kUp, ST_RIGHT_TURN, data_hang, false);
             r.colltestconfigdata_vec = {{1, 3}};
             addrule(c, r);
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{ST_RIGHT_TURN, 0, 0, 0}));
             EXPECT_EQ(c.curanimodata_index, data_hang);
             EXPECT_EQ(c.posture, posture_hanging);
             EXPECT_EQ(c.flags[3], 1);
             EXPECT_EQ(finishedmarks(c), "0110000") << "no marking";
         }},
        {"deferred: hanging legs finished, the upper body follows the hang",
         [](CAnimModel& c) {
             // The legs change first and their target becomes HA_HANG. The upper body, finished as
             // well, has to take that replaced motion and not the rule's ST_STAND, or the body
             // would be split between two motions.
             playall(c, ST_STAND, true);
             c.flags[CAnimModel::flag_onledge] = 1;
             addrule(c, rule(kUp, ST_STAND, data_swing, false));
         },
         kUp,
         [](const CAnimModel& c) {
             EXPECT_EQ(slots(c), (std::array<std::int32_t, 4>{HA_HANG, HA_HANG, HA_HANG, HA_HANG}));
             EXPECT_EQ(c.curanimodata_index, data_hang);
         }},
    };
}

TEST_F(KeyRules, FirstMatchingRuleApplies)
{
    for (const KeyRuleCase& rc : rulecases()) {
        SCOPED_TRACE(rc.name);
        // A fresh character for every case, so no flag, slot or rule carries over to the next.
        CAnimModel c = character();
        rc.setup(c);
        ombrelkeyboardupdate(c, rc.keys, 0, 0, kRulesNow);
        rc.check(c);
    }
    // An empty list confirms that a rule was found in every case, since a missing match shows an
    // error box.
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(KeyRules, JumpsFallsDeathsAndTheDeadIgnoreKeysAndArrows)
{
    struct Case {
        std::int32_t legs;
        bool dead;
    };
    for (const Case& k : {Case{ST_FRONT_NORMALJUMP, false}, Case{ST_FALLING, false}, Case{DEATH_FALL, false},
                          Case{ST_STAND, true}}) {
        SCOPED_TRACE(k.legs);
        CAnimModel c = character();
        // The legs are marked finished, so waiting for their motion to end cannot be the reason
        // that nothing happens.
        play(c, c.legbonesids_vec, k.legs, true);
        c.flags[CAnimModel::flag_isdead] = k.dead ? 1 : 0;
        // Turning is allowed and the right arrow is held in both calls, so an unchanged character
        // also proves that the arrows are ignored.
        c.animodata_vec[data_stand].turnallowed = 1;
        addrule(c, rule(kUp, ST_RIGHT_TURN, data_turn, true));
        const CAnimModel before = c;
        ombrelkeyboardupdate(c, kUp, 1, 0, kRulesNow);
        // No rule lists DOWN. As no box appears either, the update must leave before it searches
        // the rules.
        ombrelkeyboardupdate(c, {"DOWN"}, 1, 0, kRulesNow);
        EXPECT_EQ(c, before);
    }
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(KeyRules, ArrowsTurnAQuarterTurnASecondCappedAt112Ms)
{
    struct Case {
        const char* name;
        std::uint32_t since;  // ms since the last turn
        std::uint8_t right, left;
        bool allowed;
        float turn;           // expected change of the heading angle
        bool stamped;         // the last turn time becomes now
    };
    // A quarter turn a second is about 1.5708 rad/s: 0.04 s gives 0.0628319 and the cap of 0.112 s
    // gives 0.1759292. Turning right lowers the angle. Without the cap, the 5000 ms pause would
    // turn the body by about 7.85 rad in one frame.
    const Case cases[] = {
        {"right, 40 ms", 40, 1, 0, true, -0.0628319f, true},
        {"left, 40 ms", 40, 0, 1, true, 0.0628319f, true},
        {"both: right only", 40, 1, 1, true, -0.0628319f, true},
        {"a pause is capped", 5000, 1, 0, true, -0.17592919f, true},
        {"112 ms exactly", 112, 0, 1, true, 0.17592919f, true},
        {"turning not allowed", 40, 1, 1, false, 0.0f, false},
        {"no arrow", 40, 0, 0, true, 0.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CAnimModel c = character();
        // The rule is immediate, so its target data is already current when the arrows are
        // handled.
        c.animodata_vec[data_turn].turnallowed = k.allowed ? 1 : 0;
        // The rule's target data decides, not the data current at the call.
        c.animodata_vec[data_stand].turnallowed = k.allowed ? 0 : 1;
        addrule(c, rule(kUp, ST_RIGHT_TURN, data_turn, true));
        // Starting from a non-zero angle shows that the turn is added to the heading and does not
        // replace it.
        c.globalrot.setangle(1.0f);
        c.globalrot.lastturntick = kRulesNow - k.since;
        ombrelkeyboardupdate(c, kUp, k.right, k.left, kRulesNow);
        EXPECT_NEAR(c.globalrot.angle - 1.0f, k.turn, 1e-6f);
        // The heading is a rotation about +y, so w and y follow from half the angle; the
        // quaternion must be kept in step with the angle.
        EXPECT_FLOAT_EQ(c.globalrot.rotation.w, std::cos(c.globalrot.angle / 2.0f));
        EXPECT_FLOAT_EQ(c.globalrot.rotation.y, std::sin(c.globalrot.angle / 2.0f));
        // The tick moves on just when the body turns. It therefore grows old while no arrow is
        // held, which is why the next turn needs the cap.
        EXPECT_EQ(c.globalrot.lastturntick, k.stamped ? kRulesNow : kRulesNow - k.since);
    }
}

TEST_F(KeyRules, NoMatchShowsOneBoxThenLogsAndStillTurns)
{
    CAnimModel c = character();
    c.animodata_vec[data_stand].turnallowed = 1;
    // The one rule needs UP and QUOTE, so UP alone finds no match.
    addrule(c, rule(kUpQuote, ST_RIGHT_TURN, data_turn, true));
    c.globalrot.lastturntick = kRulesNow - 40;
    const CAnimModel before = c;

    testing::internal::CaptureStderr();
    // The first miss shows the box and the next two are logged. The first two calls turn right by
    // 40 ms each, and the third has no arrow, so the heading ends at -0.1256638.
    ombrelkeyboardupdate(c, kUp, 1, 0, kRulesNow);
    ombrelkeyboardupdate(c, kUp, 1, 0, kRulesNow + 40);
    ombrelkeyboardupdate(c, kUp, 0, 0, kRulesNow + 80);
    const std::string log = testing::internal::GetCapturedStderr();

    const std::vector<platform::headless::Box>& boxes = platform::headless::messageboxes();
    // Fatal, because the lines below read boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].text, "Animotion Sync Error: - ombrelkeyboardupdate(...)");
    EXPECT_EQ(log, "ERROR: Animotion Sync Error: - ombrelkeyboardupdate(...) (repeated)\n"
                   "ERROR: Animotion Sync Error: - ombrelkeyboardupdate(...) (repeated)\n");
    EXPECT_NEAR(c.globalrot.angle, -2.0f * 0.0628319f, 1e-6f);
    // The heading was meant to change, so it is put back before the whole character is compared.
    c.globalrot = before.globalrot;
    EXPECT_EQ(c, before) << "nothing else changed";
}

TEST(SelectAnimoData, FirstDataOfTheMotionBecomesCurrent)
{
    CAnimModel c = character();
    // A second entry for HA_HANG at index 6; the search has to stop at the first, index 2.
    c.animodata_vec.push_back(c.animodata_vec[data_hang]);
    c.curanimodata_index = data_turn;
    c.selectanimodata(HA_HANG);
    EXPECT_EQ(c.curanimodata_index, data_hang);
    // The bones hold DEATH_FALL but no motion data does, so the current index must stay where it
    // was.
    c.selectanimodata(DEATH_FALL);
    EXPECT_EQ(c.curanimodata_index, data_hang) << "no data of that motion";
    c.selectanimodata(ST_STAND);
    EXPECT_EQ(c.curanimodata_index, data_stand);
}

}  // namespace

} // namespace GAME_TEST_FILE
