/*
 * Finds which triangles meet along each side of a mesh and which sides touch each other. The
 * hashed build looks up each side by its vertex pair and lets enterside make or join the record,
 * then collects neighbouring edges through lists kept per vertex. The scanning build finds the
 * same things by plain search but shares enterside. Triangles store positions in triedges_vec, so
 * records may be appended but not moved or removed.
 */
#include "import/triedges.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "scene/scene.h"

namespace {

// Enters side a -> b of triangle t as edge record k; k equal to the record count makes a
// new record.
void enterside(CModel& m, std::uint32_t t, std::uint32_t a, std::uint32_t b, std::uint32_t k)
{
    if (k == m.triedges_vec.size()) {
        CModel::CTriEdges& edge = m.triedges_vec.emplace_back();
        edge.edgevector = m.verts_vec[b] - m.verts_vec[a];
        edge.length = length(edge.edgevector);
        edge.sharingtris_vec.push_back(t);
        edge.vertindex0 = a;
        edge.vertindex1 = b;
    } else {
        CModel::CTriEdges& edge = m.triedges_vec[k];
        edge.sharingtris_vec.push_back(t);
        const std::uint32_t s0 = edge.sharingtris_vec[0];
        const std::uint32_t s1 = edge.sharingtris_vec[1];
        edge.crease = dot(m.trifaces_vec[s0].plane.unitnormal(), m.trifaces_vec[s1].plane.unitnormal());
        m.trifaces_vec.edit()[s0].neighbourtris_vec.push_back(s1);
        m.trifaces_vec.edit()[s1].neighbourtris_vec.push_back(s0);
    }
    // Runs for new and joined records alike, in side order, so edges_vec[i] is the side that
    // starts at corner i when the list began empty.
    m.trifaces_vec.edit()[t].edges_vec.push_back(k);
}

std::uint64_t pairkey(std::uint32_t a, std::uint32_t b)
{
    // The smaller index takes the upper 32 bits, so (3, 7) and (7, 3) both give 12884901895.
    // Widening must come before the shift, since a 32-bit value cannot be shifted by 32.
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

}  // namespace

void buildtriedges(CScene& scene)
{
    for (CModelEx& object : scene.models_vec)
        buildtriedges(object.model);
    for (CPhyscAnimModel_Door& door : scene.scenedoors)
        buildtriedges(door.modelex.model);
}

void buildtriedges(CModel& m)
{
    std::unordered_map<std::uint64_t, std::uint32_t> records;
    records.reserve(m.trifaces_vec.size() * 2);
    for (std::uint32_t t = 0; t < m.trifaces_vec.size(); ++t)
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t a = m.trifaces_vec[t].vertindices[static_cast<std::size_t>(i)];
            const std::uint32_t b = m.trifaces_vec[t].vertindices[static_cast<std::size_t>((i + 1) % 3)];
            // A new pair is stored with the current record count, the very k that makes enterside
            // append; a known pair keeps its index. Triangles (0, 1, 2) and (2, 1, 3) get records
            // 0, 1, 2 and then 1, 3, 4.
            const auto [found, made] =
                records.try_emplace(pairkey(a, b), static_cast<std::uint32_t>(m.triedges_vec.size()));
            (void)made;
            enterside(m, t, a, b, found->second);
        }

    // The records at each vertex, ascending: an edge's neighbours are the union of the lists
    // at its two ends, less itself.
    std::vector<std::vector<std::uint32_t>> atvertex(m.verts_vec.size());
    for (std::size_t e = 0; e < m.triedges_vec.size(); ++e) {
        const CModel::CTriEdges& edge = m.triedges_vec[e];
        atvertex[edge.vertindex0].push_back(static_cast<std::uint32_t>(e));
        // A side with the same vertex at both ends is entered once, which keeps each list free of
        // repeats.
        if (edge.vertindex1 != edge.vertindex0)
            atvertex[edge.vertindex1].push_back(static_cast<std::uint32_t>(e));
    }
    for (std::size_t e = 0; e < m.triedges_vec.size(); ++e) {
        CModel::CTriEdges& edge = m.triedges_vec[e];
        const std::vector<std::uint32_t>& p = atvertex[edge.vertindex0];
        const std::vector<std::uint32_t>& q = atvertex[edge.vertindex1];
        std::vector<std::uint32_t>& out = edge.neighedge_indices_vec;
        out.reserve(p.size() + q.size());
        std::size_t i = 0, j = 0;
        // Merges two ascending lists. For edge 1 of triangles (0, 1, 2) and (2, 1, 3), lists {0,
        // 1, 3} and {1, 2, 4} leave {0, 2, 3, 4} once the edge itself is dropped.
        while (i < p.size() || j < q.size()) {
            std::uint32_t next;
            if (j == q.size() || (i < p.size() && p[i] <= q[j]))
                next = p[i++];
            else
                next = q[j++];
            // Another record can turn up twice only when both ends of e are the same vertex,
            // making p and q one list. The copies come out in succession, so comparing with the
            // last entry is enough.
            if (next != e && (out.empty() || out.back() != next))
                out.push_back(next);
        }
    }
}

void buildtriedgesbyscan(CModel& m)
{
    for (std::uint32_t t = 0; t < m.trifaces_vec.size(); ++t)
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t a = m.trifaces_vec[t].vertindices[static_cast<std::size_t>(i)];
            const std::uint32_t b = m.trifaces_vec[t].vertindices[static_cast<std::size_t>((i + 1) % 3)];
            std::uint32_t k = 0;
            // Stops at a record with the same two vertices in either direction, or at the record
            // count, which tells enterside to append.
            while (k < m.triedges_vec.size() &&
                   !((m.triedges_vec[k].vertindex0 == b && m.triedges_vec[k].vertindex1 == a) ||
                     (m.triedges_vec[k].vertindex0 == a && m.triedges_vec[k].vertindex1 == b)))
                ++k;
            enterside(m, t, a, b, k);
        }
    for (std::size_t e = 0; e < m.triedges_vec.size(); ++e)
        for (std::size_t f = 0; f < m.triedges_vec.size(); ++f) {
            const CModel::CTriEdges& here = m.triedges_vec[e];
            const CModel::CTriEdges& other = m.triedges_vec[f];
            if (f != e && (other.vertindex0 == here.vertindex0 || other.vertindex0 == here.vertindex1 ||
                           other.vertindex1 == here.vertindex0 || other.vertindex1 == here.vertindex1))
                m.triedges_vec[e].neighedge_indices_vec.push_back(static_cast<std::uint32_t>(f));
        }
}
