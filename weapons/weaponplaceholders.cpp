// Stand-ins for the weapon work still to come: the shot resolution and the armed civilian's
// aim and shot. Each does the least the rest of the frame relies on; this file goes when
// they come.
#include "weapons/armedcivilian.h"
#include "weapons/shots.h"

void dispatchshots(CScene&, std::uint32_t)
{
    // No shot is resolved yet.
}

void updatecivilianweapon(CAnimModelAccess::CWeapon&, CAnimModel&, std::uint32_t, const CWeaponProperties&,
                          const std::vector<const CModelEx*>&, const CAnimModel&, std::int32_t, CBillBoardsManager&,
                          const std::vector<std::uint32_t>&)
{
    // Armed civilians hold their weapons without firing.
}
