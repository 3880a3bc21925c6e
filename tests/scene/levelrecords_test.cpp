/*
 * Exercises the level record readers without GL, on bytes held in memory. Most tests write a
 * sample object, read it back through a LevelReadContext bound to a scene, and compare the object,
 * the reader's final position and the error boxes shown. The damage tests run from two tables of
 * callables, one with a row per record kind and one with a row per stored list, so a single loop
 * can cut or patch very different records. A context remembers its first fault, and boxes pile up
 * until cleared. Loops that provoke faults therefore clear the boxes and build a fresh scene and
 * context for each run.
 */
#include "scene/levelrecords.h"

#include "platform/headless/headless.h"
#include "support/levelfilefixtures.h"
#include "support/levelsamples.h"
#include "tools/levelwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using Bytes = std::vector<std::uint8_t>;
using namespace leveltest;
using levelfiletest::errorboxtexts;
using levelfiletest::putu32;
using levelfiletest::written;

namespace {

using ReadFn = std::function<bool(LevelReadContext&, ByteReader&)>;

// A scene whose texture table already holds the sample textures, so no image is loaded.
CScene samplescene()
{
    CScene scene;
    // Paths missing from the table would be loaded from disk, and a failed load shows a box. That
    // would upset the tests that expect no boxes or exactly one.
    scene.maps_vec = sampletextures();
    return scene;
}

// One record kind: how to write the sample and how to read it back.
struct RecordKind {
    std::string name;
    std::function<void(LevelWriter&)> write;
    ReadFn read;
};

// T has to agree between the sample and both function pointers. The lambdas capture by value, so
// the returned kind owns its sample and stays usable after the arguments are gone.
template <class T>
RecordKind recordkind(std::string name, T sample, void (*write)(LevelWriter&, const T&),
                      bool (*read)(LevelReadContext&, ByteReader&, T&))
{
    return {std::move(name), [=](LevelWriter& w) { write(w, sample); },
            [=](LevelReadContext& ctx, ByteReader& r) {
                // The object read is thrown away. Tests that go through a RecordKind judge only
                // the result, the reader's position and the boxes.
                T t;
                return read(ctx, r, t);
            }};
}

// Each sample here must be readable with the table from samplescene and without a GL context,
// since the truncation test also reads every kind uncut and expects success.
std::vector<RecordKind> recordkinds()
{
    return {
        recordkind("mesh", samplemodel(), writemodel, readmodel),
        recordkind("billboard", samplebillboard(1.0f), writebillboard, readbillboard),
        recordkind("billboard list", samplebillboards(), writebillboardsmanager, readbillboardsmanager),
        recordkind("emitter list", sampleemitters(), writeparticleemittermanager, readparticleemittermanager),
        recordkind("world object", samplemodelex(), writemodelex, readmodelex),
        recordkind("octree node", samplenode(), writeoctreenode, readoctreenode),
        recordkind("light", samplelight(), writelightobject, readlightobject),
        recordkind("door", sampledoor(), writephyscdoor, readphyscdoor),
        recordkind("fog", [] {
            CScene::CAtmosphere::CFog fog = samplefog();
            fog.enabled = 0;   // no GL here
            return fog;
        }(), writefogdata, readfogdata),
    };
}

class LevelRecords : public ::testing::Test {
protected:
    // Some tests compare the full list of error boxes without clearing it first, so each one
    // starts from a reset platform.
    void SetUp() override { platform::headless::reset(); }
};

// ---- round trips ----

TEST_F(LevelRecords, MeshRoundTripRebuildsTheDrawArrays)
{
    const CModel sample = samplemodel();
    const Bytes bytes = written([&](LevelWriter& w) { writemodel(w, sample); });
    CScene scene = samplescene();
    LevelReadContext ctx(scene);
    ByteReader r(bytes);
    CModel model;
    ASSERT_TRUE(readmodel(ctx, r, model));
    // Ending exactly on the last byte shows that the reader consumed as much as the writer
    // produced. A field of the wrong width would leave the position off.
    EXPECT_EQ(r.position(), bytes.size());
    EXPECT_TRUE(errorboxtexts().empty());

    // A copy builds the arrays the reader must have built.
    EXPECT_EQ(model, CModel(sample));
    EXPECT_TRUE(model.hasarrays());
    // Two triangles with three corners each give 6 indices.
    EXPECT_EQ(model.indexcount, 6u);
    // The array holds 9 floats per triangle and 3 per corner, so this index is 9 + 6 = 15, the x
    // of that corner, and the next line reads y at 16.
    EXPECT_EQ(model.verts_array[9 * 1 + 3 * 2], 0.0f);       // triangle 1, corner 2 = vertex 3 (0, 10, 0)
    EXPECT_EQ(model.verts_array[9 * 1 + 3 * 2 + 1], 10.0f);
    const auto& frames = model.textures_vec[0].texturesex_vec;
    // One pair of texture coordinates per corner: 6 corners times 2 floats is 12.
    EXPECT_EQ(frames[0].texture_array.size(), 12u);
    EXPECT_TRUE(frames[1].texture_array.empty());
    EXPECT_EQ(frames[0].texture, stonetex);
    EXPECT_EQ(frames[1].texture, mosstex);
    // The sample's textures were all in the table already, so reading must not add an entry.
    EXPECT_EQ(scene.maps_vec.size(), sampletextures().size());
}

TEST_F(LevelRecords, EveryRecordRoundTrips)
{
    CScene scene = samplescene();
    LevelReadContext ctx(scene);
    // The checks use EXPECT, so one bad record does not hide the next. They share one context,
    // which is why a single look at ctx.failed at the end covers all of them.
    auto check = [&](const std::string& what, const Bytes& bytes, auto& out, auto read) {
        ByteReader r(bytes);
        EXPECT_TRUE(read(ctx, r, out)) << what;
        EXPECT_EQ(r.position(), bytes.size()) << what;
    };

    const CBillBoardsManager billboards = samplebillboards();
    CBillBoardsManager billboardsread;
    check("billboards", written([&](LevelWriter& w) { writebillboardsmanager(w, billboards); }), billboardsread,
          readbillboardsmanager);
    EXPECT_EQ(billboardsread, billboards);

    const CParticleEmitterManager emitters = sampleemitters();
    CParticleEmitterManager emittersread;
    check("emitters", written([&](LevelWriter& w) { writeparticleemittermanager(w, emitters); }), emittersread,
          readparticleemittermanager);
    EXPECT_EQ(emittersread, emitters);
    // An emitter without templates is kept in the list rather than dropped.
    EXPECT_TRUE(emittersread.particleemitter_vec[1].emitterbillboards.empty());

    const CModelEx object = samplemodelex();
    CModelEx objectread;
    check("world object", written([&](LevelWriter& w) { writemodelex(w, object); }), objectread, readmodelex);
    // The comparison is with a copy because copying builds the draw arrays, as the reader does,
    // while the sample itself may lack them.
    EXPECT_EQ(objectread, CModelEx(object));
    EXPECT_TRUE(objectread.model.hasarrays());

    const COctreeNode node = samplenode();
    COctreeNode noderead;
    check("octree node", written([&](LevelWriter& w) { writeoctreenode(w, node); }), noderead, readoctreenode);
    EXPECT_EQ(noderead, node);

    const CLightObject light = samplelight();
    CLightObject lightread;
    check("light", written([&](LevelWriter& w) { writelightobject(w, light); }), lightread, readlightobject);
    EXPECT_EQ(lightread, light);
    // A stored zero has to come back as zero and not be replaced by some default.
    EXPECT_EQ(lightread.constantattenuation, 0.0f);

    const CPhyscAnimModel_Door door = sampledoor();
    const Bytes doorbytes = written([&](LevelWriter& w) { writephyscdoor(w, door); });
    CPhyscAnimModel_Door doorread;
    doorread.state = 0;
    check("door", doorbytes, doorread, readphyscdoor);
    // The door is compared field by field, with state and angle checked apart because they
    // describe the running door and must read as closed.
    EXPECT_EQ(doorread.angspeed, door.angspeed);
    EXPECT_EQ(doorread.maxangle, door.maxangle);
    EXPECT_EQ(doorread.axis, door.axis);
    EXPECT_EQ(doorread.modelex, CModelEx(door.modelex));
    EXPECT_EQ(doorread.doorverts_tmp, door.doorverts_tmp);
    EXPECT_EQ(doorread.state, 0);   // every door starts closed
    EXPECT_EQ(doorread.angle, 0.0f);
    // Writing the door again must give the same bytes, which also covers stored fields not
    // compared above.
    EXPECT_EQ(written([&](LevelWriter& w) { writephyscdoor(w, doorread); }), doorbytes);

    EXPECT_FALSE(ctx.failed);
    EXPECT_TRUE(errorboxtexts().empty());
}

// A world object carries both kinds of billboard list: its own and its emitters' templates.
TEST_F(LevelRecords, UndrawableBillboardsAreLeftOutOfEveryList)
{
    // Three reasons decide which billboards survive: no texture drops one, a strip with a single
    // point is dropped, and a quad without points is kept. The numbers passed to samplebillboard
    // tell them apart.
    const CBillBoard strip = samplebillboard(1.0f);
    CBillBoard onepointstrip = samplebillboard(2.0f);
    onepointstrip.polylinepoints_vec.resize(1);
    CBillBoard untextured = samplebillboard(3.0f);
    // With the strip flag cleared, the point rule cannot apply, so the missing texture is the only
    // reason for dropping this one.
    untextured.isstrip = 0;
    untextured.texture_ids_vec.clear();
    CBillBoard quad = samplebillboard(4.0f);   // a quad needs no polyline
    quad.isstrip = 0;
    quad.polylinepoints_vec.clear();

    CModelEx object = samplemodelex();
    // Dropped and kept entries alternate, so the test also shows that the survivors keep their
    // order.
    object.billboardsmanager_model.billboards_vec = {untextured, strip, onepointstrip, quad};
    CParticleEmitter mixed;
    // The intervals 70 and 90 identify the emitters after reading, whatever happens to their
    // templates.
    mixed.interval = 70;
    mixed.emitterbillboards = {onepointstrip, quad, untextured};
    CParticleEmitter nothingdrawable;
    nothingdrawable.interval = 90;
    nothingdrawable.emitterbillboards = {untextured};
    object.particleemittermanager_model.particleemitter_vec = {mixed, nothingdrawable};

    const Bytes bytes = written([&](LevelWriter& w) { writemodelex(w, object); });
    CScene scene = samplescene();
    LevelReadContext ctx(scene);
    ByteReader r(bytes);
    CModelEx read;
    ASSERT_TRUE(readmodelex(ctx, r, read));
    // Billboards that are left out still have their bytes consumed. Otherwise the next record
    // would start in the wrong place.
    EXPECT_EQ(r.position(), bytes.size());

    // Of untextured, strip, onepointstrip and quad, only the second and the fourth remain.
    EXPECT_EQ(read.billboardsmanager_model.billboards_vec, (std::vector<CBillBoard>{strip, quad}));
    const std::vector<CParticleEmitter>& emitters = read.particleemittermanager_model.particleemitter_vec;
    ASSERT_EQ(emitters.size(), 2u) << "an emitter left without templates keeps its turn";
    EXPECT_EQ(emitters[0].interval, 70u);
    EXPECT_EQ(emitters[0].emitterbillboards, std::vector<CBillBoard>{quad});
    EXPECT_TRUE(emitters[1].emitterbillboards.empty());
    EXPECT_FALSE(ctx.failed);
    EXPECT_TRUE(errorboxtexts().empty());
}

// The writer's layout against the stored sizes of the format, read back to the last byte.
TEST_F(LevelRecords, EmptyRecordsHaveTheirStoredSizes)
{
    struct Row {
        std::string what;
        std::size_t bytes;
        RecordKind kind;
    };
    // 255 bytes of name, 12 of position and six list counts of 4 bytes make 291.
    const std::size_t mesh = 255 + 12 + 6 * 4;
    // An empty world object embeds an empty mesh: 10 bytes before it, 291 for it, then two counts
    // and 1064 more bytes, 1373 in total.
    const std::size_t object = 1 + 1 + 4 + 4 + mesh + 4 + 4 + 1064;
    CBillBoard billboard;
    // The points are cleared so that the record stores just their count and the expected size has
    // no term for them.
    billboard.polylinepoints_vec.clear();
    // Sizes are spelled out as sums in stored order, so a mismatch can be traced to a field. For
    // example, the door is 4 + 4 + 12 + 1373 + 4 + 96 = 1493 bytes, the last 96 being the eight
    // corners a default door already has.
    const std::vector<Row> rows = {
        {"mesh", mesh, recordkind("", CModel(), writemodel, readmodel)},
        {"billboard", 9 + 11 * 4 + 5 * 4 + 4 + 4 + 4 * 12 + 16,
         recordkind("", billboard, writebillboard, readbillboard)},
        {"emitter", 4 + 4, recordkind("", CParticleEmitter(), writeparticleemitter, readparticleemitter)},
        {"world object", object, recordkind("", CModelEx(), writemodelex, readmodelex)},
        {"octree node", 4 + 4 + 10 * 4 + 1064, recordkind("", COctreeNode(), writeoctreenode, readoctreenode)},
        {"light", 2 + 6 * 4 + 4 + 5 * 12, recordkind("", CLightObject(), writelightobject, readlightobject)},
        {"door", 4 + 4 + 12 + object + 4 + 8 * 12,
         recordkind("", CPhyscAnimModel_Door(), writephyscdoor, readphyscdoor)},
        {"fog", 44, recordkind("", CScene::CAtmosphere::CFog(), writefogdata, readfogdata)},
    };
    for (const Row& row : rows) {
        // The size check compares the writer with the format, and the read that follows compares
        // the reader with the writer. Two matching mistakes in writer and reader would pass a
        // round trip but fail the size check.
        const Bytes bytes = written(row.kind.write);
        EXPECT_EQ(bytes.size(), row.bytes) << row.what;
        CScene scene = samplescene();
        LevelReadContext ctx(scene);
        ByteReader r(bytes);
        EXPECT_TRUE(row.kind.read(ctx, r)) << row.what;
        EXPECT_EQ(r.position(), bytes.size()) << row.what;
    }

    // A mesh without triangles gets no draw arrays.
    CScene scene;
    LevelReadContext ctx(scene);
    CModel model;
    // One vertex and no triangle: the vertex itself must survive in verts_vec, while the arrays
    // built for drawing stay empty.
    model.verts_vec = {{1, 2, 3}};
    const Bytes bytes = written([&](LevelWriter& w) { writemodel(w, model); });
    ByteReader r(bytes);
    CModel read;
    ASSERT_TRUE(readmodel(ctx, r, read));
    EXPECT_TRUE(read.verts_array.empty());
    EXPECT_TRUE(read.drawelementsindices.empty());
    EXPECT_EQ(read.indexcount, 0u);
    EXPECT_EQ(read.verts_vec.size(), 1u);
}

// Field order of records whose members are not stored in member order, from bytes made
// by hand rather than by the writer.
TEST_F(LevelRecords, FogAndLightFieldsComeInFileOrder)
{
    ByteWriter fog;
    fog.u32(2);   // not exactly 1: fog stays off and GL is not touched
    fog.f32s(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}.data(), 4);
    // Mode and hint get different numbers, as do the floats after them, so two fields read in
    // swapped order would fail the checks.
    fog.i32(0x2601);
    fog.i32(0x1101);
    fog.f32(0.5f);
    fog.f32(10.0f);
    fog.f32(20.0f);
    fog.f32(0.875f);   // sky-box fog value last
    CScene scene;
    LevelReadContext ctx(scene);
    ByteReader r(fog.data());
    CScene::CAtmosphere::CFog f;
    ASSERT_TRUE(readfogdata(ctx, r, f));
    EXPECT_EQ(f.enabled, 0);
    EXPECT_EQ(f.color, (CVector4f{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(f.fogmode, 0x2601);
    EXPECT_EQ(f.foghint, 0x1101);
    EXPECT_EQ(f.density, 0.5f);
    EXPECT_EQ(f.start, 10.0f);
    EXPECT_EQ(f.end, 20.0f);
    EXPECT_EQ(f.skyboxfog, 0.875f);

    ByteWriter light;
    light.u8(0);
    // The two leading bytes differ, so markedname coming back as 1 shows that it is the second of
    // them.
    light.u8(1);
    // Checks pick from this row by position: constantattenuation is the first value,
    // reservedvalue0 the fourth (45) and range the sixth (600).
    for (float v : {1.0f, 0.0f, 0.0f, 45.0f, 3.0f, 600.0f})
        light.f32(v);
    // A count of one, followed by the single node index 12.
    light.u32(1);
    light.u32(12);
    // Vector p holds (p, p + 0.5, -p), so each names its own place. Position reads as (1, 1.5, -1)
    // and is therefore the second stored vector, color is the third and reservedvector2 the fifth.
    for (int p = 0; p < 5; ++p)
        light.f32s(std::vector<float>{float(p), float(p) + 0.5f, -float(p)}.data(), 3);
    ByteReader lr(light.data());
    CLightObject l;
    ASSERT_TRUE(readlightobject(ctx, lr, l));
    EXPECT_EQ(l.markedname, 1);
    EXPECT_EQ(l.constantattenuation, 1.0f);
    EXPECT_EQ(l.reservedvalue0, 45.0f);
    EXPECT_EQ(l.range, 600.0f);
    EXPECT_EQ(l.lightaffectnodes_vec, std::vector<std::uint32_t>{12});
    EXPECT_EQ(l.position, (CVector3f{1.0f, 1.5f, -1.0f}));
    EXPECT_EQ(l.color, (CVector3f{2.0f, 2.5f, -2.0f}));
    EXPECT_EQ(l.reservedvector2, (CVector3f{4.0f, 4.5f, -4.0f}));
}

TEST_F(LevelRecords, DoorCornersReplaceTheFirstOrExtendTheList)
{
    // A default door starts with eight corners, so these sizes cover a stored list that is
    // shorter, equal and longer.
    for (std::uint32_t n : {3u, 8u, 10u}) {
        CPhyscAnimModel_Door door;
        door.doorverts_tmp.assign(n, CVector3f{1, 2, 3});
        const Bytes bytes = written([&](LevelWriter& w) { writephyscdoor(w, door); });
        CScene scene;
        LevelReadContext ctx(scene);
        ByteReader r(bytes);
        CPhyscAnimModel_Door read;
        ASSERT_TRUE(readphyscdoor(ctx, r, read)) << n;
        // Storing 3 corners leaves eight, with the first three replaced and the other five still
        // at their default. Storing 10 replaces all eight and adds two.
        ASSERT_EQ(read.doorverts_tmp.size(), std::max<std::size_t>(n, 8)) << n;
        for (std::size_t i = 0; i < read.doorverts_tmp.size(); ++i)
            EXPECT_EQ(read.doorverts_tmp[i], i < n ? CVector3f(1, 2, 3) : CVector3f()) << n << " corner " << i;
    }
}

// ---- damaged files ----

// Every cut of every record is refused with one box, never read past the end.
TEST_F(LevelRecords, EveryTruncationIsRefusedWithOneMessage)
{
    for (const RecordKind& kind : recordkinds()) {
        const Bytes bytes = written(kind.write);
        // Cuts run from no bytes at all to one byte short of the whole record, so a cut falls
        // inside every field and on every boundary between fields.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            platform::headless::clearmessageboxes();
            CScene scene = samplescene();
            LevelReadContext ctx(scene);
            // The reader is told the shorter length while the remaining bytes still exist behind
            // it. A reader that ignored its limit would find good data there and succeed, which
            // the next assertion catches.
            ByteReader r(bytes.data(), cut);
            // ASSERT stops at the first bad cut. With EXPECT, one faulty reader could report a
            // failure for every later cut.
            ASSERT_FALSE(kind.read(ctx, r)) << kind.name << " cut at " << cut;
            ASSERT_EQ(errorboxtexts(), std::vector<std::string>{std::string(kLevelFileDamaged)})
                << kind.name << " cut at " << cut;
            ASSERT_TRUE(ctx.failed);
            ASSERT_EQ(ctx.error, kLevelFileDamaged);
        }
        platform::headless::clearmessageboxes();
        CScene scene = samplescene();
        LevelReadContext ctx(scene);
        // The uncut record must still read, otherwise the refusals above could have come from a
        // broken sample.
        ByteReader r(bytes);
        EXPECT_TRUE(kind.read(ctx, r)) << kind.name;
        EXPECT_TRUE(errorboxtexts().empty()) << kind.name;
    }
}

// One list of one record, written with a chosen number of default elements.
struct CountCase {
    // The tail of the message shown for a count over the bound, after "Vec too large, -". It must
    // match the reader's text letter for letter.
    std::string member;
    // The largest count that passes the list's own check. One more gives the list's message
    // instead of the damaged-file one.
    std::uint32_t bound;
    std::function<void(LevelWriter&, std::uint32_t)> write;
    ReadFn read;
};

// Callers name T explicitly, as in countcase<M>, because it cannot be deduced from a lambda passed
// for the std::function parameter.
template <class T>
CountCase countcase(std::string member, std::uint32_t bound, T sample, std::function<void(T&, std::uint32_t)> resize,
                    void (*write)(LevelWriter&, const T&), bool (*read)(LevelReadContext&, ByteReader&, T&))
{
    // Borrowed for its read wrapper, which supplies a fresh T for each call.
    RecordKind kind = recordkind("", sample, write, read);
    return {std::move(member), bound,
            [=](LevelWriter& w, std::uint32_t n) {
                // Each call resizes its own copy, so writing with 1 and then 2 elements starts
                // from the same sample and the outputs differ first at the list's count.
                T t = sample;
                resize(t, n);
                write(w, t);
            },
            kind.read};
}

template <class V>
auto lastof(V& v) -> decltype(v.back())
{
    return v.back();
}

// One case per list that stores a count. A resize must change only the list it names and nothing
// stored before it, because the test finds the count by the first differing byte. Lists nested in
// elements are resized in the last element.
std::vector<CountCase> countcases()
{
    using M = CModel;
    using N = COctreeNode;
    using B = CBillBoard;
    using X = std::uint32_t;
    // These are pieces of message text, not expressions to evaluate. The reader names the element
    // it has just added as size()-1.
    const std::string mt = "arg_model.trifaces_vec[arg_model.trifaces_vec.size()-1].";
    const std::string me = "arg_model.triedges_vec[arg_model.triedges_vec.size()-1].";
    const std::string nm = "arg_octnode.model_octree_rep_vec[arg_octnode.model_octree_rep_vec.size()-1].";
    // Each case takes its own copy of these samples, so the resizes do not affect one another.
    const M m = samplemodel();
    const N node = samplenode();
    const B b = samplebillboard(1.0f);
    return {
        countcase<M>("arg_model.verts_vec", 357913941, m, [](M& x, X n) { x.verts_vec.resize(n); }, writemodel, readmodel),
        countcase<M>("arg_model.vertnormals_vec", 357913941, m, [](M& x, X n) { x.vertnormals_vec.resize(n); },
                     writemodel, readmodel),
        countcase<M>("arg_model.vertcolors_vec", 357913941, m, [](M& x, X n) { x.vertcolors_vec.resize(n); },
                     writemodel, readmodel),
        countcase<M>("arg_model.textures_vec", 48806446, m, [](M& x, X n) { x.textures_vec.resize(n); }, writemodel,
                     readmodel),
        countcase<M>("arg_model.textures_vec[arg_model.textures_vec.size()-1].texturesex_vec", 44739242, m,
                     [](M& x, X n) { x.textures_vec.back().texturesex_vec.resize(n); }, writemodel, readmodel),
        countcase<M>("textex_tmp->textcoords_vec", 536870911, m,
                     [](M& x, X n) { x.textures_vec.back().texturesex_vec.back().textcoords_vec.resize(n); },
                     writemodel, readmodel),
        countcase<M>("textex_tmp->textfaces_vec", 357913941, m,
                     [](M& x, X n) { x.textures_vec.back().texturesex_vec.back().textfaces_vec.resize(n); },
                     writemodel, readmodel),
        countcase<M>("arg_model.trifaces_vec", 19884107, m, [](M& x, X n) { x.trifaces_vec.resize(n); }, writemodel,
                     readmodel),
        countcase<M>(mt + "neighbourtris_vec", 1073741823, m,
                     [](M& x, X n) { x.trifaces_vec.edit().back().neighbourtris_vec.resize(n); }, writemodel, readmodel),
        countcase<M>(mt + "edges_vec", 1073741823, m, [](M& x, X n) { x.trifaces_vec.edit().back().edges_vec.resize(n); },
                     writemodel, readmodel),
        countcase<M>(mt + "neighhangtris_vec", 357913941, m,
                     [](M& x, X n) { x.trifaces_vec.edit().back().neighhangtris_vec.resize(n); }, writemodel, readmodel),
        countcase<M>("arg_model.triedges_vec", 53687091, m, [](M& x, X n) { x.triedges_vec.resize(n); }, writemodel,
                     readmodel),
        countcase<M>(me + "sharingtris_vec", 1073741823, m,
                     [](M& x, X n) { x.triedges_vec.back().sharingtris_vec.resize(n); }, writemodel, readmodel),
        countcase<M>(me + "neighedge_indices_vec", 1073741823, m,
                     [](M& x, X n) { x.triedges_vec.back().neighedge_indices_vec.resize(n); }, writemodel, readmodel),

        countcase<N>("arg_octnode.model_octree_rep_vec", 134217727, node,
                     [](N& x, X n) { x.model_octree_rep_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>(nm + "face_indices_vec", 1073741823, node,
                     [](N& x, X n) { x.model_octree_rep_vec.back().face_indices_vec.resize(n); }, writeoctreenode,
                     readoctreenode),
        countcase<N>("arg_octnode.childnodes_vec", 1073741823, node, [](N& x, X n) { x.childnodes_vec.resize(n); },
                     writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.worldaccess_weapons_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldaccess_weapons_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.worldaccess_backpacks_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldaccess_backpacks_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.worldaccess_ammunitionpacks_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldaccess_ammunitionpacks_index_vec.resize(n); }, writeoctreenode,
                     readoctreenode),
        countcase<N>("arg_octnode.worldaccess_smallhealthpacks_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldaccess_smallhealthpacks_index_vec.resize(n); }, writeoctreenode,
                     readoctreenode),
        countcase<N>("arg_octnode.worldaccess_letters_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldaccess_letters_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.worldaccess_valuables_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldaccess_valuables_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.worldlights_index_vec", 1073741823, node,
                     [](N& x, X n) { x.worldlights_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.scenedoors_index_vec", 1073741823, node,
                     [](N& x, X n) { x.scenedoors_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<N>("arg_octnode.auxcams_index_vec", 1073741823, node,
                     [](N& x, X n) { x.auxcams_index_vec.resize(n); }, writeoctreenode, readoctreenode),
        countcase<CLightObject>("arg_lightobj.lightaffectnodes_vec", 1073741823, samplelight(),
                                [](CLightObject& x, X n) { x.lightaffectnodes_vec.resize(n); }, writelightobject,
                                readlightobject),
        countcase<CPhyscAnimModel_Door>("arg_physcdoor.doorverts_tmp", 357913941, sampledoor(),
                                        [](CPhyscAnimModel_Door& x, X n) { x.doorverts_tmp.resize(n); },
                                        writephyscdoor, readphyscdoor),

        countcase<CParticleEmitterManager>(
            "arg_partemitman.particleemitter_vec", 134217727, sampleemitters(),
            [](CParticleEmitterManager& x, X n) { x.particleemitter_vec.resize(n); }, writeparticleemittermanager,
            readparticleemittermanager),
        countcase<CParticleEmitter>("arg_partemit.emitterbillboards", 13421772, sampleemitters().particleemitter_vec[0],
                                    [](CParticleEmitter& x, X n) { x.emitterbillboards.resize(n); },
                                    writeparticleemitter, readparticleemitter),
        countcase<CBillBoardsManager>("arg_billBman.billboards_vec", 13421772, samplebillboards(),
                                      [](CBillBoardsManager& x, X n) { x.billboards_vec.resize(n); },
                                      writebillboardsmanager, readbillboardsmanager),
        countcase<B>("arg_billB.polylinepoints_vec", 357913941, b, [](B& x, X n) { x.polylinepoints_vec.resize(n); },
                     writebillboard, readbillboard),
        countcase<B>("arg_billB.texture_ids_vec", 1073741823, b, [](B& x, X n) { x.texture_ids_vec.resize(n); },
                     writebillboard, readbillboard),
    };
}

// A count over its bound shows the list's own message; a count within the bound that the
// rest of the file cannot hold shows the damaged-file message. Both refuse the record
// before anything is reserved for the count.
TEST_F(LevelRecords, OverCountsAreRefusedWithTheirMessages)
{
    for (const CountCase& c : countcases()) {
        // The writers get the sample table because several samples refer to textures, and a record
        // stores the path belonging to an id.
        LevelWriter one(sampletextures()), two(sampletextures());
        c.write(one, 1);
        c.write(two, 2);
        const Bytes& base = one.out.data();
        const Bytes& other = two.out.data();
        // The first byte that differs is the low byte of the list's count.
        std::size_t at = 0;
        // Counts of 1 and 2 are stored as 1, 0, 0, 0 and 2, 0, 0, 0, so the scan stops on the low
        // byte of the count.
        while (at < base.size() && at < other.size() && base[at] == other[at])
            ++at;
        // The count takes the four bytes from at to at + 3. The check makes sure they all lie
        // inside the record, since putu32 overwrites them.
        ASSERT_LT(at + 4, base.size()) << c.member;
        // Finding a 1 here confirms that the scan stopped on the count of the one-element version
        // and not on some other field.
        ASSERT_EQ(base[at], 1) << c.member;

        // The runs try one past the bound, the largest 32-bit value and the bound itself. The last
        // passes the list's check and fails only for lack of bytes. Adding 1 cannot wrap, as no
        // bound in the table exceeds 1073741823.
        const std::pair<std::uint32_t, std::string> runs[] = {
            {c.bound + 1, "Vec too large, -" + c.member},
            {0xFFFFFFFFu, "Vec too large, -" + c.member},
            {c.bound, std::string(kLevelFileDamaged)},
        };
        for (const auto& [count, message] : runs) {
            platform::headless::clearmessageboxes();
            // Patches a copy, because base is needed for the next run and for the final read.
            Bytes bytes = base;
            putu32(bytes, at, count);
            CScene scene = samplescene();
            LevelReadContext ctx(scene);
            ByteReader r(bytes);
            EXPECT_FALSE(c.read(ctx, r)) << c.member << " count " << count;
            EXPECT_EQ(errorboxtexts(), std::vector<std::string>{message}) << c.member << " count " << count;
        }
        platform::headless::clearmessageboxes();
        CScene scene = samplescene();
        LevelReadContext ctx(scene);
        // The unpatched record must read, which pins the refusals above on the count alone.
        ByteReader r(base);
        EXPECT_TRUE(c.read(ctx, r)) << c.member;
    }
}

// A load that goes on after a fault (or meets a second one) shows only the first.
TEST_F(LevelRecords, OnlyTheFirstFaultIsShown)
{
    CScene scene;
    LevelReadContext ctx(scene);
    // Four 0xFF bytes read as a count of 4294967295, well over the 13421772 allowed for this list.
    const Bytes overcount(4, 0xFF);
    ByteReader r(overcount);
    CBillBoardsManager billboards;
    EXPECT_FALSE(readbillboardsmanager(ctx, r, billboards));
    EXPECT_TRUE(billboards.billboards_vec.empty());
    // A reader over no bytes at all: the first field already runs out, so the light is refused at
    // once.
    ByteReader empty(nullptr, 0);
    CLightObject light;
    // Reuses the context that has already failed. The call still returns false, but its own fault
    // must neither open a second box nor replace the stored message.
    EXPECT_FALSE(readlightobject(ctx, empty, light));
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{"Vec too large, -arg_billBman.billboards_vec"});
    EXPECT_EQ(ctx.error, "Vec too large, -arg_billBman.billboards_vec");
}

// ---- names and the texture table ----

TEST_F(LevelRecords, NameWithoutTerminatorKeepsItsFieldAndTheNextFieldReadsRight)
{
    ByteWriter w;
    // Exactly fills the 255-byte name field, leaving no room for a zero at the end.
    const std::string full(255, 'n');
    w.bytes(full.data(), full.size());
    // If the reader skipped a terminator that is not there, or stopped early, these floats would
    // be read from shifted bytes and the position check would fail.
    w.f32(4.0f);
    w.f32(5.0f);
    w.f32(6.0f);
    // Six zero counts, one per list of the mesh, complete an otherwise empty record.
    w.zeros(6 * 4);
    CScene scene;
    LevelReadContext ctx(scene);
    ByteReader r(w.data());
    CModel model;
    ASSERT_TRUE(readmodel(ctx, r, model));
    EXPECT_EQ(model.name, full);
    EXPECT_EQ(model.nodeposition, (CVector3f{4.0f, 5.0f, 6.0f}));

    // The writer cuts a longer name to its field.
    LevelWriter lw;
    // A name of 300 characters must be cut, since one byte more than the field would shift
    // everything stored after it.
    writename(lw, std::string(300, 'x'));
    EXPECT_EQ(lw.out.size(), kLevelNameBytes);
}

// Lays the paths out as consecutive fields of kLevelNameBytes, so each readtexture call takes one
// and leaves the reader at the next.
Bytes texturerefs(const std::vector<std::string>& paths)
{
    ByteWriter w;
    for (const std::string& p : paths)
        w.name(p, kLevelNameBytes);
    return w.data();
}

TEST_F(LevelRecords, OneTableEntryPerDistinctPath)
{
    // The prefix has 7 characters, and 7 + 248 = 255.
    const std::string longpath = "images/" + std::string(248, 'q');   // fills the field, no terminator
    const Bytes bytes = texturerefs({"images/stone.tga", "images/missing.tga", "images/missing.tga",
                                     "images/Missing.tga", longpath, longpath});
    CScene scene = samplescene();
    LevelReadContext ctx(scene);
    ByteReader r(bytes);
    // The ids start at 99, a value no check expects, so a reader that left an id unset for a
    // missing image would be noticed.
    std::vector<std::uint32_t> ids(6, 99);
    for (std::uint32_t& id : ids)
        ASSERT_TRUE(readtexture(ctx, r, id));
    EXPECT_EQ(r.position(), bytes.size());
    // The known path gives its table id. A missing image gives 0 and the read still succeeds, so a
    // lost picture does not stop a level from loading.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{stonetex, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(ctx.failed);

    // Three new paths: two differing only in case, and the unterminated one.
    ASSERT_EQ(scene.maps_vec.size(), sampletextures().size() + 3);
    const std::vector<std::string> added = {"images/missing.tga", "images/Missing.tga", longpath};
    for (std::size_t i = 0; i < added.size(); ++i) {
        // New entries follow the sample ones in order of first reference, which is why the index
        // is offset by the sample table's size.
        const CMaps& entry = scene.maps_vec[sampletextures().size() + i];
        EXPECT_EQ(entry.path, added[i]);
        // An image that could not be loaded still gets an entry with id 0. Later references find
        // that entry and do not try the file again.
        EXPECT_EQ(entry.texid, 0u);
        EXPECT_EQ(entry.reserved, 0);
        EXPECT_TRUE(entry.tag.empty());
    }
    // Each missing image is reported once, not again for its later references.
    const std::vector<std::string> texts = errorboxtexts();
    // Five references to missing images come from three distinct paths, hence 3. Counting this one
    // text keeps the check independent of other boxes.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Null pImage"), 3);
}

TEST_F(LevelRecords, TruncatedTextureReferenceLeavesTheTableAlone)
{
    const Bytes bytes = texturerefs({"images/new.tga"});
    CScene scene;
    LevelReadContext ctx(scene);
    // The 14-character path lies wholly within these 100 bytes, yet the reference is refused
    // because the 255-byte field is incomplete.
    ByteReader r(bytes.data(), 100);
    std::uint32_t id = 5;
    EXPECT_FALSE(readtexture(ctx, r, id));
    // The table must not gain an entry from a half-read field, or later lookups could match a path
    // the file never fully gave.
    EXPECT_TRUE(scene.maps_vec.empty());
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{std::string(kLevelFileDamaged)});
}

} // namespace

} // namespace GAME_TEST_FILE
