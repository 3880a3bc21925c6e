/*
 * Lights a mesh with at most one light and writes the result into its draw arrays, with three
 * separate corners per triangle. A light is picked by distance and range; its attenuation and
 * diffuse factor at a vertex are then combined with the corner's own colour and the ambient. Both
 * mesh builders run the same fill and differ in how often they evaluate the light: once per
 * vertex, through two buffers kept between calls, or again at each corner.
 */
#include "render/characterlight.h"

#include <cmath>
#include <cstddef>

#include "scene/worldrecords.h"

namespace {

using Frame = CModel::CTextureData::TexturesEx;

// The frame whose coordinates the lit arrays carry, when it can serve every triangle.
Frame* coordinateframe(CModel& mesh)
{
    if (mesh.textures_vec.empty() || mesh.textures_vec[0].texturesex_vec.empty())
        return nullptr;
    Frame& frame = mesh.textures_vec[0].texturesex_vec[0];
    const std::size_t n = mesh.trifaces_vec.size();
    // Each triangle needs six floats, a u and a v per corner, so 10 triangles need 60; with fewer,
    // the fill leaves the texture coordinates as they were.
    if (frame.textfaces_vec.size() < n || frame.texture_array.size() < 6 * n)
        return nullptr;
    return &frame;
}

}  // namespace

std::int32_t nearestlight(const std::vector<CLightObject>& lights, const std::vector<std::uint32_t>& visible,
                          const CVector3f& position)
{
    std::int32_t nearest = -1;
    float best = 1e12f;
    for (std::uint32_t k : visible) {
        const CLightObject& light = lights[k];
        // Squared so that it compares with the squared distance without a root: range 400 gives
        // 160000 x 0.0625 = 10000, so the position must be nearer than 100.
        const float quarter = light.range * light.range * 0.0625f;
        // `best` holds the smallest reach so far, not the smallest distance: a small lamp wins
        // over a large light whose centre is closer.
        if (lengthsq(light.position - position) < quarter && quarter < best) {
            best = quarter;
            nearest = static_cast<std::int32_t>(k);
        }
    }
    return nearest;
}

float lightattenuation(const CLightObject& light, float distance)
{
    return lightattenuation(light.constantattenuation, light.linearattenuation, light.quadraticattenuation, distance);
}

float lightattenuation(float constant, float linear, float quadratic, float distance)
{
    // With constant 1, linear 0.01 and quadratic 0, distance 100 gives 2, so half the light
    // arrives.
    const float denominator = linear * distance + constant + quadratic * distance * distance;
    if (denominator == 0.0f || !std::isfinite(denominator))
        return 1.0f;
    return 1.0f / denominator;
}

VertexLight lightvertex(const CLightObject& light, const CVector3f& normal, const CVector3f& corner)
{
    CVector3f n = normal;
    const float nlength = length(n);
    // Where face normals cancel out or the triangles have no area, the normal stays zero and the
    // diffuse factor comes out as 0.
    if (nlength > 0.0f)
        n = {n.x / nlength, n.y / nlength, n.z / nlength};
    CVector3f direction = light.position - corner;
    const float d = length(direction);
    if (d > 0.00001f)
        direction = {direction.x / d, direction.y / d, direction.z / d};
    float diffuse = dot(n, direction);
    // The negated test also turns a NaN into 0, which `diffuse < 0` would let through.
    if (!(diffuse >= 0.0f))
        diffuse = 0.0f;
    return {lightattenuation(light, d), diffuse};
}

CVector3f litcolour(const CLightObject& light, const CVector3f& ambient, const CVector3f& vertexcolour,
                    VertexLight at)
{
    const CVector3f& vc = vertexcolour;
    const CVector3f& lc = light.color;
    // Vertex colour 0.5, light 1, attenuation 0.5, diffuse 0.8 and ambient 0.2 give 0.2 + 0.1 =
    // 0.3.
    return {vc.x * lc.x * at.attenuation * at.diffuse + vc.x * ambient.x,
            vc.y * lc.y * at.attenuation * at.diffuse + vc.y * ambient.y,
            vc.z * lc.z * at.attenuation * at.diffuse + vc.z * ambient.z};
}

CVector3f lightcorner(const CLightObject* light, const CVector3f& ambient, const CVector3f& vertexcolour,
                      const CVector3f& normal, const CVector3f& corner)
{
    if (!light)
        return ambient;
    return litcolour(*light, ambient, vertexcolour, lightvertex(*light, normal, corner));
}

namespace {

// The corners' arrays from the render vertices, each corner's colour given by `colourof`
// (triangle, corner, vertex, world position, vertex colour).
template <typename ColourOf>
void filllitcorners(CModel& mesh, std::vector<CToRenderVertData>& verts, const CVector3f& offset, float alpha,
                    const CLightObject* light, ColourOf colourof)
{
    // The normals must be complete before the second loop lights a corner, since a vertex may also
    // belong to later triangles. They add to what is stored, so a second call without zeroing
    // would count the old faces again. Without a light they are left unchanged.
    if (light) {
        for (const CTriangle& tri : mesh.trifaces_vec) {
            // Corners are drawn in triangle order, counter-clockwise on a front face: this
            // normal points out of the face the camera sees, so the side facing the light is lit.
            const CVector3f& p0 = verts[tri.vertindices[0]].position;
            const CVector3f n = cross(verts[tri.vertindices[1]].position - p0, verts[tri.vertindices[2]].position - p0);
            for (std::uint32_t v : tri.vertindices)
                verts[v].normal = verts[v].normal + n;
        }
    }
    Frame* frame = coordinateframe(mesh);
    float* positions = mesh.verts_array.data();
    float* colours = mesh.vertcolors_array.data();
    for (std::size_t t = 0; t < mesh.trifaces_vec.size(); ++t) {
        const CTriangle& tri = mesh.trifaces_vec[t];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t v = tri.vertindices[k];
            const CToRenderVertData& vertex = verts[v];
            if (frame) {
                const CVector2f& uv = frame->textcoords_vec[frame->textfaces_vec[t].coordindices[k]];
                frame->texture_array[6 * t + 2 * k] = uv.x;
                frame->texture_array[6 * t + 2 * k + 1] = uv.y;
            }
            const CVector3f world = vertex.position + offset;
            // A skin read from its authoring text has no colour vertices: it is lit as white.
            const std::uint32_t c = tri.colorindices[k];
            const CVector3f base = c < mesh.vertcolors_vec.size() ? mesh.vertcolors_vec[c] : CVector3f{1.0f, 1.0f, 1.0f};
            const CVector3f colour = colourof(v, vertex, world, base);
            // Offsets count floats: corner 2 of triangle 1 starts at 12 + 8 = 20 here and at 9 + 6
            // = 15 among the positions.
            float* rgba = colours + 12 * t + 4 * k;
            rgba[0] = colour.x;
            rgba[1] = colour.y;
            rgba[2] = colour.z;
            rgba[3] = alpha;
            float* p = positions + 9 * t + 3 * k;
            p[0] = world.x;
            p[1] = world.y;
            p[2] = world.z;
        }
    }
}

// The light's share at each vertex, shared by every corner on it, and which vertices have
// theirs this time; kept between calls so a frame allocates nothing.
std::vector<VertexLight>& vertexlights()
{
    static std::vector<VertexLight> lights;
    return lights;
}
std::vector<std::uint8_t>& vertexdone()
{
    static std::vector<std::uint8_t> done;
    return done;
}

}  // namespace

void buildlitmesh(CModel& mesh, std::vector<CToRenderVertData>& verts, const CVector3f& offset, float alpha,
                  const CLightObject* light, const CVector3f& ambient)
{
    if (!mesh.hasarrays() || verts.size() < mesh.verts_vec.size())
        return;
    if (!light) {
        filllitcorners(mesh, verts, offset, alpha, light,
                       [&](std::uint32_t, const CToRenderVertData&, const CVector3f&, const CVector3f&) { return ambient; });
        return;
    }
    // The normals are summed inside the fill: a vertex is lit the first time one of its corners
    // asks, from its finished normal.
    std::vector<VertexLight>& lit = vertexlights();
    std::vector<std::uint8_t>& done = vertexdone();
    // The flags are cleared on each call because light and pose may have changed. `lit` is only
    // resized and may hold old values, which a 0 flag keeps from being read.
    done.assign(verts.size(), 0);
    lit.resize(verts.size());
    filllitcorners(mesh, verts, offset, alpha, light,
                   [&](std::uint32_t v, const CToRenderVertData& vertex, const CVector3f& world, const CVector3f& base) {
                       if (!done[v]) {
                           lit[v] = lightvertex(*light, vertex.normal, world);
                           done[v] = 1;
                       }
                       // Only the light's share belongs to the vertex; the base colour follows the
                       // corner's own colour index, so this part is worked out per corner.
                       return litcolour(*light, ambient, base, lit[v]);
                   });
}

void buildlitmeshplain(CModel& mesh, std::vector<CToRenderVertData>& verts, const CVector3f& offset, float alpha,
                       const CLightObject* light, const CVector3f& ambient)
{
    if (!mesh.hasarrays() || verts.size() < mesh.verts_vec.size())
        return;
    filllitcorners(mesh, verts, offset, alpha, light,
                   [&](std::uint32_t, const CToRenderVertData& vertex, const CVector3f& world, const CVector3f& base) {
                       // A vertex shared by six corners is evaluated six times here, against once
                       // in buildlitmesh. lightcorner also handles the null light, so no separate
                       // branch is needed.
                       return lightcorner(light, ambient, base, vertex.normal, world);
                   });
}
