#pragma once
// Readers of the level file's character records: a whole animated character (skin mesh,
// carried items, skeleton with every motion's keys, bone-id lists, pose helpers, motion
// rules) and a civilian template around one. Same contract as the other record readers:
// false with the fault shown and kept in the context when the record cannot be trusted.

#include <cstddef>

#include "anim/animmodel.h"
#include "base/bytes.h"
#include "npc/npc.h"
#include "scene/levelreaders_items.h"
#include "scene/levelrecords.h"

// The three letters-reader buttons of the hero's record, each a 4-byte value the game does
// not use and a 255-byte image path.
inline constexpr std::size_t kLetterButtonBytes = 4 + kLevelNameBytes;
// Least bytes of a character record without buttons (empty mesh, every list empty).
inline constexpr std::size_t kAnimModelMinBytes = kModelMinBytes + 12 + 2 * 4 + 4 * 4 + 3 * 4 + 4 + 4 * 4 + 4 + 4;
// Least bytes of a civilian template record.
inline constexpr std::size_t kNPCTemplateMinBytes = 4 + 4 + kAnimModelMinBytes + 4 + 4 + 4 + 4;

// One character record into `model` (default-constructed). With `letterbuttons` the record
// carries the three letters-reader buttons after the weapons; the character's reader sets
// them up (CLetterDisplayEngine::initbuttons) with the scene's texture table. Builds the
// draw buffer and the skinned vertices when the skin mesh has triangles.
bool readanimmodel(LevelReadContext& ctx, ByteReader& r, CAnimModel& model, bool letterbuttons);

// One civilian template record into `templ` (default-constructed); its character carries no
// buttons.
bool readnpctemplate(LevelReadContext& ctx, ByteReader& r, CNPC_Template& templ);
