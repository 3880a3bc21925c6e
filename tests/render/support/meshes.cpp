/*
 * Builds small meshes, texture layers and boxes whose contents tests can predict. rectangle and
 * rectanglelayer share one corner order and triangle split, so the layer fits the mesh once a
 * caller attaches it, while trianglerow returns a mesh with its layer already in place.
 */
#include "meshes.h"

#include <utility>

namespace rendertest {

CModel rectangle(float x0, float y0, float x1, float y1, float z, const CVector3f* colour)
{
    CModel m;
    m.verts_vec = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    if (colour)
        m.vertcolors_vec = {*colour};
    CTriangle a;
    a.vertindices = {0, 1, 2};
    CTriangle b;
    b.vertindices = {0, 2, 3};
    m.trifaces_vec = {a, b};
    m.buildarrays();
    return m;
}

CModel::CTextureData layerof(CModel::CTextureData::TexturesEx frame)
{
    CModel::CTextureData layer;
    layer.texturesex_vec.push_back(std::move(frame));
    return layer;
}

CModel::CTextureData rectanglelayer(std::uint32_t texture)
{
    CModel::CTextureData::TexturesEx frame;
    frame.texture = texture;
    frame.textcoords_vec = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    frame.textfaces_vec = {{{0, 1, 2}}, {{0, 2, 3}}};
    // Built before the frame is moved into its layer, once coordinates and faces are both set.
    frame.buildtexturearray();
    return layerof(std::move(frame));
}

CModel trianglerow(std::uint32_t count)
{
    CModel m;
    CModel::CTextureData::TexturesEx frame;
    for (std::uint32_t t = 0; t < count; ++t) {
        const float x = static_cast<float>(t);
        CTriangle tri;
        for (std::uint32_t k = 0; k < 3; ++k) {
            // One index serves vertex, colour and texture coordinate alike. Triangle 2, corner 1
            // gets index 7: vertex (3, 1, -1), colour (0.1, 0.02, 0.5), texture coordinate (2, 1).
            const std::uint32_t i = 3 * t + k;
            m.verts_vec.push_back({x + static_cast<float>(k), static_cast<float>(k), -1.0f});
            m.vertcolors_vec.push_back({0.1f * static_cast<float>(k), 0.01f * x, 0.5f});
            frame.textcoords_vec.push_back({x, static_cast<float>(k)});
            tri.vertindices[k] = i;
            tri.colorindices[k] = i;
        }
        m.trifaces_vec.push_back(tri);
        frame.textfaces_vec.push_back({{3 * t, 3 * t + 1, 3 * t + 2}});
    }
    frame.buildtexturearray();
    m.textures_vec.push_back(layerof(std::move(frame)));
    m.buildarrays();
    return m;
}

CBox cube(const CVector3f& centre, float edge)
{
    CBox b;
    // Axes span the full edge, not half: edge 10 puts the faces 5 from the centre.
    b.axes = {CVector3f(edge, 0, 0), CVector3f(0, edge, 0), CVector3f(0, 0, edge)};
    b.sizes = {edge, edge, edge};
    b.centre = centre;
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    return b;
}

}  // namespace rendertest
