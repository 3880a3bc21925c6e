// The sample levels: a walled yard built from boxes and floor grids, with floors at
// several heights, stairs, ledges, a climbable ivy wall, a shed with two doors, lamps,
// a sky box, fog and every kind of item lying about.

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "import/hangedges.h"
#include "import/levelmodels.h"
#include "import/meshblock.h"
#include "import/octreebuild.h"
#include "import/triedges.h"
#include "tools/gamefolder.h"
#include "tools/gamefolder_levelparts.h"
#include "tools/sampleextras.h"
#include "tools/samplehero.h"
#include "tools/samplelevels.h"
#include "weapons/carriedweapon.h"

namespace gamefolder {

CModelEx worldobject(CModel model, std::int32_t griddigit, bool canclimb)
{
    CModelEx object;
    object.canclimb = canclimb ? 1 : 0;
    object.worldgriddigit = griddigit;
    // The box the level's text build gives it, so both builds make the same level.
    const auto [lo, hi] = extent(model.verts_vec);
    object.modelbox = levelmodelbox(model.verts_vec, (lo + hi) * 0.5f);
    object.model = std::move(model);
    return object;
}

// ---- Items

CMatrix4x4f placement(const CVector3f& position, float heading)
{
    CMatrix4x4f m;
    m.at(0, 0) = std::cos(heading);
    m.at(0, 2) = std::sin(heading);
    m.at(2, 0) = -std::sin(heading);
    m.at(2, 2) = std::cos(heading);
    m.at(0, 3) = position.x;
    m.at(1, 3) = position.y;
    m.at(2, 3) = position.z;
    return m;
}

// The template's mesh carried into the world by the placement's matrix.
CModel placedmesh(const CModel& mesh, const CMatrix4x4f& world)
{
    CModel placed = mesh;
    for (CVector3f& v : placed.verts_vec)
        v = transformpoint(world, v);
    for (CVector3f& n : placed.vertnormals_vec)
        n = transformdirection(world, n);
    for (CModel::CTriEdges& edge : placed.triedges_vec)
        edge.edgevector = placed.verts_vec[edge.vertindex1] - placed.verts_vec[edge.vertindex0];
    for (CTriangle& tri : placed.trifaces_vec.edit()) {
        for (int k = 0; k < 3; ++k)
            tri.cornerpoints[k] = placed.verts_vec[tri.vertindices[k]];
        const CVector3f n = planenormal(tri.cornerpoints[0], tri.cornerpoints[1], tri.cornerpoints[2]);
        tri.plane.setequation(n, -dot(n, tri.cornerpoints[1]));
    }
    placed.nodeposition = transformpoint(world, mesh.nodeposition);
    return placed;
}

// An item's mesh: boxes in its own frame, standing on its origin, each face showing the
// whole image.
CModel itemmesh(const std::string& name, std::uint32_t texid, const std::vector<Box>& boxes)
{
    MeshBuilder b(name, texid, 1.0e6f);
    for (const Box& box : boxes)
        b.box(box.lo, box.hi);
    return b.build(nullptr);
}

struct WeaponKind {
    const char* name;
    std::int32_t rounds;
    float range;
    float impact;
    float interval;
    std::int32_t grade;
    const char* magazine;
    std::int32_t magazinerounds;
    std::vector<Box> shape;
};

// The five weapons in type order: Berettas, Desert Eagle, shotgun, Uzi, AK.
const std::array<WeaponKind, 5>& weaponkinds()
{
    static const std::array<WeaponKind, 5> kinds{{
        {"RIGHT_BARETTA", 15, 4000.0f, 20.0f, 300.0f, 0, "beretta_magazine", 15,
         {{{-1.5f, 8, -2}, {1.5f, 11, 18}}, {{-1.5f, 0, -2}, {1.5f, 8, 3}}}},
        {"DESERT_EAGLE", 7, 5000.0f, 35.0f, 450.0f, 1, "desert_eagle_magazine", 7,
         {{{-2, 9, -2}, {2, 13, 24}}, {{-2, 0, -2}, {2, 9, 4}}}},
        {"SHOTGUN", 8, 2500.0f, 60.0f, 900.0f, 2, "shotgun_shellbox", 8,
         {{{-2, 6, -30}, {2, 10, 60}}, {{-2, 0, -30}, {2, 6, -10}}}},
        {"UZI", 32, 3500.0f, 15.0f, 100.0f, 2, "uzi_magazine", 32,
         {{{-2.5f, 8, -6}, {2.5f, 14, 24}}, {{-2, 0, 2}, {2, 8, 7}}}},
        {"AK", 30, 6000.0f, 30.0f, 150.0f, 3, "ak47_magazine", 30,
         {{{-2.5f, 9, -30}, {2.5f, 15, 55}}, {{-2, 0, 8}, {2, 9, 14}}, {{-2, 3, -30}, {2, 9, -12}}}},
    }};
    return kinds;
}

// A shot's burst at the muzzle: a hot flash, and for the heavier guns a fading puff of
// smoke and a second, larger flash; one to three quads that live 100 to 200 ms.
CParticleEmitter muzzleemitter(int type, TextureTable& tex)
{
    const auto quad = [&](const char* image, float size, std::uint32_t life, const CVector4f& colour) {
        CBillBoard b;
        b.fade = 1;
        b.width = b.length = size;
        b.timetolive = life;
        b.fadetime = life / 2;
        b.color = colour;
        b.texture_ids_vec.push_back(tex(image));
        return b;
    };
    CParticleEmitter e;
    e.emitterbillboards.push_back(quad(imagepath::blasts[type % 4], 18.0f + 4.0f * static_cast<float>(type), 100,
                                       {1.0f, 1.0f, 1.0f, 1.0f}));
    if (type != 0 && type != 3)
        e.emitterbillboards.push_back(quad(imagepath::blasts[(type + 1) % 4], 40.0f, 200, {0.55f, 0.55f, 0.55f, 0.6f}));
    if (type == 2)
        e.emitterbillboards.push_back(quad(imagepath::blasts[(type + 2) % 4], 32.0f, 150, {1.0f, 0.9f, 0.7f, 0.9f}));
    return e;
}

namespace {

// How far a long gun slung across his back leans from upright, muzzle over his right
// shoulder (degrees).
constexpr float kSlingLean = 30.0f;
// The room between his body's surface and a gun carried against it.
constexpr float kCarryGap = 0.5f;

// The first box of the hero's body around bone `bone`.
const samplehero::BodyPart& bodypart(std::int32_t bone)
{
    static const std::vector<samplehero::BodyPart> parts = samplehero::bodyparts();
    return *std::find_if(parts.begin(), parts.end(), [&](const samplehero::BodyPart& p) { return p.bone == bone; });
}

} // namespace

void putaway(CWeaponProperties& w)
{
    const auto [glo, ghi] = extent(w.weaponmesh.verts_vec);
    const samplehero::BodyPart& thigh = bodypart(samplelevel::kRightThigh);
    const bool slung = ghi.z - glo.z > thigh.hi.y - thigh.lo.y;
    std::vector<CVector3f> axes;
    if (slung) {
        // Flat against his back (its width out behind him, -z), its muzzle up and to his
        // right (-x), its top to his right.
        const float lean = kSlingLean * 0.017453292f;
        const CVector3f muzzle{-std::sin(lean), std::cos(lean), 0.0f};
        const CVector3f width{0.0f, 0.0f, -1.0f};
        axes = {width, cross(muzzle, width), muzzle};
    } else {
        // Muzzle down, its top to his front, its width out to his side.
        axes = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}};
    }
    // The gun's extent in his axes, from its origin.
    std::vector<CVector3f> turned;
    for (const CVector3f& v : w.weaponmesh.verts_vec)
        turned.push_back(axes[0] * v.x + axes[1] * v.y + axes[2] * v.z);
    const auto [lo, hi] = extent(turned);
    CVector3f offset;
    if (slung) {
        const samplehero::BodyPart& chest = bodypart(samplelevel::kChest);
        offset = {-(lo.x + hi.x) * 0.5f, (chest.lo.y + chest.hi.y - lo.y - hi.y) * 0.5f, chest.lo.z - kCarryGap - hi.z};
    } else {
        offset = {thigh.lo.x - kCarryGap - hi.x, thigh.hi.y - hi.y, -(lo.z + hi.z) * 0.5f};
    }
    w.holsterbone_id = slung ? samplelevel::kChest : samplelevel::kRightThigh;
    w.holsterbone_offset_hel = offset;
    w.holsterbone_xyzaxes_hel_vec = axes;
}

CWeaponProperties weapontemplate(int type, TextureTable& tex)
{
    const WeaponKind& k = weaponkinds()[static_cast<std::size_t>(type)];
    CWeaponProperties w;
    w.weapontype = type;
    w.name = k.name;
    w.maxammunition = k.rounds;
    w.hudtexid = tex(imagepath::weaponicons[type]);
    w.unholsterbone_id = samplelevel::kRightHand;
    w.range = k.range;
    w.healthimpact = k.impact;
    w.regeneratetime = k.interval;
    w.weapongrade = k.grade;
    std::int32_t* const motions[] = {&w.unholster1_animo, &w.unholster2_animo, &w.unholsterpose_animo,
                                     &w.reload_animo,     &w.totarget_animo,   &w.targetpose_animo,
                                     &w.firing_animo,     &w.fromtarget_animo, &w.holster1_animo,
                                     &w.holster2_animo};
    for (std::int32_t step = 0; step < 10; ++step)
        *motions[step] = weaponanimoid(type, step);
    CWeaponProperties::CDecalData decal;
    decal.texid = tex(imagepath::bullethole);
    decal.length = 8.0f;
    decal.width = 8.0f;
    decal.fadetimethresh = 8000;
    decal.timetolive = 10000;
    w.decaldata_vec.push_back(decal);
    // The muzzle: the middle of the barrel's (the first box's) front face; the shot's burst
    // just ahead of it.
    const Box& barrel = k.shape.front();
    w.ammuorigpoint = {(barrel.lo.x + barrel.hi.x) * 0.5f, (barrel.lo.y + barrel.hi.y) * 0.5f, barrel.hi.z};
    w.billboardeffxpoint = w.ammuorigpoint + CVector3f{0.0f, 0.0f, 2.0f};
    // In his hand the weapon keeps the hand's axes: it points where his hand does.
    w.unholsterbone_xyzaxes_hel_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    w.weaponmesh = itemmesh(k.name, tex(imagepath::gunmetal), k.shape);
    putaway(w);
    w.muzzlelight.lifetime = 60.0f;
    w.muzzlelight.constantattenuation = 1.0f;
    w.muzzlelight.range = 500.0f;
    w.muzzlelight.color = {1.0f, 0.8f, 0.4f};
    w.particleemittermanager.particleemitter_vec.push_back(muzzleemitter(type, tex));
    return w;
}

CAmmunitionPackProperties ammunitiontemplate(int type, TextureTable& tex)
{
    const WeaponKind& k = weaponkinds()[static_cast<std::size_t>(type)];
    CAmmunitionPackProperties props;
    props.hudtexid = tex(imagepath::ammoicon);
    props.fullstock = k.magazinerounds;
    props.name = k.magazine;
    props.weapontype = type;
    props.ammunitionpackmesh = itemmesh(k.magazine, tex(imagepath::ammobox), {{{-6, 0, -4}, {6, 8, 4}}});
    return props;
}

namespace {

// ---- The yard

struct YardStyle {
    bool mirrored;          // the layout turned over left to right
    const char* sky;
    CVector4f fogcolour;
    float fogstart, fogend;
    CVector3f ambient;      // of the baked world light
    CVector3f sun;
    CVector3f lampcolour;
    CVector3f sceneambient; // lights the characters
    bool spares = false;    // more Berettas and a second backpack lie about
    bool sniper = false;    // an unseen sniper guards a corner away from the start
    bool extras = false;    // braziers, camera points and places for the rarer moves
};

class Yard {
public:
    Yard(const YardStyle& style, CScene& scene) : style_(style), s_(scene), tex_(scene.maps_vec)
    {
        light_.ambient = style.ambient;
        light_.tosun = normalised({0.45f, 0.8f, 0.35f});
        light_.sun = style.sun;
    }

    void build()
    {
        headsup();
        lamps();
        world();
        course();
        drops();
        ledges();
        climbandcrawl();
        if (style_.extras)
            addyardextras(s_, tex_, light_);
        lampglass();
        doors();
        findhangedges(s_);
        items();
        // Carried as every level carries them; the yard's limit of 0 spawns none.
        s_.NPC_templates_vec = civiliantemplates(tex_);
        // At the north end of the path, looking down it.
        s_.hero = samplehero::makehero(at(0, samplehero::pelvisheight, yardherostartz), tex_(imagepath::herocloth));
        tree();
        if (style_.sniper)
            sniperzone();
    }

private:
    // The sniper watches the yard's south-west corner, where no item lies and no way between
    // two of them passes: a player who wanders in is hit as he enters, which the heads-up flash
    // shows, and a few steps take him out again. A hit of 3 every 4 s leaves a player who
    // stands there wondering time to look for the way out.
    void sniperzone()
    {
        CSnipeBox zone;
        zone.box = samplelevel::makeaxisbox(at(-1375, 150, 1375), {250, 300, 250});
        zone.sniper.damage = 3;
        zone.sniper.interval = 4000;
        s_.sniperboxes_vec.push_back(zone);
    }

    // A point of the layout, turned over in the mirrored style.
    CVector3f at(float x, float y, float z) const { return {style_.mirrored ? -x : x, y, z}; }
    Box box(float x0, float y0, float z0, float x1, float y1, float z1) const
    {
        const CVector3f a = at(x0, y0, z0), b = at(x1, y1, z1);
        return {{std::min(a.x, b.x), y0, std::min(a.z, b.z)}, {std::max(a.x, b.x), y1, std::max(a.z, b.z)}};
    }

    void headsup()
    {
        s_.crosshair_texid = tex_(imagepath::crosshair);
        s_.sceneambient = style_.sceneambient;
        s_.hudflash.flash_texid_vec = {tex_(imagepath::healthflash), tex_(imagepath::shotflash)};
        for (const char* blast : imagepath::blasts)
            s_.gunblast_texids_vec.push_back(tex_(blast));
        s_.skybox.texid = tex_(style_.sky);
        CScene::CAtmosphere::CFog& fog = s_.atmosphere.fog;
        fog.enabled = 1;
        fog.color = style_.fogcolour;
        fog.fogmode = GL_LINEAR;
        fog.foghint = GL_NICEST;
        fog.density = 0.0002f;
        fog.start = style_.fogstart;
        fog.end = style_.fogend;
        // The sky takes a light veil of the fog, so the horizon meets the far walls softly.
        fog.skyboxfog = style_.fogstart + (style_.fogend - style_.fogstart) * 0.35f;
    }

    void lamps()
    {
        // The four yard lamps on the west and east walls, then one on the north wall behind the
        // hero's start that lights him: its reach takes in the start, a quarter of its range
        // (how near a character must be to take a lamp's light). Each hangs from an arm out of
        // its wall, above a walker's head: a post standing in the open stopped walkers dead on
        // their way.
        for (const auto& [x, y, z, range] :
             {std::tuple{-1460.0f, 250.0f, -600.0f, 1200.0f}, {1460.0f, 250.0f, -600.0f, 1200.0f},
              {-1460.0f, 250.0f, 1200.0f, 1200.0f}, {1460.0f, 250.0f, 1200.0f, 1200.0f},
              {-220.0f, 250.0f, -1460.0f, 1600.0f}}) {
            CLightObject lamp;
            lamp.position = at(x, y, z);
            lamp.color = style_.lampcolour;
            lamp.range = range;
            lamp.linearattenuation = 0.0005f;
            lamp.quadraticattenuation = 0.000002f;
            s_.lightobjects_vec.push_back(lamp);
            light_.lamps.push_back({lamp.position, style_.lampcolour * 0.6f, 700.0f});
        }
    }

    void add(const MeshBuilder& mesh, std::int32_t griddigit, bool canclimb = false)
    {
        s_.models_vec.push_back(worldobject(mesh.build(&light_), griddigit, canclimb));
    }

    void addboxes(const char* name, const char* texture, float tilesize, std::int32_t griddigit,
                  std::initializer_list<Box> boxes, bool canclimb = false)
    {
        MeshBuilder mesh(name, tex_(texture), tilesize);
        for (const Box& b : boxes)
            mesh.box(b.lo, b.hi);
        add(mesh, griddigit, canclimb);
    }

    // The yard is 3000 across inside its walls. They stand well above the highest leap from the
    // 300 platform, so nobody jumps out.
    static constexpr float yardhalf = 1500.0f, yardwall = 40.0f, yardwallheight = 600.0f;
    // The slopes' angles are given in degrees: a degree in radians.
    static constexpr float degree = 0.017453292f;

    // The places of the yard, each one level description.
    void world()
    {
        ground();
        walls();
        terrace();
        steps();
        tower();
        shed();
        shedroof();
        crates();
        lampposts();
    }

    // Grass either side of a paved path that runs through the yard.
    void ground()
    {
        MeshBuilder grass("grass", tex_(imagepath::grass), 400.0f);
        grass.floor(-yardhalf, -yardhalf, -200.0f, yardhalf, 0.0f);
        grass.floor(200.0f, -yardhalf, yardhalf, yardhalf, 0.0f);
        add(grass, walkable);
        MeshBuilder path("path", tex_(imagepath::paving), 200.0f);
        path.floor(-200.0f, -yardhalf, 200.0f, yardhalf, 0.0f);
        add(path, walkable);
    }

    // The low wall and its flight stop well short of the crates: a flight's high side beside
    // the low crates took every front jump at them that veered a little west, knocked him back
    // onto the kerb in the corner they made with the crates' face, and from there every jump
    // knocked him back again. Through the gap he walks off the kerb's end instead.
    static constexpr float lowwallwest = -1000.0f, lowwalleast = -820.0f;

    void walls()
    {
        addboxes("yard_walls", imagepath::brick, 200.0f, obstacle,
                 {box(-yardhalf - yardwall, 0, -yardhalf - yardwall, yardhalf + yardwall, yardwallheight, -yardhalf),
                  box(-yardhalf - yardwall, 0, yardhalf, yardhalf + yardwall, yardwallheight, yardhalf + yardwall),
                  box(-yardhalf - yardwall, 0, -yardhalf, -yardhalf, yardwallheight, yardhalf),
                  box(yardhalf, 0, -yardhalf, yardhalf + yardwall, yardwallheight, yardhalf),
                  // A low wall across the west side: a ledge at 200.
                  box(lowwallwest, 0, 0, lowwalleast, 200, 40)});
    }

    // The terrace in the north-west corner (150 up) and the deck on it (300).
    void terrace()
    {
        addboxes("terrace", imagepath::stone, 200.0f, obstacle,
                 {box(-yardhalf, 0, -yardhalf, -800, 150, -800), box(-yardhalf, 150, -yardhalf, -1200, 300, -1100)});
    }

    // Steps of 15, no higher than a walking step climbs, up the terrace and the low wall.
    void steps()
    {
        MeshBuilder stairs("stairs", tex_(imagepath::stone), 200.0f);
        terracesteps(stairs);
        add(stairs, obstacle);
        // A model of their own: the two flights lie far apart, and a box round both would
        // bring every step of each into every test for a face near the other.
        MeshBuilder flight("lowwall_stairs", tex_(imagepath::stone), 200.0f);
        lowwallsteps(flight);
        add(flight, obstacle);
    }

    // Up from the yard onto the terrace, and on up from the terrace to the deck, whose rim is
    // too low to hang from. The flight from the yard runs the terrace's whole width: the high
    // end of a narrower one stood beside the terrace's face as a wall, a corner that turned back
    // every way a walker tried into it. The deck's steps run along both its open faces, south
    // and east, from wall to wall and round the corner between them: a walker on the terrace
    // who heads for the deck from anywhere meets risers, never a flight's side.
    // The flight turns the corner and runs the terrace's east face too, up to the north wall: a
    // flight that stopped part way along it left the face standing above the steps, and a
    // walker from the start heading west met it head-on wherever the steps ran out.
    // Step i is the L of z e - 20 .. e along the south face and x e - 20 .. e along the east.
    void terracesteps(MeshBuilder& stairs) const
    {
        for (int i = 1; i <= 9; ++i) {
            const float back = static_cast<float>(9 - i) * 20.0f, rise = 15.0f * static_cast<float>(i);
            const float e = -780.0f + back;
            for (const Box& b : {box(-yardhalf, 0, e - 20, e, rise, e), box(e - 20, 0, -yardhalf, e, rise, e - 20)})
                stairs.box(b.lo, b.hi);
            for (const Box& upper : {box(-yardhalf, 150, -1100.0f + back, -1180.0f + back, 150.0f + rise, -1080.0f + back),
                                     box(-1200.0f + back, 150, -yardhalf, -1180.0f + back, 150.0f + rise, -1100.0f + back)})
                stairs.box(upper.lo, upper.hi);
        }
    }

    // Up the low wall's south face, whose rim is too low to hang from too: thirteen steps to
    // 195, one short step below its top, the wall's whole length for the same reason.
    // West of the wall's end every step of the flight goes on west in steps down to the ground;
    // beside the wall's end a step below its top does the same, and north of it the steps go on
    // down to the north too: a walker coming round the wall's west end, or turning towards the
    // flight or the wall from beside them, meets risers he steps up, never a side face that stops
    // him. A ring round the flight's middle step rose no higher than 105, and a player climbing
    // it towards the gold, 2 m off, stood minutes against the flight's higher steps beside it.
    void lowwallsteps(MeshBuilder& stairs) const
    {
        constexpr int steps = 13;
        constexpr float rise = 15.0f, tread = 20.0f;
        for (int i = 1; i <= steps; ++i) {
            const float back = static_cast<float>(steps - i) * tread;
            const Box step = box(lowwallwest, 0, 40.0f + back, lowwalleast, rise * static_cast<float>(i), 60.0f + back);
            stairs.box(step.lo, step.hi);
        }
        // Row r lies r treads south of the flight's top step, whose rows 0 .. 12 it goes on from;
        // rows -1 and -2 lie beside the wall's end, a step over the flight's top, so their first
        // step west is as high as it (a short step below the wall's top beside it); those north
        // of them lie beside the brick block's steps and the block, as high as the flight's top
        // step and lower on north. Each row's steps start a step below this. Across the rows the
        // steps stay whole steps of each other: a walker's width spans three columns.
        const auto beside = [&](int r) { return rise * static_cast<float>(steps - std::max(r, -r - 3)); };
        for (int r = -steps - 1; r < steps; ++r) {
            const float z = 40.0f + tread * static_cast<float>(r);
            for (int j = 1; beside(r) - rise * static_cast<float>(j) > 0.0f; ++j) {
                const float x = lowwallwest - tread * static_cast<float>(j);
                const Box b = box(x, 0, z, x + tread, beside(r) - rise * static_cast<float>(j), z + tread);
                stairs.box(b.lo, b.hi);
            }
        }
    }

    // A stone tower in the north-east corner (350 up) with ivy grown up its west face. The
    // ivy's wall reaches 120 into the tower, so its top is deep enough to climb up onto.
    void tower()
    {
        addboxes("tower", imagepath::stone, 200.0f, obstacle,
                 {box(1000, 0, -yardhalf, yardhalf, 350, -1400), box(1090, 0, -1400, yardhalf, 350, -1100),
                  box(1000, 0, -1100, yardhalf, 350, -1000)});
        // One tile along its rim: a rim cut in two at a tile's edge is two ledges, and a climber
        // reaching its top across the cut takes hold of neither.
        addboxes("ivy_wall", imagepath::ivy, 400.0f, obstacle, {box(970, 0, -1400, 1090, 350, -1100)}, true);
        // Ivy up the east wall in the corner behind the 300 platform, 500 high: its top is more
        // than a body height above a climber near its foot, so he has room to jump back off it.
        // Beside the tower it led players who wanted the tower's top up to where it ends.
        addboxes("ivy_panel", imagepath::ivy, 150.0f, obstacle, {box(1480, 0, 1310, 1500, 500, 1490)}, true);
    }

    // Crates to climb on, the first thing a player jumps onto, in three tiers: 40, 85 and 170
    // up. A front jump rises 108 and flies 280 on the level (a rise of 45 lands him 248 on, one
    // of 85 211 on), so each tier is deep enough to take the landings of a jump from anywhere
    // a player stands on the one below. Two columns of crates, each 100 across.
    static constexpr float cratewest = -700.0f, cratemiddle = -600.0f, crateeast = -500.0f;
    static constexpr float lowtier = 40.0f, middletier = 85.0f, toptier = 170.0f;

    void crates()
    {
        // One tile to each face of a crate: a rim cut at a tile's edge is ledges shorter than
        // the hints take for a rim, and they said nothing at the tiers' west and east faces.
        addboxes("crates", imagepath::crate, 160.0f, obstacle,
                 {box(cratewest, 0, 80, cratemiddle, lowtier, 190), box(cratemiddle, 0, 80, crateeast, lowtier, 190),
                  box(cratewest, 0, 190, cratemiddle, lowtier, 300), box(cratemiddle, 0, 190, crateeast, lowtier, 300),
                  box(cratewest, 0, 300, cratemiddle, middletier, 450), box(cratemiddle, 0, 300, crateeast, middletier, 450),
                  box(cratewest, 0, 450, cratemiddle, middletier, 600), box(cratemiddle, 0, 450, crateeast, middletier, 600),
                  box(cratewest, 0, 600, cratemiddle, toptier, 760), box(cratemiddle, 0, 600, crateeast, toptier, 760)});
        cratekerbs();
    }

    // A bevelled kerb before each tier, where a player comes to it: on the ground along the
    // low crates' north and east faces, and on the top of the low and the middle tier before
    // the next one's face. It stops a walker a stride or two short of the face, not against
    // it, where a jump would knock him back: 40 deep before a rise of 40 or 45, 80 before one
    // of 85, which the jump clears later in its flight. The one on the ground before the low
    // crates is 80 deep too: a jump from its foot lands him short of the kerb on their top.
    void cratekerbs()
    {
        MeshBuilder kerb("crate_kerb", tex_(imagepath::stone), 200.0f);
        // Its cross-section from the outer foot towards the crates: 10 up at 45 degrees, then flat.
        const auto kerbprofile = [](float from, float to, float y) {
            const float in = to > from ? 10.0f : -10.0f;
            return std::vector<std::pair<float, float>>{{from, y}, {from + in, y + 10.0f}, {to, y + 10.0f}, {to, y}};
        };
        std::vector<CVector3f> ring;
        for (const auto& [z0, z1, y] :
             {std::tuple{0.0f, 80.0f, 0.0f}, {260.0f, 300.0f, lowtier}, {520.0f, 600.0f, middletier}}) {
            ring.clear();
            for (const auto& [z, h] : kerbprofile(z0, z1, y))
                ring.push_back(at(cratewest, h, z));
            kerb.prism(ring, at(y > 0.0f ? crateeast : -470.0f, 0, 0) - at(cratewest, 0, 0));
        }
        // Along the east face. The middle tier's west face has none: there, in the gap beside
        // the low wall's flight, a kerb's ends and bevelled side stopped walkers dead going
        // either way along the gap; one who walks up to that face is asked to step back.
        ring.clear();
        for (const auto& [x, y] : kerbprofile(-460.0f, crateeast, 0.0f))
            ring.push_back(at(x, y, 80.0f));
        kerb.prism(ring, {0, 0, 210.0f});
        // The ground kerb's two other ends, its north-east corner and its south end by the
        // middle tier, are bevelled: a runner stepped up onto a square end, and on the kerb
        // against the low crates' face every jump knocked him back. Its one square end, the
        // west, lets a player who lands there walk off it into the gap before the flight.
        const std::vector<std::vector<std::uint32_t>> wedge{{0, 1, 2, 3}, {0, 3, 4}, {4, 5, 1, 0}, {1, 5, 2}, {4, 3, 2, 5}};
        kerb.convex({at(-470, 10, 10), at(-470, 10, 80), at(-460, 0, 80), at(-460, 0, 0), at(-470, 0, 0), at(-470, 0, 80)},
                    wedge);
        kerb.convex({at(-470, 10, 290), at(crateeast, 10, 290), at(crateeast, 0, 300), at(-460, 0, 300),
                     at(-460, 0, 290), at(crateeast, 0, 290)},
                    wedge);
        add(kerb, obstacle);
    }

    // The lamps, each a lantern hanging from an arm out of the nearest wall: a plate on the
    // wall, the arm over the lantern, a cap, a lit glass and a glow round it. A small dark box
    // there read as an item lying on a ledge.
    void lampposts()
    {
        MeshBuilder iron("lamp_posts", tex_(imagepath::stone), 50.0f);
        lanterns(&iron, nullptr);
        add(iron, obstacle);
    }

    // The lanterns' glass and glow, after every other world object: the glass shines with the
    // lamp's own light, whatever the yard's light round it.
    void lampglass()
    {
        MeshBuilder glass("lamp_glass", tex_(imagepath::paving), 30.0f);
        lanterns(nullptr, &glass);
        Lighting lit;
        lit.ambient = style_.lampcolour;
        s_.models_vec.push_back(worldobject(glass.build(&lit), obstacle, false));
        // The glow stands out in front of the glass, clear of the wall that would cut it.
        for (const CLightObject& lamp : s_.lightobjects_vec) {
            const CVector3f p = lamp.position;
            const CVector3f out = std::fabs(p.x) > std::fabs(p.z) ? CVector3f{-std::copysign(1.0f, p.x), 0.0f, 0.0f}
                                                                  : CVector3f{0.0f, 0.0f, -std::copysign(1.0f, p.z)};
            s_.models_vec.back().billboardsmanager_model.billboards_vec.push_back(lampglow(p + out * 25.0f, tex_));
        }
    }

    // Each lamp's lantern, its frame into `iron` and its glass into `glass` where given.
    void lanterns(MeshBuilder* iron, MeshBuilder* glass) const
    {
        for (const CLightObject& lamp : s_.lightobjects_vec) {
            const CVector3f p = lamp.position;
            const bool eastwest = std::fabs(p.x) > std::fabs(p.z);
            // u out of the wall's face, v along it, y up from the light, the lantern's middle.
            const float face = eastwest ? std::copysign(yardhalf, p.x) : std::copysign(yardhalf, p.z);
            const float out = eastwest ? -std::copysign(1.0f, p.x) : -std::copysign(1.0f, p.z);
            const float middle = std::fabs((eastwest ? p.x : p.z) - face), along = eastwest ? p.z : p.x;
            const auto part = [&](MeshBuilder* mesh, float u0, float u1, float halfv, float y0, float y1) {
                if (!mesh)
                    return;
                const float a = face + out * u0, b = face + out * u1;
                const CVector3f lo{std::min(a, b), p.y + y0, along - halfv}, hi{std::max(a, b), p.y + y1, along + halfv};
                if (eastwest)
                    mesh->box(lo, hi);
                else
                    mesh->box({lo.z, lo.y, lo.x}, {hi.z, hi.y, hi.x});
            };
            part(iron, 0, 4, 9, -25, 35);                       // the plate on the wall
            part(iron, 0, middle + 6, 3, 25, 31);               // the arm
            part(iron, middle - 4, middle + 4, 4, 19, 25);      // the hook under it
            part(iron, middle - 13, middle + 13, 13, 13, 19);   // the cap
            part(iron, middle - 12, middle + 12, 12, -19, -15); // the base
            part(glass, middle - 10, middle + 10, 10, -15, 13);
        }
    }

    // The ground course ahead of the start (the hero faces -z): steps of 12 up to a platform,
    // a 20 degree ramp down, a kerb 10 high bevelled at 20 degrees both ways; beside them two platforms
    // with 40 degree slopes, one down to the ground and one ending over a drop of 89, and west
    // of the path a wall to meet head-on and one on a diagonal.
    void course()
    {
        MeshBuilder mesh("ground_course", tex_(imagepath::stone), 200.0f);
        // A profile in the (z, y) plane, extruded across x0 .. x1.
        auto across = [&](float x0, float x1, std::initializer_list<std::pair<float, float>> zy) {
            std::vector<CVector3f> ring;
            for (const auto& [z, y] : zy)
                ring.push_back(at(x0, y, z));
            mesh.prism(ring, at(x1, 0, 0) - at(x0, 0, 0));
        };
        for (int k = 0; k < 3; ++k) {
            const float z = 1100.0f - 20.0f * static_cast<float>(k);
            across(-70, 70, {{z, 0}, {z, 12.0f * static_cast<float>(k + 1)}, {z - 20, 12.0f * static_cast<float>(k + 1)}, {z - 20, 0}});
        }
        const float rampend = 960.0f - 36.0f / std::tan(20.0f * degree);
        across(-70, 70, {{1040, 0}, {1040, 36}, {960, 36}, {rampend, 0}});
        // Bevelled at 20 degrees both ways, as walkable as the ramp: down a 45 degree bevel a
        // walker slid and was held at its foot, and a square face held walkers coming north.
        const float bevel = 10.0f / std::tan(20.0f * degree);
        across(-70, 70, {{780 + bevel, 0}, {780, 10}, {770, 10}, {770 - bevel, 0}});
        // The slope blocks fall towards the path's middle, across the way walkers go along it,
        // so one beside a slope's foot or its drop slides along it. Everywhere else a walker
        // comes to a block (from the start, from the far end, from the grass beyond) he meets
        // steps of 15 up to its top: rings round the top, and beside the slope steps that follow
        // it down, never more than a step below it, so its flank is a step too. The top stands
        // more than the floor probe's reach above the slope's high end: a runner coming over its
        // edge falls onto the slope and slides, where at a bare edge between them he would come
        // to rest on the edge itself. The west block's slope runs to the ground a slide's
        // overrun short of the kerb, which would hold a slider fast; the east block's ends over
        // a drop clear of the probe's reach, and it stands north of the west slope's line, so
        // neither slider runs on into the other block.
        constexpr float lip = 42.0f;
        const float t40 = tan40();
        slopeblock(mesh, {.lowx = -145, .dir = -1, .low = 0, .run = (90 - lip) / t40, .top = 90, .z0 = 730, .z1 = 790});
        slopeblock(mesh, {.lowx = 150, .dir = 1, .low = 165 - lip - 40 * t40, .run = 40, .top = 165, .z0 = 425, .z1 = 545});
        // The walls to run into stand on the grass west of the path, out of the way walkers take
        // along it: across it they stopped every walker dead. The head-on one runs beside the
        // path, its face to it, so a player turns off the path to meet it; its ends come to a
        // point, so one who brushes an end slides past. The diagonal one, south of it, turns
        // away from the path: a walker meeting it heading south slides off it to the west.
        // Its south point stops well short of the diagonal one: a body's width between them held
        // a player who walked into it.
        mesh.prism({at(headonwallx, 0, 200), at(headonwallx, 0, 350), at(headonwallx - 10, 0, 400),
                    at(headonwallx - 20, 0, 350), at(headonwallx - 20, 0, 200), at(headonwallx - 10, 0, 150)},
                   {0, 250, 0});
        mesh.prism({at(-250, 0, 540), at(-335, 0, 625), at(-345, 0, 615), at(-260, 0, 530)}, {0, 250, 0});
        add(mesh, obstacle);
    }

    // The head-on wall's face towards the path.
    static constexpr float headonwallx = -240.0f;

    // A block with a 40 degree slope down one end, across the path's way (z0 .. z1).
    struct SlopeBlock {
        float lowx;   // where the slope's low end stands
        float dir;    // 1 when the slope rises to the east, -1 to the west
        float low;    // the height of its low end: 0 on the ground, above it over a drop
        float run;    // how far the slope runs up
        float top;    // the height of the top behind it
        float z0, z1; // the block's north and south faces
    };
    static float tan40() { return std::tan(40.0f * degree); }

    void slopeblock(MeshBuilder& mesh, const SlopeBlock& block) const
    {
        // Plain copies: lambdas below take them, which structured bindings may not be in C++20.
        const float lowx = block.lowx, dir = block.dir, low = block.low, run = block.run;
        const float top = block.top, z0 = block.z0, z1 = block.z1;
        const float t40 = tan40();
        // The top is deep enough to stop a run on.
        constexpr float plateau = 60.0f, tread = 20.0f, rise = 15.0f;
        const float high = low + run * t40, back = run + plateau;
        // u runs from the slope's low end into the block.
        const auto piece = [&](float u0, float u1, float za, float zb, float y) {
            const float xa = lowx + dir * u0, xb = lowx + dir * u1;
            const Box b = box(std::min(xa, xb), 0, za, std::max(xa, xb), y, zb);
            mesh.box(b.lo, b.hi);
        };
        std::vector<CVector3f> side{at(lowx, 0, z0)};
        if (low > 0.0f)
            side.push_back(at(lowx, low, z0));
        side.push_back(at(lowx + dir * run, high, z0));
        side.push_back(at(lowx + dir * run, 0, z0));
        mesh.prism(side, {0, 0, z1 - z0});
        piece(run, back, z0, z1, top);
        // Where a level's steps beside the slope end: at the slope's line, not past the drop
        // nor the top's front.
        const auto end = [&](float y) { return std::clamp((y - low) / t40, 0.0f, run); };
        const int levels = static_cast<int>(std::lround(top / rise));
        for (int i = 1; i < levels; ++i) {
            const float y = rise * static_cast<float>(i), k = static_cast<float>(levels - i);
            const float u0 = end(y), u1 = end(y + rise), out = back + tread * k, in = back + tread * (k - 1);
            piece(u0, out, z0 - tread * k, z0 - tread * (k - 1), y);
            piece(u0, out, z1 + tread * (k - 1), z1 + tread * k, y);
            piece(in, out, z0 - tread * (k - 1), z1 + tread * (k - 1), y);
            if (k > 1.0f && u1 > u0) {
                piece(u0, u1, z0 - tread * (k - 1), z0, y);
                piece(u0, u1, z1, z1 + tread * (k - 1), y);
            }
        }
        if (low > 0.0f) {
            // Over a drop, the steps beside the slope end in faces lower than a walker's
            // middle, whose top edges stop one who brushes them walking past. A wall taller
            // than his middle stands over those ends instead, its far ends drawn out to a
            // point between its faces, so a walker coming along the path on either side of it
            // meets only a slant and slides past, never a square end.
            constexpr float thick = 10.0f, wallheight = 100.0f, point = 50.0f;
            const float reach = tread * static_cast<float>(levels - 1);
            for (const float side : {-1.0f, 1.0f}) {
                const float inner = side < 0.0f ? z0 : z1, outer = inner + side * reach;
                mesh.prism({at(lowx, 0, inner), at(lowx + dir * thick, 0, inner), at(lowx + dir * thick, 0, outer),
                            at(lowx + dir * thick / 2, 0, outer + side * point), at(lowx, 0, outer)},
                           {0, wallheight, 0});
            }
        }
    }

    // Heights to jump and fall from, east of the start: a block 30 high, then platforms of 70
    // and 150, a step of 225 and a platform of 300 in a row, each one a jump up from the last,
    // with open ground to the north and south of them. Each is 100 across or more: a shorter
    // rim is no ledge, and a player at the block's north or south face was told nothing. A front jump up onto the step of 225
    // lands him some 200 on; the step runs on far enough that he stands clear of the 300's face
    // there, where a jump would knock him back, and the 300 platform is deep enough to land the
    // front jump from there. West of the start a flat roof out from the south wall, 240 up: room
    // to stand under it, not to spin; open ground beside it. It rests on the wall alone: posts
    // standing in the open stopped walkers dead on their way past.
    void drops()
    {
        addboxes("jump_platforms", imagepath::stone, 200.0f, obstacle,
                 {box(300, 0, 1100, 400, 30, 1300), box(400, 0, 1100, 520, 70, 1300),
                  box(520, 0, 1100, 660, 150, 1300), box(660, 0, 1100, 920, 225, 1300),
                  box(920, 0, 1100, 1120, 300, 1300)});
        platformkerbs();
        addboxes("low_roof", imagepath::planks, 150.0f, obstacle, {box(-650, 240, 1250, -350, 260, yardhalf)});
    }

    // Kerbs before the faces of the jump platforms a player jumps onto from the grass, as before
    // the crates: a walker stops a stride short of the face, where a front jump takes him up,
    // not against it, where every jump knocks him back. They lie west of the 30 block and along
    // the north and south faces of the 30 and the 70. The tops have none: a jump from one
    // carries him over the next, against the face beyond.
    void platformkerbs()
    {
        MeshBuilder kerb("platform_kerb", tex_(imagepath::stone), 200.0f);
        struct Run {
            float facex0, facez0, facex1, facez1;  // the face's foot, in order along it
            float depth;
        };
        // Each kerb lies off its face on the side `bevelledkerb` takes.
        for (const Run& r : {Run{300, 1100, 300, 1300, 40}, Run{400, 1100, 300, 1100, 40}, Run{520, 1100, 400, 1100, 80},
                             Run{300, 1300, 400, 1300, 40}, Run{400, 1300, 520, 1300, 80}})
            bevelledkerb(kerb, {r.facex0, 0, r.facez0}, {r.facex1, 0, r.facez1}, r.depth);
        add(kerb, obstacle);
    }

    // A kerb along a face's foot from `a` to `b`, reaching `depth` out from it the way a to b
    // turned a quarter (a face running south has its kerb to the west): 10 high, bevelled at
    // 45 degrees on its outer side and both ends, so a walker meets a slant wherever he comes
    // to it.
    void bevelledkerb(MeshBuilder& mesh, const CVector3f& a, const CVector3f& b, float depth) const
    {
        constexpr float rise = 10.0f;
        const CVector3f along = unit(b - a), out{-along.z, 0.0f, along.x};
        const CVector3f up{0.0f, rise, 0.0f};
        const auto p = [&](const CVector3f& v) { return at(v.x, v.y, v.z); };
        mesh.convex({p(a + out * depth), p(b + out * depth), p(b), p(a),
                     p(a + out * (depth - rise) + along * rise + up), p(b + out * (depth - rise) - along * rise + up),
                     p(b - along * rise + up), p(a + along * rise + up)},
                    {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    }

    // Ledges to hang from, in the west of the yard between the backpack and the health kit,
    // every rim at 250 over open ground. An L-shaped block (one mesh: its rims meet at an outer
    // and an inner corner, and its south rim is two ledges in a straight line); a second block
    // 40 beyond its north rim; a climbable overhang with its underside at 250, stepping up 30
    // part of the way, and a plain beam 20 higher beyond its west end; a cornice over an
    // undercut wall.
    void ledges()
    {
        MeshBuilder block("ledge_block", tex_(imagepath::stone), 200.0f);
        std::vector<CVector3f> ring;
        for (const auto& [x, z] : {std::pair{-1310.0f, 680.0f}, {-1210.0f, 680.0f}, {-1210.0f, 570.0f},
                                   {-1310.0f, 570.0f}, {-1410.0f, 570.0f}, {-1410.0f, 800.0f}, {-1310.0f, 800.0f}})
            ring.push_back(at(x, 0, z));
        block.notchedprism(ring, {0, 250, 0});
        add(block, obstacle);
        addboxes("ledge_block_far", imagepath::stone, 200.0f, obstacle, {box(-1410, 0, 840, -1310, 250, 950)});

        addboxes("overhang", imagepath::planks, 150.0f, obstacle,
                 {box(-1250, 250, 880, -1150, 300, 950), box(-1150, 280, 880, -1080, 300, 950)}, true);
        addboxes("overhang_beam", imagepath::planks, 150.0f, obstacle, {box(-1295, 270, 880, -1260, 290, 950)});

        // The wall stands 30 back from the cornice's face, out of the way of a body reaching up.
        MeshBuilder cornice("cornice", tex_(imagepath::stone), 200.0f);
        std::vector<CVector3f> profile;
        for (const auto& [x, y] : {std::pair{-1070.0f, 220.0f}, {-1100.0f, 220.0f}, {-1100.0f, 250.0f},
                                   {-1050.0f, 250.0f}, {-1050.0f, 0.0f}, {-1070.0f, 0.0f}})
            profile.push_back(at(x, y, 600));
        cornice.notchedprism(profile, {0, 0, 150});
        add(cornice, obstacle);
        brickboxback();
    }

    // A brick block against the low wall's north face, where a player coming from the start
    // meets the wall: the wall's rim at 200 is below the top of a hanging body, so nothing
    // caught it, and D only jumped him with his arms raised. The block's rims are at the
    // course's 250, which D from its foot takes, and its top is deep enough for Up with D to
    // pull him up onto it. Steps of 15 lead down from its top onto the wall beside the gold
    // (a walker stops at a 50 drop's edge), and up to it from the wall's own flight. One tile
    // along each rim: each is one ledge.
    void brickboxback()
    {
        MeshBuilder mesh("brick_box", tex_(imagepath::brick), 200.0f);
        constexpr float rim = 250.0f, depth = 160.0f, tread = 15.0f, rise = 15.0f;
        const Box top = box(lowwallwest, 0, -depth, lowwalleast, rim, -3 * tread);
        mesh.box(top.lo, top.hi);
        for (int k = 1; k <= 3; ++k) {
            const float z = -tread * static_cast<float>(4 - k);
            const Box step = box(lowwallwest, 0, z, lowwalleast, rim - rise * static_cast<float>(k), z + tread);
            mesh.box(step.lo, step.hi);
        }
        add(mesh, obstacle);
    }

    // South-east of the shed: a free-standing climbable block (300 wide, 350 high, 120 deep,
    // nothing on top), and south of it a crawl tunnel with a ceiling at 160 entered from the
    // south: a 20 degree ramp up to 30 under it (130 of room), a side wall turned 20 degrees and
    // an end wall.
    // Every coordinate stays off the world grid's cell lines, where the two level builds differ.
    // The tunnel's room runs between these, west to east.
    static constexpr float tunnelwest = 1150.0f, tunneleast = 1350.0f;

    void climbandcrawl()
    {
        addboxes("climbing_block", imagepath::ivy, 400.0f, obstacle, {box(1110, 0, 210, 1410, 350, 330)}, true);
        MeshBuilder tunnel("crawl_tunnel", tex_(imagepath::stone), 200.0f);
        const float ramprun = 30.0f / std::tan(20.0f * degree);
        std::vector<CVector3f> floor;
        for (const auto& [z, y] : {std::pair{910.0f, 0.0f}, {910.0f - ramprun, 30.0f}, {610.0f, 30.0f}, {610.0f, 0.0f}})
            floor.push_back(at(tunnelwest, y, z));
        tunnel.prism(floor, at(tunneleast, 0, 0) - at(tunnelwest, 0, 0));
        tunnel.prism({at(tunnelwest, 0, 890), at(tunnelwest, 0, 690),
                      at(tunnelwest + 200.0f * std::tan(20.0f * degree), 0, 690)},
                     {0, 160, 0});
        for (const Box& b : {box(tunnelwest, 0, 570, tunneleast, 160, 610), box(1120, 0, 570, tunnelwest, 160, 990),
                             box(tunneleast, 0, 570, 1380, 160, 990), box(1120, 160, 570, 1380, 175, 990)})
            tunnel.box(b.lo, b.hi);
        add(tunnel, obstacle);
    }

    // The shed: brick walls round x 500 .. 1000, z 400 .. 800 (north to south), 280 high, a
    // doorway 220 high in its north and south walls, under a flat roof.
    static constexpr float shedwest = 500.0f, shedeast = 1000.0f, shednorth = 400.0f, shedsouth = 800.0f;
    static constexpr float shedmiddlez = (shednorth + shedsouth) / 2;
    static constexpr float shedheight = 280.0f, doorheight = 220.0f;
    static constexpr float shedwall = 20.0f;
    // The roof reaches 20 past the walls all round and is 20 thick.
    static constexpr float roofeaves = 20.0f, roofthick = 20.0f;
    // A walker heading for a doorway a little off its middle would meet the wall beside it
    // head-on and stand there, so each doorway opens out from its door to the wall's outer face
    // in jambs splayed steeply enough that he slides along them into it; the wall thickens
    // inside round the doorway to hold the splay, and slopes back to its own face at a slant a
    // walker along it slides round.
    static constexpr float doorwayx0 = 700.0f, doorwayx1 = 800.0f;
    // The splay: 20 wider each side at the outer face, over 50 of the wall's depth.
    static constexpr float splaywidth = 20.0f, splaydepth = 50.0f;

    void shed()
    {
        MeshBuilder mesh("shed", tex_(imagepath::brick), 200.0f);
        const float west = doorwayx0 - splaywidth, east = doorwayx1 + splaywidth;
        for (const Box& b : {box(shedwest, 0, shednorth, west, shedheight, shednorth + shedwall),
                             box(east, 0, shednorth, shedeast, shedheight, shednorth + shedwall),
                             box(shedwest, 0, shedsouth - shedwall, west, shedheight, shedsouth),
                             box(east, 0, shedsouth - shedwall, shedeast, shedheight, shedsouth),
                             box(shedwest, 0, shednorth + shedwall, shedwest + shedwall, shedheight, shedsouth - shedwall),
                             box(shedeast - shedwall, 0, shednorth + shedwall, shedeast, shedheight, shedsouth - shedwall)})
            mesh.box(b.lo, b.hi);
        const float slope = (splaydepth + shedwall) / std::tan(30.0f * degree);
        for (const float face : {shednorth, shedsouth}) {
            // Inwards from the outer face.
            const float in = face < shedmiddlez ? 1.0f : -1.0f;
            const auto z = [&](float depth) { return face + in * depth; };
            for (const float side : {-1.0f, 1.0f}) {
                // Outwards from the doorway's middle.
                const float post = side < 0.0f ? doorwayx0 : doorwayx1;
                const auto x = [&](float off) { return post + side * off; };
                mesh.prism({at(x(splaywidth), 0, z(0)), at(x(0), 0, z(splaydepth)), at(x(0), 0, z(splaydepth + shedwall)),
                            at(x(10), 0, z(splaydepth + shedwall)), at(x(10 + slope), 0, z(shedwall))},
                           {0, shedheight, 0});
            }
            // Over the doorway and its splay.
            mesh.prism({at(west, doorheight, z(0)), at(east, doorheight, z(0)),
                        at(doorwayx1, doorheight, z(splaydepth)), at(doorwayx1, doorheight, z(splaydepth + shedwall)),
                        at(doorwayx0, doorheight, z(splaydepth + shedwall)), at(doorwayx0, doorheight, z(splaydepth))},
                       {0, shedheight - doorheight, 0});
        }
        add(mesh, obstacle);
    }

    // One tile each way: a rim cut at a tile's edge is a row of ledges, and a player who
    // crawls back over it with his back across a cut takes hold of neither.
    // Under the eaves all round, planks clad the walls out to the roof's rim: a player who walks
    // up to the shed stands under the rim, not under eaves, which stopped every jump at it, and
    // D catches the rim, 300 up, whence Up with D pulls him onto the roof. With only the ends
    // clad, players walked round the shed meeting "too high" for minutes on the way to the
    // health pack on its roof. The doorways keep their eaves, the cladding's ends slanting into
    // their splays so a walker along the wall slides into the doorway. The cladding has no top
    // face: its top edge, under the rim, is no ledge, so the catch takes the rim and not the
    // cladding 20 below it.
    void shedroof()
    {
        MeshBuilder roof("shed_roof", tex_(imagepath::planks), 600.0f);
        const Box r = box(shedwest - roofeaves, shedheight, shednorth - roofeaves, shedeast + roofeaves,
                          shedheight + roofthick, shedsouth + roofeaves);
        roof.box(r.lo, r.hi);
        // The cladding's outer face from a to b, its ends slanting back to the wall at c and d:
        // each a quad round the corners' order, the face and the two ends.
        const auto clad = [&](std::pair<float, float> a, std::pair<float, float> b, std::pair<float, float> c,
                              std::pair<float, float> d) {
            roof.convex({at(a.first, 0, a.second), at(a.first, shedheight, a.second), at(b.first, shedheight, b.second),
                         at(b.first, 0, b.second), at(c.first, 0, c.second), at(c.first, shedheight, c.second),
                         at(d.first, shedheight, d.second), at(d.first, 0, d.second)},
                        {{0, 1, 2, 3}, {0, 1, 5, 4}, {3, 2, 6, 7}});
        };
        // Round each corner the cladding is cut back in one straight slant, from `bevel` along
        // each face, that a walker slides round; at a doorway it slants back to the splay.
        constexpr float bevel = 30.0f, cut = bevel - roofeaves;
        const float westface = shedwest - roofeaves, eastface = shedeast + roofeaves;
        for (const auto& [face, wall] : {std::pair{westface, shedwest}, std::pair{eastface, shedeast}})
            clad({face, shednorth + bevel}, {face, shedsouth - bevel}, {wall, shednorth + cut}, {wall, shedsouth - cut});
        const float doorwest = doorwayx0 - splaywidth, dooreast = doorwayx1 + splaywidth;
        for (const auto& [face, wall] : {std::pair{shednorth - roofeaves, shednorth}, std::pair{shedsouth + roofeaves, shedsouth}}) {
            clad({shedwest + bevel, face}, {doorwest - bevel, face}, {shedwest + cut, wall}, {doorwest, wall});
            clad({dooreast + bevel, face}, {shedeast - bevel, face}, {dooreast, wall}, {shedeast - cut, wall});
        }
        add(roof, obstacle);
    }

    // Both shed doors swing into the shed, away from a player who walks up to them from the
    // yard: a door that swings towards him refuses to move while he stands within its
    // swing, and beyond its swing he is all but out of reach of the use key.
    void doors()
    {
        // In the middle of the wall's depth, past the splay.
        for (const float z : {shednorth + shedwall / 2 + splaydepth, shedsouth - shedwall / 2 - splaydepth}) {
            // 100 wide: the use key reaches 173 from his pelvis, so a door swinging towards
            // him can be opened from a step or two beyond its swing.
            const Box b = box(doorwayx0, 0, z - 5, doorwayx1, doorheight, z + 5);
            // One tile each way: a door is a box of eight corners.
            MeshBuilder mesh("shed_door", tex_(imagepath::planks), 250.0f);
            mesh.box(b.lo, b.hi);
            CPhyscAnimModel_Door door;
            door.angspeed = 2.0f;
            door.maxangle = 1.5f;
            // A turn about +y carries the door's free edge (east of the hinge) north; the
            // north door turns the other way, and so does each door of the mirrored yard.
            const bool north = z < shedmiddlez;
            door.axis = {0.0f, north != style_.mirrored ? -1.0f : 1.0f, 0.0f};
            door.modelex = worldobject(mesh.build(&light_), obstacle, false);
            // The hinge: the edge of the door at one post of the doorway, half way up it, where
            // the use key measures its reach to from his pelvis. It lies on the door's outer
            // face: turning about it, no part of the door swings out into a player standing
            // against it by the post, which would stop it.
            door.modelex.model.nodeposition = at(doorwayx0, doorheight / 2, north ? z - 5 : z + 5);
            door.doorverts_tmp = door.modelex.model.verts_vec;
            s_.scenedoors.push_back(std::move(door));
        }
    }

    // A placement of the template mesh at a point of the layout.
    template <class Placement>
    Placement& place(std::vector<Placement>& list, const CModel& mesh, std::int32_t templ, const CVector3f& p,
                     float heading)
    {
        Placement item;
        item.propertyindex = templ;
        item.position = at(p.x, p.y, p.z);
        item.worldmatrix = placement(item.position, heading);
        item.model = placedmesh(mesh, item.worldmatrix);
        list.push_back(std::move(item));
        return list.back();
    }

    void items()
    {
        CScene::CWorldAccess& w = s_.worldaccess;

        // One weapon of each type, each but the Berettas in a spot that takes some getting to.
        // A second gun of a type he has gives up its rounds and stays lying there, empty, for
        // good: the yard without spares holds one gun of each type, so that nothing he sees
        // lying about refuses him.
        const CVector3f weaponspots[5] = {{-100, 1, 560}, {-900, 151, -1050}, {900, 1, 600}, {-600, 171, 680},
                                          {1250, 351, -1250}};
        const auto lay = [&](int type, const CVector3f& spot, float heading) {
            const CWeaponProperties& props = s_.worldweapons[static_cast<std::size_t>(type)];
            auto& weapon = place(w.weapons_vec, props.weaponmesh, type, spot, heading);
            weapon.ammunition = props.maxammunition;
            weapon.weapontype = type;
            weapon.texid = props.hudtexid;
        };
        for (int type = 0; type < 5; ++type) {
            s_.worldweapons.push_back(weapontemplate(type, tex_));
            if (type != 0 || style_.spares)
                lay(type, weaponspots[type], 0.4f * static_cast<float>(type));
        }
        // Berettas and a magazine for them a few steps ahead of the start, either side of the path.
        lay(0, startweaponspot, 1.0f);
        if (style_.spares) {
            // A third pair of Berettas by the path: once the first is taken, its rounds are a spare pack.
            lay(0, {120, 1, 300}, 2.0f);
        }

        // A magazine or shell box for each weapon. The terrace's lies well clear of the deck's
        // lowest step: on that step a player stands too high above it to reach down to it. The
        // shed's lies in its east half with the shotgun and the gold: the doors, hinged on the
        // doorways' west posts, stand open across the west half and fenced in whoever went
        // there, who then walked into them and the jambs looking for the way out. By the east
        // wall all three lie beyond the doors' use reach: Ctrl pressed early works no door. The
        // Berettas' lies on the path: beside the slope block, behind the wall at its drop, a
        // player on the block's steps saw it and found no way down to it.
        const CVector3f ammospots[5] = {{30, 1, 640}, {-1300, 151, -850}, {900, 1, 500}, {-250, 1, -600},
                                        {1300, 1, -700}};
        for (int type = 0; type < 5; ++type) {
            s_.worldammunitionpacks_vec.push_back(ammunitiontemplate(type, tex_));
            const CAmmunitionPackProperties& props = s_.worldammunitionpacks_vec.back();
            auto& pack = place(w.ammunitionpacks_vec, props.ammunitionpackmesh, type, ammospots[type], 0.7f * type);
            pack.weapontype = type;
            pack.amount = props.fullstock;
            pack.texid = props.hudtexid;
        }
        {
            auto& pack = place(w.ammunitionpacks_vec, s_.worldammunitionpacks_vec[0].ammunitionpackmesh, 0,
                               startammospot, 0.4f);
            pack.weapontype = 0;
            pack.amount = weaponkinds()[0].magazinerounds;
            pack.texid = s_.worldammunitionpacks_vec[0].hudtexid;
        }

        // A backpack by the west wall, with spare rounds for the Berettas and the AK.
        CBackPackProperties backpack;
        backpack.name = "backpack";
        backpack.linkbone_id = samplelevel::kChest;
        backpack.hudtexid = tex_(imagepath::backpackicon);
        backpack.linkbone_offset_hel = {0.0f, 0.0f, -15.0f};
        backpack.linkbone_xyzaxes_hel_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        backpack.backpackmesh = itemmesh("backpack", tex_(imagepath::canvas), {{{-17, 0, -10}, {17, 45, 10}}});
        s_.worldbackpacks_vec.push_back(backpack);
        auto& pack = place(w.backpacks_vec, backpack.backpackmesh, 0, westbackpackspot, 0.3f);
        pack.quantity = 1;
        pack.texid = backpack.hudtexid;
        pack.contents_vec = {{0, 30, 0}, {4, 60, 4}};
        if (style_.spares) {
            // Only one backpack is carried: this one gives up what fits and stays.
            auto& spare = place(w.backpacks_vec, backpack.backpackmesh, 0, {1300, 1, 100}, 1.2f);
            spare.quantity = 2;
            spare.texid = backpack.hudtexid;
            spare.contents_vec = {{1, 7, 1}, {2, 8, 2}};
        }

        CSmallHealthPackProperties health;
        health.name = "healthpack";
        health.hudtexid = tex_(imagepath::medkiticon);
        health.healthrestored = 25.0f;
        health.smallhealthpackmesh = itemmesh("healthpack", tex_(imagepath::medkit), {{{-10, 0, -7}, {10, 12, 7}}});
        s_.worldsmallhealthpacks_vec.push_back(health);
        // The terrace's lies on its top, clear of its stairs and the deck's: on a step's tread a
        // walker passes it in a stride, and from the step above it lies too far down to reach.
        for (const CVector3f& p : {CVector3f{-900, 1, 1100}, CVector3f{-1100, 151, -860}, CVector3f{800, 301, 600}}) {
            auto& kit = place(w.smallhealthpacks_vec, health.smallhealthpackmesh, 0, p, 0.0f);
            kit.texid = health.hudtexid;
        }

        // The mission letter, written down the path: the level load lays it at the hero's
        // feet and lists it in the leaf it lies in there.
        CLetterProperties letter;
        letter.missionletter = 1;
        letter.name = "mission_letter";
        letter.hudtexid = tex_(imagepath::lettericon);
        letter.lettermesh = itemmesh("mission_letter", tex_(imagepath::envelope), {{{-11, 0, -7}, {11, 1, 7}}});
        s_.worldlettersprops_vec.push_back(letter);
        auto& mail = place(w.letters_vec, letter.lettermesh, 0, {150, 1, -100}, 0.2f);
        mail.missionflag = 1;
        mail.texid = letter.hudtexid;
        mail.contenttexid = tex_(imagepath::letterpage);

        // Gold on every height of the yard; collecting it all finishes the level. Each lies where
        // a player sees it from a way he walks: the platforms' bar lies on the 150, in sight from
        // the path's far end and from the open ground beside them. Behind the 300 and the tunnel,
        // in the corner they close off, a bar cost players minutes of search.
        CValuablesProperties gold;
        gold.name = "GOLD_BAR";
        gold.hudtexid = tex_(imagepath::valuableicon);
        gold.valuablemesh = itemmesh("GOLD_BAR", tex_(imagepath::gold), {{{-10, 0, -5}, {10, 8, 5}}});
        s_.worldvaluables_vec.push_back(gold);
        for (const CVector3f& p : {CVector3f{-1350, 301, -1300}, CVector3f{-850, 201, 20}, CVector3f{900, 1, 700},
                                   CVector3f{1100, 351, -1400}, CVector3f{-450, 1, 450}, CVector3f{590, 151, 1250}}) {
            auto& bar = place(w.valuables_vec, gold.valuablemesh, 0, p, 0.5f);
            bar.worth = 1000;
            bar.texid = gold.hudtexid;
        }
    }

    void tree()
    {
        // A placed item shows its mesh's own texture, as the level's text build and the
        // game's own drops give it.
        auto textured = [](auto& placements) {
            for (auto& item : placements)
                item.texid = firstframetexture(item.model);
        };
        CScene::CWorldAccess& placed = s_.worldaccess;
        textured(placed.weapons_vec);
        textured(placed.backpacks_vec);
        textured(placed.ammunitionpacks_vec);
        textured(placed.smallhealthpacks_vec);
        textured(placed.letters_vec);
        textured(placed.valuables_vec);
        // The tree the level's text build makes: the same root cube and leaf limit.
        buildworldoctree(s_);
        // Every item must lie in a leaf, or the game could neither see nor pick it up.
        auto listed = [](const auto& items) {
            return std::all_of(items.begin(), items.end(), [](const auto& item) { return item.octreenode_index >= 0; });
        };
        const CScene::CWorldAccess& w = s_.worldaccess;
        if (!listed(w.weapons_vec) || !listed(w.backpacks_vec) || !listed(w.ammunitionpacks_vec) ||
            !listed(w.smallhealthpacks_vec) || !listed(w.letters_vec) || !listed(w.valuables_vec))
            throw std::logic_error("a sample level item lies outside every octree leaf");
    }

    const YardStyle& style_;
    CScene& s_;
    TextureTable tex_;
    Lighting light_;
};

LevelDescription yard(const YardStyle& style)
{
    LevelDescription level;
    Yard(style, level.scene).build();
    return level;
}

} // namespace

std::vector<SampleLevel> samplelevels()
{
    const YardStyle day{.mirrored = false,
                        .sky = imagepath::daysky,
                        .fogcolour = {0.74f, 0.82f, 0.9f, 1.0f},
                        .fogstart = 2500.0f,
                        .fogend = 14000.0f,
                        .ambient = {0.45f, 0.45f, 0.5f},
                        .sun = {0.55f, 0.52f, 0.45f},
                        .lampcolour = {1.0f, 0.85f, 0.6f},
                        .sceneambient = {0.5f, 0.5f, 0.5f},
                        .sniper = true,
                        .extras = true};
    // The same yard turned over, at dusk: a dimmer, redder light and a nearer fog. The spare
    // guns and backpack lie here, not in the first level a player comes to: once they have
    // given what they hold they lie there with nothing more to give.
    const YardStyle dusk{.mirrored = true,
                         .sky = imagepath::duskysky,
                         .fogcolour = {0.62f, 0.42f, 0.4f, 1.0f},
                         .fogstart = 1500.0f,
                         .fogend = 10000.0f,
                         .ambient = {0.25f, 0.22f, 0.3f},
                         .sun = {0.4f, 0.25f, 0.18f},
                         .lampcolour = {1.0f, 0.75f, 0.45f},
                         .sceneambient = {0.375f, 0.3f, 0.375f},
                         .spares = true};
    std::vector<SampleLevel> levels;
    levels.push_back({"Tolvan2", yard(day)});
    levels.push_back({"Courtyard", yard(dusk)});
    levels.push_back({"Town", town()});
    return levels;
}

} // namespace gamefolder
