#include "tests/play/support/playsteps.h"

#include "anim/animotions.h"
#include "shell/ogl.h"

namespace testsupport {

void standat(PlayTest& play, const CVector3f& feet, float angle, int settle)
{
    play.placehero(feet, angle);
    play.frames(settle);
}

bool walkandtake(PlayTest& play, const std::function<bool()>& taken, double seconds, std::vector<std::int32_t>* motions)
{
    play.press(platform::key_up);
    play.press(platform::key_shift);
    play.press(platform::key_control);
    bool done = false;
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    for (int i = 0; i < count && !done; ++i) {
        play.frame();
        if (motions && (motions->empty() || motions->back() != play.hero().bones_vec[0].currid))
            motions->push_back(play.hero().bones_vec[0].currid);
        done = taken();
        // He squats for an item at his feet; letting go of the arrows lets the squat finish.
        if (play.hero().bones_vec[0].currid == ST_SQUOTING_TOPICK) {
            play.release(platform::key_up);
            play.release(platform::key_shift);
        }
    }
    play.releaseall();
    return done;
}

bool drawandraise(PlayTest& play, double seconds)
{
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    const auto state = [&] {
        const std::int32_t i = carried.curweapon_index;
        return i >= 0 && static_cast<std::size_t>(i) < carried.weapons_vec.size()
                   ? carried.weapons_vec[static_cast<std::size_t>(i)].state
                   : -2;
    };
    play.cursor(screenwidth / 2, screenheight / 2);
    play.click(platform::key_mouseleft);
    if (!play.until(seconds, [&] { return state() == 2; }))
        return false;
    play.press(platform::key_mouseleft);
    play.frame();
    play.release(platform::key_mouseleft);
    return play.until(seconds, [&] { return state() == 4; });
}

} // namespace testsupport
