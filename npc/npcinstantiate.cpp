/*
 * Creates a civilian from a template and appends it to the scene's list, armed or plain, walking
 * or stationary. An armed one gets a random weapon with ammunition, and a request that cannot be
 * met falls back to a plain civilian. Path, timers and heading are set next, and the walker or
 * stationary setup then chooses activity, motions and idle rules. The spawn counters raised here
 * are the divisors in npcalertscore.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/random.h"
#include "npc/npcspawn.h"
#include "scene/scene.h"
#include "weapons/carriedweapon.h"

namespace {

using CWeapon = CAnimModelAccess::CWeapon;

constexpr std::uint32_t kSpawnLifetime = 10000;
constexpr std::uint32_t kStationaryWait = 10000;

// A weapon from the shuffled picks, loaded from the first ammunition template of its type
// with three packs of it.
void equip(CScene& scene, CAnimModel& body)
{
    CWeapon& weapon = body.animmodelaccess.weapons_vec.emplace_back();
    // Shuffles the scene's own list in place and takes its front as the random pick. The caller
    // has checked that the list is not empty; its entries must be valid worldweapons indices.
    gameshuffle(scene.weaponpicks_vec);
    const std::uint32_t p = scene.weaponpicks_vec.front();
    const CWeaponProperties& templ = scene.worldweapons[p];
    fillcarriedweapon(weapon, templ, static_cast<std::int32_t>(p));
    weapon.shotinterval = truncorzero(templ.regeneratetime);
    weapon.damage = truncorzero(templ.healthimpact);
    const std::vector<CAmmunitionPackProperties>& ammunition = scene.worldammunitionpacks_vec;
    const auto found = std::find_if(ammunition.begin(), ammunition.end(), [&](const CAmmunitionPackProperties& a) {
        return a.weapontype == weapon.weapontype;
    });
    // With a full stock of 30 the civilian starts with 30 rounds loaded and 90 in packs. If no
    // template matches the weapon type, no packs are added.
    if (found != ammunition.end()) {
        weapon.ammunition = found->fullstock;
        const CWeapon::CAmmunitionPack pack{weapon.weapontype, found->fullstock,
                                            static_cast<std::int32_t>(found - ammunition.begin())};
        weapon.ammunitionpacks_vec.assign(3, pack);
    }
}

// The armed templates: old and young men, in index order.
std::vector<std::uint32_t> armedtemplates(const CScene& scene)
{
    std::vector<std::uint32_t> list;
    for (std::size_t t = 0; t < scene.NPC_templates_vec.size(); ++t) {
        const std::int32_t kind = scene.NPC_templates_vec[t].npctype;
        if (kind == 0 || kind == 2)
            list.push_back(static_cast<std::uint32_t>(t));
    }
    return list;
}

void setmotions(CAnimModel& body, std::int32_t motion)
{
    body.legsmotion = motion;
    body.torsomotion = motion;
    body.armsmotion = motion;
    body.headmotion = motion;
}

// A stationary civilian's activity by the draw; past the three standing activities (and
// for a template without idle rules) it keeps the template's activity, posture and motions.
void makestationary(CNPC& npc)
{
    npc.properties.iswalker = 0;
    std::vector<CNPC::CAutoAnimChange::CAnimChangeData>& rules = npc.autoanimchange.animchangedata_vec;
    const std::uint32_t r = static_cast<std::uint32_t>(gamerand());
    // With five rules, a draw of 7 gives 2, the third activity, while a draw of 8 gives 3 and
    // keeps the template's. Having no rules counts as 3, which also avoids a remainder by zero.
    const std::size_t k = rules.empty() ? 3 : r % rules.size();
    std::int32_t s = NONE;
    if (k < 3) {
        static constexpr std::int32_t activities[3] = {NPC_STATIONARY_1, NPC_STATIONARY_2, NPC_STATIONARY_3};
        static constexpr std::int32_t postures[3] = {posture_standing, posture_squatting, posture_squatting};
        s = activities[k];
        npc.activity = s;
        npc.animmodel.posture = postures[k];
        setmotions(npc.animmodel, s);
        CAnimModel& body = npc.animmodel;
        // The bones' current motion is set along with the requested one, so the two agree from the
        // first frame.
        for (const std::vector<std::uint32_t>* group :
             {&body.legbonesids_vec, &body.torsobonesids_vec, &body.armbonesids_vec, &body.headbonesids_vec})
            for (std::uint32_t bone : *group)
                body.bones_vec[bone].currid = s;
    }
    // Keeps the rules that start from the chosen motion, so idlechanges wastes no draws on others.
    // When no activity was chosen, s is NONE and only rules based on NONE remain.
    std::erase_if(rules, [s](const CNPC::CAutoAnimChange::CAnimChangeData& rule) { return rule.animo0ofchange != s; });
}

void makewalker(CNPC& npc)
{
    npc.properties.iswalker = 1;
    const bool slowrun = (gamerand() & 1) != 0;
    npc.activity = slowrun ? NPC_SLOWRUN : NPC_WALK;
    setmotions(npc.animmodel, slowrun ? ST_FS_RIGHTFOOT_SLOWRUN_START : ST_FW_RIGHTFOOT_WALK_START);
    npc.animmodel.posture = posture_standing;
    // Walkers take the foot cycle branch in updatenpcbehaviour, which does not use idle rules.
    npc.autoanimchange.animchangedata_vec.clear();
}

}  // namespace

// Returns the new civilian's index. Appending may move the whole list, so references to civilians
// taken before the call must be taken again. The cell must be a valid grid index, and the body's
// position is not set here.
std::size_t instantiatenpc(CScene& scene, std::uint32_t tick, std::uint32_t cell, float facing, bool armed,
                           bool walker)
{
    std::vector<CNPC>& npcs = scene.NPCs_vec;
    std::vector<std::uint32_t> men;
    if (armed) {
        men = armedtemplates(scene);
        // Checked before anything is created, so that equip can take the front of the picks; a
        // fallback is counted as plain.
        armed = !men.empty() && !scene.worldweapons.empty() && !scene.weaponpicks_vec.empty();
    }
    if (armed) {
        gameshuffle(men);
        npcs.emplace_back(scene.NPC_templates_vec[men.front()]);
        scene.npcspawndata.armedspawned += 1.0f;
        CNPC& npc = npcs.back();
        npc.isarmed = 1;
        equip(scene, npc.animmodel);
        // Index 0 is the weapon just added only if the template itself carries none.
        npc.animmodel.animmodelaccess.curweapon_index = 0;
        if ((gamerand() & 1) != 0) {
            npc.weaponseqstate = 1;
            npc.repeatweaponseq = 1;
        }
    } else {
        // NPC_templates_vec must not be empty, or this remainder divides by zero.
        const std::size_t t = static_cast<std::size_t>(gamerand()) % scene.NPC_templates_vec.size();
        npcs.emplace_back(scene.NPC_templates_vec[t]);
        scene.npcspawndata.plainspawned += 1.0f;
    }
    // The list is reserved only up to a cap: the new civilian is named by its index.
    const std::size_t index = npcs.size() - 1;
    CNPC& npc = npcs[index];
    const CCell& c = scene.worldgrid.cells_vec[cell];
    // The cell's z becomes the path entry's y, as in navigation's coordinates.
    npc.path_vec.push_back({c.x, c.z});
    npc.currentcell = npc.path_vec.front();
    npc.lastseentime = tick;
    if (!walker)
        npc.walkwaittime = kStationaryWait;
    npc.lifetime = kSpawnLifetime;
    npc.waitstarttime = tick;
    // A rotation quaternion takes half the angle: a facing of pi/2 radians gives about (0.707, 0,
    // 0.707, 0), a quarter turn about the y axis, applied on top of the template's rotation.
    const double h = static_cast<double>(facing) / 2.0;
    const CQuaternion turn{static_cast<float>(std::cos(h)), 0.0f, static_cast<float>(std::sin(h)), 0.0f};
    npc.animmodel.globalrot.rotation = npc.animmodel.globalrot.rotation * turn;
    if (walker)
        makewalker(npc);
    else
        makestationary(npc);
    return index;
}
