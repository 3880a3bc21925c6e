#pragma once
#include <cstdint>
#include <vector>
#include "scene/scene.h"

// The per-frame render lists of the static world: which world models and which of their
// faces are drawn, and which world items, built once per game frame and drawn by both
// alpha passes of the render pass.

// The index buffers are sized once at load by allocdrawelementsindices (scene/levelfile.h):
// three indices per face entry over all leaves, the most one frame lists.

// Builds the frame's lists from the camera's visible leaves and the fitted sky box: lists
// each world model whose culling box is inside the frustum and the sky box (advancing its
// texture animation at its first listing), rewrites the corners of its faces in those
// leaves and appends their indices, prunes the visible-item lists to the sky box and fills
// the kept items' arrays, then applies the live dynamic lights. A face that several
// visible leaves list is written and drawn once, and a face whose slots still hold its
// corners from an earlier frame (no dynamic light has touched them since) is not written
// again. The frame driver sets the index count of every listed model back to 0 after the
// frame is shown.
void buildrenderlists(CScene& scene, std::uint32_t tick);

// The same lists built the plain way, writing and appending a face once for every visible
// leaf that lists it, every frame. Draws the same picture as buildrenderlists; kept to
// check and measure it against.
void buildrenderlistsperleaf(CScene& scene, std::uint32_t tick);

// Expires the dynamic lights older than their life time (signed tick difference) and adds
// the colours of the others to the corners they reach.
void applydynlights(CScene& scene, std::uint32_t tick);

// Draws the listed world models, then the listed world items in kind order.
void drawvisibleworld(const CScene& scene);

// One world item's per-frame refill of its draw arrays from its mesh: corners, colours and
// the base layer's first frame of texture coordinates. Index buffer and count stay.
void fillplacementarrays(CModel& mesh);

// Draw the placements named by one kind's visible-item list, in list order.
void renderweapons(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible);
void renderbackpacks(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible);
void renderammunitionpacks(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible);
void rendersmallhealthpacks(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible);
void renderletters(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible);
void rendervaluables(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible);
