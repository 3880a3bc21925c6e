#include "player/airbornephysics.h"

#include <cmath>

CVector3f fallphysicsstep(CAnimModel::CFallPhysc& fall, const CVector3f& position, std::uint32_t now)
{
    if (fall.restart) {
        fall.lasttick = now;
        fall.startpoint = position;
        fall.fallstart = fall.startpoint;
        fall.restart = 0;
    }
    const float dt = static_cast<float>(static_cast<double>(now - fall.lasttick) * 0.001);
    fall.stepseconds = dt;
    const CVector3f q = position + fall.fallvelocity * dt + (fall.gravity * (dt * dt)) * 0.5f + fall.carriedvelocity;
    fall.lasttick = now;
    return q - position;
}

void advancefall(CAnimModel::CFallPhysc& fall) { fall.fallvelocity = fall.fallvelocity + fall.gravity * fall.stepseconds; }

void advancejump(CAnimModel::CJumpPhysc& jump)
{
    // The step reads its rise from the launch velocity: that is the one to speed up.
    const CVector3f& v = jump.launchvelocity;
    jump.verticalvelocity = CVector3f(0.0f, v.y, 0.0f) + jump.gravity * jump.stepseconds;
    jump.horizontalvelocity = {v.x, 0.0f, v.z};
    jump.launchvelocity = jump.verticalvelocity + jump.horizontalvelocity;
}

float falldamage(CAnimModel& hero, std::int32_t family, float y)
{
    const float height = std::fabs(y - hero.fallphysc.fallstart.y);
    if (family != ST_FALLING || !(height > kSafeFall))
        return 0.0f;
    const float damage = height * kFallDamagePerUnit;
    float& health = hero.animmodelaccess.health;
    health -= damage;
    if (health < 0.0f)
        health = 0.0f;
    return damage;
}

std::array<CVector3f, 8> ceilingboxcorners(const CVector3f& Q, float w, float H, float d)
{
    const CVector3f A{w, 0.0f, 0.0f};
    const CVector3f C{0.0f, 0.0f, w};
    const CVector3f up{0.0f, 1.0f, 0.0f};
    const CVector3f top = up * (d + 0.01f);
    const CVector3f bottom = up * (H - d);
    return {Q - A - bottom - C, Q - A + top - C, Q + A + top - C, Q + A - bottom - C,
            Q + A + top + C, Q + A - bottom + C, Q - A + top + C, Q - A - bottom + C};
}
