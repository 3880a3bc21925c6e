/*
 * Builds the byte image of a complete level in memory and hands it to an atomic file write.
 * writelevel sends the sections in a fixed order through a single LevelWriter, which is given the
 * scene's texture table. A small closure runs after each section to record how many bytes have
 * been written so far, and writeplacements receives that closure because it produces six sections
 * by itself. Adding, removing or moving a section changes the format and has to be matched by the
 * reader and by kLevelSectionCount.
 */
#include "tools/levelwriter_level.h"

#include "base/bytes.h"

namespace {

// The node that lists a placement and its slot in that node's list.
template <class Placement>
void writenodeslot(LevelWriter& w, const Placement& p)
{
    w.out.i32(p.octreenode_index);
    w.out.i32(p.octreenode_slot);
}

// Position and matrix go out as they stand and neither is derived from the other, so whoever fills
// the scene must keep them in step.
template <class Placement>
void writeplace(LevelWriter& w, const Placement& p)
{
    writevec3f(w.out, p.position);
    writematrix(w.out, p.worldmatrix);
}

// The six placement sections; `end` marks the end of each.
template <class End>
void writeplacements(LevelWriter& w, const CScene::CWorldAccess& world, End&& end)
{
    using World = CScene::CWorldAccess;
    // Weapons are the one placement whose model comes first. In the five lists below it closes the
    // record.
    writelist(w, world.weapons_vec, [&](const World::CWorldWeapon& p) {
        writemodel(w, p.model);
        w.out.i32(p.propertyindex);
        writetexture(w, p.texid);
        writenodeslot(w, p);
        w.out.i32(p.ammunition);
        w.out.i32(p.weapontype);
        writeplace(w, p);
    });
    // The mark is made even when the list is empty, so this function adds six offsets whatever the
    // scene holds.
    end();
    writelist(w, world.backpacks_vec, [&](const World::CWorldBackPack& p) {
        w.out.i32(p.propertyindex);
        writetexture(w, p.texid);
        writenodeslot(w, p);
        // The contents list sits in the middle of the record, so the quantity and the place after
        // it have no fixed offset.
        writelist(w, p.contents_vec, [&](const World::CWorldBackPack::CAmmunitionPack& content) {
            w.out.i32(content.weapontype);
            w.out.i32(content.amount);
            w.out.i32(content.propertyindex);
        });
        w.out.i32(p.quantity);
        writeplace(w, p);
        writemodel(w, p.model);
    });
    end();
    writelist(w, world.ammunitionpacks_vec, [&](const World::CAmmunitionPack& p) {
        w.out.i32(p.weapontype);
        w.out.i32(p.propertyindex);
        writetexture(w, p.texid);
        writenodeslot(w, p);
        w.out.i32(p.amount);
        writeplace(w, p);
        writemodel(w, p.model);
    });
    end();
    writelist(w, world.smallhealthpacks_vec, [&](const World::CSmallHealthPack& p) {
        w.out.i32(p.propertyindex);
        writetexture(w, p.texid);
        writenodeslot(w, p);
        writeplace(w, p);
        writemodel(w, p.model);
    });
    end();
    writelist(w, world.letters_vec, [&](const World::CLetter& p) {
        // The flag is a single unpadded byte. The two textures after it are told apart only by
        // their order, the object's own first and then its content.
        w.out.u8(p.missionflag);
        w.out.i32(p.propertyindex);
        writetexture(w, p.texid);
        writetexture(w, p.contenttexid);
        writenodeslot(w, p);
        writeplace(w, p);
        writemodel(w, p.model);
    });
    end();
    writelist(w, world.valuables_vec, [&](const World::CValuable& p) {
        w.out.i32(p.worth);
        w.out.i32(p.propertyindex);
        writetexture(w, p.texid);
        writenodeslot(w, p);
        writeplace(w, p);
        writemodel(w, p.model);
    });
    end();
}

}  // namespace

std::vector<std::uint8_t> writelevel(const LevelDescription& level, std::vector<std::size_t>* sectionends)
{
    const CScene& s = level.scene;
    LevelWriter w(s.maps_vec);
    // Offsets are running totals from the start of the image, so a section's length is its offset
    // minus the one before. The last one equals the size of the whole image.
    auto end = [&] {
        if (sectionends)
            sectionends->push_back(w.out.size());
    };
    // A section that is one list.
    auto listsection = [&](const auto& list, auto writeelement) {
        writelist(w, list, writeelement);
        end();
    };

    writetexture(w, s.crosshair_texid);
    end();
    writevec3f(w.out, s.sceneambient);
    end();
    // The address of a member is never null, so the hero's record always includes the button
    // paths.
    writeanimmodel(w, s.hero, &level.letterbuttons);
    end();
    writebillboardsmanager(w, s.billboardsmanager);
    end();
    // The same closure is passed on, so the six placement offsets land in sectionends between the
    // billboards' and the cameras'.
    writeplacements(w, s.worldaccess, end);
    writevec3list(w, s.auxcams_vec);
    end();
    listsection(s.models_vec, [&](const CModelEx& x) { writemodelex(w, x); });
    listsection(s.octreenodes_vec, [&](const COctreeNode& n) { writeoctreenode(w, n); });
    listsection(s.lightobjects_vec, [&](const CLightObject& l) { writelightobject(w, l); });
    listsection(s.worldammunitionpacks_vec, [&](const auto& t) { writeammunitionpackprops(w, t); });
    listsection(s.worldsmallhealthpacks_vec, [&](const auto& t) { writesmallhealthpackprops(w, t); });
    listsection(s.worldlettersprops_vec, [&](const auto& t) { writeletterprops(w, t); });
    listsection(s.worldvaluables_vec, [&](const auto& t) { writevaluableprops(w, t); });
    listsection(s.worldbackpacks_vec, [&](const auto& t) { writebackpackprops(w, t); });
    listsection(s.worldweapons, [&](const auto& t) { writeweaponprops(w, t); });
    listsection(s.scenedoors, [&](const CPhyscAnimModel_Door& d) { writephyscdoor(w, d); });
    listsection(s.sniperboxes_vec, [&](const CSnipeBox& zone) { writesnipebox(w.out, zone); });
    // The path is looked up first because the count depends on it. Without a path the section is
    // only the four bytes of a 0, and with one it is a 1 followed by the path.
    const std::string skypath = w.texturepath(s.skybox.texid);
    w.out.u32(skypath.empty() ? 0u : 1u);
    if (!skypath.empty())
        writetexturepath(w, skypath);
    end();
    listsection(s.NPC_templates_vec, [&](const CNPC_Template& t) { writenpctemplate(w, t); });
    writefogdata(w, s.atmosphere.fog);
    end();
    w.out.u32(level.npclimit);
    end();
    listsection(s.hudflash.flash_texid_vec, [&](std::uint32_t texid) { writetexture(w, texid); });
    listsection(s.gunblast_texids_vec, [&](std::uint32_t texid) { writetexture(w, texid); });
    return w.out.data();
}

// The image is complete in memory before the file write begins, and the write's result is passed
// back unchanged.
bool writelevelfile(const std::string& leveldirectory, const LevelDescription& level)
{
    return writefileatomic(leveldirectory + "/level.lbn", writelevel(level));
}
