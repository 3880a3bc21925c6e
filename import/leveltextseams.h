#pragma once
// What the text-mode level build hands to the item, effect and civilian readers. Until
// those readers are in, import/leveltextplaceholders.cpp holds these steps.

#include <string>

class COGL;
class CScene;
class CAnimModelLoader;
struct CBillBoardsManager;
struct CParticleEmitterManager;

// A world object's billboard and emitter files; false when the file cannot be read.
bool loadmodelbillboardfile(const std::string& path, CBillBoardsManager& manager);
bool loadmodelemitterfile(const std::string& path, CParticleEmitterManager& manager);

// The item templates of the six kinds from their fixed files, then the item placements.
void loadtextitemtemplates(CScene& scene);
void loadtextitemplacements(CScene& scene);
// The weapon attachment nodes, against the hero's bind pose the loader still holds.
void loadtextattachmentnodes(COGL& app, CScene& scene, CAnimModelLoader& loader);
// The five civilian templates.
void loadtextciviliantemplates(CScene& scene);
