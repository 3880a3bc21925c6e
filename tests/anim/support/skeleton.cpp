/*
 * Builds keyed motions for the skeleton tests, appends them to the bones of a character and sets
 * the clocks of a motion's three tracks together.
 */
#include "skeleton.h"

namespace animtest {

CAnimotion timedmotion(std::int32_t id, const std::vector<std::uint32_t>& times)
{
    CAnimotion motion;
    motion.id = id;
    for (std::uint32_t t : times) {
        CRotKey rot;
        rot.time = t;
        motion.transforms.animrot.rotkeys.push_back(rot);
        motion.transforms.animpos.poskeys.push_back({t, {}});
        motion.transforms.animscale.scalekeys.push_back({t, {1.0f, 1.0f, 1.0f}});
    }
    return motion;
}

std::int32_t addmotion(CAnimModel& character, const CAnimotion& motion)
{
    for (CBone& bone : character.bones_vec)
        bone.animotions_vec.push_back(motion);
    // Read from bone 0, so the character needs at least one bone, and the index fits the others if
    // their lists were equally long before.
    return static_cast<std::int32_t>(character.bones_vec[0].animotions_vec.size()) - 1;
}

void settrack(CAnimotion& motion, std::uint32_t start, std::uint32_t elapsed)
{
    CTransforms& t = motion.transforms;
    t.animpos.starttime = t.animrot.starttime = t.animscale.starttime = start;
    t.animpos.elapsedtime = t.animrot.elapsedtime = t.animscale.elapsedtime = elapsed;
}

} // namespace animtest
