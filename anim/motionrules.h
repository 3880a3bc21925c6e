#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "anim/animotions.h"

// One key rule: when the pressed key names equal `pressedkeys_vec`, the character moves on
// to the rule's target motion. Indices point into the owning character's animodata_vec.
struct CPressedKeysSettings {
    // A flag byte the rule writes into the character with its whole-body target.
    struct CCollTestConfigData {
        std::uint8_t value = 0;
        std::int32_t index = 0;                     // 0..15, into CAnimModel::flags

        friend bool operator==(const CCollTestConfigData&, const CCollTestConfigData&) = default;
    };

    std::uint8_t immediate = 0;                     // change at once instead of at the motion's end
    std::uint8_t enabled = 1;                       // only enabled rules match
    std::uint8_t needsinstep = 0;                   // whole-body target only while the upper body is in step
    std::int32_t instepanimodata_index = -1;        // motion data made current with the whole-body target
    std::int32_t legsanimodata_index = -1;          // the same for the legs-only target
    std::int32_t instepanimoid = NONE;              // whole-body target motion
    std::int32_t legsanimoid = NONE;                // legs-only target motion
    std::vector<std::int32_t> funccalls_vec;        // 0 starts the jump physics, 1 the fall physics
    std::vector<std::string> pressedkeys_vec;       // compared as a whole list, in order
    std::vector<CCollTestConfigData> colltestconfigdata_vec;

    friend bool operator==(const CPressedKeysSettings&, const CPressedKeysSettings&) = default;
};

// The rules of one motion of a character.
struct CAnimotion_Data {
    std::uint8_t turnallowed = 0;                   // the arrows turn the heading while this is current
    std::int32_t posture = posture_standing;        // posture class of the motion
    std::int32_t animoid = NONE;                    // the motion these rules belong to
    std::vector<CPressedKeysSettings> pressedkeyssettings_vec;  // in priority order

    friend bool operator==(const CAnimotion_Data&, const CAnimotion_Data&) = default;
};
