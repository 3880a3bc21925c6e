/*
 * Sorts the hero's current leg motion into a family and runs the one handler that moves him for
 * it. The sorting is a plain function of the motion, the ledge state and the keys, while the
 * update gathers those inputs and dispatches on the result. The ledge state comes from isonledge,
 * so a raised flag without a valid object does not select the ledge families.
 */
#include "player/locomotion.h"

#include "anim/animmodel.h"
#include "platform/platform.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"

namespace {

bool between(std::int32_t m, std::int32_t lo, std::int32_t hi) { return m >= lo && m <= hi; }

}  // namespace

// The first match wins. The range tests rest on the numeric order of the motion constants: a
// motion inserted inside a range joins that family, and reordering them changes the sorting
// without any compile error.
Family locomotionfamily(std::int32_t m, bool onledge, bool downanddheld)
{
    if (m == ST_BUMPONJUMP)
        return Family::bumprecoil;
    if (m == ST_STAND)
        return Family::standing;
    if (m == ST_FRONT_SLIDE || m == ST_BACK_SLIDE)
        return Family::slides;
    if (between(m, ST_FW_RIGHTFOOT_WALK_START, ST_FW_LEFTFOOT_WALK_STOP) ||
        between(m, ST_BW_RIGHTFOOT_WALK_START, ST_BW_LEFTFOOT_WALK_STOP) ||
        between(m, ST_RIGHT_STRAFE_START, ST_LEFT_STRAFE_STOP) || m == ST_FRONT_SKID ||
        m == ST_F3S_LEFTFOOT_3STEPS || m == ST_F3S_RIGHTFOOT_3STEPS)
        return Family::walking;
    if (between(m, ST_FS_RIGHTFOOT_SLOWRUN_START, ST_FF_LEFTFOOT_FASTRUN_CONTINUE))
        return Family::running;
    switch (m) {
    case ST_FRONT_NORMALJUMP: case ST_UP_NORMALJUMP: case ST_BACK_SPINJUMP: case ST_FRONT_NORMALLONGJUMP:
    case ST_RIGHT_SPINJUMP: case ST_LEFT_SPINJUMP: case HA_FRONT_HANGJUMP: case HA_FRONT_HANGLONGJUMP:
    case HA_UP_HANGJUMP: case HA_CLIMB_HANG_BACKSPIN_JUMP: case ST_FALLING: case HA_HANG_WHENFALLING:
        return Family::jumpfall;
    default:
        break;
    }
    if (m == ST_UNSQUOTING)
        return Family::unsquoting;
    // Without a ledge a hang turn is not taken here and goes on to the tests below.
    if (onledge && (m == HA_RIGHT_HANGTURN || m == HA_LEFT_HANGTURN))
        return Family::hangturn;
    if (between(m, HA_FH_RIGHTFOOT_HANGMOVE_START, HA_FH_LEFTFOOT_HANGMOVE_STOP) ||
        between(m, HA_RIGHT_HANGSTRAFE_START, HA_RIGHT_HANGSTRAFE_STOP) ||
        between(m, HA_LEFT_HANGSTRAFE_START, HA_LEFT_HANGSTRAFE_STOP))
        return Family::hangmove;
    if (between(m, HA_UC_RIGHTFOOT_START, HA_LEFT_CLIMBMOVE_STOP))
        return Family::climbing;
    // A hero hanging still without both keys held does not match here.
    if (onledge && (m == HA_HANG || m == HA_HANG_SWING) && downanddheld)
        return Family::dropbelowledge;
    if (between(m, SQ_FC_RIGHTFOOT_CRAWL_START, SQ_BC_LEFTFOOT_CRAWL_STOP) ||
        between(m, SQ_RIGHT_CRAWLSTRAFE_START, SQ_RIGHT_CRAWLSTRAFE_STOP) ||
        between(m, SQ_LEFT_CRAWLSTRAFE_START, SQ_LEFT_CRAWLSTRAFE_STOP))
        return Family::crawling;
    return Family::none;
}

void updateplayerlocomotion(CScene& scene, CAnimModel& hero, const std::vector<std::uint32_t>& nodes,
                            std::uint32_t tick)
{
    // Runs before the flag test, so it happens even when the collision test is off. The frame and
    // the ledge state are built after it and so see whatever motion it leaves.
    hangrealignandclimb(scene, hero, nodes, tick);
    if (hero.flags[CAnimModel::flag_collisiontest] == 0)
        return;

    CLocomotionFrame frame{scene, hero, nodes, tick, hero.legsmotion, hero.armsmotion, {}};
    // A key rule may raise the flag with no ledge caught: that is no ledge.
    const bool onledge = isonledge(scene, hero);
    // The keys matter only to a hanging hero; read them only then.
    const bool hanging = onledge && (frame.legs == HA_HANG || frame.legs == HA_HANG_SWING);
    // The && chain stops early: the D key is asked for only when the hero hangs and down is held.
    const bool downanddheld =
        hanging && platform::keydown(platform::key_down) && platform::keydown(platform::key_d);
    switch (locomotionfamily(frame.legs, onledge, downanddheld)) {
    case Family::bumprecoil: bumprecoil(frame); break;
    case Family::standing: standing(frame); break;
    case Family::slides: slides(frame); break;
    case Family::walking: walking(frame); break;
    case Family::running: running(frame); break;
    case Family::jumpfall: jumpfall(frame); break;
    case Family::unsquoting: unsquoting(frame); break;
    case Family::hangturn: hangturn(frame); break;
    case Family::hangmove: hangmove(frame); break;
    case Family::climbing: climbing(frame); break;
    case Family::dropbelowledge: dropbelowledge(frame); break;
    case Family::crawling: crawling(frame); break;
    // A motion outside every family is left alone for this call.
    case Family::none: break;
    }
}
