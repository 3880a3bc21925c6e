#pragma once
// What the test program holds through operator new: the import tests replace it with a
// counting one, so a test can bound the most a reader allocated at once.

#include <cstddef>

namespace testsupport {

// Starts a new measure from what is held now.
void resetallocationpeak();
// The most held at once since the reset, above what was held then.
std::size_t allocationpeak();

} // namespace testsupport
