// The town: a paved square 13,000 units across inside a town wall, houses along its
// streets, market mats where people stand about, and the townsfolk who walk it.

#include <GL/gl.h>

#include <string>

#include "import/hangedges.h"
#include "import/octreebuild.h"
#include "tools/gamefolder.h"
#include "tools/gamefolder_levelparts.h"
#include "tools/samplecivilians.h"
#include "tools/sampleextras.h"
#include "tools/samplehero.h"
#include "tools/samplelevels.h"
#include "tools/sampletownarmed.h"
#include "tools/sampletowncalm.h"
#include "weapons/carriedweapon.h"

namespace gamefolder {

namespace {

constexpr float kHalf = 6500.0f;
constexpr float kWall = 60.0f;

class Town {
public:
    explicit Town(CScene& scene) : s_(scene), tex_(scene.maps_vec)
    {
        light_.ambient = {0.5f, 0.5f, 0.52f};
        light_.tosun = normalised({-0.35f, 0.85f, 0.4f});
        light_.sun = {0.5f, 0.48f, 0.42f};
    }

    void build()
    {
        headsup();
        lamps();
        ground();
        houses();
        square();
        addtownextras(s_, tex_, light_);
        addtownyard(s_, tex_, light_);
        findhangedges(s_);
        weapons();
        addtownarmed(s_);
        gold();
        s_.NPC_templates_vec = civiliantemplates(tex_);
        hero();
        buildworldoctree(s_);
    }

private:
    void headsup()
    {
        s_.crosshair_texid = tex_(imagepath::crosshair);
        s_.sceneambient = {0.55f, 0.55f, 0.55f};
        s_.hudflash.flash_texid_vec = {tex_(imagepath::healthflash), tex_(imagepath::shotflash)};
        for (const char* blast : imagepath::blasts)
            s_.gunblast_texids_vec.push_back(tex_(blast));
        s_.skybox.texid = tex_(imagepath::daysky);
        CScene::CAtmosphere::CFog& fog = s_.atmosphere.fog;
        fog.enabled = 1;
        fog.color = {0.78f, 0.84f, 0.9f, 1.0f};
        fog.fogmode = GL_LINEAR;
        fog.foghint = GL_NICEST;
        fog.density = 0.0001f;
        // Far enough that the people ahead are seen clearly as they come into being.
        fog.start = 6000.0f;
        fog.end = 20000.0f;
        fog.skyboxfog = 12000.0f;
    }

    void lamps()
    {
        for (const CVector3f& p : {CVector3f{-1800, 300, -1800}, CVector3f{1800, 300, -1800}, CVector3f{-1800, 300, 1800},
                                   CVector3f{1800, 300, 1800}, CVector3f{0, 300, -5200}}) {
            CLightObject lamp;
            lamp.position = p;
            lamp.color = {1.0f, 0.88f, 0.65f};
            lamp.range = 1500.0f;
            lamp.linearattenuation = 0.0005f;
            lamp.quadraticattenuation = 0.000002f;
            s_.lightobjects_vec.push_back(lamp);
            light_.lamps.push_back({p, CVector3f{0.6f, 0.5f, 0.35f}, 900.0f});
        }
        // The sun over the square for the townsfolk: a character lit by no lamp is drawn in
        // the bare ambient grey, and the people are told apart by their colours.
        CLightObject sun;
        sun.position = {0.0f, 1500.0f, 0.0f};
        sun.color = {0.6f, 0.58f, 0.52f};
        sun.range = 60000.0f;
        s_.lightobjects_vec.push_back(sun);
    }

    void add(const MeshBuilder& mesh, std::int32_t griddigit)
    {
        s_.models_vec.push_back(worldobject(mesh.build(&light_), griddigit, false));
    }

    // One world object a box: the grid marks the cells under each object's box, so a mesh
    // of many boxes would mark everything between them.
    void addboxes(const char* name, const char* texture, float tilesize, std::int32_t griddigit,
                  const std::vector<Box>& boxes)
    {
        int n = 0;
        for (const Box& b : boxes) {
            MeshBuilder mesh(std::string(name) + "_" + std::to_string(++n), tex_(texture), tilesize);
            mesh.box(b.lo, b.hi);
            add(mesh, griddigit);
        }
    }

    // Paving on the square and the main street, stone in the side streets: every cell of the
    // grid has ground under it, the town wall's cells too.
    void ground()
    {
        MeshBuilder paving("town_paving", tex_(imagepath::paving), 500.0f);
        paving.floor(-2500.0f, -kHalf, 2500.0f, kHalf, 0.0f);
        add(paving, walkable);
        MeshBuilder stone("town_streets", tex_(imagepath::stone), 500.0f);
        stone.floor(-kHalf, -kHalf, -2500.0f, kHalf, 0.0f);
        stone.floor(2500.0f, -kHalf, kHalf, kHalf, 0.0f);
        add(stone, walkable);

        addboxes("town_wall", imagepath::brick, 400.0f, obstacle,
                 {{{-kHalf, 0, -kHalf}, {kHalf, 450, -kHalf + kWall}},
                  {{-kHalf, 0, kHalf - kWall}, {kHalf, 450, kHalf}},
                  {{-kHalf, 0, -kHalf + kWall}, {-kHalf + kWall, 450, kHalf - kWall}},
                  {{kHalf - kWall, 0, -kHalf + kWall}, {kHalf, 450, kHalf - kWall}}});
    }

    // Two rows of houses either side of the main street, leaving side streets between them.
    void houses()
    {
        std::vector<Box> blocks;
        for (const float side : {-1.0f, 1.0f})
            for (const float z : {-5000.0f, -2600.0f, 2600.0f, 5000.0f}) {
                const float x0 = side < 0 ? -5600.0f : 3200.0f;
                blocks.push_back({{x0, 0, z - 700.0f}, {x0 + 2400.0f, 600.0f, z + 700.0f}});
            }
        addboxes("houses", imagepath::brick, 300.0f, obstacle, blocks);
        std::vector<Box> roofs;
        for (const Box& b : blocks)
            roofs.push_back({{b.lo.x - 40.0f, b.hi.y, b.lo.z - 40.0f}, {b.hi.x + 40.0f, b.hi.y + 30.0f, b.hi.z + 40.0f}});
        addboxes("roofs", imagepath::planks, 300.0f, obstacle, roofs);
    }

    // The open square: a fountain, crates of a market stall, benches, and the mats of the
    // market where people gather to stand and talk.
    void square()
    {
        addboxes("fountain", imagepath::stone, 200.0f, obstacle,
                 {{{-300, 0, 1200}, {300, 120, 1800}}, {{-60, 120, 1440}, {60, 320, 1560}}});
        addboxes("market_crates", imagepath::crate, 100.0f, obstacle,
                 {{{-2100, 0, -300}, {-1900, 100, -100}}, {{-1900, 0, -300}, {-1700, 100, -100}},
                  {{1700, 0, 600}, {1900, 120, 800}}});
        addboxes("benches", imagepath::planks, 150.0f, obstacle,
                 {{{-900, 0, 2400}, {-500, 45, 2500}}, {{500, 0, 2400}, {900, 45, 2500}}});
        std::vector<Box> mats;
        for (const CVector3f& c : {CVector3f{-1300, 0, -900}, CVector3f{1300, 0, -300}, CVector3f{-600, 0, 400},
                                   CVector3f{4300, 0, 0}, CVector3f{-4300, 0, 0}})
            mats.push_back({{c.x - 400.0f, 0.0f, c.z - 400.0f}, {c.x + 400.0f, 2.0f, c.z + 400.0f}});
        addboxes("market_mat", imagepath::canvas, 300.0f, 2, mats);
    }

    // Every weapon type and its ammunition, for the armed townsfolk to draw from and load
    // theirs with.
    void weapons()
    {
        for (int type = 0; type < 5; ++type) {
            s_.worldweapons.push_back(weapontemplate(type, tex_));
            s_.worldammunitionpacks_vec.push_back(ammunitiontemplate(type, tex_));
        }
        shorttownclips(s_);
    }

    // Gold to find about the town; collecting it all finishes the level.
    void gold()
    {
        CValuablesProperties gold;
        gold.name = "GOLD_BAR";
        gold.hudtexid = tex_(imagepath::valuableicon);
        gold.valuablemesh = itemmesh("GOLD_BAR", tex_(imagepath::gold), {{{-10, 0, -5}, {10, 8, 5}}});
        s_.worldvaluables_vec.push_back(gold);
        for (const CVector3f& p : {CVector3f{-6000, 1, 6000}, CVector3f{6000, 1, -6000}, CVector3f{200, 121, 1300},
                                   CVector3f{-4400, 631, 5000}, CVector3f{2200, 1, 4000}}) {
            CScene::CWorldAccess::CValuable bar;
            bar.propertyindex = 0;
            bar.position = p;
            bar.worldmatrix = placement(p, 0.5f);
            bar.model = placedmesh(gold.valuablemesh, bar.worldmatrix);
            bar.worth = 1000;
            bar.texid = gold.hudtexid;
            s_.worldaccess.valuables_vec.push_back(std::move(bar));
        }
    }

    // At the south end of the main street, facing north up it, the Berettas holstered and
    // loaded: the first number key is his gun's.
    void hero()
    {
        s_.hero = samplehero::makehero({0.0f, samplehero::pelvisheight, townherostartz}, tex_(imagepath::herocloth));
        constexpr int kBerettas = 0;
        const CWeaponProperties& templ = s_.worldweapons[kBerettas];
        CAnimModelAccess::CWeapon weapon;
        fillcarriedweapon(weapon, templ, kBerettas);
        weapon.shotinterval = static_cast<std::int32_t>(templ.regeneratetime);
        weapon.damage = static_cast<std::int32_t>(templ.healthimpact);
        weapon.ammunition = templ.maxammunition;
        s_.hero.animmodelaccess.weapons_vec.push_back(weapon);
        s_.hero.animmodelaccess.curweapon_index = 0;
    }

    CScene& s_;
    TextureTable tex_;
    Lighting light_;
};

} // namespace

LevelDescription town()
{
    LevelDescription level;
    Town(level.scene).build();
    level.npclimit = 12;
    return level;
}

} // namespace gamefolder
