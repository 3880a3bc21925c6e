#pragma once
// The message boxes the headless backend recorded since its last clear.

#include <string>
#include <vector>

namespace testsupport {

// The texts of the boxes, each checked to be an error box ("ERROR", error icon).
std::vector<std::string> errorboxtexts();

// "CAPTION: text" of each box.
std::vector<std::string> boxes();

} // namespace testsupport
