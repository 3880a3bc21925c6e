/*
 * Turns the message boxes recorded by the headless backend into plain strings that tests can
 * compare.
 */
#include "boxes.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace testsupport {

std::vector<std::string> errorboxtexts()
{
    std::vector<std::string> texts;
    for (const platform::headless::Box& box : platform::headless::messageboxes()) {
        // A box of another kind fails the test but does not stop the loop, so its text is still
        // returned.
        EXPECT_EQ(box.caption, "ERROR");
        EXPECT_EQ(box.icon, platform::BoxIcon::error);
        texts.push_back(box.text);
    }
    return texts;
}

std::vector<std::string> boxes()
{
    std::vector<std::string> shown;
    for (const platform::headless::Box& box : platform::headless::messageboxes())
        shown.push_back(box.caption + ": " + box.text);
    return shown;
}

} // namespace testsupport
