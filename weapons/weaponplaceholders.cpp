// Stand-in for the weapon work still to come: the armed civilian's aim and shot. It does
// the least the rest of the frame relies on; this file goes when that comes.
#include "weapons/armedcivilian.h"

void updatecivilianweapon(CAnimModelAccess::CWeapon&, CAnimModel&, std::uint32_t, const CWeaponProperties&,
                          const std::vector<const CModelEx*>&, const CAnimModel&, std::int32_t, CBillBoardsManager&,
                          const std::vector<std::uint32_t>&)
{
    // Armed civilians hold their weapons without firing.
}
