#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "base/sharedvector.h"
#include "geometry/geometry.h"

// One triangle of a static mesh. Every index points into the owning CModel's own lists,
// so a mesh can be copied or moved without fixing anything up.
struct CTriangle {
    // One end of a hangable ledge: the other triangle on the ledge edge and the edge's
    // two vertices, so the ledge code needs no edge lookup.
    struct CNeighHangTri {
        std::uint32_t neighbourtri = 0;
        std::uint32_t vertindex0 = 0;
        std::uint32_t vertindex1 = 0;

        friend bool operator==(const CNeighHangTri&, const CNeighHangTri&) = default;
    };

    std::array<std::uint32_t, 3> vertindices{};     // into verts_vec, winding order
    std::array<std::uint32_t, 3> normalindices{};   // into vertnormals_vec
    std::array<std::uint32_t, 3> colorindices{};    // into vertcolors_vec
    std::vector<std::uint32_t> neighbourtris_vec;    // triangles sharing an edge with this one
    std::vector<std::uint32_t> edges_vec;            // into triedges_vec; entry k runs corner k -> k + 1
    std::array<CVector3f, 3> cornerpoints{};         // copies of the corners, as loaded
    CPlane plane;                                    // built from the corners, as loaded
    std::vector<CNeighHangTri> neighhangtris_vec;    // one per hangable edge of this triangle

    friend bool operator==(const CTriangle&, const CTriangle&) = default;
};

// Static triangle mesh: world models, doors, item templates and placements, weapons and
// the characters' skin meshes. Beside its lists it keeps draw arrays unrolled per triangle
// corner (corner k of triangle t at 3t + k), which every copy builds afresh from the
// lists; a move hands them over as they are.
class CModel {
public:
    // An edge shared by triangles of the mesh.
    struct CTriEdges {
        std::uint8_t hangable = 0;                   // a ledge a character can hang from
        float crease = -1.0f;                        // cosine between the first two faces' normals
        float length = 0.0f;
        std::uint32_t vertindex0 = 0;
        std::uint32_t vertindex1 = 0;
        CVector3f edgevector;                        // vertex 1 minus vertex 0
        std::vector<std::uint32_t> sharingtris_vec;
        std::vector<std::uint32_t> neighedge_indices_vec;

        friend bool operator==(const CTriEdges&, const CTriEdges&) = default;
    };

    // One texture layer: layer 0 is the base, layer 1 is added on the second texture unit.
    struct CTextureData {
        // One flip-book frame of a layer, with its own unrolled texture coordinates.
        class TexturesEx {
        public:
            // Coordinate indices of the three corners of the triangle with the same index.
            struct CTextFace {
                std::array<std::uint32_t, 3> coordindices{};

                friend bool operator==(const CTextFace&, const CTextFace&) = default;
            };

            std::vector<float> texture_array;        // u, v per corner: 6 per texture face; empty until built
            std::uint32_t texture = 0;               // GL texture name from the texture table
            CVector3f ambient;
            CVector3f diffuse;
            CVector3f specular;
            CSharedVector<CVector2f> textcoords_vec;       // shared with the copies until written
            CSharedVector<CTextFace> textfaces_vec;

            TexturesEx() = default;
            TexturesEx(const TexturesEx& other);
            TexturesEx& operator=(const TexturesEx& other);
            TexturesEx(TexturesEx&&) noexcept = default;
            TexturesEx& operator=(TexturesEx&&) noexcept = default;
            ~TexturesEx() = default;

            // Sizes texture_array for every texture face (6 floats each), dropping what it held.
            // Out of memory: "Memory allocation failure. -texture_array" and an empty array.
            void alloctexturearray();
            // Unrolls textcoords_vec through textfaces_vec into texture_array: face f, corner k
            // at 6f + 2k. An index outside textcoords_vec gives (0, 0). Does nothing while the
            // array is not sized for every face.
            void filltexturearray();
            // texture_array has room for every texture face.
            bool hastexturearray() const;
            // Both of the above when the frame has texture faces.
            void buildtexturearray();

            friend bool operator==(const TexturesEx&, const TexturesEx&) = default;
        };

        std::uint8_t animatematrix = 0;              // texture matrix animates
        std::uint8_t animatetextures = 0;            // cycles through the frames
        float scale = 1.0f;
        float rotstep = 0.0f;
        float translstepx = 0.0f;
        float translstepy = 0.0f;
        float angle = 0.0f;                          // running rotation, handed to GL in degrees
        float uoffset = 0.0f;
        float voffset = 0.0f;
        CVector3f rotaxis;
        std::uint32_t matrixinterval = 0;            // ms between matrix steps
        std::uint32_t lastmatrixstep = 0;            // tick
        std::uint32_t flipinterval = 0;              // ms between frames
        std::uint32_t lastflip = 0;                  // tick
        std::uint32_t currentframe = 0;              // into texturesex_vec
        std::vector<TexturesEx> texturesex_vec;

        friend bool operator==(const CTextureData&, const CTextureData&) = default;
    };

    // Longest name a mesh keeps: the stored field is 255 bytes.
    static constexpr std::size_t maxnamelength = 255;

    std::vector<float> verts_array;                  // x, y, z per corner: 9 per triangle
    std::vector<float> vertcolors_array;             // r, g, b, a per corner: 12 per triangle
    std::vector<std::uint32_t> drawelementsindices;  // corner indices to draw
    std::uint32_t indexcount = 0;                    // valid entries of drawelementsindices
    // One bit per triangle: its slots in the draw arrays hold its mesh's corners as they are,
    // so the frame's list build need not write them again. Bookkeeping, not what the model
    // is: a copy or fresh arrays start with none, and equality passes over it.
    struct CWrittenFaces {
        std::vector<std::uint64_t> bits;
        friend bool operator==(const CWrittenFaces&, const CWrittenFaces&) { return true; }
    };
    CWrittenFaces writtenfaces;
    std::string name;
    CVector3f nodeposition;
    std::vector<CVector3f> verts_vec;
    std::vector<CVector3f> vertnormals_vec;
    CSharedVector<CVector3f> vertcolors_vec;         // r, g, b
    std::vector<CTextureData> textures_vec;
    CSharedVector<CTriangle> trifaces_vec;           // shared with the copies until written
    std::vector<CTriEdges> triedges_vec;

    CModel() = default;
    CModel(const CModel& other);
    CModel& operator=(const CModel& other);
    CModel(CModel&&) noexcept = default;
    CModel& operator=(CModel&&) noexcept = default;
    ~CModel() = default;

    // Sizes the three draw arrays for every triangle, dropping what they held. An array whose
    // memory is not there stays empty after "Memory allocation failure. -<member>".
    void allocarrays();
    // Unrolls the triangles into the draw arrays in triangle order and sets indexcount to
    // 3 x triangles with the indices 0 .. 3n - 1. Colours are written only when the mesh has
    // colour vertices (alpha 1); an index outside its list gives zeros. While an array is
    // not sized for every triangle nothing is written and indexcount becomes 0.
    void fillarrays();
    // All three draw arrays have room for every triangle: the mesh can be filled and drawn.
    bool hasarrays() const;
    // Builds the draw arrays when the mesh has triangles (allocarrays, then fillarrays).
    void buildarrays();

    // Steps every layer's texture-matrix and flip-book animation whose interval has passed
    // since its last step (unsigned tick differences, so the tick may wrap).
    void updatetextureanimation(std::uint32_t tick);
    // Sets up the texture units, coordinate arrays, textures and texture matrices for the
    // base layer, and with two or more layers the second added on unit 1 (unit 1 is left
    // selected then). A layer whose current frame has no coordinates for every triangle is
    // left out; without a base layer 2D texturing is switched off for an untextured draw.
    // render calls it and puts the units back afterwards.
    void settextures() const;
    // Draws the first indexcount entries of drawelementsindices in one indexed call with
    // settextures' layers; without colour vertices in white. Leaves unit 0 active for
    // texturing and client arrays, unit 1 off with its default environment, 2D texturing on
    // unit 0 and both texture matrices identity. A mesh without draw arrays draws nothing.
    void render() const;
    // Draws the first indexcount corners in array order (no index list) with the base
    // layer's first frame bound on the current unit: the world items' draw. Units, the
    // texture environment and the texture matrix are left as they are.
    void renderunindexed() const;

    // Every member, draw arrays included.
    friend bool operator==(const CModel&, const CModel&) = default;
};
