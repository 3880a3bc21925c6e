#pragma once
// What the test program holds through operator new: the programs that link this replace it
// with a counting one, so a test can bound the most a reader allocated at once, or show that
// a per-frame step allocates nothing.

#include <cstddef>

namespace testsupport {

// Starts a new measure from what is held now.
void resetallocationpeak();
// The most held at once since the reset, above what was held then.
std::size_t allocationpeak();
// How many blocks operator new gave out since the reset.
std::size_t allocationsmade();

} // namespace testsupport
