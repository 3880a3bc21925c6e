#pragma once
// The images of the sample game folder, drawn in code: the menu images the menu build loads,
// and every image the sample levels name (heads-up images, letters reader buttons, sky,
// world surfaces, items and their icons).

#include <cstdint>
#include <string>
#include <vector>

namespace gamefolder {

// One file of the game folder: its path relative to the folder and its contents.
struct GameFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Image paths the sample levels refer to.
namespace imagepath {
inline constexpr const char* crosshair = "images/target.tga";
inline constexpr const char* healthflash = "images/healthpack_hud_flash.tga";
inline constexpr const char* shotflash = "images/shot_hud_flash.tga";
inline constexpr const char* blasts[4] = {"images/blast1.tga", "images/blast2.tga", "images/blast3.tga",
                                          "images/blast4.tga"};
// A drop of water for the fountain's spray.
inline constexpr const char* droplet = "images/water_droplet.tga";
inline constexpr const char* prevletter = "images/prev_letter_NMM_.tga";
inline constexpr const char* nextletter = "images/next_letter_NMM_.tga";
inline constexpr const char* closeletter = "images/resume_letter_NMM_.tga";
inline constexpr const char* daysky = "images/sky_day.tga";
inline constexpr const char* duskysky = "images/sky_dusk.tga";
inline constexpr const char* grass = "images/yard_grass.tga";
inline constexpr const char* paving = "images/yard_paving.tga";
inline constexpr const char* brick = "images/yard_brick.tga";
inline constexpr const char* stone = "images/yard_stone.tga";
inline constexpr const char* planks = "images/yard_planks.tga";
inline constexpr const char* ivy = "images/yard_ivy.tga";
inline constexpr const char* crate = "images/yard_crate.tga";
inline constexpr const char* bullethole = "images/bullet_hole.tga";
inline constexpr const char* gunmetal = "images/item_gunmetal.tga";
inline constexpr const char* canvas = "images/item_canvas.tga";
inline constexpr const char* herocloth = "images/hero_cloth.tga";
// The civilians' cloths, in kind order.
inline constexpr const char* civiliancloths[5] = {"images/cloth_old_man.tga", "images/cloth_old_woman.tga",
                                                  "images/cloth_young_man.tga", "images/cloth_young_woman.tga",
                                                  "images/cloth_child.tga"};
inline constexpr const char* ammobox = "images/item_ammo.tga";
inline constexpr const char* medkit = "images/item_medkit.tga";
inline constexpr const char* envelope = "images/item_envelope.tga";
inline constexpr const char* letterpage = "images/letter_page.tga";
inline constexpr const char* gold = "images/item_gold.tga";
// Heads-up icons of the five weapon types, in type order, and of the other item kinds.
inline constexpr const char* weaponicons[5] = {"images/icon_beretta.tga", "images/icon_desert_eagle.tga",
                                               "images/icon_shotgun.tga", "images/icon_uzi.tga",
                                               "images/icon_ak.tga"};
inline constexpr const char* backpackicon = "images/icon_backpack.tga";
inline constexpr const char* ammoicon = "images/icon_ammo.tga";
inline constexpr const char* medkiticon = "images/icon_medkit.tga";
inline constexpr const char* lettericon = "images/icon_letter.tga";
inline constexpr const char* valuableicon = "images/icon_valuable.tga";
} // namespace imagepath

// The fifteen menu images (".gtx", each named with "_NMM_"). Button labels are drawn while
// the label font is open (openlabelfont); without it the buttons come out blank.
std::vector<GameFile> menuimages();

// Every image of `imagepath`, in the formats their names say. Text on the letter page and
// the reader's buttons needs the label font as above.
std::vector<GameFile> levelimages();

} // namespace gamefolder
