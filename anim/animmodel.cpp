/*
 * Gives an animated character its heading, its jump table, its draw data and its copies. A copy
 * takes the plain state member by member, then sizes its draw buffer and skinned vertices from its
 * own modelpos0, so the skin mesh must be in place before either is made. Copy assignment runs
 * through that same constructor and moves the result in. Copies go on sharing their key, bind pose
 * and mesh lists until unsharelists separates them.
 */
#include "anim/animmodel.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "platform/platform.h"

std::vector<CAnimModel::CJumpPhysc::CPerAnimJumpData> CAnimModel::CJumpPhysc::defaultjumptable()
{
    // Sideways launch is positive to the left: the right spin jump has x = -300, the left one 300.
    // With a drop limit of 20, a jump begun at height 100 ends once the character is below 80;
    // with 0 it ends below 100.
    return {
        {ST_FRONT_NORMALJUMP, 20.0f, {0.0f, 460.0f, 300.0f}},
        {ST_UP_NORMALJUMP, 0.0f, {0.0f, 460.0f, 0.0f}},
        {ST_BACK_SPINJUMP, 0.0f, {0.0f, 460.0f, -300.0f}},
        {ST_FRONT_NORMALLONGJUMP, 0.0f, {0.0f, 480.0f, 600.0f}},
        {ST_RIGHT_SPINJUMP, 0.0f, {-300.0f, 460.0f, 0.0f}},
        {ST_LEFT_SPINJUMP, 0.0f, {300.0f, 460.0f, 0.0f}},
        {HA_FRONT_HANGJUMP, 20.0f, {0.0f, 460.0f, 300.0f}},
        {HA_UP_HANGJUMP, 20.0f, {0.0f, 460.0f, 0.0f}},
        {HA_FRONT_HANGLONGJUMP, 20.0f, {0.0f, 480.0f, 600.0f}},
        {HA_CLIMB_HANG_BACKSPIN_JUMP, 20.0f, {0.0f, 440.0f, -300.0f}},
    };
}

void CAnimModel::CGlobalRot::setangle(float a)
{
    angle = a;
    // A quaternion holds half the turn: an angle of pi/2 gives about (0.707, 0, 0.707, 0).
    rotation = {std::cos(a * 0.5f), 0.0f, std::sin(a * 0.5f), 0.0f};
}

// Every member but the draw data, which the copy builds for itself below.
CAnimModel::CAnimModel(const CAnimModel& other)
    : flags(other.flags),
      fired(other.fired),
      renderdata(),
      slidejumpmotion(other.slidejumpmotion),
      legsmotion(other.legsmotion),
      torsomotion(other.torsomotion),
      armsmotion(other.armsmotion),
      headmotion(other.headmotion),
      nearestlight_index(other.nearestlight_index),
      posture(other.posture),
      curanimodata_index(other.curanimodata_index),
      renderdatacount(0),
      hitbone(other.hitbone),
      bodyheight(other.bodyheight),
      alpha(other.alpha),
      collextents(other.collextents),
      rootpossample(other.rootpossample),
      prevrootpossample(other.prevrootpossample),
      rootdisplacement(other.rootdisplacement),
      shotorigin(other.shotorigin),
      shotdirection(other.shotdirection),
      shotvector(other.shotvector),
      edgehangdata(other.edgehangdata),
      rootrotation(other.rootrotation),
      headmousecontrol(other.headmousecontrol),
      collsphere(other.collsphere),
      mainbox(other.mainbox),
      enlargedbox(other.enlargedbox),
      standupbox(other.standupbox),
      modelpos0(other.modelpos0),
      fallphysc(other.fallphysc),
      jumpphysc(other.jumpphysc),
      skinnedverts_vec(),
      position(other.position),
      centreoffset(other.centreoffset),
      globalrot(other.globalrot),
      animmodelaccess(other.animmodelaccess),
      bones_vec(other.bones_vec),
      legbonesids_vec(other.legbonesids_vec),
      torsobonesids_vec(other.torsobonesids_vec),
      armbonesids_vec(other.armbonesids_vec),
      headbonesids_vec(other.headbonesids_vec),
      rootbone_index(bones_vec.empty() ? -1 : bone_root),
      animposehelpers(other.animposehelpers),
      collbboxtris_vec(other.collbboxtris_vec),
      animodata_vec(other.animodata_vec),
      pressedkeynames_vec(other.pressedkeynames_vec)
{
    // Both lists start empty here, so the allocation reports no leftover buffer and the vertices
    // are appended from index 0. A mesh without triangles gets neither.
    if (!modelpos0.trifaces_vec.empty()) {
        allocrenderdata();
        initrenderverts();
    }
}

CAnimModel& CAnimModel::operator=(const CAnimModel& other)
{
    if (this == &other)
        return *this;
    // Built aside first, so a failed copy leaves this character as it was.
    CAnimModel copy(other);
    *this = std::move(copy);
    // The defaulted move assignment took over the copy's buffers, so this function is not entered
    // again. A draw buffer that could not be allocated does not throw: the character then ends up
    // with renderdatacount 0.
    return *this;
}

void CAnimModel::allocrenderdata()
{
    constexpr std::size_t floatspertriangle = 36;
    const std::size_t triangles = modelpos0.trifaces_vec.size();
    if (!renderdata.empty())
        platform::messagebox("ERROR", "Memory leak. -renderdata", platform::BoxIcon::error);
    renderdata.clear();
    renderdatacount = 0;

    // A count that does not fit the 32-bit float count fails like an exhausted heap.
    bool allocated = triangles <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / floatspertriangle;
    // Dividing the limit avoids overflow in the test itself: 2147483647 / 36 allows 59652323
    // triangles, which make 2147483628 floats.
    if (allocated) {
        try {
            renderdata.assign(triangles * floatspertriangle, 0.0f);
        } catch (const std::bad_alloc&) {
            allocated = false;
        }
    }
    if (!allocated) {
        // clear() keeps the capacity, so a fresh vector is moved in to give the old memory back.
        renderdata = std::vector<float>();
        platform::messagebox("ERROR", "Memory allocation failure. -renderdata", platform::BoxIcon::error);
        return;
    }
    renderdatacount = static_cast<std::int32_t>(renderdata.size());
}

void CAnimModel::initrenderverts()
{
    // This appends, so the list must be empty beforehand to match the mesh: with 500 vertices a
    // second call would leave 1000 entries.
    skinnedverts_vec.resize(skinnedverts_vec.size() + modelpos0.verts_vec.size());
}

void CAnimModel::unsharelists()
{
    // The loops go by reference because edit() is called only for its effect on the stored list;
    // on a loop copy it would leave the character's own lists shared.
    for (CBone& bone : bones_vec) {
        for (CAnimotion& motion : bone.animotions_vec) {
            motion.transforms.animrot.rotkeys.edit();
            motion.transforms.animpos.poskeys.edit();
            motion.transforms.animscale.scalekeys.edit();
        }
        bone.influencedverts_vec.edit();
        bone.children.edit();
    }
    modelpos0.trifaces_vec.edit();
    modelpos0.vertcolors_vec.edit();
    for (CModel::CTextureData& layer : modelpos0.textures_vec)
        for (CModel::CTextureData::TexturesEx& frame : layer.texturesex_vec) {
            frame.textcoords_vec.edit();
            frame.textfaces_vec.edit();
        }
}
