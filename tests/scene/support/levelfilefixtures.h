#pragma once
// Fixtures for the item, character and whole-level file tests: records with every stored
// member away from its default, texture names from leveltest::sampletextures().

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "base/bytes.h"
#include "npc/npc.h"
#include "scene/itemtemplates.h"
#include "scene/levelrecords.h"
#include "tests/common/boxes.h"
#include "tools/levelwriter.h"
#include "tools/levelwriter_level.h"

namespace levelfiletest {

using Bytes = std::vector<std::uint8_t>;

using testsupport::errorboxtexts;

// The bytes `write` produces with the sample texture table.
Bytes written(const std::function<void(LevelWriter&)>& write);

// Reads `bytes` with `read` into `scene`, or into a scene whose table holds the sample textures;
// true when the reader succeeded and consumed every byte.
bool readall(const Bytes& bytes, const std::function<bool(LevelReadContext&, ByteReader&)>& read,
             CScene* scene = nullptr);

void putu32(Bytes& bytes, std::size_t at, std::uint32_t v);
std::uint32_t getu32(const Bytes& bytes, std::size_t at);

CWeaponProperties sampleweapon();
CBackPackProperties samplebackpack();
// The minimal hero carrying a letter, a backpack and a weapon with two ammunition packs,
// with a skin mesh of two triangles, a second motion on every bone and richer rules.
CAnimModel samplecharacter();
CNPC_Template samplenpctemplate();

// The sample floor level with one record of every other kind the file holds (every item
// kind placed and listed in the root leaf, a light, a camera point, a door, a sniper zone, a
// civilian template, billboards, stored fog left off), the hero carrying the level's
// weapon. It passes the level check.
LevelDescription richlevel();

} // namespace levelfiletest
