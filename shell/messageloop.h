#pragma once
#include <cstdint>
#include <functional>

#include "platform/platform.h"

class COGL;

// Decides when a frame is due: more than 1/n s since the last frame it let through.
// Time is kept in 64-bit milliseconds extended from the wrapping 32-bit tick count, so
// the pace neither coarsens with uptime nor stops when the tick count wraps.
class CFrameThrottle {
public:
    // `tick` is the current tick count; n > 0. True when a frame is due, which then
    // counts as the last frame.
    bool timetorender(std::uint32_t tick, int n);

private:
    bool started = false;
    std::uint32_t lasttick = 0;
    std::uint64_t now = 0;       // ms, the first tick seen plus every step since
    std::uint64_t lastframe = 0; // ms; 0 at start, so the first call after boot is due
};

// The window procedure: handles one message between frames (digit keys 1 to 5 pick a
// carried weapon, keypad plus and minus and the wheel zoom the camera, a finished sound
// is closed). True when the message was consumed.
bool wndproc(COGL& app, const platform::Event& message);

// Hands every waiting message to the window procedure, in order; false once a quit
// message is taken (the messages behind it stay queued).
bool dispatchmessages(COGL& app);

// Runs until the quit flag is set or a quit message is taken. Pending messages always
// go first; on a pass that found none, `frame` runs when the throttle lets it through
// (26 frames a second at most) or while the installation is busy. An exception out of `frame` sets the quit flag.
void runmessageloop(COGL& app, CFrameThrottle& throttle, const std::function<void()>& frame);
