#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anim/animmodel.h"
#include "base/bytes.h"
#include "geometry/geometry.h"
#include "scene/itemtemplates.h"

// An unseen sniper's settings: hits the hero in its zone every `interval` ms.
class CSniper {
public:
    std::uint32_t damage = 5;      // health taken per hit
    std::uint32_t interval = 4000;
    std::uint32_t lastshottime = 0;  // not shifted by pauses
};

// A region of the level guarded by a sniper: inside means strictly inside all
// six face planes of the box.
class CSnipeBox {
public:
    CBox box;
    CSniper sniper;
};

// Bytes of one zone in the level file: the box image, then the three sniper
// fields as unsigned 32-bit integers.
inline constexpr std::size_t snipeboximagebytes = kStoredBoxBytes + 3 * 4;
static_assert(snipeboximagebytes == 1076);

// Decodes one zone over `zone`, every field included. False (reader failed)
// when the image is cut short; `zone` is then not to be used.
bool readsnipebox(ByteReader& reader, CSnipeBox& zone);
void writesnipebox(ByteWriter& writer, const CSnipeBox& zone);

// Kept because the scene holds a list of them; no level ever fills it.
class CBandit {
public:
    std::uint32_t reserved = 0;
    std::vector<CVector3f> points_vec;
    CWeaponProperties weaponprops;
    CAnimModel animmodel;
};
