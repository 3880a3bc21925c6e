/*
 * Checks how readpressedkeys turns the keys held down into an ordered list of key names and two
 * turn flags. The keys are pressed in the headless platform layer and the function reads them from
 * there, so that layer's state is a hidden input beside the exhausted flag. That state outlives a
 * test, so it is cleared around each test and again before each table row.
 */
#include "player/playerinput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace GAME_TEST_FILE {

namespace {

using platform::Key;
namespace headless = platform::headless;

struct HeldKeys : ::testing::Test {
    void SetUp() override { headless::reset(); }
    void TearDown() override { headless::reset(); }
};

TEST_F(HeldKeys, NamesAndTurnFlagsFollowTheTable)
{
    using namespace platform;
    // right and left are the expected turn flags, not held keys. The names must match in order
    // too, since whole vectors are compared.
    struct Case {
        std::vector<Key> keys;
        bool exhausted;
        std::vector<std::string> names;
        int right, left;
    };
    // Among the arrows, up wins, then down, then right, then left. Right with down therefore gives
    // DOWN and RSHIFT, and the right arrow only sets its turn flag to 1. Space held with up and
    // left gives RALT and drops the left flag.
    const std::vector<Case> cases = {
        {{}, false, {"NONE"}, 0, 0},
        {{key_f}, false, {"NONE"}, 0, 0},
        {{key_shift}, false, {"NONE"}, 0, 0},
        {{key_f, key_shift}, false, {"NONE"}, 0, 0},
        {{key_s, key_d, key_space}, false, {"QUOTE"}, 0, 0},
        {{key_d, key_space}, false, {"COMMA", "RALT"}, 0, 0},
        {{key_space, key_f}, false, {"RALT"}, 0, 0},
        {{key_up}, false, {"UP"}, 0, 0},
        {{key_up, key_left, key_right}, false, {"UP"}, 1, 1},
        {{key_up, key_s, key_d, key_right}, false, {"UP", "QUOTE"}, 1, 0},
        {{key_up, key_d, key_left}, false, {"UP", "COMMA"}, 0, 1},
        {{key_up, key_space, key_left}, false, {"UP", "RALT"}, 0, 0},
        {{key_up, key_f, key_shift}, false, {"UP", "SLASH"}, 0, 0},
        {{key_up, key_f}, true, {"UP"}, 0, 0},
        {{key_up, key_f, key_shift, key_right}, true, {"UP"}, 1, 0},
        {{key_up, key_shift, key_down}, true, {"UP", "RSHIFT"}, 0, 0},
        {{key_right, key_s, key_shift}, false, {"RIGHT", "QUOTE", "RSHIFT"}, 0, 0},
        {{key_right, key_d}, false, {"RIGHT", "COMMA"}, 0, 0},
        {{key_right, key_space, key_shift}, false, {"RIGHT", "RALT"}, 0, 0},
        {{key_right, key_down}, false, {"DOWN", "RSHIFT"}, 1, 0},
        {{key_right, key_down, key_left}, false, {"DOWN", "RSHIFT"}, 1, 0},
        {{key_right, key_shift, key_f}, false, {"RIGHT", "RSHIFT"}, 0, 0},
        {{key_right, key_left}, false, {"RIGHT"}, 0, 0},
        {{key_down, key_s, key_shift}, false, {"DOWN", "QUOTE"}, 0, 0},
        {{key_down, key_d}, false, {"DOWN", "COMMA"}, 0, 0},
        {{key_down, key_space, key_left}, false, {"DOWN", "RALT"}, 0, 0},
        {{key_down}, false, {"DOWN", "RSHIFT"}, 0, 0},
        {{key_down, key_shift}, false, {"DOWN", "RSHIFT"}, 0, 0},
        {{key_down, key_left}, false, {"DOWN", "RSHIFT"}, 0, 1},
        {{key_left, key_d, key_shift}, false, {"LEFT", "COMMA", "RSHIFT"}, 0, 0},
        {{key_left, key_s}, false, {"LEFT", "QUOTE"}, 0, 0},
        {{key_left, key_space}, false, {"LEFT", "RALT"}, 0, 0},
        {{key_left, key_shift}, false, {"LEFT", "RSHIFT"}, 0, 0},
        {{key_left, key_f}, false, {"LEFT"}, 0, 0},
    };
    for (const Case& c : cases) {
        headless::reset();
        for (Key k : c.keys)
            headless::setkey(k, true);
        // The outputs start with values no row expects, so one left unwritten fails, as does a
        // name list that is appended to.
        std::vector<std::string> names{"stale"};
        std::uint8_t right = 7;
        std::uint8_t left = 7;
        readpressedkeys(c.exhausted, names, right, left);
        // Names the row in a failure message by the numeric values of its keys.
        std::string held;
        for (Key k : c.keys)
            held += std::to_string(k) + " ";
        SCOPED_TRACE(held + (c.exhausted ? "exhausted" : ""));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(left, c.left);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
