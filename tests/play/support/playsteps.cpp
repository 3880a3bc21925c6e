#include "tests/play/support/playsteps.h"

#include "anim/animotions.h"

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

} // namespace testsupport
