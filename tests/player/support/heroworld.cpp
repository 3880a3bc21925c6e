/*
 * Builds the small scenes that locomotion tests run in: a hero of six bones, collision models
 * under one root leaf and, when a test asks, a cell grid or a civilian. The World constructor
 * fills the scene; `run` then writes the wanted motions into the hero's four slots and steps his
 * locomotion once. A test reads the outcome from the bones' finished bytes and clears them before
 * the next frame, so that each frame's marks stand alone.
 */
#include "heroworld.h"

#include <cmath>
#include <utility>

#include "player/locomotion.h"
#include "player/locomotionframe.h"

namespace heroworld {

using namespace collisionworld;

void addbones(CAnimModel& character)
{
    character.bones_vec.resize(6);
    for (CBone& bone : character.bones_vec) {
        bone.animotions_vec.assign(1, CAnimotion{});
        bone.animotions_vec[0].finished = 0;
        bone.currindex = 0;
    }
    character.legbonesids_vec = {1, 2};
    character.torsobonesids_vec = {0, 3};
    character.armbonesids_vec = {4};
    character.headbonesids_vec = {5};
    character.animodata_vec.clear();
    for (std::int32_t id : {ST_STAND, ST_FRONT_SLIDE, ST_BACK_SLIDE, ST_FALLING, ST_BUMPONJUMP, SHIELDFACEANDHEAD}) {
        CAnimotion_Data data;
        data.animoid = id;
        character.animodata_vec.push_back(data);
    }
}

CAnimModel makehero(const CVector3f& feet, const CVector3f& r)
{
    CAnimModel hero = makecharacter(feet + CVector3f(0.0f, r.y, 0.0f), r, {0.0f, r.y, 0.0f});
    hero.bodyheight = 2.0f * r.y;
    addbones(hero);
    hero.flags[CAnimModel::flag_collisiontest] = 1;
    hero.fallphysc.restart = 0;
    return hero;
}

World::World(std::vector<CModelEx> models, const CVector3f& feet, const CVector3f& r)
{
    for (CModelEx& model : models)
        addmodel(scene, std::move(model));
    makerootleaf(scene);
    scene.hero = makehero(feet, r);
}

// The tick is passed as it stands and not advanced here, so a test that wants time to pass changes
// it between runs.
void World::run(std::int32_t legs, std::int32_t arms)
{
    CAnimModel& h = hero();
    h.legsmotion = legs;
    h.armsmotion = arms;
    h.torsomotion = arms;
    h.headmotion = arms;
    updateplayerlocomotion(scene, h, nodes, tick);
}

bool World::finished(std::uint32_t bone) const
{
    return scene.hero.bones_vec[bone].animotions_vec[0].finished != 0;
}

void World::clearfinished()
{
    for (CBone& bone : scene.hero.bones_vec)
        bone.animotions_vec[0].finished = 0;
    // The root's switch request goes too, so that one left over from this frame is not taken for
    // the next one's.
    scene.hero.bones_vec[0].switchrequest = 0;
}

CCollResult tunerise(World& world, const CVector3f& motion, const CVector3f& reach, float rise)
{
    CAnimModel& hero = world.hero();
    CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, ST_STAND, ST_STAND, {}};
    gathertriangles(frame, reach, hero.position + hero.centreoffset);
    // When the sweep meets nothing there is no contact to tune to, and the body height stays as it
    // was.
    if (sweep(frame, motion) == CCollResult::kind_none)
        return frame.hitrecord;
    const CVector3f contact = frame.hitrecord.point;
    // Solves rise = contact.y - centre.y + bodyheight / 2 for the height: with the centre at y 90,
    // the contact at y 60 and a rise of 50 wanted, it is 2 * (50 - 60 + 90) = 160.
    hero.bodyheight = 2.0f * (rise - contact.y + hero.position.y + hero.centreoffset.y);
    // Rounding can leave the rise slightly off, so the height moves one float at a time, up until
    // the rise is no longer too low, then down until it is no longer too high.
    while (contactrise(hero, contact, hero.position) < rise)
        hero.bodyheight = std::nextafter(hero.bodyheight, 1000.0f);
    while (contactrise(hero, contact, hero.position) > rise)
        hero.bodyheight = std::nextafter(hero.bodyheight, 0.0f);
    return frame.hitrecord;
}

void makegrid(CScene& scene, std::uint32_t side, const CVector2f& origin)
{
    CWorldGrid& grid = scene.worldgrid;
    grid.side = side;
    grid.origin = origin;
    grid.cells_vec.assign(static_cast<std::size_t>(side) * side, CCell{});
    // Signed, so that a step left of column 0 gives -1 and fails the range test below instead of
    // wrapping.
    const int s = static_cast<int>(side);
    for (int z = 0; z < s; ++z) {
        for (int x = 0; x < s; ++x) {
            CCell& cell = grid.cells_vec[static_cast<std::size_t>(z * s + x)];
            cell.x = static_cast<std::uint32_t>(x);
            cell.z = static_cast<std::uint32_t>(z);
            cell.type = CELL_FREE;
            cell.centre = {origin.x + 100.0f * static_cast<float>(x) + 50.0f,
                           origin.y + 100.0f * static_cast<float>(z) + 50.0f};
            // Neighbours off the grid are dropped and the rest keep this order: with side 3, cell
            // 0 gets 3, 4 and 1.
            const int around[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
            for (const auto& d : around) {
                const int nx = x + d[0];
                const int nz = z + d[1];
                if (nx >= 0 && nz >= 0 && nx < s && nz < s)
                    cell.neighbours_vec.push_back(static_cast<std::uint32_t>(nz * s + nx));
            }
        }
    }
}

CNPC makenpc(const CVector3f& position, const CVector2ui& cell, bool walker, std::vector<CVector2ui> path,
             std::int32_t pathindex)
{
    CNPC_Template templ;
    addbones(templ.animmodel);
    templ.animmodel.position = position;
    templ.currentcell = cell;
    templ.properties.iswalker = walker ? 1 : 0;
    templ.path_vec = std::move(path);
    templ.pathindex = pathindex;
    return CNPC(templ);
}

}  // namespace heroworld
