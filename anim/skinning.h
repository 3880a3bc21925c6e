#pragma once
#include <vector>

#include "anim/animmodel.h"

// Adds every bone's share to the skinned positions: for each bone in order and each of its
// vertex records, weight x (the bone's rotation applied to the bind offset scaled by the
// bone's scale, plus the bone's position). Weights are used as stored, so weights summing
// above 1 push a vertex out. A record naming a vertex past `verts` adds nothing.
void skinvertices(const std::vector<CBone>& bones, std::vector<CToRenderVertData>& verts);

// One character's skinning for the frame: clears its skinned vertices, then adds the
// shares of its posed bones. Positions are relative to the character's position; the
// normals stay zero for the draw data to accumulate.
void skincharacter(CAnimModel& character);

// The carried weapons' axis points turned by their link bones' rotations: the holster
// points by the holster bone, the hand points by the hand bone. A weapon slot without link
// bones (one that only holds ammunition packs) keeps its points.
void turnweaponaxes(CAnimModel& character);

// The carried backpacks' axis points turned by their link bones' rotations.
void turnbackpackaxes(CAnimModel& character);
