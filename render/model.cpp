/*
 * Unrolls the indexed lists of a mesh into flat arrays with one entry per triangle corner:
 * positions and colours in CModel, texture coordinates in each TexturesEx. A copy takes the lists
 * and builds arrays of its own. Sizing must come before filling, and the fill checks the sizes
 * first, so after a failed allocation it writes nothing.
 */
#include "render/model.h"

#include <new>
#include <string>

#include "platform/platform.h"

namespace {

// Sizes one draw array; when the memory is not there the array stays empty, the player is
// told which one, and the mesh is left undrawable instead of ending the game.
template <class T>
void allocarray(std::vector<T>& v, std::size_t n, const char* member)
{
    try {
        v.assign(n, T{});
    } catch (const std::bad_alloc&) {
        // assign can throw with the old contents still in place; the swap drops them and gives
        // back their storage, which clear() would keep.
        std::vector<T>().swap(v);
        platform::messagebox("ERROR", std::string("Memory allocation failure. -") + member,
                             platform::BoxIcon::error);
    }
}

void putvec3(float* dst, const std::vector<CVector3f>& src, std::uint32_t i)
{
    const CVector3f v = i < src.size() ? src[i] : CVector3f{};
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

}  // namespace

// ---- TexturesEx ----

CModel::CTextureData::TexturesEx::TexturesEx(const TexturesEx& other)
    : texture(other.texture),
      ambient(other.ambient),
      diffuse(other.diffuse),
      specular(other.specular),
      textcoords_vec(other.textcoords_vec),
      textfaces_vec(other.textfaces_vec)
{
    buildtexturearray();
}

// Assignment builds a fresh copy aside and takes it over, so the old array is freed and a
// failed copy leaves the target as it was.
CModel::CTextureData::TexturesEx& CModel::CTextureData::TexturesEx::operator=(const TexturesEx& other)
{
    // The temporary is an rvalue, so the inner assignment picks the defaulted move and does not
    // call this operator again.
    if (this != &other)
        *this = TexturesEx(other);
    return *this;
}

void CModel::CTextureData::TexturesEx::alloctexturearray()
{
    allocarray(texture_array, 6 * textfaces_vec.size(), "texture_array");
}

void CModel::CTextureData::TexturesEx::filltexturearray()
{
    if (!hastexturearray())
        return;
    // Face 1, corner 2 lands at 6 + 4 = 10 and 11.
    float* out = texture_array.data();
    for (const CTextFace& face : textfaces_vec) {
        for (std::uint32_t ci : face.coordindices) {
            const CVector2f uv = ci < textcoords_vec.size() ? textcoords_vec[ci] : CVector2f{};
            *out++ = uv.x;
            *out++ = uv.y;
        }
    }
}

bool CModel::CTextureData::TexturesEx::hastexturearray() const
{
    return texture_array.size() >= 6 * textfaces_vec.size();
}

void CModel::CTextureData::TexturesEx::buildtexturearray()
{
    if (textfaces_vec.empty())
        return;
    alloctexturearray();
    filltexturearray();
}

// ---- CModel ----

CModel::CModel(const CModel& other)
    : indexcount(other.indexcount),
      name(other.name),
      nodeposition(other.nodeposition),
      verts_vec(other.verts_vec),
      vertnormals_vec(other.vertnormals_vec),
      vertcolors_vec(other.vertcolors_vec),
      textures_vec(other.textures_vec),
      trifaces_vec(other.trifaces_vec),
      triedges_vec(other.triedges_vec)
{
    // Each copied layer frame has already rebuilt its texture_array in its own constructor, so
    // only the mesh's arrays remain. Without triangles the copied indexcount stays.
    buildarrays();
}

CModel& CModel::operator=(const CModel& other)
{
    if (this != &other)
        *this = CModel(other);
    return *this;
}

void CModel::allocarrays()
{
    const std::size_t n = trifaces_vec.size();
    // The new arrays hold zeros, so a kept bit would claim corners that are no longer there.
    writtenfaces.bits.clear();
    allocarray(verts_array, 9 * n, "verts_array");
    allocarray(vertcolors_array, 12 * n, "vertcolors_array");
    allocarray(drawelementsindices, 3 * n, "drawelementsindices");
}

bool CModel::hasarrays() const
{
    const std::size_t n = trifaces_vec.size();
    return verts_array.size() >= 9 * n && vertcolors_array.size() >= 12 * n && drawelementsindices.size() >= 3 * n;
}

void CModel::fillarrays()
{
    if (!hasarrays()) {
        // render draws no more than indexcount corners, so 0 keeps a partly allocated mesh from
        // being drawn.
        indexcount = 0;
        return;
    }
    const std::size_t n = trifaces_vec.size();
    const bool hascolors = !vertcolors_vec.empty();
    for (std::size_t t = 0; t < n; ++t) {
        const CTriangle& tri = trifaces_vec[t];
        for (std::size_t k = 0; k < 3; ++k) {
            // Triangle 2, corner 1 goes to floats 21 to 23 here, to colour floats 28 to 31 and to
            // index 7.
            putvec3(&verts_array[9 * t + 3 * k], verts_vec, tri.vertindices[k]);
            if (hascolors) {
                float* c = &vertcolors_array[12 * t + 4 * k];
                putvec3(c, vertcolors_vec, tri.colorindices[k]);
                c[3] = 1.0f;
            }
        }
    }
    for (std::size_t i = 0; i < 3 * n; ++i)
        drawelementsindices[i] = static_cast<std::uint32_t>(i);
    indexcount = static_cast<std::uint32_t>(3 * n);
}

void CModel::buildarrays()
{
    // A mesh whose triangles were removed keeps its former arrays and indexcount.
    if (trifaces_vec.empty())
        return;
    allocarrays();
    fillarrays();
}
