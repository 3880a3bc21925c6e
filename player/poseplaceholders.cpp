// Stand-ins for the pose-and-camera steps that the sniper work will provide. Each does the
// least the rest of the frame relies on, and this file goes when those steps arrive.
#include "player/playerpose.h"

#include "scene/scene.h"

void updatesnipeboxes(CScene&, std::uint32_t)
{
    // No sniper shoots.
}
