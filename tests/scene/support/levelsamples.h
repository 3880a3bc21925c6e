#pragma once
// Small level records built in code, every stored member away from its default, for the
// record reader tests. Their texture names are those of sampletextures(), so a scene whose
// table starts with those entries reads them back without loading an image.

#include <cstdint>
#include <vector>

#include "scene/scene.h"

namespace leveltest {

inline constexpr std::uint32_t stonetex = 7;
inline constexpr std::uint32_t mosstex = 9;

// Texture 0 (the name default records carry), stonetex and mosstex with their paths.
std::vector<CMaps> sampletextures();

CBox samplebox(float seed);
// Two triangles, two edges, one layer of two flip-book frames; no draw arrays built.
CModel samplemodel();
CBillBoard samplebillboard(float seed);
CParticleEmitterManager sampleemitters();
CBillBoardsManager samplebillboards();
CModelEx samplemodelex();
COctreeNode samplenode();
CLightObject samplelight();
CPhyscAnimModel_Door sampledoor();
CScene::CAtmosphere::CFog samplefog();

} // namespace leveltest
