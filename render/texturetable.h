#pragma once
// Releasing the GL textures of a texture table (the level's or the menus').

#include <span>

#include "render/maps.h"

// Deletes the GL texture of every entry in one call; the entries themselves stay. Needs the
// GL context current; an empty table makes no GL call. When the list of names cannot be
// allocated, shows "Memory allocation failure. -del tex" and deletes them one call each.
void deletetextures(std::span<const CMaps> table);
