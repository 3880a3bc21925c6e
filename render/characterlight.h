#pragma once
// The one-light vertex lighting of characters and the meshes they carry.

#include <cstdint>
#include <vector>

#include "anim/animmodelaccess.h"
#include "geometry/vector.h"
#include "render/model.h"

struct CLightObject;

// The light that lights a character standing at `position`: among the `visible` entries of
// `lights`, those whose quarter range holds the position strictly inside, the one with the
// smallest range (the first listed on a tie); -1 when there is none.
std::int32_t nearestlight(const std::vector<CLightObject>& lights, const std::vector<std::uint32_t>& visible,
                          const CVector3f& position);

// 1 / (linear d + constant + quadratic d^2). A denominator of 0 or not finite gives 1, so a
// corner at a light without constant term is not lit by infinity; a negative one is kept.
float lightattenuation(const CLightObject& light, float distance);
// The same from the three terms, for lights that are not scene lights.
float lightattenuation(float constant, float linear, float quadratic, float distance);

// What one light gives at a vertex: its attenuation at the vertex's distance and the diffuse
// factor (the unit normal against the unit direction to the light, 0 when facing away).
struct VertexLight {
    float attenuation = 0.0f;
    float diffuse = 0.0f;
};
VertexLight lightvertex(const CLightObject& light, const CVector3f& normal, const CVector3f& corner);
// The lit colour from a vertex's share of the light: vertex colour x light colour x
// attenuation x diffuse + vertex colour x ambient, channel by channel.
CVector3f litcolour(const CLightObject& light, const CVector3f& ambient, const CVector3f& vertexcolour,
                    VertexLight at);

// The lit colour of one corner at world position `corner` with accumulated normal `normal`
// and vertex colour `vertexcolour`: the ambient term plus the light's diffuse term, not
// clamped. Without a light the colour is `ambient` itself, whatever the vertex colour.
CVector3f lightcorner(const CLightObject* light, const CVector3f& ambient, const CVector3f& vertexcolour,
                      const CVector3f& normal, const CVector3f& corner);

// Fills `mesh`'s draw arrays from its render vertices `verts` (one per mesh vertex, normals
// zeroed): with a light the normals are summed from the triangles, each pointing out of its
// front (counter-clockwise) face and unnormalised, so larger triangles weigh more; then
// every corner gets its lit colour with `alpha`, its position plus `offset`, and the base
// layer's first-frame texture coordinates when that frame has a texture face per triangle. A mesh without draw arrays or render vertices for every mesh
// vertex is left as it is.
// Each vertex is lit once and its corners share it.
void buildlitmesh(CModel& mesh, std::vector<CToRenderVertData>& verts, const CVector3f& offset, float alpha,
                  const CLightObject* light, const CVector3f& ambient);
// The same lighting every corner afresh: the plain form buildlitmesh is held to.
void buildlitmeshplain(CModel& mesh, std::vector<CToRenderVertData>& verts, const CVector3f& offset, float alpha,
                       const CLightObject* light, const CVector3f& ambient);
