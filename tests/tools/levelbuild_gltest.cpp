#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

#include "anim/animotions.h"
#include "base/bytes.h"
#include "base/oncebox.h"
#include "import/itemimport.h"
#include "import/leveltext.h"
#include "npc/worldgridbuild.h"
#include "platform/headless/headless.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "scene/worldgridfile.h"
#include "shell/ogl.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tests/tools/support/generated.h"
#include "tools/buildlevel.h"
#include "tools/gamefolder.h"
#include "tools/heroauthoring.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A copy of the sample game folder as the working directory, an offscreen GL context.
class LevelBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(generated::folder(), folder.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("levels", 64, 64, 24));
        screenwidth = 1024;
        screenheight = 768;
        app = std::make_unique<COGL>();
    }
    void TearDown() override
    {
        unloadlevel(*app);
        app.reset();
        platform::destroywindow();
        screenwidth = 0;
        screenheight = 0;
    }

    // The scene a load leaves, the level unloaded again. Moved out, not copied: a copied mesh
    // rebuilds its draw arrays, a moved one keeps those the load made.
    CScene load(const std::string& level, std::int32_t mode)
    {
        const bool loaded = mode == levelmode_text ? loadleveltext(*app, level) : loadlevel(*app, level, mode);
        EXPECT_TRUE(loaded) << ::testing::PrintToString(testsupport::errorboxtexts());
        CScene scene = std::move(app->gameworld);
        // The unload deletes the level's textures by the table.
        app->gameworld.maps_vec = scene.maps_vec;
        unloadlevel(*app);
        return scene;
    }

    testsupport::WorkingFolder folder;
    std::unique_ptr<COGL> app;
};

// Texture names differ between the two loads (GL names, table order, duplicates, tags):
// both scenes' texture names are replaced by one number per image path.
class TexturePaths {
public:
    std::uint32_t operator()(const CScene& scene, std::uint32_t texid)
    {
        for (const CMaps& entry : scene.maps_vec)
            if (entry.texid == texid)
                return ids_.emplace(entry.path, static_cast<std::uint32_t>(ids_.size() + 1)).first->second;
        return 0;
    }

    void model(const CScene& scene, CModel& model)
    {
        for (CModel::CTextureData& layer : model.textures_vec)
            for (auto& frame : layer.texturesex_vec)
                frame.texture = (*this)(scene, frame.texture);
    }

private:
    std::map<std::string, std::uint32_t> ids_;
};

// The draw arrays the two loads made, texture coordinates included. Read from the loaded
// meshes themselves: a copy would build its own.
void expectsamedrawarrays(const CModel& t, const CModel& b, const std::string& what)
{
    EXPECT_EQ(t.verts_array, b.verts_array) << what;
    EXPECT_EQ(t.vertcolors_array, b.vertcolors_array) << what;
    EXPECT_EQ(t.drawelementsindices, b.drawelementsindices) << what;
    EXPECT_EQ(t.indexcount, b.indexcount) << what;
    ASSERT_EQ(t.textures_vec.size(), b.textures_vec.size()) << what;
    for (std::size_t l = 0; l < t.textures_vec.size(); ++l) {
        const auto& tf = t.textures_vec[l].texturesex_vec;
        const auto& bf = b.textures_vec[l].texturesex_vec;
        ASSERT_EQ(tf.size(), bf.size()) << what;
        for (std::size_t f = 0; f < tf.size(); ++f)
            EXPECT_EQ(tf[f].texture_array, bf[f].texture_array) << what << " layer " << l << " frame " << f;
    }
}

// Two world objects, texture names mapped. The text build names a mesh after its node,
// markers and all; the name is no part of the level's geometry.
// With `arrays` false the draw arrays are left out: the text build makes them for the world
// models only, a door being drawn from its vertices.
void expectsameobject(TexturePaths& paths, const CScene& textscene, const CModelEx& text, const CScene& binaryscene,
                      const CModelEx& binary, const std::string& what, bool arrays = true)
{
    const CModel& t = text.model;
    const CModel& b = binary.model;
    EXPECT_EQ(t.verts_vec, b.verts_vec) << what;
    EXPECT_EQ(t.trifaces_vec, b.trifaces_vec) << what;
    EXPECT_EQ(t.vertnormals_vec, b.vertnormals_vec) << what;
    EXPECT_EQ(t.vertcolors_vec, b.vertcolors_vec) << what;
    CModel tlayers, blayers;
    tlayers.textures_vec = t.textures_vec;
    blayers.textures_vec = b.textures_vec;
    paths.model(textscene, tlayers);
    paths.model(binaryscene, blayers);
    EXPECT_EQ(tlayers.textures_vec, blayers.textures_vec) << what;
    EXPECT_EQ(t.triedges_vec, b.triedges_vec) << what;
    EXPECT_EQ(t.nodeposition, b.nodeposition) << what;
    if (arrays)
        expectsamedrawarrays(t, b, what + ": draw arrays");
    EXPECT_EQ(text.modelbox, binary.modelbox) << what;
    EXPECT_EQ(text.canclimb, binary.canclimb) << what;
    EXPECT_EQ(text.colltest, binary.colltest) << what;
    EXPECT_EQ(text.isliquid, binary.isliquid) << what;
    EXPECT_EQ(text.worldgriddigit, binary.worldgriddigit) << what;
    // Billboards and emitters, their textures named by path.
    const auto named = [&](const CScene& scene, const CModelEx& object) {
        auto billboards = object.billboardsmanager_model;
        auto emitters = object.particleemittermanager_model;
        const auto name = [&](std::vector<CBillBoard>& list) {
            for (CBillBoard& board : list)
                for (std::uint32_t& texid : board.texture_ids_vec)
                    texid = paths(scene, texid);
        };
        name(billboards.billboards_vec);
        for (CParticleEmitter& e : emitters.particleemitter_vec)
            name(e.emitterbillboards);
        return std::pair{billboards, emitters};
    };
    EXPECT_TRUE(named(textscene, text) == named(binaryscene, binary)) << what << ": billboards and emitters";
}

void expectnear(const CVector3f& text, const CVector3f& binary, float tolerance, const std::string& what)
{
    EXPECT_NEAR(text.x, binary.x, tolerance) << what;
    EXPECT_NEAR(text.y, binary.y, tolerance) << what;
    EXPECT_NEAR(text.z, binary.z, tolerance) << what;
}

// One motion of one bone: key times, flags and markers exactly; rotations, which go through
// the exporter's angles in degrees, and positions summed down the tree within rounding. With
// `fromfirstkey` positions are compared as moves from the track's first key, all that a
// motion file keeps of them.
void expectsamemotion(const CAnimotion& text, const CAnimotion& binary, const std::string& what, bool fromfirstkey)
{
    const CTransforms& t = text.transforms;
    const CTransforms& b = binary.transforms;
    EXPECT_EQ(t.animrot.proplegbones, b.animrot.proplegbones) << what;
    EXPECT_EQ(t.animrot.proptorsobone, b.animrot.proptorsobone) << what;
    ASSERT_EQ(t.animrot.rotkeys.size(), b.animrot.rotkeys.size()) << what;
    for (std::size_t k = 0; k < t.animrot.rotkeys.size(); ++k) {
        const CRotKey& tk = t.animrot.rotkeys[k];
        const CRotKey& bk = b.animrot.rotkeys[k];
        EXPECT_EQ(tk.time, bk.time) << what << " rotation key " << k;
        const float dot = tk.rot.w * bk.rot.w + tk.rot.x * bk.rot.x + tk.rot.y * bk.rot.y + tk.rot.z * bk.rot.z;
        EXPECT_GT(dot, 1.0f - 1e-6f) << what << " rotation key " << k;
    }
    ASSERT_EQ(t.animpos.poskeys.size(), b.animpos.poskeys.size()) << what;
    for (std::size_t k = 0; k < t.animpos.poskeys.size(); ++k) {
        EXPECT_EQ(t.animpos.poskeys[k].time, b.animpos.poskeys[k].time) << what;
        const CVector3f tfrom = fromfirstkey ? t.animpos.poskeys[0].pos : CVector3f{};
        const CVector3f bfrom = fromfirstkey ? b.animpos.poskeys[0].pos : CVector3f{};
        expectnear(t.animpos.poskeys[k].pos - tfrom, b.animpos.poskeys[k].pos - bfrom, 1e-3f, what + " position key");
    }
    ASSERT_EQ(t.animscale.scalekeys.size(), b.animscale.scalekeys.size()) << what;
    for (std::size_t k = 0; k < t.animscale.scalekeys.size(); ++k)
        EXPECT_EQ(t.animscale.scalekeys[k], b.animscale.scalekeys[k]) << what;
}

// A character of the text build against the level file's: skeleton, motions (those with a
// motion file: the rest have no name the text could give), skin and pose helpers. Left out:
// flags and markers of keys off the pelvis, which no motion file holds; the skin's colour
// vertices, which its reader does not read.
void expectsamebody(TexturePaths& paths, const CScene& textscene, const CAnimModel& text, const CScene& binaryscene,
                    const CAnimModel& binary, const std::string& who, bool fromfirstkey = false)
{
    SCOPED_TRACE(who);
    ASSERT_EQ(text.bones_vec.size(), binary.bones_vec.size());
    EXPECT_EQ(text.legbonesids_vec, binary.legbonesids_vec);
    EXPECT_EQ(text.torsobonesids_vec, binary.torsobonesids_vec);
    EXPECT_EQ(text.armbonesids_vec, binary.armbonesids_vec);
    EXPECT_EQ(text.headbonesids_vec, binary.headbonesids_vec);
    for (std::size_t b = 0; b < text.bones_vec.size(); ++b) {
        const CBone& t = text.bones_vec[b];
        const CBone& o = binary.bones_vec[b];
        const std::string what = "bone " + std::to_string(b);
        EXPECT_EQ(t.name, o.name) << what;
        EXPECT_EQ(t.group, o.group) << what;
        EXPECT_EQ(t.children, o.children) << what;
        if (b > 0)
            expectnear(t.offset, o.offset, 1e-4f, what + " offset");
        ASSERT_EQ(t.influencedverts_vec.size(), o.influencedverts_vec.size()) << what;
        for (std::size_t v = 0; v < t.influencedverts_vec.size(); ++v) {
            EXPECT_EQ(t.influencedverts_vec[v].vertexindex, o.influencedverts_vec[v].vertexindex) << what;
            EXPECT_EQ(t.influencedverts_vec[v].weight, o.influencedverts_vec[v].weight) << what;
            expectnear(t.influencedverts_vec[v].offset, o.influencedverts_vec[v].offset, 1e-3f, what + " skin offset");
        }
        std::size_t named = 0;
        for (const CAnimotion& motion : o.animotions_vec) {
            if (animotionfilename(motion.id).empty())
                continue;
            ++named;
            const auto found = std::find_if(t.animotions_vec.begin(), t.animotions_vec.end(),
                                            [&](const CAnimotion& m) { return m.id == motion.id; });
            ASSERT_NE(found, t.animotions_vec.end()) << what << " motion " << motion.id;
            expectsamemotion(*found, motion, what + " motion " + std::to_string(motion.id), fromfirstkey);
        }
        EXPECT_EQ(t.animotions_vec.size(), named) << what;
    }
    EXPECT_EQ(text.modelpos0.verts_vec, binary.modelpos0.verts_vec);
    ASSERT_EQ(text.modelpos0.trifaces_vec.size(), binary.modelpos0.trifaces_vec.size());
    for (std::size_t t = 0; t < text.modelpos0.trifaces_vec.size(); ++t)
        EXPECT_EQ(text.modelpos0.trifaces_vec[t].vertindices, binary.modelpos0.trifaces_vec[t].vertindices) << t;
    CModel textskin = text.modelpos0, binaryskin = binary.modelpos0;
    paths.model(textscene, textskin);
    paths.model(binaryscene, binaryskin);
    EXPECT_EQ(textskin.textures_vec, binaryskin.textures_vec);
    ASSERT_EQ(text.animposehelpers.size(), binary.animposehelpers.size());
    for (std::size_t h = 0; h < text.animposehelpers.size(); ++h)
        EXPECT_EQ(text.animposehelpers[h].points, binary.animposehelpers[h].points) << h;
}

// The hero of the text build against the level file's: his body and his rules. Left out:
// the rules' posture classes, which the text build takes from the motion names.
void expectsamehero(TexturePaths& paths, const CScene& textscene, const CScene& binaryscene)
{
    const CAnimModel& text = textscene.hero;
    const CAnimModel& binary = binaryscene.hero;
    expectsamebody(paths, textscene, text, binaryscene, binary, "hero");
    std::vector<CAnimotion_Data> named;
    for (const CAnimotion_Data& data : binary.animodata_vec)
        if (!animotionname(data.animoid).empty())
            named.push_back(data);
    ASSERT_EQ(text.animodata_vec.size(), named.size());
    for (std::size_t d = 0; d < named.size(); ++d) {
        EXPECT_EQ(text.animodata_vec[d].animoid, named[d].animoid) << d;
        EXPECT_EQ(text.animodata_vec[d].turnallowed, named[d].turnallowed) << d;
        // The rules' record numbers count the records the text holds.
        std::vector<CPressedKeysSettings> rules = named[d].pressedkeyssettings_vec;
        for (CPressedKeysSettings& rule : rules)
            for (std::int32_t* index : {&rule.instepanimodata_index, &rule.legsanimodata_index}) {
                const auto at = std::find_if(named.begin(), named.end(), [&](const CAnimotion_Data& n) {
                    return *index >= 0 && n.animoid == binary.animodata_vec[static_cast<std::size_t>(*index)].animoid;
                });
                *index = at == named.end() ? -1 : static_cast<std::int32_t>(at - named.begin());
            }
        EXPECT_EQ(text.animodata_vec[d].pressedkeyssettings_vec, rules) << d;
    }
}

// The civilian templates, in order: kind, idle rules and body. Left out: the motion data,
// which a template's text does not hold; what only a level file gives a template (its walk
// wait, health and the like); where a motion's position track starts, since a motion file
// keeps only the moves from its first key (the sample civilians' crouching and death
// motions start with the pelvis lowered).
void expectsametemplates(TexturePaths& paths, const CScene& t, const CScene& b)
{
    ASSERT_EQ(t.NPC_templates_vec.size(), b.NPC_templates_vec.size());
    for (std::size_t i = 0; i < t.NPC_templates_vec.size(); ++i) {
        const CNPC_Template& tt = t.NPC_templates_vec[i];
        const CNPC_Template& bt = b.NPC_templates_vec[i];
        const std::string what = "template " + std::to_string(i);
        EXPECT_EQ(tt.npctype, bt.npctype) << what;
        const CNPC::CAutoAnimChange& tc = tt.autoanimchange;
        const CNPC::CAutoAnimChange& bc = bt.autoanimchange;
        EXPECT_EQ(std::tie(tc.isactive, tc.israndomactive), std::tie(bc.isactive, bc.israndomactive)) << what;
        ASSERT_EQ(tc.animchangedata_vec.size(), bc.animchangedata_vec.size()) << what;
        for (std::size_t r = 0; r < tc.animchangedata_vec.size(); ++r) {
            const auto& x = tc.animchangedata_vec[r];
            const auto& y = bc.animchangedata_vec[r];
            EXPECT_EQ(std::tie(x.randomchoosing, x.bodypartid, x.animo0ofchange, x.changeanims_vec),
                      std::tie(y.randomchoosing, y.bodypartid, y.animo0ofchange, y.changeanims_vec))
                << what << " rule " << r;
        }
        expectsamebody(paths, t, tt.animmodel, b, bt.animmodel, what, true);
    }
}

// Left out: the backpacks the text cannot hold, and with `items` false every item (a level
// whose text build takes the first level's).
void expectsamenode(const COctreeNode& t, const COctreeNode& b, bool items, const std::string& what)
{
    EXPECT_EQ(t.nodeindex, b.nodeindex) << what;
    EXPECT_EQ(t.box, b.box) << what;
    EXPECT_EQ(t.childnodes_vec, b.childnodes_vec) << what;
    EXPECT_EQ(t.model_octree_rep_vec, b.model_octree_rep_vec) << what;
    EXPECT_EQ(t.worldlights_index_vec, b.worldlights_index_vec) << what;
    EXPECT_EQ(t.scenedoors_index_vec, b.scenedoors_index_vec) << what;
    // The text names no camera points (it passes no camera file) for a leaf to list.
    EXPECT_TRUE(t.auxcams_index_vec.empty()) << what;
    if (!items)
        return;
    EXPECT_EQ(t.worldaccess_weapons_index_vec, b.worldaccess_weapons_index_vec) << what << " weapons";
    EXPECT_EQ(t.worldaccess_ammunitionpacks_index_vec, b.worldaccess_ammunitionpacks_index_vec) << what << " packs";
    EXPECT_EQ(t.worldaccess_smallhealthpacks_index_vec, b.worldaccess_smallhealthpacks_index_vec) << what << " health";
    // Not the letters: the load files the mission letter where it lays it, at the hero's feet,
    // and the text cannot place the hero.
    EXPECT_EQ(t.worldaccess_valuables_index_vec, b.worldaccess_valuables_index_vec) << what << " valuables";
}

// An item mesh placed or not: its vertices (within the rounding of two ways of turning
// them), its triangles and its texture layers.
void expectsamemesh(TexturePaths& paths, const CScene& textscene, CModel text, const CScene& binaryscene,
                    CModel binary, const std::string& what)
{
    ASSERT_EQ(text.verts_vec.size(), binary.verts_vec.size()) << what;
    for (std::size_t v = 0; v < text.verts_vec.size(); ++v)
        expectnear(text.verts_vec[v], binary.verts_vec[v], 1e-3f, what + " vertex");
    ASSERT_EQ(text.trifaces_vec.size(), binary.trifaces_vec.size()) << what;
    for (std::size_t t = 0; t < text.trifaces_vec.size(); ++t)
        EXPECT_EQ(text.trifaces_vec[t].vertindices, binary.trifaces_vec[t].vertindices) << what;
    paths.model(textscene, text);
    paths.model(binaryscene, binary);
    EXPECT_EQ(text.textures_vec, binary.textures_vec) << what;
}

// The placements of one kind: template, place and turn, mesh and what the kind carries.
template <class Record, class Extra>
void expectsameplacements(TexturePaths& paths, const CScene& textscene, const std::vector<Record>& text,
                          const CScene& binaryscene, const std::vector<Record>& binary, const char* kind, Extra extra)
{
    ASSERT_EQ(text.size(), binary.size()) << kind;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string what = std::string(kind) + " " + std::to_string(i);
        EXPECT_EQ(text[i].propertyindex, binary[i].propertyindex) << what;
        EXPECT_EQ(text[i].position, binary[i].position) << what;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(text[i].worldmatrix.at(r, c), binary[i].worldmatrix.at(r, c), 1e-5f) << what;
        EXPECT_EQ(text[i].octreenode_index, binary[i].octreenode_index) << what;
        EXPECT_EQ(paths(textscene, text[i].texid), paths(binaryscene, binary[i].texid)) << what;
        expectsamemesh(paths, textscene, text[i].model, binaryscene, binary[i].model, what);
        extra(text[i], binary[i], what);
    }
}

void expectnearaxes(const std::vector<CVector3f>& text, const std::vector<CVector3f>& binary, const std::string& what)
{
    ASSERT_EQ(text.size(), binary.size()) << what;
    for (std::size_t a = 0; a < text.size(); ++a)
        expectnear(text[a], binary[a], 1e-5f, what + " axis");
}

// A weapon's muzzle bursts: emitter by emitter and billboard by billboard, images by path.
void expectsameemitters(TexturePaths& paths, const CScene& textscene, const CParticleEmitterManager& text,
                        const CScene& binaryscene, const CParticleEmitterManager& binary, const std::string& what)
{
    EXPECT_EQ(text.currentemitter, binary.currentemitter) << what;
    ASSERT_EQ(text.particleemitter_vec.size(), binary.particleemitter_vec.size()) << what << " emitters";
    for (std::size_t e = 0; e < text.particleemitter_vec.size(); ++e) {
        const CParticleEmitter& te = text.particleemitter_vec[e];
        const CParticleEmitter& be = binary.particleemitter_vec[e];
        const std::string emitter = what + " emitter " + std::to_string(e);
        EXPECT_EQ(te.interval, be.interval) << emitter;
        ASSERT_EQ(te.emitterbillboards.size(), be.emitterbillboards.size()) << emitter;
        for (std::size_t i = 0; i < te.emitterbillboards.size(); ++i) {
            CBillBoard tb = te.emitterbillboards[i], bb = be.emitterbillboards[i];
            for (std::uint32_t& texid : tb.texture_ids_vec)
                texid = paths(textscene, texid);
            for (std::uint32_t& texid : bb.texture_ids_vec)
                texid = paths(binaryscene, texid);
            EXPECT_FALSE(tb.texture_ids_vec.empty()) << emitter;
            EXPECT_EQ(tb, bb) << emitter << " billboard " << i;
        }
    }
}

// The items of the text build against the level file's. Left out: backpacks, which the text
// cannot hold; the letter's place, which the load takes from the hero's start, and its
// mission flags, which the text does not give; where an item mesh's node sits, which no item
// uses.
void expectsameitems(TexturePaths& paths, const CScene& t, const CScene& b)
{
    ASSERT_EQ(t.worldweapons.size(), b.worldweapons.size());
    for (std::size_t i = 0; i < t.worldweapons.size(); ++i) {
        const CWeaponProperties& tw = t.worldweapons[i];
        const CWeaponProperties& bw = b.worldweapons[i];
        const std::string what = "weapon " + bw.name;
        EXPECT_EQ(tw.name, bw.name);
        EXPECT_EQ(tw.weapontype, bw.weapontype) << what;
        EXPECT_EQ(tw.maxammunition, bw.maxammunition) << what;
        EXPECT_EQ(paths(t, tw.hudtexid), paths(b, bw.hudtexid)) << what;
        EXPECT_EQ(std::tie(tw.range, tw.healthimpact, tw.regeneratetime, tw.weapongrade),
                  std::tie(bw.range, bw.healthimpact, bw.regeneratetime, bw.weapongrade))
            << what;
        EXPECT_EQ(std::tie(tw.unholster1_animo, tw.unholster2_animo, tw.unholsterpose_animo, tw.totarget_animo,
                           tw.targetpose_animo, tw.fromtarget_animo, tw.holster1_animo, tw.holster2_animo,
                           tw.reload_animo, tw.firing_animo),
                  std::tie(bw.unholster1_animo, bw.unholster2_animo, bw.unholsterpose_animo, bw.totarget_animo,
                           bw.targetpose_animo, bw.fromtarget_animo, bw.holster1_animo, bw.holster2_animo,
                           bw.reload_animo, bw.firing_animo))
            << what;
        ASSERT_EQ(tw.decaldata_vec.size(), bw.decaldata_vec.size()) << what;
        for (std::size_t d = 0; d < tw.decaldata_vec.size(); ++d) {
            CWeaponProperties::CDecalData td = tw.decaldata_vec[d], bd = bw.decaldata_vec[d];
            td.texid = paths(t, td.texid);
            bd.texid = paths(b, bd.texid);
            EXPECT_EQ(td, bd) << what;
        }
        EXPECT_EQ(tw.ammuorigpoint, bw.ammuorigpoint) << what;
        EXPECT_EQ(tw.billboardeffxpoint, bw.billboardeffxpoint) << what;
        EXPECT_EQ(tw.muzzlelight, bw.muzzlelight) << what;
        // Every sample weapon flashes: a text without its files would lose both.
        EXPECT_GT(bw.muzzlelight.range, 0.0f) << what;
        EXPECT_FALSE(bw.particleemittermanager.particleemitter_vec.empty()) << what;
        expectsameemitters(paths, t, tw.particleemittermanager, b, bw.particleemittermanager, what);
        EXPECT_EQ(tw.shotsound, bw.shotsound) << what;
        EXPECT_EQ(tw.holsterbone_id, bw.holsterbone_id) << what;
        EXPECT_EQ(tw.unholsterbone_id, bw.unholsterbone_id) << what;
        expectnear(tw.holsterbone_offset_hel, bw.holsterbone_offset_hel, 1e-3f, what + " holster");
        expectnear(tw.unholsterbone_offset_hel, bw.unholsterbone_offset_hel, 1e-3f, what + " hand");
        expectnearaxes(tw.holsterbone_xyzaxes_hel_vec, bw.holsterbone_xyzaxes_hel_vec, what + " holster");
        expectnearaxes(tw.unholsterbone_xyzaxes_hel_vec, bw.unholsterbone_xyzaxes_hel_vec, what + " hand");
        expectsamemesh(paths, t, tw.weaponmesh, b, bw.weaponmesh, what);
    }
    // Templates by name: the text build reads the packs in its own file order.
    ASSERT_EQ(t.worldammunitionpacks_vec.size(), b.worldammunitionpacks_vec.size());
    for (const CAmmunitionPackProperties& bp : b.worldammunitionpacks_vec) {
        const auto tp = std::find_if(t.worldammunitionpacks_vec.begin(), t.worldammunitionpacks_vec.end(),
                                     [&](const CAmmunitionPackProperties& p) { return p.name == bp.name; });
        ASSERT_NE(tp, t.worldammunitionpacks_vec.end()) << bp.name;
        EXPECT_EQ(tp->weapontype, bp.weapontype) << bp.name;
        EXPECT_EQ(tp->fullstock, bp.fullstock) << bp.name;
        EXPECT_EQ(paths(t, tp->hudtexid), paths(b, bp.hudtexid)) << bp.name;
        expectsamemesh(paths, t, tp->ammunitionpackmesh, b, bp.ammunitionpackmesh, bp.name);
    }
    auto plain = [&](const auto& tt, const auto& bt, auto mesh) {
        ASSERT_EQ(tt.size(), std::min<std::size_t>(bt.size(), 1));
        if (tt.empty())
            return;
        EXPECT_EQ(tt[0].name, bt[0].name);
        EXPECT_EQ(paths(t, tt[0].hudtexid), paths(b, bt[0].hudtexid)) << bt[0].name;
        expectsamemesh(paths, t, tt[0].*mesh, b, bt[0].*mesh, bt[0].name);
    };
    plain(t.worldsmallhealthpacks_vec, b.worldsmallhealthpacks_vec, &CSmallHealthPackProperties::smallhealthpackmesh);
    plain(t.worldlettersprops_vec, b.worldlettersprops_vec, &CLetterProperties::lettermesh);
    plain(t.worldvaluables_vec, b.worldvaluables_vec, &CValuablesProperties::valuablemesh);

    const CScene::CWorldAccess& tw = t.worldaccess;
    const CScene::CWorldAccess& bw = b.worldaccess;
    expectsameplacements(paths, t, tw.weapons_vec, b, bw.weapons_vec, "placed weapon",
                         [](const auto& x, const auto& y, const std::string& what) {
                             EXPECT_EQ(x.ammunition, y.ammunition) << what;
                             EXPECT_EQ(x.weapontype, y.weapontype) << what;
                         });
    // Placed packs name their template by name: compare the names their indices give.
    ASSERT_EQ(tw.ammunitionpacks_vec.size(), bw.ammunitionpacks_vec.size());
    for (std::size_t i = 0; i < tw.ammunitionpacks_vec.size(); ++i) {
        const auto& x = tw.ammunitionpacks_vec[i];
        const auto& y = bw.ammunitionpacks_vec[i];
        const std::string what = "placed pack " + std::to_string(i);
        EXPECT_EQ(t.worldammunitionpacks_vec[static_cast<std::size_t>(x.propertyindex)].name,
                  b.worldammunitionpacks_vec[static_cast<std::size_t>(y.propertyindex)].name)
            << what;
        EXPECT_EQ(x.position, y.position) << what;
        EXPECT_EQ(std::tie(x.amount, x.weapontype), std::tie(y.amount, y.weapontype)) << what;
        EXPECT_EQ(x.octreenode_index, y.octreenode_index) << what;
        EXPECT_EQ(paths(t, x.texid), paths(b, y.texid)) << what;
        expectsamemesh(paths, t, x.model, b, y.model, what);
    }
    auto none = [](const auto&, const auto&, const std::string&) {};
    expectsameplacements(paths, t, tw.smallhealthpacks_vec, b, bw.smallhealthpacks_vec, "placed health pack", none);
    expectsameplacements(paths, t, tw.valuables_vec, b, bw.valuables_vec, "placed valuable",
                         [](const auto& x, const auto& y, const std::string& what) {
                             EXPECT_EQ(x.worth, y.worth) << what;
                         });
    ASSERT_EQ(tw.letters_vec.size(), bw.letters_vec.size());
    for (std::size_t i = 0; i < tw.letters_vec.size(); ++i) {
        EXPECT_EQ(paths(t, tw.letters_vec[i].contenttexid), paths(b, bw.letters_vec[i].contenttexid)) << i;
        EXPECT_EQ(paths(t, tw.letters_vec[i].texid), paths(b, bw.letters_vec[i].texid)) << i;
    }
}

// The text build and the level file of each sample level make the same scene. Left out:
// the hero's position, which the text mode cannot place, and sniper zones and the civilian
// limit and fixed camera points, which it cannot express at all; the fog, the hero and the items of every level but
// the first, as one set of files serves them all.
TEST_F(LevelBuild, TextAndBinaryBuildsAgree)
{
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        SCOPED_TRACE(level.name);
        const CScene text = load(level.name, levelmode_text);
        const CScene binary = load(level.name, levelmode_binary);
        TexturePaths paths;
        ASSERT_EQ(text.models_vec.size(), binary.models_vec.size());
        for (std::size_t i = 0; i < text.models_vec.size(); ++i)
            expectsameobject(paths, text, text.models_vec[i], binary, binary.models_vec[i], "model " + std::to_string(i));
        ASSERT_EQ(text.scenedoors.size(), binary.scenedoors.size());
        for (std::size_t i = 0; i < text.scenedoors.size(); ++i) {
            const CPhyscAnimModel_Door& t = text.scenedoors[i];
            const CPhyscAnimModel_Door& b = binary.scenedoors[i];
            expectsameobject(paths, text, t.modelex, binary, b.modelex, "door " + std::to_string(i), false);
            EXPECT_EQ(t.axis, b.axis);
            EXPECT_EQ(t.angspeed, b.angspeed);
            EXPECT_EQ(t.maxangle, b.maxangle);
        }
        const bool first = level.name == gamefolder::samplelevels().front().name;
        ASSERT_FALSE(text.octreenodes_vec.empty());
        ASSERT_EQ(text.octreenodes_vec.size(), binary.octreenodes_vec.size());
        for (std::size_t i = 0; i < text.octreenodes_vec.size(); ++i)
            expectsamenode(text.octreenodes_vec[i], binary.octreenodes_vec[i], first, "node " + std::to_string(i));
        EXPECT_EQ(text.lightobjects_vec, binary.lightobjects_vec);
        expectsametemplates(paths, text, binary);
        EXPECT_TRUE(text.auxcams_vec.empty());
        EXPECT_EQ(text.sceneambient, binary.sceneambient);
        EXPECT_EQ(text.atmosphere.fog.enabled, binary.atmosphere.fog.enabled);
        // One fog file, one hero and one set of items serve every text build: the first level's.
        if (first) {
            EXPECT_EQ(text.atmosphere, binary.atmosphere);
            expectsamehero(paths, text, binary);
            expectsameitems(paths, text, binary);
        }
        EXPECT_EQ(paths(text, text.skybox.texid), paths(binary, binary.skybox.texid));
        EXPECT_EQ(paths(text, text.crosshair_texid), paths(binary, binary.crosshair_texid));
        EXPECT_EQ(testsupport::errorboxtexts(), Names{});
    }
}

// Bytes of a file of the working folder; empty when it is missing.
std::vector<std::uint8_t> filebytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!readwholefile(path, bytes))
        bytes.clear();
    return bytes;
}

TEST_F(LevelBuild, BuiltLevelLoadsWithTheSameWorldGrid)
{
    const CScene generated = load("Tolvan2", levelmode_binary);
    ASSERT_TRUE(writefileatomic("levels/Tolvan2/world.gbn", {1, 2, 3}));
    std::string error;
    ASSERT_TRUE(levelbuild::buildlevel(*app, "Tolvan2", error)) << ::testing::PrintToString(testsupport::errorboxtexts());
    EXPECT_EQ(error, "");
    EXPECT_TRUE(app->gameworld.models_vec.empty());
    EXPECT_FALSE(fs::exists("levels/Tolvan2/world.gbn"));
    EXPECT_NE(filebytes("levels/Tolvan2/level.lbn"), generated::bytes("levels/Tolvan2/level.lbn"));
    CScene built = load("Tolvan2", levelmode_binary);
    // The grid the next start bakes from each file.
    CScene baked = generated;
    ASSERT_TRUE(buildworldgrid(built));
    ASSERT_TRUE(buildworldgrid(baked));
    EXPECT_FALSE(built.worldgrid.cells_vec.empty());
    EXPECT_EQ(encodeworldgrid(built.worldgrid), encodeworldgrid(baked.worldgrid));
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
}

// A .tga header of 65535 x 65535 pixels of 32 bits, and a little of its pixels.
std::string levelbuildhugetga()
{
    std::string header(18, '\0');
    header[2] = 2;
    header[12] = header[13] = header[14] = header[15] = static_cast<char>(0xff);
    header[16] = 32;
    return header + std::string(100, '\0');
}

// Bytes no reader can make sense of.
std::string levelbuildnoise()
{
    std::string noise;
    for (int i = 0; i < 5000; ++i)
        noise.push_back(static_cast<char>((i * 37 + i / 7) & 0xff));
    return noise;
}

// A damaged or missing authoring file: the build is refused with the import's message and
// the level's files stay as they were, also where the game's own text load would only show
// the message and go on (an item without its mesh, a civilian template left out, a hero
// without a motion his rules name), and where it would read past the damage in silence (a
// value that is no number, a count the records disagree with, a file cut short, a record
// out of sequence, an object passed over, an image that cannot be loaded, a path that is no
// file). The tool's line names the file the message came from.
TEST_F(LevelBuild, DamagedAuthoringTextIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        std::string file;
        std::string from = {}, to = {};
        std::string message;
        std::string appended = {};
        bool removed = false;   // the file is taken away instead
        bool gamegoeson = false; // the game's own text load shows the message and loads the rest
        std::string reason = {}; // also in the message
        std::string named = {};  // the file the tool's line names, when not `file`
        std::size_t boxes = 1;
        std::function<std::string(const std::string&)> edit = {}; // the damage, when not from-to
        bool pipe = false;       // the file becomes a named pipe
    };
    const std::string model = "levels/Tolvan2/models/0_grass.txt";
    const std::string door = "levels/Tolvan2/doors/0_PhyscAnimModel_Door.txt";
    const std::string cfg = "levels/Tolvan2/cfg.txt";
    // The first brazier's files, whatever number the yard's models give it.
    const auto firstbrazier = [&](const std::string& suffix) {
        std::string first;
        for (const auto& entry : fs::directory_iterator(folder.path() / "levels/Tolvan2/models")) {
            const std::string path = "levels/Tolvan2/models/" + entry.path().filename().string();
            if (path.ends_with("_brazier" + suffix) && (first.empty() || path < first))
                first = path;
        }
        return first;
    };
    const std::string billboards = firstbrazier("_billboards.txt");
    ASSERT_FALSE(billboards.empty());
    const std::string emitters = firstbrazier("_emitters.txt");
    const std::string civilian = "npc_templates/old_man/old_man.txt";
    const std::string grass = "images/yard_grass.tga";
    const auto unreadable = [](const std::string& file) { return "Bad authoring text: " + file + ", line "; };
    const auto half = [](const std::string& text) { return text.substr(0, text.size() / 2); };
    const auto whole = [](std::string text) { return [text](const std::string&) { return text; }; };
    // The count line's own number goes with the sample body's size; the damage sets it whatever it was.
    const auto withcountline = [](std::string text, const std::string& key, int count) {
        const std::size_t at = text.find(key);
        if (at != std::string::npos)
            text.replace(at, text.find('\n', at) - at, key + std::to_string(count));
        return text;
    };
    const std::vector<Case> cases{
        {"face index out of range", model, "*MESH_FACE 0:\tA:\t0 ", "*MESH_FACE 0:\tA:\t99999 ",
         "Bad mesh data: " + model + ", face 0: vertex index 99999 is not below"},
        {.what = "missing model file",
         .file = "levels/Tolvan2/cfg.txt",
         .from = model,
         .to = "levels/Tolvan2/models/none.txt",
         .message = "Unable to open model file \"levels/Tolvan2/models/none.txt\"",
         .named = "levels/Tolvan2/models/none.txt"},
        {"no lights line", "levels/Tolvan2/cfg.txt", "*LIGHTS_COUNT", "*LIGHTS",
         "Bad level configuration: levels/Tolvan2/cfg.txt, no *LIGHTS_COUNT line"},
        {"more lights than named", "levels/Tolvan2/cfg.txt", "*LIGHTS_COUNT ", "*LIGHTS_COUNT 9",
         "Bad level configuration: levels/Tolvan2/cfg.txt, *LIGHTS_COUNT declares 9"},
        {"model without its ambient line", model, "*SCENE_AMBIENT_STATIC", "*SCENE_AMBIENT",
         "Bad mesh data: " + model + ", no *SCENE_AMBIENT_STATIC line"},
        // The vertex's first coordinate goes far out; the file holds no grid, but the level
        // could never have one.
        {"far vertex", model, "*MESH_VERTEX 0\t", "*MESH_VERTEX 0\t-690000 ", "Bad level data: the level is 69"},
        // Bytes enough for the count in the file itself, but far past what the import may hold.
        {"more faces than the import may hold", model, "*MESH_NUMFACES ", "*MESH_NUMFACES 400000\n# ",
         "Vec too large, -tmpmodel->model.trifaces_vec", "# " + std::string(410000, 'x') + "\n"},
        {.what = "an item's material file missing",
         .file = "healthpack_material.txt",
         .message = "Bad mesh data: healthpack_material.txt, the material file cannot be opened",
         .removed = true,
         .gamegoeson = true},
        {.what = "a weapon with more faces declared than given",
         .file = "AK.env",
         .from = "*MESH_NUMFACES 36",
         .to = "*MESH_NUMFACES 999",
         .message = "Bad mesh data: AK.env, *MESH_NUMFACES declares 999",
         .gamegoeson = true},
        {.what = "a civilian's motion file missing",
         .file = "npc_templates/old_man/NPC_STATIONARY_2.ano",
         .message = "Bad character data: npc_templates/old_man/NPC_STATIONARY_2.ano, the motion file cannot be opened",
         .removed = true,
         .gamegoeson = true},
        {.what = "a hero motion the rules name missing",
         .file = "ST_FALLING.ano",
         .message = "Bad character data: animofile.rtf, names a motion no file holds: ST_FALLING.ano",
         .removed = true,
         .gamegoeson = true},
        // Numbers that are none, or none of their type: the field would keep what it held.
        {.what = "a word for a node position", .file = door, .from = "*TM_POS 700", .to = "*TM_POS abc",
         .message = unreadable(door), .reason = "\"abc\" is not a finite float"},
        {.what = "nan for a door's speed", .file = door, .from = "*anglevelopersec 2", .to = "*anglevelopersec nan",
         .message = unreadable(door), .reason = "\"nan\" is not a finite float"},
        {.what = "inf for a weapon's ammunition", .file = "AK.env", .from = "*MAX_AMMU 30", .to = "*MAX_AMMU inf",
         .message = unreadable("AK.env"), .reason = "\"inf\" is not a 32-bit integer"},
        {.what = "1e308 for a vertex", .file = door, .from = "*MESH_VERTEX 0\t700", .to = "*MESH_VERTEX 0\t1e308",
         .message = unreadable(door), .reason = "\"1e308\" is not a finite float"},
        {.what = "a megabyte of digits for a motion key", .file = "ST_STAND.ano", .from = "*CONTROL_TCB_ROT_KEY 4801",
         .to = "*CONTROL_TCB_ROT_KEY " + std::string(1 << 20, '9'), .message = unreadable("ST_STAND.ano"),
         .reason = "is past the range of a 32-bit integer"},
        {.what = "a count that wraps", .file = "AK.env", .from = "*DECALS_COUNT 1", .to = "*DECALS_COUNT 4000000000",
         .message = unreadable("AK.env"), .reason = "\"4000000000\" is past the range of a 32-bit integer"},
        // Counts the records disagree with.
        {.what = "fewer models counted than listed", .file = cfg,
         .message = "Bad level configuration: " + cfg + ", *MODELS_COUNT declares 10 names, the list gives more",
         .edit = [withcountline](const std::string& text) { return withcountline(text, "*MODELS_COUNT ", 10); }},
        {.what = "a negative count of lights", .file = cfg, .from = "*LIGHTS_COUNT ", .to = "*LIGHTS_COUNT -",
         .message = unreadable(cfg) + "1, *LIGHTS_COUNT -5 is no count"},
        {.what = "fewer billboards counted than given", .file = billboards, .from = "*BILLBOARDS_COUNT\t2",
         .to = "*BILLBOARDS_COUNT\t1", .message = unreadable(billboards),
         .reason = "*BILLBOARDS_COUNT 1 where the file holds more *FADE records"},
        {.what = "fewer emitters counted than given", .file = emitters, .from = "*PARTICLEEMITTERS_COUNT\t1",
         .to = "*PARTICLEEMITTERS_COUNT\t0", .message = unreadable(emitters),
         .reason = "*PARTICLEEMITTERS_COUNT 0 where the file holds more *GESTATIONPERIOD records"},
        {.what = "more rule records counted than given", .file = "animofile.rtf", .from = "motions 113",
         .to = "motions 200", .message = unreadable("animofile.rtf"), .reason = "the file ends inside a record"},
        {.what = "fewer rule records counted than given", .file = "animofile.rtf", .from = "motions 113",
         .to = "motions 50", .message = unreadable("animofile.rtf"),
         .reason = "the file declares 50 motions and holds more"},
        {.what = "fewer weighted bones counted than given", .file = "vertweightdata.wei", .from = "numberBones 33",
         .to = "numberBones 20",
         .message = "Bad character data: vertweightdata.wei, numberBones declares 20 bones, the file holds more"},
        {.what = "fewer weighted vertices counted than given", .file = "vertweightdata.wei",
         .message = "Bad character data: vertweightdata.wei, vertexCount declares 100 vertices, the file holds more",
         .edit = [withcountline](const std::string& text) { return withcountline(text, "vertexCount ", 100); }},
        {.what = "fewer civilian motions counted than listed", .file = civilian, .from = "*ANIMOTIONFILES_COUNT 108",
         .to = "*ANIMOTIONFILES_COUNT 50",
         .message = "Bad civilian template: " + civilian + ", *ANIMOTIONFILES_COUNT declares 50 files, the file holds more"},
        // The list runs out: the name read past it is empty, and said to be.
        {.what = "more civilian motions counted than listed", .file = civilian, .from = "*ANIMOTIONFILES_COUNT 108",
         .to = "*ANIMOTIONFILES_COUNT 200", .message = unreadable(civilian),
         .reason = "the file ends inside a record", .boxes = 2},
        // Files that end inside a record.
        {.what = "the placements cut short", .file = "worldaccess_data.tmf", .message = unreadable("worldaccess_data.tmf"),
         .reason = "the file ends inside a record", .edit = half},
        {.what = "a light file cut short", .file = "levels/Tolvan2/lights/light0.txt",
         .message = unreadable("levels/Tolvan2/lights/light0.txt"), .reason = "the file ends inside a record",
         .edit = half},
        {.what = "the weights cut short", .file = "vertweightdata.wei", .message = unreadable("vertweightdata.wei"),
         .reason = "the file ends inside a record", .edit = half},
        {.what = "an emitter file cut short", .file = emitters, .message = unreadable(emitters),
         .reason = "the file ends inside a record", .edit = half},
        {.what = "the fog cut short", .file = "levelfogdata.txt", .message = unreadable("levelfogdata.txt"),
         .reason = "the file ends inside a record", .edit = half},
        // Records out of sequence, an object passed over, a bone the bind pose lacks.
        {.what = "a vertex record written twice", .file = model, .from = "*MESH_VERTEX 2\t", .to = "*MESH_VERTEX 1\t",
         .message = unreadable(model), .reason = "*MESH_VERTEX 1 where 2 is next"},
        {.what = "a second object in a model file", .file = model,
         .message = "Bad mesh data: " + model + ", a second *GEOMOBJECT",
         .edit = [](const std::string& text) { return text + text; }},
        {.what = "a bone the bind pose lacks", .file = "ST_STAND.ano",
         .message = "Bad character data: ST_STAND.ano, bone 33: \"Bip01 Extra\" where the bind pose POSITION0.ano has no bone",
         .edit = [](const std::string& text) {
             const std::size_t first = text.find("*GEOMOBJECT"), second = text.find("*GEOMOBJECT", first + 1);
             std::string bone = text.substr(first, second - first);
             for (std::size_t at; (at = bone.find("Bip01 Pelvis")) != std::string::npos;)
                 bone.replace(at, 12, "Bip01 Extra");
             return text + bone;
         }},
        // Images the level names that cannot be loaded.
        {.what = "a material's image missing", .file = grass, .message = "Could not open the tga file",
         .removed = true, .boxes = 2},
        {.what = "a material's image of noise", .file = grass, .message = "Null pImage", .edit = whole(levelbuildnoise())},
        {.what = "a material's image cut short", .file = grass, .message = "Could not open the tga file",
         .boxes = 2, .edit = half},
        {.what = "a material's image of 65535 x 65535", .file = grass, .message = "Could not open the tga file",
         .boxes = 2, .edit = whole(levelbuildhugetga())},
        {.what = "the sky's image missing", .file = "images/sky_day.tga", .message = "Could not open the tga file",
         .removed = true, .boxes = 2},
        // Paths that are no file to read: refused before they are opened.
        {.what = "a device for a model", .file = cfg, .from = model, .to = "/dev/zero",
         .message = "Cannot read \"/dev/zero\": not a regular file", .named = "/dev/zero", .boxes = 2},
        {.what = "a named pipe for a model", .file = model,
         .message = "Cannot read \"" + model + "\": not a regular file", .boxes = 2, .pipe = true},
        // Messages whose text names no file: the tool's line does.
        {.what = "a light file missing", .file = cfg, .from = "lights/light0.txt", .to = "lights/none.txt",
         .message = "Unable to open light file", .named = "levels/Tolvan2/lights/none.txt"},
        {.what = "a billboard file missing", .file = billboards, .message = "Error Loading Model Bill Board file",
         .removed = true},
        {.what = "a weapon's emitter file missing", .file = "AK_emitters.txt",
         .message = "Error Loading Weapon Emitter Bill Board file", .removed = true},
        {.what = "a placement naming no weapon", .file = "worldaccess_data.tmf", .from = "WEAPON-UZI-",
         .to = "WEAPON-NOSUCH-", .message = "Error loading world accessories at: loadworldaccessories()"},
    };
    ASSERT_TRUE(writefileatomic("levels/Tolvan2/world.gbn", {1, 2, 3}));
    const std::vector<std::uint8_t> level = filebytes("levels/Tolvan2/level.lbn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string original = folder.readtext(c.file);
        ASSERT_FALSE(original.empty());
        if (c.removed) {
            ASSERT_TRUE(fs::remove(c.file));
        } else if (c.pipe) {
            ASSERT_TRUE(fs::remove(c.file));
            ASSERT_EQ(::mkfifo(c.file.c_str(), 0600), 0);
        } else if (c.edit) {
            const std::string damaged = c.edit(original);
            folder.write(c.file, std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
        } else {
            std::string damaged = original;
            const std::size_t at = damaged.find(c.from);
            ASSERT_NE(at, std::string::npos);
            damaged.replace(at, c.from.size(), c.to);
            damaged += c.appended;
            folder.write(c.file, std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
        }
        platform::headless::clearmessageboxes();
        std::string error;
        EXPECT_FALSE(levelbuild::buildlevel(*app, "Tolvan2", error));
        const Names messages = testsupport::errorboxtexts();
        ASSERT_EQ(messages.size(), c.boxes) << ::testing::PrintToString(messages);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        std::vector<FileFault> faults = filefaults();
        const std::string line = levelbuild::withitsfile(messages[0], faults);
        EXPECT_NE(line.find(c.named.empty() ? c.file : c.named), std::string::npos) << line;
        EXPECT_EQ(filebytes("levels/Tolvan2/level.lbn"), level);
        EXPECT_EQ(filebytes("levels/Tolvan2/world.gbn"), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(app->gameworld.models_vec.empty());
        if (c.gamegoeson) {
            platform::headless::clearmessageboxes();
            EXPECT_TRUE(loadleveltext(*app, "Tolvan2", false));
            EXPECT_EQ(testsupport::errorboxtexts(), messages);
            EXPECT_FALSE(app->gameworld.models_vec.empty());
            unloadlevel(*app);
        }
        fs::remove(c.file);
        folder.write(c.file, std::vector<std::uint8_t>(original.begin(), original.end()));
    }
}

// A grid that cannot be taken away fails the build before the level file is touched, so the
// old level and its grid still agree.
TEST_F(LevelBuild, AGridThatCannotGoLeavesTheOldLevel)
{
    fs::create_directories("levels/Tolvan2/world.gbn/held");
    const std::vector<std::uint8_t> level = filebytes("levels/Tolvan2/level.lbn");
    std::string error;
    EXPECT_FALSE(levelbuild::buildlevel(*app, "Tolvan2", error));
    EXPECT_EQ(error.rfind("Cannot remove levels/Tolvan2/world.gbn", 0), 0u) << error;
    EXPECT_EQ(filebytes("levels/Tolvan2/level.lbn"), level);
    fs::remove_all("levels/Tolvan2/world.gbn");
}

// A civilian template written as text reads back as the same kind, motion changes and body.
TEST_F(LevelBuild, CivilianTemplatesReadBackFromTheirText)
{
    CScene written;
    CMaps skin("images/hero_cloth.tga");
    skin.texid = 7;
    written.maps_vec.push_back(skin);
    CNPC_Template templ;
    templ.npctype = 3;
    templ.animmodel = samplehero::makehero({}, skin.texid);
    templ.autoanimchange.isactive = 1;
    templ.autoanimchange.israndomactive = 1;
    CNPC::CAutoAnimChange::CAnimChangeData change;
    change.randomchoosing = 1;
    change.bodypartid = 2;
    change.animo0ofchange = ST_STAND;
    change.changeanims_vec = {ST_LEFT_TURN, ST_RIGHT_TURN};
    templ.autoanimchange.animchangedata_vec.push_back(change);
    written.NPC_templates_vec.push_back(templ);
    // A second one of the same kind has no file of its own.
    written.NPC_templates_vec.push_back(templ);
    fs::remove_all("npc_templates");
    for (const authoringtext::TextFile& file : authoringtext::civilianfiles(written))
        ASSERT_TRUE(authoringtext::writetext(file.path, file.text)) << file.path;

    CScene read;
    loadnpctemplates(read, npctemplatefiles());
    EXPECT_EQ(testsupport::errorboxtexts(), Names{});
    ASSERT_EQ(read.NPC_templates_vec.size(), 1u);
    const CNPC_Template& back = read.NPC_templates_vec.front();
    EXPECT_EQ(back.npctype, templ.npctype);
    EXPECT_EQ(back.autoanimchange.isactive, 1);
    EXPECT_EQ(back.autoanimchange.israndomactive, 1);
    ASSERT_EQ(back.autoanimchange.animchangedata_vec.size(), 1u);
    const auto& rule = back.autoanimchange.animchangedata_vec.front();
    EXPECT_EQ(std::tie(rule.randomchoosing, rule.bodypartid, rule.animo0ofchange, rule.changeanims_vec),
              std::tie(change.randomchoosing, change.bodypartid, change.animo0ofchange, change.changeanims_vec));
    const CAnimModel& body = back.animmodel;
    ASSERT_EQ(body.bones_vec.size(), templ.animmodel.bones_vec.size());
    for (std::size_t b = 0; b < body.bones_vec.size(); ++b) {
        EXPECT_EQ(body.bones_vec[b].name, templ.animmodel.bones_vec[b].name);
        EXPECT_EQ(body.bones_vec[b].animotions_vec.size(), templ.animmodel.bones_vec[b].animotions_vec.size());
    }
    EXPECT_EQ(body.modelpos0.verts_vec, templ.animmodel.modelpos0.verts_vec);
    EXPECT_EQ(body.animposehelpers.size(), templ.animmodel.animposehelpers.size());
    EXPECT_TRUE(body.animodata_vec.empty());
}

} // namespace

} // namespace GAME_TEST_FILE
