#pragma once
#include "base/oncebox.h"

// Reads the pending GL error and, when there is one, shows its GLU text in an "ERROR"
// box once (see showboxonce). True when there was an error.
bool reportglerror();
