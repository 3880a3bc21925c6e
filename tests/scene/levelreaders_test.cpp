/*
 * Checks the readers for templates, characters and civilians by writing sample records to bytes
 * with the level writer and reading them back. Agreement between writer and reader is not enough,
 * so further tests compare sizes worked out by hand, patch single fields at known offsets and cut
 * records short. The fixture owns the scene whose texture table the readers search for image
 * paths, and readback joins a reader to that scene. Refusals are judged by the message boxes,
 * which must hold exactly the expected text.
 */
#include "scene/levelreaders_chars.h"
#include "scene/levelreaders_items.h"

#include "platform/headless/headless.h"
#include "support/levelfilefixtures.h"
#include "support/levelsamples.h"
#include "tools/levelwriter_items.h"
#include "tools/samplelevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using namespace levelfiletest;
using namespace leveltest;

namespace {

// The scene is built anew for each test, so entries that one test adds to the texture table do not
// reach another.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }

    // A scene whose texture table holds the sample textures, so no image is loaded.
    CScene scene = [] {
        // Image paths named by the samples are found in this table, which also lets tests compare
        // the table afterwards to see whether a read added anything.
        CScene s;
        s.maps_vec = sampletextures();
        return s;
    }();

    // Reads a whole record into the fixture's scene: true when it succeeded and used every byte.
    template <class T, class... Extra>
    bool readback(const Bytes& bytes, bool (*read)(LevelReadContext&, ByteReader&, T&, Extra...), T& out,
                  Extra... extra)
    {
        // The lambda binds the output object and extra arguments, such as the buttons flag of
        // readanimmodel, so that readers with different parameters fit the one call shape of
        // readall.
        return readall(bytes, [&](LevelReadContext& ctx, ByteReader& r) { return read(ctx, r, out, extra...); },
                       &scene);
    }
};

// In the order previous, next, close. All three paths are in the sample texture table, so reading
// them loads nothing; the first one resolves to texture 0.
const LetterButtonPaths kButtons{"images/none.tga", "images/stone.tga", "images/moss.tga"};

// Bytes of a character without mesh, items or lists (the civilian form, no buttons).
constexpr std::size_t kBareCharacterBytes = kAnimModelMinBytes;
// These offsets hold only for a character whose lists are all empty, since any stored element
// would push the later counts back. The letters count comes 36 bytes after the bare mesh.
constexpr std::size_t kBareLettersCountAt = kModelMinBytes + 12 + 24;
// The three 4-byte counts of the carried item lists lie in between, which puts the bone count 48
// bytes after the mesh.
constexpr std::size_t kBareBonesCountAt = kBareLettersCountAt + 12;
// The bone count's own 4 bytes and 16 more are skipped, giving 68 bytes after the mesh.
constexpr std::size_t kBarePoseHelpersCountAt = kBareBonesCountAt + 4 + 16;

// Fields are compared one at a time, so a failure names the field that went wrong, and the rewrite
// at the end covers whatever the list leaves out.
TEST_F(RecordTest, WeaponTemplateReadsBackEveryStoredField)
{
    const CWeaponProperties source = sampleweapon();
    const Bytes bytes = written([&](LevelWriter& w) { writeweaponprops(w, source); });
    CWeaponProperties got;
    ASSERT_TRUE(readback(bytes, readweaponprops, got));

    EXPECT_EQ(got.weapontype, 3);
    EXPECT_EQ(got.name, "UZI");
    EXPECT_EQ(got.shotsound, "sounds/uzi_shot.wav");
    EXPECT_EQ(got.maxammunition, 30);
    EXPECT_EQ(got.hudtexid, mosstex);
    EXPECT_EQ(got.holsterbone_id, 5);
    EXPECT_EQ(got.unholsterbone_id, 25);
    EXPECT_EQ(got.range, 4000.0f);
    EXPECT_EQ(got.healthimpact, 12.5f);
    EXPECT_EQ(got.regeneratetime, 90.0f);
    EXPECT_EQ(got.weapongrade, 2);
    // The ten ids all differ, so two motions read in swapped order cannot pass.
    const std::vector<std::int32_t> ids{got.unholster1_animo, got.unholster2_animo, got.unholsterpose_animo,
                                        got.totarget_animo,   got.targetpose_animo, got.fromtarget_animo,
                                        got.holster1_animo,   got.holster2_animo,   got.reload_animo,
                                        got.firing_animo};
    EXPECT_EQ(ids, (std::vector<std::int32_t>{155, 156, 157, 159, 160, 162, 163, 164, 158, 161}));
    EXPECT_EQ(got.decaldata_vec, source.decaldata_vec);
    EXPECT_EQ(got.particleemittermanager, source.particleemittermanager);
    EXPECT_EQ(got.ammuorigpoint, source.ammuorigpoint);
    EXPECT_EQ(got.billboardeffxpoint, source.billboardeffxpoint);
    EXPECT_EQ(got.holsterbone_offset_hel, source.holsterbone_offset_hel);
    EXPECT_EQ(got.unholsterbone_offset_hel, source.unholsterbone_offset_hel);
    EXPECT_EQ(got.holsterbone_xyzaxes_hel_vec, source.holsterbone_xyzaxes_hel_vec);
    EXPECT_EQ(got.unholsterbone_xyzaxes_hel_vec, source.unholsterbone_xyzaxes_hel_vec);
    EXPECT_EQ(got.weaponmesh, CModel(source.weaponmesh));   // the copy builds the draw arrays too
    EXPECT_EQ(got.muzzlelight, source.muzzlelight);
    // Writing the result again must give the same bytes, which also catches a stored field that
    // has no comparison above.
    EXPECT_EQ(written([&](LevelWriter& w) { writeweaponprops(w, got); }), bytes);
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

// Sizes laid out from the format by hand, not from the readers' own constants: a field
// of the wrong width or a missing one shows here even when reader and writer agree.
TEST_F(RecordTest, TemplatesAndCharactersHaveTheirStoredSizes)
{
    // A mesh with empty lists takes 255 + 12 + 24 = 291 bytes, and this figure is part of every
    // row below.
    const std::size_t mesh = 255 + 12 + 6 * 4;
    // A 4-byte count and three points of 12 bytes make 40 bytes. A default object already holds
    // its three presets, so even an empty template stores them.
    const std::size_t points3 = 4 + 3 * 12;   // an axis-point list holding its three presets
    // The sum is 367 bytes for a character with nothing in its lists, the counts of those lists
    // included.
    const std::size_t character = mesh + 12 + 2 * 4 + 2 * 4 + 2 * 4 + 3 * 4 + 4 + 4 * 4 + 4 + 4;
    const std::size_t letter = 4 + 255;
    const std::size_t backpack = 4 + 255 + 4 + 4 + 12 + 2 * points3 + 64 + mesh;
    // Carried items have their own layout and are not stored like the templates: a carried weapon
    // takes 946 bytes, against 1097 for a weapon template.
    const std::size_t weapon = 4 + 9 * 4 + 255 + 2 * 4 + 2 * 4 + 4 + 4 + 3 * 12 + 10 * 4 + 4 * points3 + 4 +
                               2 * 16 + 64 + mesh;
    // One default element per list makes the record grow by exactly one letter, one backpack and
    // one weapon. The list counts are already part of the bare character, so the total is 367 +
    // 259 + 714 + 946 = 2286 bytes.
    CAnimModel carrying;
    carrying.animmodelaccess.letters_vec.resize(1);
    carrying.animmodelaccess.backpacks_vec.resize(1);
    carrying.animmodelaccess.weapons_vec.resize(1);
    const struct {
        const char* what;
        Bytes bytes;
        std::size_t size;
    } rows[] = {
        {"ammunition pack", written([](LevelWriter& w) { writeammunitionpackprops(w, {}); }), 255 + 4 + 255 + 4 + mesh},
        {"small health pack", written([](LevelWriter& w) { writesmallhealthpackprops(w, {}); }),
         255 + 4 + 255 + 4 + mesh},
        {"letter", written([](LevelWriter& w) { writeletterprops(w, {}); }), 1 + 255 + 4 + 255 + mesh},
        {"valuable", written([](LevelWriter& w) { writevaluableprops(w, {}); }), 255 + 4 + 255 + mesh},
        {"backpack", written([](LevelWriter& w) { writebackpackprops(w, {}); }),
         255 + 4 * 4 + 255 + 12 + points3 + mesh},
        {"weapon", written([](LevelWriter& w) { writeweaponprops(w, {}); }),
         4 + 255 + 4 + 255 + 2 * 4 + 3 * 4 + 4 + 10 * 4 + 4 + 4 + 4 * 12 + 2 * points3 + mesh + 88},
        {"character", written([](LevelWriter& w) { writeanimmodel(w, CAnimModel{}, nullptr); }), character},
        {"hero", written([](LevelWriter& w) { writeanimmodel(w, CAnimModel{}, &kButtons); }),
         character + 3 * (4 + 255)},
        {"carried items", written([&](LevelWriter& w) { writeanimmodel(w, carrying, nullptr); }),
         character + letter + backpack + weapon},
        {"civilian template", written([](LevelWriter& w) { writenpctemplate(w, CNPC_Template{}); }),
         4 + 4 + character + 4 + 4 + 4 + 4},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.bytes.size(), row.size) << row.what;

    // Spot checks of the weapon record's offsets: the grade, the first motion id, the decals.
    CWeaponProperties source = sampleweapon();
    // With no decals the count at offset 582 must read 0, which gives the last check a known
    // value.
    source.decaldata_vec.clear();
    const Bytes bytes = written([&](LevelWriter& w) { writeweaponprops(w, source); });
    EXPECT_EQ(getu32(bytes, 0), 3u);
    EXPECT_EQ(getu32(bytes, 4 + 255), 30u);
    // The type, the name, the ammunition limit and a second 255-byte field come first: 4 + 255 + 4
    // + 255 = 518.
    EXPECT_EQ(getu32(bytes, 4 + 255 + 4 + 255), 5u);
    // From 518, two 4-byte bone ids and three more 4-byte values lead to the grade at 538. The
    // motion ids start at 542, and ten of them take 40 bytes, so the decal count stands at 582.
    EXPECT_EQ(getu32(bytes, 538), 2u);
    EXPECT_EQ(getu32(bytes, 542), 155u);
    EXPECT_EQ(getu32(bytes, 582), 0u);
}

// The sound is worked out from the type while reading. Types 0 to 4 have one each, and a type
// outside that range, negative or too large, leaves the sound empty without failing the read.
TEST_F(RecordTest, ShotSoundFollowsTheWeaponTypeWhateverTheName)
{
    const struct {
        std::int32_t type;
        const char* sound;
    } cases[] = {{0, "sounds/beretta_shot.wav"},   {1, "sounds/desert_eagle_shot.wav"}, {2, "sounds/shotgun_shot.wav"},
                 {3, "sounds/uzi_shot.wav"},       {4, "sounds/ak_shot.wav"},          {5, ""},
                 {-1, ""},                         {6, ""}};
    for (const auto& c : cases) {
        CWeaponProperties source = sampleweapon();
        source.weapontype = c.type;
        // The name stays the same in every row, so it agrees with the sound for type 4 only. A
        // reader that went by the name would fail the others.
        source.name = "AK";
        const Bytes bytes = written([&](LevelWriter& w) { writeweaponprops(w, source); });
        CWeaponProperties got;
        ASSERT_TRUE(readback(bytes, readweaponprops, got)) << c.type;
        EXPECT_EQ(got.shotsound, c.sound) << c.type;
    }
}

// The list starts with three zero points and stored points replace them from the front. Two stored
// points therefore leave the third preset in place, none leaves all three, and a fourth makes the
// list longer.
TEST_F(RecordTest, AxisPointsOverwriteThePresetsFromTheFirst)
{
    const CVector3f a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9}, d{10, 11, 12};
    const struct {
        std::vector<CVector3f> stored;
        std::vector<CVector3f> expected;
    } cases[] = {
        {{a, b, c}, {a, b, c}},
        {{a, b}, {a, b, CVector3f{}}},
        {{}, {CVector3f{}, CVector3f{}, CVector3f{}}},
        {{a, b, c, d}, {a, b, c, d}},
    };
    for (const auto& k : cases) {
        CBackPackProperties source = samplebackpack();
        source.linkbone_xyzaxes_hel_vec = k.stored;
        const Bytes bytes = written([&](LevelWriter& w) { writebackpackprops(w, source); });
        // The target must be new for each row, because points left from an earlier read would
        // stand where the presets are expected.
        CBackPackProperties got;
        ASSERT_TRUE(readback(bytes, readbackpackprops, got));
        EXPECT_EQ(got.linkbone_xyzaxes_hel_vec, k.expected) << k.stored.size();
        EXPECT_EQ(got.linkbone_id, 11);
        EXPECT_EQ(got.valuablescapacity, 9000);
    }
}

// The four kinds of small template share one helper, and the values that come back are then
// compared field by field. The stored value of -5 shows that the sign survives.
TEST_F(RecordTest, SmallTemplatesReadBackAndWriteTheSameBytes)
{
    CAmmunitionPackProperties ammo;
    ammo.hudtexid = stonetex;
    ammo.fullstock = 45;
    ammo.name = "UZI_AMMO";
    ammo.weapontype = 3;
    ammo.ammunitionpackmesh = samplemodel();
    CSmallHealthPackProperties health;
    health.name = "MEDKIT";
    health.maxcarried = 4;
    health.hudtexid = mosstex;
    health.healthrestored = 33.5f;
    CLetterProperties letter;
    letter.missionletter = 1;
    letter.name = "MISSION_LETTER_1";
    letter.storedvalue = -5;
    letter.hudtexid = stonetex;
    CValuablesProperties valuable;
    valuable.name = "RING";
    valuable.storedvalue = 12;
    valuable.hudtexid = mosstex;
    valuable.valuablemesh = samplemodel();

    // Writes the source, reads it into a default object of the same type and writes that again.
    // Equal bytes prove that no stored field was lost, and the returned object lets the caller
    // check the values themselves.
    auto reread = [&](auto source, auto write, auto read) {
        const Bytes bytes = written([&](LevelWriter& w) { write(w, source); });
        decltype(source) got;
        EXPECT_TRUE(readback(bytes, read, got));
        EXPECT_EQ(written([&](LevelWriter& w) { write(w, got); }), bytes);
        return got;
    };
    const CAmmunitionPackProperties a = reread(ammo, writeammunitionpackprops, readammunitionpackprops);
    EXPECT_EQ(a.name, "UZI_AMMO");
    EXPECT_EQ(a.fullstock, 45);
    EXPECT_EQ(a.weapontype, 3);
    // The source is copied before the comparison, since copying a model builds the draw arrays
    // that the reader also fills in.
    EXPECT_EQ(a.ammunitionpackmesh, CModel(ammo.ammunitionpackmesh));
    const CSmallHealthPackProperties h = reread(health, writesmallhealthpackprops, readsmallhealthpackprops);
    EXPECT_EQ(h.maxcarried, 4);
    EXPECT_EQ(h.hudtexid, mosstex);
    EXPECT_EQ(h.healthrestored, 33.5f);
    const CLetterProperties l = reread(letter, writeletterprops, readletterprops);
    EXPECT_EQ(l.missionletter, 1);
    EXPECT_EQ(l.name, "MISSION_LETTER_1");
    EXPECT_EQ(l.storedvalue, -5);
    const CValuablesProperties v = reread(valuable, writevaluableprops, readvaluableprops);
    EXPECT_EQ(v.name, "RING");
    EXPECT_EQ(v.storedvalue, 12);
    EXPECT_EQ(v.valuablemesh.trifaces_vec.size(), 2u);
    // Two templates naming the same image share its texture and add no entry.
    EXPECT_EQ(scene.maps_vec, sampletextures());
}

// What a character read from the file holds beyond its stored fields.
CAnimModel asread(const CAnimModel& source, std::vector<CMaps>& maps, const LetterButtonPaths* buttons)
{
    CAnimModel expected = source;   // the copy builds draw arrays, renderdata and skinned vertices
    for (CAnimModelAccess::CWeapon& weapon : expected.animmodelaccess.weapons_vec)
        weapon.initrenderverts();
    for (CAnimModelAccess::CBackPack& pack : expected.animmodelaccess.backpacks_vec)
        pack.initrenderverts();
    // A null pointer stands for a character stored without buttons. Otherwise the paths are looked
    // up in the given table, which initbuttons may extend, so callers pass a copy of the sample
    // table.
    if (buttons)
        expected.animmodelaccess.letterdisplayengine.initbuttons(maps, (*buttons)[0], (*buttons)[1], (*buttons)[2]);
    return expected;
}

// The same character is written with and without the three buttons. The flag given to the reader
// has to match the form that was written, as the two records differ in length by those buttons.
TEST_F(RecordTest, CharacterReadsBackWholeWithTheHerosButtons)
{
    const CAnimModel source = samplecharacter();
    const Bytes hero = written([&](LevelWriter& w) { writeanimmodel(w, source, &kButtons); });
    const Bytes civilian = written([&](LevelWriter& w) { writeanimmodel(w, source, nullptr); });
    EXPECT_EQ(hero.size(), civilian.size() + 3 * kLetterButtonBytes);

    CAnimModel got;
    ASSERT_TRUE(readback(hero, readanimmodel, got, true));
    std::vector<CMaps> maps = sampletextures();
    EXPECT_EQ(got, asread(source, maps, &kButtons));
    EXPECT_EQ(got.renderdata.size(), 36u * 2u);
    EXPECT_EQ(got.skinnedverts_vec.size(), 4u);
    EXPECT_EQ(got.rootbone_index, 0);
    const CAnimModelAccess::CLetterDisplayEngine& reader = got.animmodelaccess.letterdisplayengine;
    EXPECT_EQ(reader.prevletter_quad.unique_textid_vec, std::vector<std::uint32_t>{0});
    EXPECT_EQ(reader.nextletter_quad.unique_textid_vec, std::vector<std::uint32_t>{stonetex});
    EXPECT_EQ(reader.closereader_quad.unique_textid_vec, std::vector<std::uint32_t>{mosstex});
    EXPECT_EQ(reader.closereader_quad.quadcolour, (CVector4f{1.0f, 1.0f, 1.0f, 0.8f}));
    // All three button paths were found in the table, so the read added no entry.
    EXPECT_EQ(scene.maps_vec, sampletextures());
    EXPECT_EQ(written([&](LevelWriter& w) { writeanimmodel(w, got, &kButtons); }), hero);

    // Without the flag the same record minus the buttons reads the same character.
    CAnimModel plain;
    ASSERT_TRUE(readback(civilian, readanimmodel, plain, false));
    EXPECT_EQ(plain, asread(source, maps, nullptr));
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

// A button path that the table lacks is loaded once and gets a new tagged entry. When the image
// cannot be loaded the record still reads, and the button ends up with texture 0.
TEST_F(RecordTest, LetterButtonsMissingFromTheTableAreLoadedAndTagged)
{
    const LetterButtonPaths buttons{"images/stone.tga", "missing/next_NMM_.tga", "missing/next_NMM_.tga"};
    // The character is otherwise empty, so any message or new table entry can come only from the
    // buttons.
    const Bytes bytes = written([&](LevelWriter& w) { writeanimmodel(w, CAnimModel{}, &buttons); });
    CAnimModel got;
    ASSERT_TRUE(readback(bytes, readanimmodel, got, true));
    // Two buttons name the same missing path, yet the table grows by one: the second lookup finds
    // the entry that the first one added, although its load failed.
    ASSERT_EQ(scene.maps_vec.size(), sampletextures().size() + 1);
    EXPECT_EQ(scene.maps_vec.back().path, "missing/next_NMM_.tga");
    EXPECT_EQ(scene.maps_vec.back().tag, "READ_LETTERS_BUTTON");
    EXPECT_EQ(scene.maps_vec.back().texid, 0u);
    // One load attempt for the path both buttons name: the image loader's box and "Null pImage".
    const std::vector<std::string> texts = errorboxtexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.back(), "Null pImage");
    const auto& reader = got.animmodelaccess.letterdisplayengine;
    EXPECT_EQ(reader.prevletter_quad.unique_textid_vec, std::vector<std::uint32_t>{stonetex});
    EXPECT_EQ(reader.closereader_quad.unique_textid_vec, std::vector<std::uint32_t>{0});
}

// Playback state is not taken over from the source. Whatever a motion held when it was written, it
// comes back finished, with no previous key and with its times at zero.
TEST_F(RecordTest, MotionsReadFromTheFileStartFinishedAndReset)
{
    CAnimModel source = samplelevel::makeminimalhero();
    for (CBone& bone : source.bones_vec) {
        for (CAnimotion& motion : bone.animotions_vec) {
            // These values differ from the ones expected after reading, so a reader or writer that
            // carried them through would be noticed.
            motion.finished = 0;
            motion.transforms.animrot.prevkey = 3;
            motion.transforms.animrot.currkey = 4;
            motion.transforms.animpos.starttime = 99;
            motion.transforms.animscale.elapsedtime = 7;
        }
    }
    const Bytes bytes = written([&](LevelWriter& w) { writeanimmodel(w, source, nullptr); });
    CAnimModel got;
    ASSERT_TRUE(readback(bytes, readanimmodel, got, false));
    // The comparison is with an untouched hero, so none of the changes made above may have left a
    // trace.
    EXPECT_EQ(got, samplelevel::makeminimalhero());
    for (const CBone& bone : got.bones_vec) {
        for (const CAnimotion& motion : bone.animotions_vec) {
            EXPECT_EQ(motion.finished, 1);
            EXPECT_EQ(motion.transforms.animrot.prevkey, -1);
            EXPECT_EQ(motion.transforms.animpos.starttime, 0u);
        }
    }
    // No skin triangles: no draw buffer.
    EXPECT_TRUE(got.renderdata.empty());
    EXPECT_EQ(got.renderdatacount, 0);
}

TEST_F(RecordTest, CivilianTemplateReadsItsSettingsCharacterAndChanges)
{
    const CNPC_Template source = samplenpctemplate();
    const Bytes bytes = written([&](LevelWriter& w) { writenpctemplate(w, source); });
    CNPC_Template got;
    ASSERT_TRUE(readback(bytes, readnpctemplate, got));
    EXPECT_EQ(got.walkwaittime, 3000u);
    // The largest unsigned value must come back unchanged, which a detour through a signed or
    // floating type could spoil.
    EXPECT_EQ(got.lifetime, 0xFFFFFFFFu);
    EXPECT_EQ(got.npctype, 3);
    EXPECT_EQ(got.animmodel, source.animmodel);
    EXPECT_EQ(got.autoanimchange.isactive, 1);
    EXPECT_EQ(got.autoanimchange.israndomactive, 1);
    ASSERT_EQ(got.autoanimchange.animchangedata_vec.size(), 2u);
    const CNPC::CAutoAnimChange::CAnimChangeData& first = got.autoanimchange.animchangedata_vec[0];
    EXPECT_EQ(first.randomchoosing, 1);
    EXPECT_EQ(first.bodypartid, 2);
    EXPECT_EQ(first.animo0ofchange, ST_STAND);
    // The first rule has two motions and the second none, so both a filled and an empty inner list
    // are read.
    EXPECT_EQ(first.changeanims_vec, (std::vector<std::int32_t>{NPC_TORSO_SHUFFLE_1, NPC_TORSO_SHUFFLE_2}));
    EXPECT_EQ(first.interval, 5000u);   // not stored: keeps the new-element value
    EXPECT_TRUE(got.autoanimchange.animchangedata_vec[1].changeanims_vec.empty());
    EXPECT_EQ(written([&](LevelWriter& w) { writenpctemplate(w, got); }), bytes);
}

// The switches are stored as 32-bit numbers, but only 0 and 1 are accepted as values. Anything
// else leaves the field as it was before the read and does not fail the record.
TEST_F(RecordTest, CivilianSwitchValuesOtherThanZeroOrOneKeepTheDefaults)
{
    CNPC_Template source;
    source.autoanimchange.animchangedata_vec.resize(1);
    source.autoanimchange.animchangedata_vec[0].changeanims_vec = {1, 2};
    Bytes bytes = written([&](LevelWriter& w) { writenpctemplate(w, source); });
    // Two 4-byte fields, the bare character and one more 4-byte field come before the first
    // switch. The random switch follows at +4, the number of change rules at +8 and the first
    // rule's own switch at +12.
    const std::size_t active = 8 + kBareCharacterBytes + 4;
    putu32(bytes, active, 2);
    putu32(bytes, active + 4, 2);
    putu32(bytes, active + 12, 7);   // the change rule's random choosing
    {
        CNPC_Template got;
        got.autoanimchange.isactive = 1;   // a default other than 0 shows it is left alone
        ASSERT_TRUE(readall(bytes, [&](LevelReadContext& ctx, ByteReader& r) { return readnpctemplate(ctx, r, got); }));
        EXPECT_EQ(got.autoanimchange.isactive, 1);
        // This field started at 0, and the stored 2 did not change it.
        EXPECT_EQ(got.autoanimchange.israndomactive, 0);
        EXPECT_EQ(got.autoanimchange.animchangedata_vec.at(0).randomchoosing, 0);
    }
    // A negative change count reads no rule: the record then ends after the count.
    Bytes negative(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(active + 12));
    // Read as a signed 32-bit number this is -2. The record must then be used up exactly, with no
    // attempt to read a rule.
    putu32(negative, active + 8, 0xFFFFFFFEu);
    CNPC_Template got;
    ASSERT_TRUE(readall(negative, [&](LevelReadContext& ctx, ByteReader& r) { return readnpctemplate(ctx, r, got); }));
    EXPECT_TRUE(got.autoanimchange.animchangedata_vec.empty());
}

// A count patched into a record: over its guard the guard's box, otherwise a count the bytes
// left cannot hold is refused as damage, in both cases without reserving anything.
TEST_F(RecordTest, CountsOverTheirGuardOrTheBytesLeftAreRefused)
{
    using Read = std::function<bool(LevelReadContext&, ByteReader&)>;
    // Each wrapper reads into an object that is thrown away, since only the result and the message
    // matter. It also gives the readers one common signature for the table.
    const Read character = [](LevelReadContext& ctx, ByteReader& r) {
        CAnimModel m;
        return readanimmodel(ctx, r, m, false);
    };
    const Read weapon = [](LevelReadContext& ctx, ByteReader& r) {
        CWeaponProperties w;
        return readweaponprops(ctx, r, w);
    };
    const Read civilian = [](LevelReadContext& ctx, ByteReader& r) {
        CNPC_Template t;
        return readnpctemplate(ctx, r, t);
    };
    // Default objects have empty lists, so each patched count was 0 before and no elements follow
    // it.
    const Bytes bare = written([](LevelWriter& w) { writeanimmodel(w, CAnimModel{}, nullptr); });
    const Bytes weaponbytes = written([](LevelWriter& w) { writeweaponprops(w, CWeaponProperties{}); });
    const Bytes civilianbytes = written([](LevelWriter& w) { writenpctemplate(w, CNPC_Template{}); });
    // With 255-byte names this comes to 582, the offset of the decal count found by hand in the
    // size test.
    const std::size_t decalsat = 4 + kLevelNameBytes + 4 + kLevelNameBytes + 8 + 12 + 4 + 40;
    const std::string damaged(kLevelFileDamaged);
    // The bone rows stand on both sides of the guard: 9586981 gets the guard's own message, while
    // 9586980 passes it and is refused only because the record has far too few bytes left. The
    // letters count has no guard, so even the largest value is reported as damage. The change
    // rules use the largest positive signed number, because a negative count would be read as no
    // rules at all.
    const struct {
        const char* name;
        const Bytes& bytes;
        std::size_t at;
        std::uint32_t count;
        Read read;
        std::string message;
    } cases[] = {
        {"bones over guard", bare, kBareBonesCountAt, 9586981, character, "Vec too large, -arg_animmodel.bones_vec"},
        {"bones at guard", bare, kBareBonesCountAt, 9586980, character, damaged},
        {"pose helpers over guard", bare, kBarePoseHelpersCountAt, 29826162, character,
         "Vec too large, -arg_animmodel.animposehelpers"},
        {"letters (unguarded)", bare, kBareLettersCountAt, 0xFFFFFFFFu, character, damaged},
        {"decals over guard", weaponbytes, decalsat, 214748365, weapon,
         "Vec too large, -arg_weaponprops.decaldata_vec"},
        {"change rules", civilianbytes, 8 + kBareCharacterBytes + 12, 0x7FFFFFFF, civilian, damaged},
    };
    for (const auto& c : cases) {
        platform::headless::clearmessageboxes();
        ASSERT_EQ(getu32(c.bytes, c.at), 0u) << c.name;   // the offset is the empty list's count
        // Rows share the same source record, so the count is patched in a copy and the next row
        // starts from a clean zero.
        Bytes bytes = c.bytes;
        putu32(bytes, c.at, c.count);
        EXPECT_FALSE(readall(bytes, c.read)) << c.name;
        EXPECT_EQ(errorboxtexts(), std::vector<std::string>{c.message}) << c.name;
    }
}

// A record that ends early must fail at whatever point it ends, be it inside a name, a count or a
// nested list. It must give one message even where one reader calls another, so an outer reader
// may not report the failure again.
TEST_F(RecordTest, RecordsCutShortAreRefusedWithOneMessage)
{
    const CAnimModel character = samplecharacter();
    const CNPC_Template templ = samplenpctemplate();
    const struct {
        const char* name;
        Bytes bytes;
        std::function<bool(LevelReadContext&, ByteReader&)> read;
    } cases[] = {
        {"weapon", written([](LevelWriter& w) { writeweaponprops(w, sampleweapon()); }),
         [](LevelReadContext& ctx, ByteReader& r) {
             CWeaponProperties t;
             return readweaponprops(ctx, r, t);
         }},
        {"backpack", written([](LevelWriter& w) { writebackpackprops(w, samplebackpack()); }),
         [](LevelReadContext& ctx, ByteReader& r) {
             CBackPackProperties t;
             return readbackpackprops(ctx, r, t);
         }},
        {"character", written([&](LevelWriter& w) { writeanimmodel(w, character, &kButtons); }),
         [](LevelReadContext& ctx, ByteReader& r) {
             CAnimModel t;
             // The flag is true because this record was written with buttons; without it their
             // bytes would be left over at the end.
             return readanimmodel(ctx, r, t, true);
         }},
        {"civilian", written([&](LevelWriter& w) { writenpctemplate(w, templ); }),
         [](LevelReadContext& ctx, ByteReader& r) {
             CNPC_Template t;
             return readnpctemplate(ctx, r, t);
         }},
    };
    for (const auto& c : cases) {
        // Every cut in the first and last kilobyte, then a spread through the middle.
        for (std::size_t cut = 0; cut < c.bytes.size(); cut += (cut < 1024 || cut + 1024 > c.bytes.size()) ? 1 : 97) {
            platform::headless::clearmessageboxes();
            // The first cut is 0, so an entirely empty record is tried as well.
            const Bytes part(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            // The loop makes thousands of attempts, so an ASSERT stops at the first bad cut and
            // names it, instead of repeating the same failure.
            ASSERT_FALSE(readall(part, c.read)) << c.name << " cut at " << cut;
            ASSERT_EQ(errorboxtexts(), std::vector<std::string>{std::string(kLevelFileDamaged)})
                << c.name << " cut at " << cut;
        }
        // The uncut record must still read, which shows that the refusals above came from the
        // missing bytes and not from a faulty sample.
        EXPECT_TRUE(readall(c.bytes, c.read)) << c.name;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
