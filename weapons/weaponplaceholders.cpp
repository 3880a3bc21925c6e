// Stand-ins for the weapon work until it arrives: the shot resolution and the carried
// items' per-frame updates. Each does the least the rest of the frame relies on; this
// file goes when they come.
#include "anim/animmodelaccess.h"
#include "weapons/shots.h"

void dispatchshots(CScene&, std::uint32_t)
{
    // No shot is resolved: nothing fires yet.
}

void CAnimModelAccess::CWeapon::update(CAnimModel&, std::uint32_t, const CWeaponProperties&,
                                       const std::vector<CLightObject>&, const CVector3f&, bool,
                                       const std::vector<const CModelEx*>&, const CAnimModel&, std::int32_t,
                                       CBillBoardsManager&, const std::vector<std::uint32_t>&)
{
    // Carried weapons keep their matrices and draw arrays; nothing is fired.
}

void CAnimModelAccess::CBackPack::update(const CAnimModel&, const std::vector<CLightObject>&, const CVector3f&)
{
    // Carried backpacks keep their matrices and draw arrays.
}

void CAnimModelAccess::CWeapon::updateplayerhandling(std::int32_t left, std::int32_t right, const CVector2i& cursor,
                                                     CAnimModel&, std::uint32_t, float&, std::int32_t&)
{
    // Only this frame's input is kept; the weapon is not drawn, aimed or holstered yet.
    leftbutton = left;
    rightbutton = right;
    cursorx = cursor.x;
    cursory = cursor.y;
}
