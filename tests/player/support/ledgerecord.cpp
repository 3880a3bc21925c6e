/*
 * Checks the hero's ledge record against the mesh it names, from the held model down to the edge
 * index, and stops at the first mismatch with a message saying what was found.
 */
#include "ledgerecord.h"

#include "ledgeworld.h"

namespace ledgeworld {

::testing::AssertionResult recordsledge(heroworld::World& world, std::int32_t model, float z)
{
    // `model` must be a valid index into the scene's models, as it is used unchecked once it
    // matches the record.
    const CAnimModel::CEdgeHangData& r = world.hero().edgehangdata;
    if (r.hangmodel_index != model)
        return ::testing::AssertionFailure() << "held model " << r.hangmodel_index;
    const CModel& mesh = world.scene.models_vec[static_cast<std::size_t>(model)].model;
    // A negative index turns into a huge unsigned one, so the size test below rejects it before
    // any vertex is read.
    const std::uint32_t a = static_cast<std::uint32_t>(r.vert0_index);
    const std::uint32_t b = static_cast<std::uint32_t>(r.vert1_index);
    if (a >= mesh.verts_vec.size() || b >= mesh.verts_vec.size() || r.edgepoints[0] != mesh.verts_vec[a] ||
        r.edgepoints[1] != mesh.verts_vec[b])
        return ::testing::AssertionFailure() << "edge points are not the vertices named";
    if (r.edgepoints[0].z != z || r.edgepoints[1].z != z)
        return ::testing::AssertionFailure() << "edge at z " << r.edgepoints[0].z << ", " << r.edgepoints[1].z;
    if (r.hangedge_index != edgeof(mesh, a, b))
        return ::testing::AssertionFailure() << "edge index " << r.hangedge_index;
    return ::testing::AssertionSuccess();
}

}  // namespace ledgeworld
