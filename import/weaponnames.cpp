#include "import/weaponnames.h"

#include <string>
#include <string_view>

#include "anim/animotions.h"

bool weaponnametotype(const char* name, std::int32_t& type)
{
    static constexpr std::string_view names[] = {"RIGHT_BARETTA", "DESERT_EAGLE", "SHOTGUN", "UZI", "AK"};
    for (std::int32_t t = 0; t < 5; ++t) {
        if (name != nullptr && names[t] == name) {
            type = t;
            return true;
        }
    }
    type = 5;
    return false;
}

bool weaponanimotionid(const char* name, std::int32_t& id)
{
    // The weapon motions are the block 125..174 of the motion file-name table.
    for (std::int32_t candidate = weaponanimoid(0, 0); candidate <= weaponanimoid(4, 9); ++candidate) {
        // Their motion names are their file names without ".ano".
        const std::string file = animotionfilename(candidate);
        if (name != nullptr && file.size() > 4 && std::string_view(file).substr(0, file.size() - 4) == name) {
            id = candidate;
            return true;
        }
    }
    id = NONE;
    return false;
}
