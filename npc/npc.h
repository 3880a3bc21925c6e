#pragma once
#include <cstdint>
#include <vector>

#include "anim/animmodel.h"
#include "anim/animotions.h"
#include "geometry/geometry.h"

class CNPC_Template;

// One civilian of the running level. Made only by copying a template; copies
// are deep (the body gets its own draw data), moves are cheap so that erasing
// from the scene's civilian list only shifts the later ones.
// CNPC_Template below must keep exactly the same members in the same order.
class CNPC {
public:
    class CProperties {
    public:
        std::uint8_t iswalker = 0;  // 1 = walks paths (activities 208 and 209)
    };

    // Head turning toward the hero.
    class CStaringControl {
    public:
        std::uint8_t isenabled = 1;
        std::uint8_t isturned = 0;   // head aimed at the hero this frame
        std::int32_t state = 0;      // -1 declined, 0 ready, 1 staring
        std::uint32_t starttime = 0;
        std::uint32_t duration = 5000;
    };

    // Idle animation rules: swap a body part's base motion for a change motion
    // now and then, and back when the change motion ends.
    class CAutoAnimChange {
    public:
        class CAnimChangeData {
        public:
            std::uint8_t randomchoosing = 0;
            std::int32_t bodypartid = -1;  // 0 whole body .. 5 all but head; others never change
            std::uint32_t lastchangetime = 0;
            std::uint32_t interval = 5000;
            std::int32_t animo0ofchange = NONE;  // base motion
            std::uint32_t changeindex = 0;
            std::vector<std::int32_t> changeanims_vec;
        };

        std::uint8_t isactive = 0;
        std::uint8_t israndomactive = 0;  // a due change starts only on one roll in four
        std::vector<CAnimChangeData> animchangedata_vec;
    };

    explicit CNPC(const CNPC_Template& templ);
    CNPC(const CNPC&) = default;
    CNPC(CNPC&&) noexcept = default;
    CNPC& operator=(const CNPC&) = default;
    CNPC& operator=(CNPC&&) noexcept = default;
    ~CNPC() = default;

    std::uint8_t removeflag = 0;   // delete at the next removal pass
    std::uint8_t walkstarted = 1;
    std::uint8_t isarmed = 0;
    std::uint8_t hitbyhero = 0;    // whose shot hit last: 1 the hero's
    std::int32_t weaponseqstate = -1;  // -1 holstered .. 7
    std::uint32_t lastseentime = 0;
    std::uint32_t walkwaittime = 5000;
    std::uint32_t waitstarttime = 0;
    std::uint32_t deathtime = 0;
    std::uint32_t alarmtime = 0;
    std::uint32_t posetime = 0;
    std::int32_t repeatweaponseq = 0;
    float deadbodydelay = 10000.0f;
    float fadetime = 5000.0f;
    std::uint32_t lifetime = 10000;  // unseen longer than this: removed; all bits set = never
    std::int32_t pathindex = 0;
    std::int32_t npctype = 0;        // 0 old man, 1 old woman, 2 young man, 3 young woman, 4 child
    std::int32_t activity = NPC_ACTIVITY_NONE;
    std::int32_t reaction = NONE;    // requested reaction motion; NONE when nothing is pending
    CVector2ui currentcell;          // (column, row)
    CProperties properties;
    CAnimModel animmodel;
    CStaringControl staringcontrol;
    CAutoAnimChange autoanimchange;
    std::vector<CVector2ui> path_vec;  // cells in walking order
};

// A civilian as the level file describes it; every spawn copies one.
class CNPC_Template {
public:
    CNPC_Template() = default;
    CNPC_Template(const CNPC_Template&) = default;
    CNPC_Template(CNPC_Template&&) noexcept = default;
    CNPC_Template& operator=(const CNPC_Template&) = default;
    CNPC_Template& operator=(CNPC_Template&&) noexcept = default;
    ~CNPC_Template() = default;

    std::uint8_t removeflag = 0;
    std::uint8_t walkstarted = 1;
    std::uint8_t isarmed = 0;
    std::uint8_t hitbyhero = 0;
    std::int32_t weaponseqstate = -1;
    std::uint32_t lastseentime = 0;
    std::uint32_t walkwaittime = 5000;
    std::uint32_t waitstarttime = 0;
    std::uint32_t deathtime = 0;
    std::uint32_t alarmtime = 0;
    std::uint32_t posetime = 0;
    std::int32_t repeatweaponseq = 0;
    float deadbodydelay = 10000.0f;
    float fadetime = 5000.0f;
    std::uint32_t lifetime = 10000;
    std::int32_t pathindex = 0;
    std::int32_t npctype = 0;
    std::int32_t activity = NPC_ACTIVITY_NONE;
    std::int32_t reaction = NONE;
    CVector2ui currentcell;
    CNPC::CProperties properties;
    CAnimModel animmodel;
    CNPC::CStaringControl staringcontrol;
    CNPC::CAutoAnimChange autoanimchange;
    std::vector<CVector2ui> path_vec;
};

// The spawn copies a template member by member: the two records must not drift apart.
static_assert(sizeof(CNPC) == sizeof(CNPC_Template));
