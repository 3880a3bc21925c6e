#pragma once
// Weapon names of the weapon and item property files.

#include <cstdint>

// "RIGHT_BARETTA", "DESERT_EAGLE", "SHOTGUN", "UZI", "AK" to weapon types 0..4, matched
// exactly. Any other name writes 5 (no weapon) and returns false.
bool weaponnametotype(const char* name, std::int32_t& type);

// A weapon motion name ("RELOAD_AK") to its motion id, 125..174, matched exactly. Any other
// name writes 176 (no motion) and returns false.
bool weaponanimotionid(const char* name, std::int32_t& id);
