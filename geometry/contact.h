#pragma once
#include <cstdint>
#include <vector>
#include "geometry/vector.h"

class CScene;
class CAnimModel;
struct CModelEx;
struct CTriangle;

// Contact correction: pushes a character's collision ellipsoid out of the world and door
// triangles its main box touches. Pushes are worked out in the ellipsoid's unit space
// (`tounit` W, `fromunit` U), where it is the unit sphere at the origin.

// Gathers the contact triangles of the node list into the scene's `collgeomcorrect_vec`,
// nearest plane first (stable), and pushes the character out of each in turn. Does nothing
// at all in the motions that settle the character themselves (rising, squatting, hang
// turns, deaths) nor in jumps and falls before their marked key.
void collgeomcorrect(CScene& scene, CAnimModel& character, const std::vector<std::uint32_t>& nodes);

// Pushes the character out of one triangle of `model`: off the face when the centre's foot
// lies on it within the sphere, else away from the nearest edge or corner within the
// sphere. The world push is one unit longer than the contact depth and loses its downward
// part unless the root plays the bump-on-jump motion. True when the character was moved.
bool correctbytriangle(const CScene& scene, CAnimModel& character, const CTriangle& triangle, const CModelEx& model);

// The offset that brings K, a point inside the unit sphere, onto the sphere's surface,
// straight out from the vertical axis through the centre, or, within 10 degrees of that
// axis, straight out from the horizontal plane. False, with `out` zero, when K gives no
// direction (K at the centre): the first time in a level that shows an error box, later
// times a line on standard error.
bool animmodelpointoffset(const CVector3f& K, CVector3f& out);

