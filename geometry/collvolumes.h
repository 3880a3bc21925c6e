#pragma once
#include "geometry/vector.h"

class CAnimModel;

// Places the character's collision ellipsoid and main box at `centre` without refitting
// them: the translations of `tounit` and `worldtobox` become minus their 3 x 3 part times
// the centre, `fromunit` and `worldtoboxtransposed` follow. The stored centres, corners and
// planes keep the last fit until the next pose fit. A singular `tounit` leaves `fromunit`
// equal to it.
void setcollvolumespos(CAnimModel& character, const CVector3f& centre);
