#pragma once
// Small meshes and texture layers built in code for the drawing and render-list tests.

#include <cstdint>
#include <vector>

#include "render/model.h"

namespace rendertest {

// A rectangle (x0, y0)-(x1, y1) at depth z, two counter-clockwise triangles seen from +z,
// corners 0 bottom left, 1 bottom right, 2 top right, 3 top left. With `colour` set every
// corner has that colour vertex; otherwise the mesh has none. No texture layer yet.
CModel rectangle(float x0, float y0, float x1, float y1, float z, const CVector3f* colour = nullptr);

// A layer holding `frame` alone.
CModel::CTextureData layerof(CModel::CTextureData::TexturesEx frame);

// A layer of one frame with the GL texture `texture`, mapping the rectangle's corners to
// (0, 0), (1, 0), (1, 1), (0, 1), its texture array built.
CModel::CTextureData rectanglelayer(std::uint32_t texture);

// A mesh of `count` triangles in a row along x (triangle t has its own three vertices and
// colours), with one layer whose frame maps every corner to distinct coordinates; arrays
// built.
CModel trianglerow(std::uint32_t count);

// An axis-aligned cube of edge `edge` at `centre`, corners and inward planes computed.
CBox cube(const CVector3f& centre, float edge);

}  // namespace rendertest
