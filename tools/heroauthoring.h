#pragma once
// The authoring text of a character built in code: the files the text mode of the level
// load reads the hero from.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/quaternion.h"
#include "render/maps.h"
#include "scene/scene.h"
#include "tools/authoringtext.h"

namespace authoringtext {

// The exporter's angles of a rotation key, in degrees as a motion file holds them: the
// angles whose reading gives back `q` (or the same turn as `q`, with its sign).
std::array<double, 3> exporterangles(const CQuaternion& q);

// The exporter's tick count a key is written at so that it reads back as `ms` milliseconds
// after the track's first key.
std::int32_t exporterticks(std::uint32_t ms);

// Where the hero's files put each bone in the bind pose: the offsets summed down the tree
// from the root at the origin (engine axes).
std::vector<CVector3f> herobindpositions(const CAnimModel& hero);

// A character's files in `folder` (a path prefix ending in '/', or empty): its bind pose
// "POSITION0.ano", a motion file for each motion it has, "skinmesh.msh" with its material
// file, "vertweightdata.wei" and the three pose helper files; and their paths.
struct CharacterText {
    std::vector<TextFile> files;
    std::string posefile, skinmeshfile, weightfile;
    std::vector<std::string> motionfiles, helperfiles;
};
CharacterText charactertext(const CAnimModel& character, const std::vector<CMaps>& table, const std::string& folder);

// The hero's files at the game folder's root: "POSITION0.ano" (his bind pose), a motion file
// for each motion he has, "skinmesh.msh" with its material file, "vertweightdata.wei", the
// three pose helper files and "animofile.rtf" (his key rules). Images are named by their
// paths in `table`. Rotations read back to within float rounding of his own; what the text
// cannot hold is left out: key flags and markers off the pelvis, rules of motions without a
// motion name, and the skin's colour vertices.
std::vector<TextFile> herofiles(const CAnimModel& hero, const std::vector<CMaps>& table);

// The civilian templates' files: for the first template of each kind, its character in the
// folder of the kind's template file and the template file naming them, with its automatic
// motion changes. Motions without a motion name cannot be named there.
std::vector<TextFile> civilianfiles(const CScene& scene);

} // namespace authoringtext
