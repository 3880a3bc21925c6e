#pragma once
// Characters, meshes and whole levels built in code: fixtures for tests and the levels of the
// sample game folder. Everything they build passes the level check at load.

#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/geometry.h"
#include "render/model.h"
#include "tools/levelwriter_level.h"

namespace samplelevel {

// Bones of the sample skeleton, named as the text import names them. The numbers the game
// addresses keep their places: 0 the root (pelvis), 1-8 the legs, 9-32 the upper body with
// 10 the chest, 11-20 the right arm and 21-30 the left (the aim overlays 12-20 and 22-30
// leave out the clavicles), 31 the neck and 32 the head. The shot zones follow: 1-3 the right
// leg, 4-7 the left, 8-10 the torso (with the right toe, the one bone that cannot fit).
inline constexpr std::int32_t kBoneCount = 33;
inline constexpr std::int32_t kRightThigh = 1;
inline constexpr std::int32_t kChest = 10;
inline constexpr std::int32_t kRightHand = 14;
inline constexpr std::int32_t kLeftHand = 24;

// Bind-pose position of bone `b` relative to the character's position (the pelvis).
CVector3f bindposition(std::int32_t b);

// A valid character with an empty skin: 33 biped bones ("Bip01 ...") in one tree under the
// pelvis, the four bone lists (torso starting with the root, head ending with bone 32), pose
// helpers for standing, hanging and squatting, and one standing motion with one key per
// track on every bone. Its single motion data allows turning and has a rule for each key
// name the input produces, each keeping the character standing.
CAnimModel makeminimalhero(const CVector3f& position = {});

// Adds to every bone of a minimal hero the motions that follow from his vitals and the use
// key: the four deaths (116-119) tipping the body over, their held poses (120-123), the
// squat to pick (45, its root rotation track 41 keys long) and the rise from a fall (31).
// Motion data for 45 and 31: both keep the motion while it plays; 31 stands up at its end.
void addvitalsmotions(CAnimModel& hero);

// Adds to a hero made by makeminimalhero the motions its locomotion on the ground drives, each
// with its rules for every key name: the two slides (looping), the bump recoil, the skid and
// the two three-steps (back to standing at their end), and the upper body's shielding. Their
// root rotation keys switch the collision response on, the bump's first key too.
void addgroundmotions(CAnimModel& hero);

// Adds to a hero made by makeminimalhero the jumps 19, 20, 21, 34, 37 and 38 (a run-up before
// their take-off marker, standing at their end) and the falls 30 and 49 (marked from the first
// key, going on at their end), the collision response on throughout; Space alone or with an
// arrow starts a jump from standing at once, with its physics.
void addairbornemotions(CAnimModel& hero);

// Adds to the sample hero (after his other motions and their rules) the hanging motions: the
// hang, the swing, the hang moves, turns and strafes, the hang jumps, the catch of a climbing
// wall, the climb back jump, the climb onto a ledge and down to one (and a plain squat with its
// rise when he has none), each with a rule for every key list. D holds on and letting go drops
// him; D, Up and D, or D and Space from standing start the hang jumps, D and Space on the
// climbing wall the climb back jump.
void addhangingmotions(CAnimModel& hero);

// Adds to the sample hero (before his hanging motions) the climbing wall's motions (67-85), the
// squat, its start and the rise (90, 91, 32), the crawls, crawl turns and crawl strafes
// (92-115), their pelvis keys switching the collision response on, with a rule for every key
// list: on the wall D holds on, Up or Down with D climb, Right or Left with D and Shift climb
// sideways; S squats from standing, S holds the squat, an arrow with S crawls (Shift strafes).
void addclimbingmotions(CAnimModel& hero);

// The rotation of bone `b` of the sample skeleton squatting still: knees bent, pelvis at its
// squatting height, back leaning over the knees. The climb onto a ledge ends in it.
CQuaternion crouchedbone(std::int32_t b);

// The matrix that moves by `p` (elements 12 to 14), otherwise the identity.
CMatrix4x4f translationmatrix(const CVector3f& p);

// Planes, corner points, per-vertex normals, white colour vertices and shared edges from the
// vertices and the triangles' vertex indices.
void finishmesh(CModel& m);
// One texture layer of one frame whose coordinates follow the vertex numbering, one face
// per triangle.
void addlayer(CModel& m, std::uint32_t texid, const std::vector<CVector2f>& uvs);

// An axis-aligned box of the given centre and edge lengths, every stored member set.
CBox makeaxisbox(const CVector3f& centre, const CVector3f& size);

// Meshes with one texture layer of one frame, white colour vertices, per-vertex normals,
// planes, corner points, shared edges and neighbours: a box (8 vertices, 12 triangles facing
// out) and a flat square floor facing up. A triangle faces the side from which it runs
// counter-clockwise, as GL draws it with back faces culled. No draw arrays are built.
CModel makeboxmesh(const std::string& name, const CVector3f& centre, const CVector3f& size, std::uint32_t texid);
CModel makefloormesh(const std::string& name, float y, float halfsize, std::uint32_t texid);

// The smallest level the game loads: the minimal hero at the origin, a root octree leaf and
// every list empty. Its table holds the empty path (texture 0, written for every unset
// texture) and the three letter buttons, so a reader given the same table loads no image.
LevelDescription makeminimallevel();

// A playable level: a 4000-unit floor listed in the root leaf, the hero standing on it, one
// weapon template (a Desert Eagle), one valuable lying near the hero, a sky box, a crosshair
// and the heads-up flash and gun-blast textures. Every texture is one of floorleveltextures().
LevelDescription makefloorlevel();
// The image paths the floor level refers to, for whoever writes the game folder's images.
std::vector<std::string> floorleveltextures();

} // namespace samplelevel
