// Stand-ins for the characters' draw data and drawing until that work arrives. Each does
// the least the rest of the frame relies on; this file goes when they come.
#include "render/characterdraw.h"

void buildrenderdata(CAnimModel&, const std::vector<CLightObject>&, const CVector3f&)
{
    // The draw arrays keep what they hold.
}

void render(const CAnimModel&)
{
    // Characters are not drawn yet.
}

void renderweapons(const CAnimModelAccess&)
{
    // Carried weapons are not drawn yet.
}

void renderbackpacks(const CAnimModelAccess&)
{
    // Carried backpacks are not drawn yet.
}
