/*
 * Builds a scene that holds item templates and two empty octree nodes, then adds placements to it,
 * keeping two records in step: the vector of the item's kind and the index list of the node it
 * lies in. The kind is chosen at run time, so the shared work sits in templates: visitplacements
 * hands them the vector of that kind, and itemkindlist gives the member pointer to the matching
 * list in a node. The level has to exist first, because a placement indexes a node and a weapon
 * usually reads its template. The checking functions read the scene back after a test has changed
 * it.
 */
#include "tests/player/support/pickuplevel.h"

#include <gtest/gtest.h>

#include "tools/samplelevels.h"

namespace pickuptest {

namespace {

// Links the placement and its node both ways and returns the placement's index. With one item of a
// kind in node 1, the next one put in node 0 gets placement index 1 but slot 0. `node` is not
// range-checked.
template <class Placement>
std::size_t append(CScene& scene, std::vector<Placement>& list, std::int32_t kind, std::size_t node,
                   std::int32_t templ)
{
    std::vector<std::uint32_t>& entries = scene.octreenodes_vec[node].*itemkindlist(kind).nodelist;
    Placement& item = list.emplace_back();
    item.propertyindex = templ;
    item.octreenode_index = static_cast<std::int32_t>(node);
    // Read before the push below, so the size is the slot the new entry is about to take.
    item.octreenode_slot = static_cast<std::int32_t>(entries.size());
    // A copy builds the draw and texture arrays, as the level load has them.
    static const CModel mesh = samplelevel::makeboxmesh("item", {}, {4, 4, 4}, 1);
    item.model = mesh;
    entries.push_back(static_cast<std::uint32_t>(list.size() - 1));
    return list.size() - 1;
}

// The total and the loop together prove a one-to-one match. Different placements need different
// values at their slots, so they hold different entries, and equal totals then leave no room for a
// stray or doubled one.
template <class Placement>
void expectkindlisted(const CScene& scene, const std::vector<Placement>& list, std::int32_t kind)
{
    std::size_t entries = 0;
    for (const COctreeNode& node : scene.octreenodes_vec)
        entries += (node.*itemkindlist(kind).nodelist).size();
    EXPECT_EQ(entries, list.size()) << "kind " << kind;
    for (std::size_t p = 0; p < list.size(); ++p) {
        const auto& item = list[p];
        // A negative index becomes a huge number in the cast and fails here too. A failed ASSERT
        // leaves this function only; the caller goes on to the next kind.
        ASSERT_LT(static_cast<std::size_t>(item.octreenode_index), scene.octreenodes_vec.size());
        const std::vector<std::uint32_t>& node =
            scene.octreenodes_vec[static_cast<std::size_t>(item.octreenode_index)].*itemkindlist(kind).nodelist;
        ASSERT_LT(static_cast<std::size_t>(item.octreenode_slot), node.size()) << "kind " << kind << " placement " << p;
        EXPECT_EQ(node[static_cast<std::size_t>(item.octreenode_slot)], p) << "kind " << kind;
    }
}

}  // namespace

CScene level()
{
    CScene s;
    s.octreenodes_vec.resize(2);
    for (std::int32_t type = 0; type < 4; ++type) {
        CWeaponProperties& w = s.worldweapons.emplace_back();
        w.weapontype = type;
        w.maxammunition = 10;
        w.hudtexid = static_cast<std::uint32_t>(100 + type);
        w.holsterbone_id = 5;
        w.unholsterbone_id = 25;
        w.healthimpact = 20.9f;
        w.regeneratetime = 300.7f;
        // The position in this table decides the motion id: unholster1_animo gets 1, reload_animo
        // 9 and firing_animo 10. The loop below counts to 10, so its bound must change with the
        // table.
        std::int32_t* const motions[] = {&w.unholster1_animo, &w.unholster2_animo, &w.unholsterpose_animo,
                                         &w.totarget_animo,   &w.targetpose_animo, &w.fromtarget_animo,
                                         &w.holster1_animo,   &w.holster2_animo,   &w.reload_animo,
                                         &w.firing_animo};
        for (std::int32_t m = 0; m < 10; ++m)
            *motions[m] = m + 1;
        w.ammuorigpoint = {9, 9, 9};
        w.holsterbone_offset_hel = {1, 2, 3};
        w.unholsterbone_offset_hel = {4, 5, 6};
        w.billboardeffxpoint = {7, 8, 9};
        w.holsterbone_xyzaxes_hel_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        w.unholsterbone_xyzaxes_hel_vec = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
        w.weaponmesh = samplelevel::makeboxmesh("gun", {}, {2, 4, 20}, static_cast<std::uint32_t>(70 + type));
    }
    // Index and weapon type differ here: template 1 is for type 3, and type 0 has both templates 0
    // and 2.
    for (const std::int32_t type : {0, 3, 0, 1}) {
        CAmmunitionPackProperties& a = s.worldammunitionpacks_vec.emplace_back();
        a.weapontype = type;
        a.hudtexid = static_cast<std::uint32_t>(200 + s.worldammunitionpacks_vec.size() - 1);
    }
    for (std::uint32_t b = 0; b < 2; ++b) {
        CBackPackProperties& p = s.worldbackpacks_vec.emplace_back();
        p.linkbone_id = 11;
        p.ammunitioncapacity = b == 0 ? 10 : 100;
        p.healthpackcapacity = b == 0 ? 5 : 50;
        p.valuablescapacity = b == 0 ? 3000 : 1000000;
        p.hudtexid = 300 + b;
        p.linkbone_offset_hel = {0, 0, -15};
        p.linkbone_xyzaxes_hel_vec = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
        p.backpackmesh = samplelevel::makeboxmesh("backpack", {}, {30, 40, 20}, 310 + b);
    }
    for (std::uint32_t h = 0; h < 2; ++h) {
        CSmallHealthPackProperties& p = s.worldsmallhealthpacks_vec.emplace_back();
        p.maxcarried = h == 0 ? 4 : 100;
        p.hudtexid = 400 + h;
    }
    s.worldlettersprops_vec.emplace_back().hudtexid = 500;
    for (std::uint32_t v = 0; v < 2; ++v) {
        CValuablesProperties& p = s.worldvaluables_vec.emplace_back();
        p.storedvalue = v == 0 ? 5000 : 100;
        p.hudtexid = 600 + v;
    }
    return s;
}

std::size_t place(CScene& scene, std::int32_t kind, std::size_t node, std::int32_t templ)
{
    return visitplacements(scene.worldaccess, kind,
                           [&](auto& placements) { return append(scene, placements, kind, node, templ); });
}

// A negative `type` takes the type from the template, which must then exist. Any other value is
// stored as given, so template 2 with type 0 makes a placement that disagrees with its template.
std::size_t placeweapon(CScene& scene, std::int32_t templ, std::int32_t ammunition, std::size_t node,
                        std::int32_t type)
{
    const std::size_t p = place(scene, itemkind_weapon, node, templ);
    CScene::CWorldAccess::CWorldWeapon& weapon = scene.worldaccess.weapons_vec[p];
    weapon.ammunition = ammunition;
    weapon.weapontype = type >= 0 ? type : scene.worldweapons[static_cast<std::size_t>(templ)].weapontype;
    return p;
}

std::vector<std::string> notices(const CScene& scene)
{
    std::vector<std::string> out;
    for (const CScene::CItemPicked& n : scene.itemspicked_vec) {
        EXPECT_EQ(n.displaytime, 10000u);
        EXPECT_EQ(n.solidtime, 8000u);
        out.push_back(std::to_string(n.itemcode) + " " + std::to_string(n.count) + " " + std::to_string(n.icon_texid) +
                      " @" + std::to_string(n.starttime));
    }
    return out;
}

void expectlisted(const CScene& scene)
{
    // Relies on the kind constants running without gaps from itemkind_weapon to itemkind_valuable;
    // a kind numbered outside that range would go unchecked.
    for (std::int32_t kind = itemkind_weapon; kind <= itemkind_valuable; ++kind)
        visitplacements(scene.worldaccess, kind, [&](const auto& placements) { expectkindlisted(scene, placements, kind); });
}

}  // namespace pickuptest
