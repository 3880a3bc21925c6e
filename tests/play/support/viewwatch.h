#pragma once
// The follow camera watched frame by frame in the play tests, and the moves of a player that
// swing it round: walks along a line and mouse turns on the spot.

#include <array>
#include <string>
#include <vector>

#include "tests/common/playtest.h"
#include "tests/common/triangletests.h"

namespace testsupport {

// Where his head is in the world, the point the follow camera looks at.
CVector3f headposition(const CAnimModel& hero);

// Watches the view frame by frame: no solid triangle crosses the near plane's rectangle, so no
// wall is cut open across the picture, the eye stands off every face, and nothing solid stands between the
// eye and his head; the follow view never rolls about its line of sight and keeps the world's
// up as its own except while it looks down from straight above. Keeps the first frame that
// breaks any of these, and counts the frames on which the follow view swings round by more
// than an eighth of a turn but where it turns round to his front for a backward walk or back.
struct ViewWatch {
    explicit ViewWatch(PlayTest& watched);
    // Handed to PlayTest::play as std::ref(watch): a copy would keep the frames it saw to itself.
    ViewWatch(const ViewWatch&) = delete;
    ViewWatch& operator=(const ViewWatch&) = delete;

    PlayTest& play;
    std::vector<Triangle> world;     // the world models a body collides with; they stand still
    std::string fault;
    int frames = 0;
    int flips = 0;
    CVector3f lastaway;              // from his head to the eye on the last follow frame, unit
    bool following = false;          // whether the last frame was a follow view
    bool lastbackward = false;       // whether he walked backwards then, the view before him

    // The solid triangles as they stand now: the world's and the doors' where they are drawn.
    std::vector<Triangle> solid() const;
    void operator()(int = 0);
};

// Walks along the line with Up (and Shift) held, the view watched on every frame, and lets him
// come to a stand at its end.
void walkalong(PlayTest& play, ViewWatch& watch, const CVector3f& from, const CVector3f& to, double seconds = 12.0);

// Turns him on the spot with the mouse, watching the view as the camera swings round, and lets
// it settle for a second.
void turnto(PlayTest& play, ViewWatch& watch, float angle);

} // namespace testsupport
