/*
 * Steps the hero's falls and jumps through time and predicts a jump's path by the same rules. In a
 * fall, fallphysicsstep measures the frame's time and returns its displacement; advancefall then
 * speeds the fall up over the stepseconds that step left, so the step has to come first. The
 * landing cost is measured from the fallstart the step recorded. The prediction starts at jumparc,
 * which fills a JumpArc from the jump table and the run-up's keys; the arc functions read only
 * that record and leave the hero alone.
 */
#include "player/airbornephysics.h"

#include <algorithm>
#include <cmath>

#include "anim/motionswitch.h"
#include "player/locomotionframe.h"

CVector3f fallphysicsstep(CAnimModel::CFallPhysc& fall, const CVector3f& position, std::uint32_t now)
{
    if (fall.restart) {
        fall.lasttick = now;
        fall.startpoint = position;
        fall.fallstart = fall.startpoint;
        fall.restart = 0;
    }
    // After a restart lasttick equals now, so dt is 0 and the step is carriedvelocity alone. That
    // value is a displacement per frame: it is added whole, not scaled by dt.
    const float dt = static_cast<float>(static_cast<double>(now - fall.lasttick) * 0.001);
    fall.stepseconds = dt;
    const CVector3f q = position + fall.fallvelocity * dt + (fall.gravity * (dt * dt)) * 0.5f + fall.carriedvelocity;
    fall.lasttick = now;
    return q - position;
}

// Only arms the restart: fallstart keeps its old value until the next fallphysicsstep, so a height
// measured before that step would still refer to the earlier fall.
void restartfall(CAnimModel::CFallPhysc& fall, const CVector3f& velocity, const CVector3f& carried)
{
    fall.restart = 1;
    fall.fallvelocity = velocity;
    fall.carriedvelocity = carried * 0.6f;
}

void advancefall(CAnimModel::CFallPhysc& fall) { fall.fallvelocity = fall.fallvelocity + fall.gravity * fall.stepseconds; }

void advancejump(CAnimModel::CJumpPhysc& jump)
{
    // The step reads its rise from the launch velocity: that is the one to speed up.
    const CVector3f& v = jump.launchvelocity;
    // `v` refers to launchvelocity itself, so both parts have to be taken from it before the last
    // line overwrites it.
    jump.verticalvelocity = CVector3f(0.0f, v.y, 0.0f) + jump.gravity * jump.stepseconds;
    jump.horizontalvelocity = {v.x, 0.0f, v.z};
    jump.launchvelocity = jump.verticalvelocity + jump.horizontalvelocity;
}

float falldamage(CAnimModel& hero, std::int32_t family, float y)
{
    // From fallstart.y 150 down to y 50 the height is 100, which costs 5 health; a height of
    // exactly 90 costs nothing.
    const float height = std::fabs(y - hero.fallphysc.fallstart.y);
    if (family != ST_FALLING || !fallhurts(height))
        return 0.0f;
    const float damage = height * kFallDamagePerUnit;
    float& health = hero.animmodelaccess.health;
    health -= damage;
    if (health < 0.0f)
        health = 0.0f;
    // The full damage is returned even when less health was left: 3 health and a damage of 5 leave
    // 0 and return 5.
    return damage;
}

std::array<CVector3f, 8> ceilingboxcorners(const CVector3f& Q, float w, float H, float d)
{
    const CVector3f A{w, 0.0f, 0.0f};
    const CVector3f C{0.0f, 0.0f, w};
    const CVector3f up{0.0f, 1.0f, 0.0f};
    // `w` is half the width. With H 10 and d 4 the box reaches from 6 below Q to 4.01 above it.
    const CVector3f top = up * (d + 0.01f);
    const CVector3f bottom = up * (H - d);
    return {Q - A - bottom - C, Q - A + top - C, Q + A + top - C, Q + A - bottom - C,
            Q + A + top + C, Q + A - bottom + C, Q - A + top + C, Q - A - bottom + C};
}

CVector3f roottravel(const CAnimModel& hero, std::int32_t motion, std::uint32_t until)
{
    if (hero.bones_vec.empty())
        return {};
    const CBone& root = hero.bones_vec[CAnimModel::bone_root];
    const std::int32_t index = findmotion(root, motion);
    if (index < 0)
        return {};
    const std::vector<CPosKey>& keys = root.animotions_vec[static_cast<std::size_t>(index)].transforms.animpos.poskeys.get();
    if (keys.empty())
        return {};
    // The position at `until`, between the keys either side of it.
    CVector3f at = keys.back().pos;
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].time < until)
            continue;
        const CPosKey& a = keys[k - 1];
        const CPosKey& b = keys[k];
        const float span = static_cast<float>(b.time - a.time);
        // Keys at 0 and 100 ms with `until` 25 give f 0.25. The min keeps the unsigned difference
        // from wrapping when `until` lies before the first key, and two keys at the same time
        // yield the later one.
        const float f = span > 0.0f ? std::clamp(static_cast<float>(until - std::min(until, a.time)) / span, 0.0f, 1.0f) : 1.0f;
        at = a.pos + (b.pos - a.pos) * f;
        break;
    }
    return at - keys.front().pos;
}

JumpArc jumparc(const CAnimModel& hero, std::int32_t motion)
{
    JumpArc arc;
    const CAnimModel::CJumpPhysc& jump = hero.jumpphysc;
    const auto entry = std::find_if(jump.perjumpdata_vec.begin(), jump.perjumpdata_vec.end(),
                                    [&](const auto& e) { return e.animoid == motion; });
    if (entry == jump.perjumpdata_vec.end())
        return arc;
    // Set before the run-up is looked for: without bones, the motion or a marked key after the
    // first, the arc is still valid and its run-up stays 0.
    arc.valid = true;
    arc.forward = entry->launchvelocity.z;
    arc.up = entry->launchvelocity.y;
    arc.gravity = -jump.gravity.y;
    arc.droplimit = entry->droplimit;
    // The run-up lasts till the key before the first one that carries the take-off marker: the
    // root reports the marker of the key it moves toward.
    if (!hero.bones_vec.empty()) {
        const CBone& root = hero.bones_vec[CAnimModel::bone_root];
        const std::int32_t index = findmotion(root, motion);
        if (index >= 0) {
            const std::vector<CRotKey>& keys =
                root.animotions_vec[static_cast<std::size_t>(index)].transforms.animrot.rotkeys.get();
            const auto marked = std::find_if(keys.begin(), keys.end(), [](const CRotKey& k) { return k.marker != 0; });
            if (marked != keys.begin() && marked != keys.end()) {
                arc.runupat = roottravel(hero, motion, std::prev(marked)->time);
                arc.runup = arc.runupat.z;
            }
        }
    }
    return arc;
}

float arcforward(const JumpArc& arc, float seconds) { return arc.runup + arc.forward * seconds; }

float archeight(const JumpArc& arc, float seconds) { return (arc.up - 0.5f * arc.gravity * seconds) * seconds; }

float arcfallstart(const JumpArc& arc)
{
    if (!arc.valid || arc.gravity <= 0.0f || arc.step <= 0.0f)
        return arc.droplimit;
    for (int k = 1; k < 10000; ++k) {
        // With up 0, gravity 1000, step 0.1 and droplimit 30, the depths are 5, 20 and 45, so 45
        // is returned: the drop overshoots the limit by part of a frame.
        const float depth = -archeight(arc, static_cast<float>(k) * arc.step);
        if (depth > arc.droplimit)
            return depth;
    }
    return arc.droplimit;
}

float arcfallreach(const JumpArc& arc, float depth)
{
    if (!arc.valid || arc.gravity <= 0.0f || arc.step <= 0.0f)
        return arc.runup;
    int k = 1;
    // Stops with k - 1 at the first frame deeper than droplimit, the same frame arcfallstart
    // finds; the fall is continued from there.
    while (k < 10000 && -archeight(arc, static_cast<float>(k - 1) * arc.step) <= arc.droplimit)
        ++k;
    const float seconds = static_cast<float>(k - 1) * arc.step;
    float x = arcforward(arc, seconds), y = archeight(arc, seconds), rate = arc.up - arc.gravity * seconds;
    // The fall's first step, in the frame the jump ends, takes no time: the carry alone.
    for (int f = 0; y > -depth && f < 10000; ++f) {
        const float dt = f == 0 ? 0.0f : arc.step;
        x += kJumpCarryIntoFall * arc.forward * arc.step;
        // The height uses the rate from before this frame's gravity is added, matching
        // fallphysicsstep followed by advancefall.
        y += (rate - 0.5f * arc.gravity * dt) * dt;
        rate -= arc.gravity * dt;
    }
    return x;
}

float arctop(const JumpArc& arc)
{
    if (!arc.valid || arc.gravity <= 0.0f || arc.up <= 0.0f)
        return 0.0f;
    // The height at which gravity has used up the rise: up 300 and gravity 900 give 50.
    return arc.up * arc.up / (2.0f * arc.gravity);
}
