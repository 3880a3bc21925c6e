/*
 * Builds sample level records by hand, small ones nested in larger ones: the mesh, emitters,
 * billboards and a box go into a model record, and that record goes into a door. The builders keep
 * no shared state and return a new record by value, so a test may change its copy freely. Where a
 * record appears more than once, a seed varies a few of its numbers to keep the copies apart.
 */
#include "levelsamples.h"

namespace leveltest {

std::vector<CMaps> sampletextures()
{
    CMaps none("images/none.tga");
    CMaps stone("images/stone.tga");
    // The ids 7 and 9 differ from the table positions 1 and 2, so code that mixes up a texture id
    // and a table index gives a visibly wrong result.
    stone.texid = stonetex;
    CMaps moss("images/moss.tga");
    moss.texid = mosstex;
    return {none, stone, moss};
}

CBox samplebox(float seed)
{
    CBox b;
    // The first axis and the first size both grow with the seed: seed 5 gives 10, 3, 4 around the
    // centre (5, -5, 0.5). A seed of 0 would collapse the first axis to nothing.
    b.axes = {CVector3f{2.0f * seed, 0.0f, 0.0f}, CVector3f{0.0f, 3.0f, 0.0f}, CVector3f{0.0f, 0.0f, 4.0f}};
    b.sizes = {2.0f * seed, 3.0f, 4.0f};
    b.centre = {seed, -seed, 0.5f};
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    // Elements 12 and 3 are the same entry of a 4 x 4 matrix and its transpose, so both take the
    // same value. They are set after the compute calls, so nothing those calls leave there can
    // replace them.
    b.worldtobox.m[12] = -seed;
    b.worldtoboxtransposed.m[3] = -seed;
    b.sphere.radius = seed * 3.0f;
    return b;
}

CModel samplemodel()
{
    CModel m;
    m.name = "crate_01";
    m.nodeposition = {1.0f, 2.0f, 3.0f};
    // A 10 x 10 square in the plane z = 0; the two triangles below split it along the diagonal
    // from vertex 0 to vertex 2.
    m.verts_vec = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    m.vertnormals_vec = {{0, 0, 1}, {0, 0.6f, 0.8f}};
    m.vertcolors_vec = {{0.5f, 0.25f, 1.0f}, {1, 1, 1}};

    CModel::CTextureData layer;
    layer.animatematrix = 1;
    layer.animatetextures = 1;
    layer.scale = 2.0f;
    layer.rotstep = 0.125f;
    layer.translstepx = 0.01f;
    layer.translstepy = -0.02f;
    layer.rotaxis = {0, 0, 1};
    layer.matrixinterval = 40;
    layer.flipinterval = 250;
    CModel::CTextureData::TexturesEx frame;
    frame.texture = stonetex;
    frame.ambient = {0.1f, 0.2f, 0.3f};
    frame.diffuse = {0.4f, 0.5f, 0.6f};
    frame.specular = {0.7f, 0.8f, 0.9f};
    frame.textcoords_vec = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    frame.textfaces_vec = {{{0, 1, 2}}, {{0, 2, 3}}};
    layer.texturesex_vec.push_back(frame);
    // The push above stored a copy, so the same variable can be altered for the second frame; its
    // colours and four texture coordinates carry over.
    frame.texture = mosstex;
    frame.textfaces_vec.clear();   // a frame without faces keeps no texture array
    layer.texturesex_vec.push_back(frame);
    m.textures_vec.push_back(layer);

    CTriangle a;
    a.vertindices = {0, 1, 2};
    a.normalindices = {0, 0, 1};
    a.colorindices = {0, 1, 0};
    a.neighbourtris_vec = {1};
    a.edges_vec = {0, 1, 0};
    a.cornerpoints = {CVector3f{0, 0, 0}, CVector3f{10, 0, 0}, CVector3f{10, 10, 0}};
    a.plane.equation = {0, 0, 1, -0.5f};
    a.plane.unitequation = {0, 0, 1, -0.5f};
    a.plane.negequation = {0, 0, -1, 0.5f};
    a.neighhangtris_vec = {{1, 0, 2}};
    // The copy keeps the normal, colour and edge indices, the plane and the first corner, since
    // both triangles start at vertex 0. Vertices, neighbour and the other two corners must be set
    // again, or they would describe triangle 0.
    CTriangle b = a;
    b.vertindices = {0, 2, 3};
    b.neighbourtris_vec = {0};
    b.cornerpoints[1] = {10, 10, 0};
    b.cornerpoints[2] = {0, 10, 0};
    // One triangle has an entry here and the other has none, so both a filled and an empty list
    // occur.
    b.neighhangtris_vec.clear();
    m.trifaces_vec = {a, b};

    CModel::CTriEdges e;
    e.hangable = 1;
    e.crease = 0.5f;
    // The diagonal (10, 10, 0) has length sqrt(200) = 14.142136; keep it in step with edgevector
    // and the two vertex indices.
    e.length = 14.142136f;
    e.vertindex0 = 0;
    e.vertindex1 = 2;
    e.edgevector = {10, 10, 0};
    e.sharingtris_vec = {0, 1};
    e.neighedge_indices_vec = {1};
    // Starts as a copy of the diagonal and differs in its flags and lists: one sharing triangle
    // instead of two, and a neighbour list that repeats index 0.
    CModel::CTriEdges f = e;
    f.hangable = 0;
    f.crease = -1.0f;
    f.sharingtris_vec = {0};
    f.neighedge_indices_vec = {0, 0};
    m.triedges_vec = {e, f};
    return m;
}

CBillBoard samplebillboard(float seed)
{
    CBillBoard b;
    b.fade = 1;
    b.haspath = 1;
    b.hasconstraintaxis = 1;
    b.widthanim = 1;
    b.lengthanim = 1;
    b.isstrip = 1;
    b.animatematrix = 1;
    b.animatetextures = 1;
    b.pathupdown = 1;
    b.pathdisplfrac = 0.25f;
    b.width = 3.0f * seed;
    b.length = 4.0f;
    b.maxwidth = 6.0f;
    b.maxlength = 8.0f;
    b.qstripwidth = 1.5f;
    b.scale = 0.5f;
    b.rotstep = 0.1f;
    b.translstepx = 0.2f;
    b.translstepy = 0.3f;
    b.pathdir = 0.0f;
    b.timetolive = 2000;
    b.fadetime = 1500;
    b.matrixinterval = 30;
    b.textureinterval = 60;
    b.pathinterval = 900;
    b.polylinepoints_vec = {{0, 0, 0}, {0, seed, 0}};
    // The first id comes back as the third, so the list holds a duplicate and its order matters.
    b.texture_ids_vec = {stonetex, mosstex, stonetex};
    b.basepos = {seed, 1, 2};
    b.pathvector = {0, 5, 0};
    b.constraintaxis = {0, 1, 0};
    b.rotaxis = {0, 0, 1};
    b.color = {0.9f, 0.8f, 0.7f, 0.6f};
    return b;
}

CParticleEmitterManager sampleemitters()
{
    CParticleEmitterManager m;
    CParticleEmitter smoke;
    smoke.interval = 120;
    // Seeds 1 and 2 give widths 3 and 6, so swapped or repeated billboards show up.
    smoke.emitterbillboards = {samplebillboard(1.0f), samplebillboard(2.0f)};
    CParticleEmitter empty;   // an emitter without billboards still counts
    empty.interval = 40;
    m.particleemitter_vec = {smoke, empty};
    return m;
}

CBillBoardsManager samplebillboards()
{
    CBillBoardsManager m;
    m.billboards_vec = {samplebillboard(3.0f)};
    return m;
}

CModelEx samplemodelex()
{
    CModelEx x;
    x.canclimb = 1;
    x.colltest = 0;
    x.isliquid = 1;
    x.worldgriddigit = 7;
    x.model = samplemodel();
    x.particleemittermanager_model = sampleemitters();
    x.billboardsmanager_model = samplebillboards();
    x.modelbox = samplebox(5.0f);
    return x;
}

COctreeNode samplenode()
{
    COctreeNode n;
    n.nodeindex = 3;
    // The second entry has an empty list, next to one with two indices.
    n.model_octree_rep_vec = {{0, {0, 1}}, {2, {}}};
    n.childnodes_vec = {4, 5};
    // The index lists from here on hold 1 to 10 without repeats, so a list read into the wrong
    // member cannot pass for the right one.
    n.worldaccess_weapons_index_vec = {1};
    n.worldaccess_backpacks_index_vec = {2};
    n.worldaccess_ammunitionpacks_index_vec = {3};
    n.worldaccess_smallhealthpacks_index_vec = {4};
    n.worldaccess_letters_index_vec = {5};
    n.worldaccess_valuables_index_vec = {6};
    n.worldlights_index_vec = {7};
    n.scenedoors_index_vec = {8};
    n.auxcams_index_vec = {9, 10};
    n.box = samplebox(6.0f);
    return n;
}

CLightObject samplelight()
{
    CLightObject l;
    l.reservedflag = 1;
    l.markedname = 1;
    l.constantattenuation = 0.0f;   // a stored zero stays zero
    l.linearattenuation = 0.5f;
    l.quadraticattenuation = 0.25f;
    l.reservedvalue0 = 90.0f;
    l.reservedvalue1 = 2.0f;
    l.range = 800.0f;
    l.lightaffectnodes_vec = {0, 3};
    l.reservedvector0 = {1, 1, 1};
    l.position = {100, 200, 300};
    l.color = {1, 0.5f, 0.25f};
    l.reservedvector1 = {2, 2, 2};
    l.reservedvector2 = {3, 3, 3};
    return l;
}

CPhyscAnimModel_Door sampledoor()
{
    CPhyscAnimModel_Door d;
    d.angspeed = 1.5f;
    d.maxangle = 1.25f;
    d.axis = {0, 0, 1};
    d.modelex = samplemodelex();
    // The x coordinate is the index, so vertex 2 becomes (2, 1, -1) and no two vertices are alike.
    for (std::size_t i = 0; i < d.doorverts_tmp.size(); ++i)
        d.doorverts_tmp[i] = {static_cast<float>(i), 1.0f, -1.0f};
    return d;
}

CScene::CAtmosphere::CFog samplefog()
{
    CScene::CAtmosphere::CFog f;
    f.enabled = 1;
    f.skyboxfog = 0.75f;
    f.color = {0.5f, 0.6f, 0.7f, 1.0f};
    f.fogmode = 0x0800;   // GL_EXP
    f.foghint = 0x1102;   // GL_NICEST
    f.density = 0.002f;
    // With the exponential mode above, GL takes only the density; start and end matter to linear
    // fog and are here as stored values.
    f.start = 100.0f;
    f.end = 5000.0f;
    return f;
}

} // namespace leveltest
