#pragma once
// The authoring text of a level described in code: the files an artist's exporter would
// have written for it, which the text mode of the level load builds back into the level.

#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/authoringtext.h"

namespace authoringtext {

// A float written so that it reads back to the same bits.
std::string real(float value);

// A point in the exporter's axes (the reader's (x, y, z) -> (x, z, -y) undone), tab-separated.
std::string exporterpoint(const CVector3f& v);

// The texture layer list of a mesh block: one layer of one frame in `material`, none when empty.
std::string matfileblock(const std::string& material);

// A mesh block's counts, vertices (exporter axes) and faces, then with `colours` its colour
// vertices and colour faces.
std::string meshlists(const CModel& model, bool colours);

// A material file of the first frame of the mesh's first layer: its colours, its image's
// path in `table` and its texture faces.
std::string materialtext(const std::vector<CMaps>& table, const CModel& model);

// An emitter file (a weapon's or a model's): each emitter's interval and its billboard
// blocks, their images by their paths in `table`.
std::string emittertext(const std::vector<CMaps>& table, const CParticleEmitterManager& emitters);

// The files of the level named `levelname` kept in its own folder: "cfg.txt", one model file
// per world object and per door (with a material file each), one light file per light. The
// hero, the item templates and the fog are read from fixed paths shared by every level.
std::vector<TextFile> levelfiles(const std::string& levelname, const CScene& scene);

// The fog file every text build reads.
TextFile fogfile(const CScene::CAtmosphere::CFog& fog);

} // namespace authoringtext
