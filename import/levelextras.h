#pragma once
// The smaller files of a text-built level: lights, the tagged texture lists (crosshair, sky
// box, heads-up flashes, gun blasts), the fog file and camera points.

#include <optional>
#include <string>
#include <vector>

#include "render/maps.h"
#include "render/texturetable.h"
#include "scene/scene.h"

// Appends the lights of every file in order; each light takes its file's settings. A file
// that cannot be read shows "Unable to open light file" and adds nothing.
void loadlights(CScene& scene, const std::vector<std::string>& files);

// The first path becomes the crosshair, always as a new table entry tagged "WEAPON-TARGET".
void loadweapontargettexture(CScene& scene, const std::vector<std::string>& files);
// Every path a new entry tagged "SKYBOX"; the sky box keeps the first one's texture.
void loadskyboxtextures(CScene::CSkyBox& skybox, const std::vector<std::string>& files, std::vector<CMaps>& table);
// Each path's texture appended to flash_texid_vec or gunblast_texids_vec, reusing an entry
// of the same path; new entries are tagged "HUDFLASH" or "GUNBLASTS".
void loadhudflashtextures(CScene& scene, const std::vector<std::string>& files, TextureLookup& lookup);
void loadgunblasttextures(CScene& scene, const std::vector<std::string>& files, TextureLookup& lookup);

// Reads the fog file into the record (only an "*ISENABLED" of 1 switches it on) and sets
// the GL fog parameters from it; a file that cannot be read changes nothing.
void loadlevelfogdata(CScene::CAtmosphere& atmosphere, const std::string& path);

// Appends a point per "*TM_POS" line of the file; no path, or a file that cannot be read,
// adds nothing.
void loadauxcams(CScene& scene, const std::optional<std::string>& path);
