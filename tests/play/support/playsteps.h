#pragma once
// Steps a player takes in the play tests: standing somewhere, walking up to an item to take it,
// steering with the mouse and walking to a spot.

#include <cstdint>
#include <functional>
#include <string>
#include <initializer_list>
#include <vector>

#include "tests/common/playtest.h"

namespace testsupport {

inline constexpr float kPi = 3.14159265f;

// The motion his legs play.
std::int32_t legsmotion(PlayTest& play);

// How high his feet stand: his pelvis is his position, lower while he squats, crawls or picks
// an item up.
float feetheight(const CAnimModel& hero);

// Puts him on the ground at `feet` facing `angle` (0 is +z, pi/2 is +x), as if he had
// walked there, and lets `settle` frames swing the camera round behind him.
void standat(PlayTest& play, const CVector3f& feet, float angle, int settle = 10);

// A ledge by where it runs: its ends' x and z in increasing order.
struct Ledge {
    float x0, z0, x1, z1;
    friend bool operator==(const Ledge&, const Ledge&) = default;
};

// The ledge he holds.
Ledge heldledge(const CAnimModel& hero);
bool onledge(const CAnimModel& hero);

// Once the frame before took the level's last valuable: the banner runs from the next frame,
// the record of `level` is written at once, and the title menu comes after ten seconds, not
// before.
void expectlevelfinishes(PlayTest& play, const std::string& level);

// The crawl tunnel's end wall: its face at z 610 across the tunnel's width and up to its
// ceiling.
inline constexpr float kTunnelEndWallZ = 610.0f;
// How far the nearest point of his drawn body (as last skinned) and his head bone stand off the
// tunnel's end wall, of the points within the wall's width and height: negative once one is
// inside the wall; a large number when none is in front of it.
float offtunnelendwall(const CAnimModel& hero);

// Squatting at the crawl tunnel's mouth with S held: Up held with it for ten seconds crawls him
// in, up its ramp onto the raised floor under the ceiling, and on to its end wall at z 610,
// his head stopping just short of it and never inside it.
void expectcrawlsthroughthetunnel(PlayTest& play);

// The use key at the start takes the mission letter from under his feet; the reader opens
// over the game and its close button ends the pause.
void readletter(PlayTest& play);

// Holds the use key while walking up to an item; true once `taken` holds, within `seconds`.
// The pelvis's motions are recorded into `motions` when given.
bool walkandtake(PlayTest& play, const std::function<bool()>& taken, double seconds,
                 std::vector<std::int32_t>* motions = nullptr);

// Holds Up until `arrived` or `seconds` pass, then lets him come to a stand; the longest run of
// frames he stood still with Up held.
int holdupuntil(PlayTest& play, double seconds, const std::function<bool()>& arrived);

// Holds `keys` until a face or an edge stops him (a few frames without moving on the ground
// plan) or `seconds` pass, then lets go and lets him come to a stand.
void walkuntilstopped(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds = 4.0);

// A front jump as a player makes it: Up and Space together, let go, and he lands.
void frontjumpandland(PlayTest& play);

// Backs him off a short step at a time (Down with Shift), at most `steps` times, until
// `ready` holds; true when it does.
bool stepbackuntil(PlayTest& play, const std::function<bool()>& ready, int steps = 8);

// The heading (0 faces +z, pi/2 +x) from `from` towards `to`, and an angle brought into -pi..pi.
float headingto(const CVector3f& from, const CVector3f& to);
float wrappedangle(float angle);

// Moves the cursor off the middle of the screen for the next frame by as much as turns him
// `turn` radians (left positive), no more than one frame's mouse look takes.
void steer(PlayTest& play, float turn);

// A tap of `arrow` (Left or Right) alone held `frames` frames, as a player turns him by the keys,
// then the frames till the turn has ended and he stands or squats still.
void turntap(PlayTest& play, platform::Key arrow, int frames);

// Turns him on the spot with the mouse until he faces `angle`; true once he does.
bool faceto(PlayTest& play, float angle, double seconds = 3.0);

// Holds `keys` (Up, with Shift for a walk) and steers with the mouse towards `target` until his
// feet are within `within` of it on the ground plan, then lets go and lets him come to a stand.
// True once there.
bool walkto(PlayTest& play, const CVector3f& target, std::initializer_list<platform::Key> keys, float within = 15.0f,
            double seconds = 30.0);

// Holds `keys` and steers with the mouse along the line from `from` to `to`, towards a point
// `ahead` further down it, until `done` holds or he has come `to`'s end of it (true), or
// `seconds` pass (false). The keys stay held: what he does next is the caller's.
bool followline(PlayTest& play, const CVector3f& from, const CVector3f& to, std::initializer_list<platform::Key> keys,
                const std::function<bool()>& done = {}, double seconds = 20.0, float ahead = 80.0f);

// As `walkandtake`, steering with the mouse towards `item` as he walks up to it.
bool walkupandtake(PlayTest& play, const CVector3f& item, const std::function<bool()>& taken, double seconds = 10.0);

// The current weapon drawn with a left click and, once it is ready, raised to the aim by
// a press of one frame (held on, it would fire at once); true once it aims, each step
// within `seconds`. The cursor rests at the screen centre.
bool drawandraise(PlayTest& play, double seconds = 3.0);

// Does what the item words say as a player reads them, till a gold bar is taken (true), or the
// words name nothing a player can do, or `steps` of them pass (false): "Ctrl" a press of it; the
// walk on, Up, Shift and Ctrl held till he takes it; the taps they count, Shift with the arrow
// held `frames` frames each (Ctrl too where they say so, held on till he stands), each expected
// to move him; the turn round, by the mouse. `said` counts the words followed.
bool followwordstogold(PlayTest& play, int steps, int frames, int& said);

// Reads the words, as the frame worked them out, and does what they say until the door stands
// fully open, three times at most; true once it does. False as soon as words name nothing to do.
bool followthedoorwords(PlayTest& play, const CPhyscAnimModel_Door& door, std::string& words);

} // namespace testsupport
