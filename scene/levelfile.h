#pragma once
// The binary level file "level.lbn": its 28 sections in their fixed order, read into the
// running scene and checked whole before the level's first frame.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/levelrecords.h"
#include "scene/scene.h"

class COGL;

// Reads "<leveldirectory>/level.lbn" into app.gameworld, which must be empty (as after an
// unload), sets the civilian limit and, unless the installation is running, reads the
// level's grid file. A file that does not open shows "Cannot open output bin file."; a
// damaged or inconsistent file shows what is wrong. Either way the scene is left empty, the
// civilian limit keeps its value, and the result is false.
bool loadlevelbin(COGL& app, const std::string& leveldirectory);

// The same for a file image already in memory: decodes every section into `scene` (empty),
// then checks it (validatelevel). On success sets `npclimit` and returns true; otherwise
// shows the fault, deletes the GL textures this read made, leaves `scene` empty and
// `npclimit` unchanged. Of the images it cannot load only the first shows its boxes; the
// others are logged (FileBoxLoad).
bool readlevelbin(CScene& scene, const std::vector<std::uint8_t>& bytes, std::uint32_t& npclimit);

// Drops a refused level: the GL textures of the table entries from `firstnewmap` on are
// deleted and the scene is made empty.
void discardlevel(CScene& scene, std::size_t firstnewmap);

// Sizes every world model's draw index buffer for the faces the octree leaves list for it
// (three indices per face) and sets its index count to 0.
void allocdrawelementsindices(CScene& scene);

// Puts a mission letter at the hero's feet: 80 units below `heroposition`, its mesh moved
// along with its world matrix and its draw arrays rebuilt.
void placemissionletter(CScene::CWorldAccess::CLetter& letter, const CVector3f& heroposition);

// The octree leaf whose box holds `point`, found down from the root (the first child holding
// it at each level); -1 when the root or a node on the way holds none of it.
std::int32_t leafholding(const CScene& scene, const CVector3f& point);

// Each mission letter, laid at the hero's feet by the read, is listed in the leaf it now lies
// in rather than the one it was written in (its old list closing up behind it), so it is
// seen and picked up there. A letter that lies in no leaf stays listed where it was.
void refilemissionletters(CScene& scene);
