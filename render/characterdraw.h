#pragma once
// Drawing the animated characters: the body's draw arrays, the body, and what it carries.

#include <vector>

#include "geometry/vector.h"

class CAnimModel;
class CAnimModelAccess;
struct CLightObject;

// Fills the character's draw arrays for this frame from its skinned vertices: normals,
// colours from `ambient` and the character's nearest light, alpha from its alpha value,
// texture coordinates and world positions.
void buildrenderdata(CAnimModel& character, const std::vector<CLightObject>& lights, const CVector3f& ambient);

// Draws the character's body from its draw arrays with its skin texture. No blend change.
void render(const CAnimModel& character);

// Draws the current carried weapon, then every other owned one. No blend change.
void renderweapons(const CAnimModelAccess& carried);

// Draws every carried backpack. No blend change.
void renderbackpacks(const CAnimModelAccess& carried);
