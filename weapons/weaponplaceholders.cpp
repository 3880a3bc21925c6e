// Stand-in for the shot resolution until that work arrives; this file goes when it comes.
#include "weapons/shots.h"

void dispatchshots(CScene&, std::uint32_t)
{
    // No shot is resolved: nothing fires yet.
}
