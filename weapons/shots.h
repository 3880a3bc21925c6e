#pragma once
// Resolving the shots fired in a frame.

#include <cstdint>

class CScene;

// Resolves the hero's shot when its fired byte is set and clears the byte, then the same
// for every civilian that fired. A hit on a world model or a door queues a hit for the
// next render pass to turn into a decal; a hit on the hero lowers its health and may
// start the heads-up flash.
void dispatchshots(CScene& scene, std::uint32_t tick);
