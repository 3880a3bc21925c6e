// Stand-ins for the catches in the air that the ledge work brings: nothing is caught, so the
// flight goes on. This file goes when they arrive.
#include "anim/animmodel.h"
#include "player/airborne.h"
#include "player/locomotionframe.h"

bool climbwallgrab(CAirborneFrame&) { return false; }

LedgeGrab ledgegrab(CAirborneFrame&) { return LedgeGrab::nottried; }

void hangjumpcatch(CAirborneFrame& air) { air.frame.hero.position = air.P + air.V; }
