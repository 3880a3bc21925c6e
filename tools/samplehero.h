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

// The hero standing with his pelvis at `position` (`pelvisheight` above his feet), his body
// skinned to the skeleton in the colour vertices `colour` of the shirt, texture `texid`.
CAnimModel makehero(const CVector3f& position, std::uint32_t texid);

// How high the pelvis stands above the soles. The level load lays the mission letter 80
// below the hero's position; a pelvis a little higher keeps the letter above his soles,
// inside the reach of his use key.
inline constexpr float pelvisheight = 92.0f;

// The colours of his body, side by side across his cloth image in this order (each a
// quarter of its width): shirt, trousers, skin, shoes. They are in the image, not in his
// colour vertices (white), so that away from every lamp the flat ambient light, which takes
// no vertex colour, still shows them.
inline constexpr std::size_t clothcolours = 4;
inline constexpr float clothpalette[clothcolours][3] = {
    {0.85f, 0.12f, 0.7f}, {0.16f, 0.16f, 0.45f}, {0.95f, 0.74f, 0.6f}, {0.22f, 0.13f, 0.08f}};

} // namespace samplehero
