#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CAnimModel;

// The hero's key rules for one frame: the first enabled rule of the current motion data
// whose key names equal `keynames` sets the body-part slots, posture, motion data, flag
// bytes and physics starts (at once or when the playing motions end); then a held arrow
// turns the heading while the current motion data allows turning.
void ombrelkeyboardupdate(CAnimModel& character, const std::vector<std::string>& keynames, std::uint8_t rightarrow,
                          std::uint8_t leftarrow, const std::uint32_t& now);
