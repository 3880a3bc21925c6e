#pragma once
// The level's world objects and doors from their model files: node name and markers,
// texture layers, node transform, door block, world-space vertices with the culling box
// and the scene bounds, then triangles, colours, planes and normals.

#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "render/texturetable.h"

class CScene;
struct CBox;
struct CModelEx;

// The mesh block as the level models read it: world-space vertices, colours read and their
// indices checked, bitmaps reused, planes through corner B, units by dividing.
struct MeshVariant;
MeshVariant levelmodelvariant();

// Reads each file of `files` in order into one new element at the end of models_vec, or of
// scenedoors when its node name holds "PhyscAnimModel_Door", and widens the two corners by
// every vertex. Sets sceneambient from each file (value + 1). False after one message when
// a file cannot be read, a count passes its guard, an index is out of range or a culling
// box misses its mesh; the elements read so far stay in the scene.
bool loadmodels(CScene& scene, const std::vector<std::string>& files, CVector3f& maxcorner, CVector3f& mincorner,
                TextureLookup& lookup);

// The culling box a model file gives a mesh whose node is neither turned nor scaled and
// whose "*CENTER" is `centre`: centred there, along the world axes, sized by the vertices'
// greatest distances from the centre, at least 1 each way (engine axes both).
CBox levelmodelbox(const std::vector<CVector3f>& verts, const CVector3f& centre);

// The name markers of a world object's node name: climb, collision test, liquid, grid digit.
void applynamemarkers(const std::string& nodename, CModelEx& object);
