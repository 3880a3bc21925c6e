#pragma once
// The sample game's hero: the skeleton of samplelevels.h with a skinned low-poly body, the
// ground motions and a key rule for every key list the input can produce on every motion.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animmodel.h"

namespace samplehero {

// One motion of the hero, the same on every bone. Keys are spaced evenly from 0 to
// `duration`; the pelvis's position track carries `travel` (his own axes: +x his left,
// +z his front), every bone's rotation the `turn` about the vertical and the limbs' swing.
struct MotionSpec {
    std::int32_t id;
    std::uint32_t duration;  // ms
    std::uint32_t keys;      // at least 2
    CVector3f travel;        // root motion over the whole motion
    float turn;              // degrees, left positive
    float swing;             // degrees the legs and arms swing, 0 for none
    float lead;              // 0 the right leg steps first, 1 the left
    std::uint8_t collision;  // on every rotation key of the pelvis
    std::uint8_t marker;     // on the pelvis's last rotation key
    std::int32_t posture;
    std::uint8_t turnallowed;
};

// The hero's own motions, first in his motion lists; the ground locomotion's and the
// vitals' motions of samplelevels.h follow them.
const std::vector<MotionSpec>& motions();

// The 29 key lists the input can produce, each as it is compared with a rule.
const std::vector<std::vector<std::string>>& keylists();

// The motion a held key list leads to from `from`, and whether it starts at once or when
// the playing motion ends. Every motion of motions() has an answer for every key list.
struct Choice {
    std::int32_t target;
    bool immediate;
};
Choice choose(std::int32_t from, const std::vector<std::string>& keys);

// Turns about a bone's left-right axis (+x; positive tips its lower end back) and about the
// vertical (positive to the left), in degrees.
CQuaternion pitch(float degrees);
CQuaternion yaw(float degrees);

// The track of motion `m` on bone `b` of the sample skeleton.
CAnimotion motiontrack(std::int32_t b, const MotionSpec& m);

// A body of boxes, each around a bone's bind position and skinned to it, its far half shared
// with `blend` where that is a bone.
enum ClothBand : std::int32_t {
    band_shirt, band_trousers, band_skin, band_shoes, band_hair, band_eyes, band_lips, clothbands
};
struct BodyPart {
    std::int32_t bone;
    std::int32_t blend;  // the bone the far end shares half of, or -1
    CVector3f lo, hi;    // around the bone's bind position
    ClothBand band;      // where its colour lies across the body's cloth image
};
// A body's colours. They lie side by side across its cloth image, in bands of equal width in
// ClothBand order, and not in its colour vertices (white): away from every lamp the flat
// ambient light, which takes no vertex colour, still shows them. The face's colours are the
// same on every body unless given.
struct BodyColours {
    CVector3f shirt, trousers, skin, shoes;
    CVector3f hair{0.2f, 0.12f, 0.06f};
    CVector3f eyes{0.96f, 0.96f, 0.94f};
    CVector3f lips{0.62f, 0.24f, 0.22f};
    const CVector3f& of(ClothBand band) const;
};
const BodyColours& herocolours();
// The hero's build: a body of boxes with a face on the front of the head (eyes, brows, nose,
// mouth) and hair over its top and back, so which way he faces shows from any side.
std::vector<BodyPart> bodyparts();
// Builds `model`'s skin mesh from `parts` in the bind pose of the sample skeleton, the whole
// body grown or shrunk by `scale`, each box coordinated into its band of the cloth image `texid`.
void skinbody(CAnimModel& model, const std::vector<BodyPart>& parts, std::uint32_t texid, const std::string& name,
              float scale = 1.0f);

// Pose helpers of one posture around the pelvis: p0 the top, p1 the soles `soles` below,
// p2-p3 across to the left, p4-p5 to the front. The fit centres the volumes at half their sum.
CAnimPoseHelpers posehelpers(float top, float halfwidth, float halfdepth, float soles);

// The hero standing with his pelvis at `position` (`pelvisheight` above his feet), his body
// skinned to the skeleton, his cloth image `texid`.
CAnimModel makehero(const CVector3f& position, std::uint32_t texid);

// How high the pelvis stands above the soles. The level load lays the mission letter 80
// below the hero's position; a pelvis a little higher keeps the letter above his soles,
// inside the reach of his use key.
inline constexpr float pelvisheight = 92.0f;

// Squatting and crawling his knees bend and his pelvis comes down to this height over his
// soles; the squat's volume keeps its height, low enough to crawl under a low ceiling. The
// room the rise from the squat asks for reaches half the squat's height under his standing
// middle, a little above his pelvis: from this height it starts just over the floor.
inline constexpr float squatpelvisheight = 54.0f;
// Hanging, his hands' height over his pelvis.
inline constexpr float hangingtop = 130.0f;
inline constexpr float squatheight = 112.0f;

} // namespace samplehero
