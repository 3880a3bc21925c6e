/*
 * Gathers the image paths of the sample floor level and builds a box-shaped door for tests.
 */
#include "levelparts.h"

#include "tools/levelwriter_level.h"
#include "tools/samplelevels.h"

namespace testsupport {

std::vector<std::string> floorlevelimages()
{
    std::vector<std::string> paths = samplelevel::floorleveltextures();
    // A default description is enough, since only its letter button paths are read.
    const LevelDescription level;
    paths.insert(paths.end(), level.letterbuttons.begin(), level.letterbuttons.end());
    return paths;
}

CPhyscAnimModel_Door boxdoor(const CVector3f& centre, const CVector3f& size, std::uint32_t texid)
{
    CPhyscAnimModel_Door door;
    door.modelex.model = samplelevel::makeboxmesh("door", centre, size, texid);
    door.modelex.modelbox = samplelevel::makeaxisbox(centre, size);
    // Copied from the mesh, so the model must be set first.
    door.doorverts_tmp = door.modelex.model.verts_vec;
    return door;
}

} // namespace testsupport
