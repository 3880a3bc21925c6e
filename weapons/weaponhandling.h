#pragma once
// The hero's weapon handling helpers shared with the aiming camera and the armed civilians.

#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodelaccess.h"

class CAnimModel;
struct CBillBoardsManager;

// Lets go of the aim: the weapon turns busy, the mouse stops steering it, the cursor goes to
// the screen centre, and the arms' return blend is set up from none (aimrots[1]) toward the
// rotation by the aim pitch about the owner's side axis (aimrots[0]), starting at `tick`.
void releaseaim(CAnimModelAccess::CWeapon& weapon, const CAnimModel& owner, std::uint32_t tick);

// Plays a shot sound from the weapon template's path. An empty path plays nothing; a file
// that cannot be played shows its reason once a level.
void playshotsound(const std::string& path);

// The gun blast of a shot from `muzzle`: the muzzle's depth decides whether a flash shows,
// its x which texture; a flash lives `timetolive` ms and fades after `fadetime`. Nothing
// shows without textures or for a muzzle too far out to seed from.
void addgunblast(const CVector3f& muzzle, std::uint32_t tick, std::uint32_t timetolive, std::uint32_t fadetime,
                 CBillBoardsManager& billboards, const std::vector<std::uint32_t>& textures);

// The seed a muzzle coordinate gives: |trunc(c)| + 1 on the low 32 bits of the whole value;
// false for a value not finite or too large to be whole.
bool muzzleseed(float coordinate, std::uint32_t& seed);
