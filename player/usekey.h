#pragma once
// The squat-to-pick pickup, finished from the vitals step while its motion plays, and the
// items a step or two from the hero that the use key does not reach yet.

#include <cstdint>
#include <optional>

#include "player/playercontrol.h"

class CScene;
class CAnimModel;
struct CBox;

// Takes the item the pending squat pickup names in the first frame of the squat motion whose
// root key lies within three keys of the pick key, then spends the pickup. A squat that ends
// or is cut short before that window takes nothing; the pickup stays armed until the next
// squat overwrites it. Called only while the squat motion plays.
void completesquatpick(CScene& scene, std::uint32_t tick);

// How near on the ground plan, and from how far below to how far above his pelvis, an item
// lies that a player should step up to: the use key reaches only what lies under his body,
// which a player looking from behind and above him cannot judge.
inline constexpr float nearbyreach = 150.0f;
inline constexpr float nearbylowest = -150.0f;
inline constexpr float nearbyhighest = 40.0f;

// The use key's reach: whether a press would reach the item at `item` with him standing at
// `position`, his main box `box` (his own, or moved with him to where a step ends).
bool reachesitem(const CAnimModel& hero, const CVector3f& position, const CBox& box, const CVector3f& item);

// The square of the distance between two points on the ground plan.
float flatdistancesq(const CVector3f& a, const CVector3f& b);

// Placement `index` of item kind `kind`: its position and template, or false past the list's end.
bool placementof(const CScene& scene, std::int32_t kind, std::int32_t index, CVector3f& position,
                 std::int32_t& templateindex);

// The nearest item the camera saw that lies that near and that a press of the use key would
// take from under his feet, whatever his motion; none when there is none.
std::optional<ItemInReach> itemnearby(const CScene& scene, const CAnimModel& hero);
// The same with his pelvis at `position` (where a step would bring him).
std::optional<ItemInReach> itemnearby(const CScene& scene, const CVector3f& position);
