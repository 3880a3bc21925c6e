// Stand-in for the weapon work still to come: the shot resolution. It does the least the
// rest of the frame relies on; this file goes when it comes.
#include "weapons/shots.h"

void dispatchshots(CScene&, std::uint32_t)
{
    // No shot is resolved yet.
}
