/*
 * Turns a character held in memory into the text files it can be loaded from: a bind pose, a file
 * for each named motion, the skin with its weights, and the pose helpers. charactertext does the
 * shared work, finding parents and bind positions once and handing both to track for each bone of
 * each file. herofiles adds the key rules to that, and civilianfiles runs it for each kind of
 * townsperson and writes a template file naming the paths it returned. Times and angles go through
 * exporterticks and exporterangles, which invert the reader's conversions.
 */
#include "tools/heroauthoring.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "anim/animotions.h"
#include "import/leveltext.h"
#include "npc/npc.h"
#include "tools/levelauthoring.h"

namespace authoringtext {

namespace {

constexpr const char* kPelvis = "Bip01 Pelvis";
// The reader's degree in radians, a float as it multiplies by it.
constexpr double kDegree = static_cast<double>(0.017453292f);

// The quaternion the reader makes of angles (radians, engine order), in double.
std::array<double, 4> halfangles(double a, double b, double c)
{
    // The product of the turn b about y, c about z and a about x, in that order, stored as w, x,
    // y, z. exporterangles takes its matrix terms from the same order, so the two must change
    // together.
    const double ca = std::cos(a / 2.0), sa = std::sin(a / 2.0);
    const double cb = std::cos(b / 2.0), sb = std::sin(b / 2.0);
    const double cc = std::cos(c / 2.0), sc = std::sin(c / 2.0);
    return {ca * cb * cc - sa * sb * sc, sa * cb * cc + ca * sb * sc, ca * sb * cc + sa * cb * sc,
            ca * cb * sc - sa * sb * cc};
}

// Each bone's parent in the tree the children lists make; -1 for the root.
std::vector<std::int32_t> parents(const CAnimModel& hero)
{
    // A bone that no list names keeps -1 and counts as a root. A child index past the bones is
    // passed over, and if two bones list the same child the later one wins.
    std::vector<std::int32_t> parent(hero.bones_vec.size(), -1);
    for (std::size_t b = 0; b < hero.bones_vec.size(); ++b)
        for (std::uint32_t child : hero.bones_vec[b].children)
            if (child < parent.size())
                parent[child] = static_cast<std::int32_t>(b);
    return parent;
}

// Settles bones in rounds, because a child may stand before its parent in the list. With bone 2
// under root 0 and bone 1 under bone 2, the first round settles 0 and 2, the second settles 1.
// Each round settles at least one more level of a tree, so as many rounds as bones is enough, and
// a loop of parents cannot hang it.
std::vector<CVector3f> bindpositions(const CAnimModel& hero, const std::vector<std::int32_t>& parent)
{
    std::vector<CVector3f> at(hero.bones_vec.size());
    std::vector<bool> done(at.size(), false);
    for (std::size_t round = 0; round < at.size(); ++round)
        for (std::size_t b = 0; b < at.size(); ++b) {
            if (done[b])
                continue;
            // A root stays at the origin and its own offset is not added, so the positions below
            // it are relative to it.
            if (parent[b] < 0) {
                done[b] = true;
            } else if (done[static_cast<std::size_t>(parent[b])]) {
                at[b] = at[static_cast<std::size_t>(parent[b])] + hero.bones_vec[b].offset;
                done[b] = true;
            }
        }
    return at;
}

// Leaves *GEOMOBJECT and *TM_ANIMATION open for track, which writes the keys and the closing
// braces. The rows are the identity, so the node holds no turn, and `at` is the summed position,
// not the offset from the parent.
void header(std::ostringstream& o, const CAnimModel& hero, std::size_t b, const std::vector<std::int32_t>& parent,
            const CVector3f& at)
{
    const std::string& name = hero.bones_vec[b].name;
    o << "*GEOMOBJECT {\n\t*NODE_NAME " << name << "\n";
    if (parent[b] >= 0)
        o << "\t*NODE_PARENT " << hero.bones_vec[static_cast<std::size_t>(parent[b])].name << "\n";
    o << "\t*NODE_TM {\n\t\t*NODE_NAME " << name << "\n\t\t*TM_ROW0 1\t0\t0\n\t\t*TM_ROW1 0\t1\t0\n"
      << "\t\t*TM_ROW2 0\t0\t1\n\t\t*TM_POS " << exporterpoint(at) << "\n\t*ENDNODE_TM\n\t}\n\t*TM_ANIMATION {\n";
}

// One bone's tracks of one motion. Times count from each track's first key.
std::string track(const CAnimModel& hero, std::size_t b, const CAnimotion* motion,
                  const std::vector<std::int32_t>& parent, const CVector3f& at)
{
    // A null motion gives the rest track, used by the pose file and by bones lacking a motion: no
    // position or scale keys, and one default rotation key.
    std::ostringstream o;
    header(o, hero, b, parent, at);
    const bool pelvis = hero.bones_vec[b].name == kPelvis;
    o << "\t\t*CONTROL_POS_TCB {\n";
    if (motion)
        for (const CPosKey& k : motion->transforms.animpos.poskeys)
            o << "\t\t\t*CONTROL_TCB_POS_KEY " << exporterticks(k.time) << "\t" << exporterpoint(k.pos) << "\n";
    o << "\t\t}\n";
    if (pelvis)
        o << "\t\t*ROTPROPDATA {\n\t\t\t*PROPLEGBONES " << int(motion ? motion->transforms.animrot.proplegbones : 1)
          << "\n\t\t\t*PROPTORSOBONE " << int(motion ? motion->transforms.animrot.proptorsobone : 1) << "\n\t\t}\n";
    o << "\t\t*CONTROL_ROT_TCB {\n";
    const std::vector<CRotKey> rest{CRotKey{}};
    for (const CRotKey& k : motion ? motion->transforms.animrot.rotkeys.get() : rest) {
        o << "\t\t\t*CONTROL_TCB_ROT_KEY " << exporterticks(k.time) << "\t";
        // Flag and marker stand before the angles on the pelvis alone, so its key lines have two
        // more columns than those of other bones.
        if (pelvis)
            o << int(k.flag) << "\t" << int(k.marker) << "\t";
        const std::array<double, 3> e = exporterangles(k.rot);
        o << real(static_cast<float>(e[0])) << "\t" << real(static_cast<float>(e[1])) << "\t"
          << real(static_cast<float>(e[2])) << "\n";
    }
    o << "\t\t}\n\t\t*CONTROL_SCALE_TCB {\n";
    // The exporter's y and z are swapped against the engine's, as in the angles, but a scale has
    // no direction and so takes no minus sign.
    if (motion)
        for (const CScaleKey& k : motion->transforms.animscale.scalekeys)
            o << "\t\t\t*CONTROL_TCB_SCALE_KEY " << exporterticks(k.time) << "\t" << real(k.scale.x) << "\t"
              << real(k.scale.z) << "\t" << real(k.scale.y) << "\n";
    o << "\t\t}\n\t}\n}\n";
    return o.str();
}

std::string skinmeshtext(const CModel& m, const std::string& material)
{
    return "*3DSMAX_ASCIIEXPORT\t200\n*GEOMOBJECT {\n\t*NODE_NAME " + (m.name.empty() ? std::string("body") : m.name) +
           "\n" + matfileblock(material) +
           "\t*NODE_TM\n\t*TM_ROW0 1\t0\t0\n\t*TM_ROW1 0\t1\t0\n\t*TM_ROW2 0\t0\t1\n\t*TM_POS 0\t0\t0\n"
           "\t*ENDNODE_TM\n\t*MESH {\n" +
           meshlists(m, false) + "\t*MESH_NORMALS {\n\t}\n*ENDMESH\n*ENDGEOMOBJECT\n";
}

// The bones hold lists of vertices while the file wants a list of bones for each vertex, so the
// lists are turned round. If bone 2 holds vertex 7 at 0.25 and bone 5 holds it at 0.75, vertex 7
// gets a count of 2 and the pairs for bones 2 and 5, in that order.
std::string weightstext(const CAnimModel& hero)
{
    std::ostringstream o;
    o << "numberBones " << hero.bones_vec.size() << "\n";
    for (std::size_t b = 0; b < hero.bones_vec.size(); ++b)
        o << "[boneName] " << hero.bones_vec[b].name << "\n[boneID] " << b << "\n";
    // Each vertex's weights in bone order.
    std::vector<std::vector<std::pair<std::size_t, float>>> weights(hero.modelpos0.verts_vec.size());
    for (std::size_t b = 0; b < hero.bones_vec.size(); ++b)
        for (const CVertsData& v : hero.bones_vec[b].influencedverts_vec)
            if (v.vertexindex < weights.size())
                weights[v.vertexindex].emplace_back(b, v.weight);
    o << "vertexCount " << weights.size() << "\n";
    // The lines carry no vertex number, only their order, so a vertex without weights still gets
    // its two lines, with a count of 0.
    for (const auto& vertex : weights) {
        o << "vertexWeightCount " << vertex.size() << "\nvertexWeight";
        for (const auto& [bone, weight] : vertex)
            o << " " << bone << "," << real(weight);
        o << "\n";
    }
    return o.str();
}

// The origin helper, then the six points.
std::string helpertext(const CAnimPoseHelpers& helpers)
{
    std::ostringstream o;
    for (int i = 0; i < 7; ++i)
        o << "*HELPEROBJECT {\n\t*NODE_NAME \"Point0" << i << "\"\n\t*NODE_TM {\n\t\t*TM_POS "
          << (i == 0 ? std::string("0\t0\t0") : exporterpoint(helpers.points[static_cast<std::size_t>(i - 1)]))
          << "\n\t}\n\t*BOUNDINGBOX_MIN -1\t-1\t-1\n}\n";
    return o.str();
}

std::string motionword(std::int32_t id)
{
    const std::string_view name = animotionname(id);
    return name.empty() ? std::string("NONE") : std::string(name);
}

// The body is built first because the count at the top must cover just the motions written: of
// five motions with two nameless, the file says 3. Each list inside also has its count in front,
// so the two must change together.
std::string rulestext(const CAnimModel& hero)
{
    std::ostringstream body;
    std::size_t records = 0;
    for (const CAnimotion_Data& data : hero.animodata_vec) {
        // Skipping a nameless motion drops its rules as well, while a nameless motion inside a
        // kept rule becomes NONE.
        if (animotionname(data.animoid).empty())
            continue;
        ++records;
        body << "-- motion --\nname " << animotionname(data.animoid) << "\nturn " << int(data.turnallowed)
             << "\nrules " << data.pressedkeyssettings_vec.size() << "\n";
        for (const CPressedKeysSettings& rule : data.pressedkeyssettings_vec) {
            body << motionword(rule.instepanimoid) << "\n" << motionword(rule.legsanimoid) << "\nkeys "
                 << rule.pressedkeys_vec.size() << "\n";
            for (const std::string& key : rule.pressedkeys_vec)
                body << key << "\n";
            body << "-- tests --\ntests " << rule.colltestconfigdata_vec.size() << "\n";
            for (const auto& test : rule.colltestconfigdata_vec)
                body << "index " << test.index << "\nvalue " << int(test.value) << "\n";
            body << "-- calls --\ncalls " << rule.funccalls_vec.size() << "\n";
            for (std::int32_t call : rule.funccalls_vec)
                body << "call " << call << "\n";
            body << "-- flags --\nimmediate " << int(rule.immediate) << "\nenabled " << int(rule.enabled)
                 << "\ninstep " << int(rule.needsinstep) << "\n";
        }
    }
    return "motions " + std::to_string(records) + "\n" + body.str();
}

} // namespace

// Reads the three angles off the rotation matrix of a normalised copy of q. For a quarter turn
// about y, w and y are 0.7071, so r20 is -1, r00 is 0 and b is 90 degrees; the result is 0, 0, 90,
// as the engine's y is the exporter's third angle.
std::array<double, 3> exporterangles(const CQuaternion& q)
{
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    // A zero quaternion cannot be normalised and is taken as no turn.
    const double qw = n > 0.0 ? w / n : 1.0, qx = n > 0.0 ? x / n : 0.0, qy = n > 0.0 ? y / n : 0.0,
                 qz = n > 0.0 ? z / n : 0.0;
    // The reader turns about y, then z, then x: the matrix's terms that give each angle.
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz), r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz), r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    double a = std::atan2(-r12, r11);
    const double b = std::atan2(-r20, r00);
    // r10 is the sine of c. Rounding can carry it a hair past 1, where asin would give NaN, so it
    // is clamped.
    const double c = std::asin(std::clamp(r10, -1.0, 1.0));
    // The angles are turned back into a quaternion to compare its sign with the input's. Adding a
    // full turn to a shifts its half angle by 180 degrees, which negates all four terms.
    const std::array<double, 4> back = halfangles(a, b, c);
    // A whole turn more gives the other sign of the same rotation.
    if (back[0] * qw + back[1] * qx + back[2] * qy + back[3] * qz < 0.0)
        a += 2.0 * 3.14159265358979323846;
    // The file's (a, b, c) are read as (a, c, -b).
    return {a / kDegree, -c / kDegree, b / kDegree};
}

// Finds the smallest tick whose time, cut to whole milliseconds, reaches ms. Plain rounding falls
// short: 100 ms is just over 480 ticks, but 480 ticks read back as 99.999996, cut to 99, so 481 is
// returned. A tick is about 0.208 ms, so successive ticks never skip a millisecond.
std::int32_t exporterticks(std::uint32_t ms)
{
    constexpr long double perTick = static_cast<long double>(0.20833332505491078);
    auto back = [&](std::int64_t ticks) { return static_cast<std::int64_t>(static_cast<long double>(ticks) * perTick); };
    std::int64_t ticks = static_cast<std::int64_t>(std::ceil(static_cast<long double>(ms) / perTick));
    // The division may round either way, so the estimate moves down while a lower tick still
    // reaches ms, then up until it does.
    while (ticks > 0 && back(ticks - 1) >= static_cast<std::int64_t>(ms))
        --ticks;
    while (back(ticks) < static_cast<std::int64_t>(ms))
        ++ticks;
    return static_cast<std::int32_t>(ticks);
}

std::vector<CVector3f> herobindpositions(const CAnimModel& hero) { return bindpositions(hero, parents(hero)); }

CharacterText charactertext(const CAnimModel& character, const std::vector<CMaps>& table, const std::string& folder)
{
    CharacterText out;
    std::vector<TextFile>& files = out.files;
    const std::vector<std::int32_t> parent = parents(character);
    const std::vector<CVector3f> at = bindpositions(character, parent);

    std::string pose = "*3DSMAX_ASCIIEXPORT\t200\n";
    for (std::size_t b = 0; b < character.bones_vec.size(); ++b)
        pose += track(character, b, nullptr, parent, at[b]);
    out.posefile = folder + "POSITION0.ano";
    files.push_back({out.posefile, pose});

    // Every bone holds the motions in one order: the root's ids name the files.
    if (!character.bones_vec.empty()) {
        const std::vector<CAnimotion>& motions = character.bones_vec.front().animotions_vec;
        for (std::size_t m = 0; m < motions.size(); ++m) {
            // A motion without a file name is skipped, so indexes into motionfiles need not match
            // those of the motion list.
            const std::string file = animotionfilename(motions[m].id);
            if (file.empty())
                continue;
            std::string text = "*3DSMAX_ASCIIEXPORT\t200\n";
            for (std::size_t b = 0; b < character.bones_vec.size(); ++b) {
                // A bone with fewer motions than the first bone gets the rest track, so that each
                // file still lists the whole skeleton.
                const std::vector<CAnimotion>& own = character.bones_vec[b].animotions_vec;
                text += track(character, b, m < own.size() ? &own[m] : nullptr, parent, at[b]);
            }
            out.motionfiles.push_back(folder + file);
            files.push_back({out.motionfiles.back(), text});
        }
    }

    const CModel& skin = character.modelpos0;
    std::string material;
    if (!skin.textures_vec.empty() && !skin.textures_vec[0].texturesex_vec.empty()) {
        material = folder + "skinmesh_material.txt";
        files.push_back({material, materialtext(table, skin)});
    }
    out.skinmeshfile = folder + "skinmesh.msh";
    files.push_back({out.skinmeshfile, skinmeshtext(skin, material)});
    out.weightfile = folder + "vertweightdata.wei";
    files.push_back({out.weightfile, weightstext(character)});
    const std::vector<std::string> helpers = helperfiles();
    for (std::size_t i = 0; i < helpers.size() && i < character.animposehelpers.size(); ++i) {
        out.helperfiles.push_back(folder + helpers[i]);
        files.push_back({out.helperfiles.back(), helpertext(character.animposehelpers[i])});
    }
    return out;
}

std::vector<TextFile> herofiles(const CAnimModel& hero, const std::vector<CMaps>& table)
{
    std::vector<TextFile> files = charactertext(hero, table, "").files;
    files.push_back({"animofile.rtf", rulestext(hero)});
    return files;
}

std::vector<TextFile> civilianfiles(const CScene& scene)
{
    static const char* const kinds[] = {"OLD_MAN", "OLD_WOMAN", "YOUNG_MAN", "YOUNG_WOMAN", "CHILD"};
    const std::vector<std::string>& paths = npctemplatefiles();
    std::vector<TextFile> files;
    std::vector<bool> written(paths.size(), false);
    // A second template of a kind would write the same paths again, so just the first is kept; a
    // kind outside the path list is skipped.
    for (const CNPC_Template& templ : scene.NPC_templates_vec) {
        if (templ.npctype < 0 || static_cast<std::size_t>(templ.npctype) >= paths.size() ||
            written[static_cast<std::size_t>(templ.npctype)])
            continue;
        written[static_cast<std::size_t>(templ.npctype)] = true;
        const std::string& path = paths[static_cast<std::size_t>(templ.npctype)];
        // Keeps the path up to and including its last slash, so a/b/c.txt gives a/b/. Without a
        // slash rfind gives npos, and adding 1 wraps it to 0, which leaves an empty folder.
        CharacterText character = charactertext(templ.animmodel, scene.maps_vec, path.substr(0, path.rfind('/') + 1));
        std::ostringstream o;
        o << "*NPCTYPE " << kinds[templ.npctype] << "\n*POS0FILE " << character.posefile << "\n*SKINMESHFILE "
          << character.skinmeshfile << "\n*VERTWEIGHTDATAFILE " << character.weightfile
          << "\n*ANIMOTIONFILES_COUNT " << character.motionfiles.size() << "\n";
        for (const std::string& motion : character.motionfiles)
            o << "*FILE " << motion << "\n";
        o << "*HELFILES_COUNT " << character.helperfiles.size() << "\n";
        for (const std::string& helper : character.helperfiles)
            o << "*FILE " << helper << "\n";
        const CNPC::CAutoAnimChange& change = templ.autoanimchange;
        o << "*ISACTIVE " << int(change.isactive) << "\n*ISRANDOMACTIVE " << int(change.israndomactive)
          << "\n*ANIMCHANGEDATA_COUNT " << change.animchangedata_vec.size() << "\n";
        for (const auto& rule : change.animchangedata_vec) {
            o << "*RANDOMCHOOSING " << int(rule.randomchoosing) << "\n*BODYPARTID " << rule.bodypartid
              << "\n*ANIMO0OFCHANGE " << motionword(rule.animo0ofchange) << "\n*CHANGEANIMS_COUNT "
              << rule.changeanims_vec.size() << "\n";
            for (std::int32_t motion : rule.changeanims_vec)
                o << "*ANIM " << motionword(motion) << "\n";
        }
        files.insert(files.end(), character.files.begin(), character.files.end());
        files.push_back({path, o.str()});
    }
    return files;
}

} // namespace authoringtext
