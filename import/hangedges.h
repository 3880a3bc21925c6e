#pragma once
// Hangable ledges: among a world mesh's shared edges, those the hero can hang from, each
// linked from both of its triangles.

#include "geometry/vector.h"
#include "render/model.h"

class CScene;

// Every world model in order, against the scene's down vector; doors never have ledges.
// Needs the shared edges built; appends to the triangles' hang lists.
void findhangedges(CScene& scene);

// One mesh. An edge is a ledge when it is at least 100 long, within -0.1..0.1 of level
// against `down` (unit), its crease is below cos 30 degrees, exactly two triangles share it,
// and it does not join a face looking down to one that is not a floor (a floor's normal lies
// within 30 degrees of straight up). Both triangles get a link naming the other and the
// edge's two vertices, the first triangle's link first.
void findhangedges(CModel& mesh, const CVector3f& down);
