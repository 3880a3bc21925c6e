#include "anim/keyrules.h"

#include <cstddef>

#include "anim/animmodel.h"

void CAnimModel::selectanimodata(std::int32_t motionid)
{
    for (std::size_t i = 0; i < animodata_vec.size(); ++i) {
        if (animodata_vec[i].animoid == motionid) {
            curanimodata_index = static_cast<std::int32_t>(i);
            return;
        }
    }
}
