#include <cstddef>
#include <vector>

#include "anim/animmodel.h"

namespace {

// Moves the track's cursors to the interval holding `now` and gives the factor between
// its keys, or false with the clamp done by `atend` once the track ran out.
template <class Key>
bool advance(const std::vector<Key>& keys, std::int32_t& prevkey, std::int32_t& currkey, std::uint32_t starttime,
             std::uint32_t& elapsedtime, std::uint32_t now, float& t)
{
    if (currkey == 0) {
        ++prevkey;
        ++currkey;
    }
    const std::uint32_t e = now - starttime;
    const std::size_t n = keys.size();
    while (static_cast<std::size_t>(currkey) < n && keys[static_cast<std::size_t>(currkey)].time < e) {
        ++prevkey;
        ++currkey;
    }
    if (static_cast<std::size_t>(currkey) >= n) {
        elapsedtime = n == 0 ? 0 : keys[n - 1].time;
        return false;
    }
    elapsedtime = e;
    const std::uint32_t from = keys[static_cast<std::size_t>(prevkey)].time;
    const std::uint32_t to = keys[static_cast<std::size_t>(currkey)].time;
    // A time before the interval (a late first key, copied cursors) holds its first key;
    // an empty interval gives its end.
    if (e < from)
        t = 0.0f;
    else if (to == from)
        t = 1.0f;
    else
        t = static_cast<float>(static_cast<double>(e - from) / static_cast<double>(to - from));
    return true;
}

CVector3f blend(const CVector3f& a, const CVector3f& b, float t)
{
    const float s = 1.0f - t;
    return {s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z};
}

// The position and scale samplers: a componentwise blend, the last key past the end.
template <class Key>
void samplevectors(const std::vector<Key>& keys, CVector3f Key::*value, std::int32_t& prevkey, std::int32_t& currkey,
                   std::uint32_t starttime, std::uint32_t& elapsedtime, std::uint32_t now, CVector3f& out,
                   CAnimotion& motion)
{
    float t = 0.0f;
    if (!advance(keys, prevkey, currkey, starttime, elapsedtime, now, t)) {
        motion.finished = 1;
        if (!keys.empty())
            out = keys.back().*value;
        return;
    }
    out = blend(keys[static_cast<std::size_t>(prevkey)].*value, keys[static_cast<std::size_t>(currkey)].*value, t);
    motion.finished = 0;
}

}  // namespace

void CAnimRot::sample(std::uint32_t now, CQuaternion& out, CAnimotion& motion, std::uint8_t& marker)
{
    float t = 0.0f;
    if (!advance(rotkeys.get(), prevkey, currkey, starttime, elapsedtime, now, t)) {
        motion.finished = 1;
        if (!rotkeys.empty()) {
            out = rotkeys.back().rot;
            marker = rotkeys.back().marker;
        }
        return;
    }
    const CRotKey& to = rotkeys[static_cast<std::size_t>(currkey)];
    nlerp(rotkeys[static_cast<std::size_t>(prevkey)].rot, to.rot, out, t);
    marker = to.marker;
    motion.finished = 0;
}

void CAnimPos::sample(std::uint32_t now, CVector3f& out, CAnimotion& motion)
{
    samplevectors(poskeys.get(), &CPosKey::pos, prevkey, currkey, starttime, elapsedtime, now, out, motion);
}

void CAnimScale::sample(std::uint32_t now, CVector3f& out, CAnimotion& motion)
{
    samplevectors(scalekeys.get(), &CScaleKey::scale, prevkey, currkey, starttime, elapsedtime, now, out, motion);
}
