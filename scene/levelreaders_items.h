#pragma once
// Readers of the level file's item template records: ammunition packs, small health packs,
// letters, valuables, backpacks and weapons. Each fills a template its caller has
// default-constructed and returns false when the record cannot be trusted (the fault is
// shown and kept in the context, as for every level record reader).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "scene/itemtemplates.h"
#include "scene/levelrecords.h"

// The bound of a list the file format gives no guard: only the bytes left limit it.
inline constexpr std::uint32_t kUnguarded = 0xFFFFFFFFu;

// Least bytes of a mesh record: name, node position and six empty list counts.
inline constexpr std::size_t kModelMinBytes = kLevelNameBytes + 12 + 6 * 4;
// Least bytes of each template record (empty lists, empty meshes).
inline constexpr std::size_t kAmmunitionPackPropsMinBytes = kLevelNameBytes + 4 + kLevelNameBytes + 4 + kModelMinBytes;
inline constexpr std::size_t kSmallHealthPackPropsMinBytes = kLevelNameBytes + 4 + kLevelNameBytes + 4 + kModelMinBytes;
inline constexpr std::size_t kLetterPropsMinBytes = 1 + kLevelNameBytes + 4 + kLevelNameBytes + kModelMinBytes;
inline constexpr std::size_t kValuablePropsMinBytes = kLevelNameBytes + 4 + kLevelNameBytes + kModelMinBytes;
inline constexpr std::size_t kBackPackPropsMinBytes =
    kLevelNameBytes + 4 * 4 + kLevelNameBytes + 12 + 4 + kModelMinBytes;
inline constexpr std::size_t kMuzzleLightBytes = 7 * 4 + 5 * 12;
inline constexpr std::size_t kWeaponPropsMinBytes = 4 + kLevelNameBytes + 4 + kLevelNameBytes + 2 * 4 + 3 * 4 + 4 +
                                                    10 * 4 + 4 + 4 + 4 * 12 + 4 + 4 + kModelMinBytes +
                                                    kMuzzleLightBytes;

// Path of the shot sound of a weapon type (0 to 4); empty for any other type.
std::string weaponshotsound(std::int32_t weapontype);

// An axis-point list stored over a list that already holds its preset points: the stored
// points replace the list's entries from the first on, a longer list grows to the stored
// count, a shorter one keeps the remaining presets. An unguarded list is limited only by the
// bytes left.
bool readaxispoints(LevelReadContext& ctx, ByteReader& r, std::vector<CVector3f>& points, std::string_view member,
                    bool guarded = true);

bool readammunitionpackprops(LevelReadContext& ctx, ByteReader& r, CAmmunitionPackProperties& props);
bool readsmallhealthpackprops(LevelReadContext& ctx, ByteReader& r, CSmallHealthPackProperties& props);
bool readletterprops(LevelReadContext& ctx, ByteReader& r, CLetterProperties& props);
bool readvaluableprops(LevelReadContext& ctx, ByteReader& r, CValuablesProperties& props);
bool readbackpackprops(LevelReadContext& ctx, ByteReader& r, CBackPackProperties& props);
bool readweaponprops(LevelReadContext& ctx, ByteReader& r, CWeaponProperties& props);
