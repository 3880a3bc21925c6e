#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One entry of a texture table (the level's and the menus'), keyed by its image path.
// It owns nothing: its GL texture is deleted only through its table, by the level unload
// and at exit.
struct CMaps {
    // Longest texts kept: the tag lives in a 50-byte field with its terminator; the path
    // comes from a 255-byte file field, which may lack a terminator, and is kept whole so
    // that two references with the same field bytes find one entry.
    static constexpr std::size_t maxtaglength = 49;
    static constexpr std::size_t maxpathlength = 255;

    std::uint32_t texid = 0;      // GL texture name; 0 while none was made
    std::uint16_t reserved = 0;   // 0 in every entry the game makes
    std::string tag;              // label of the code that added the entry; empty for level references
    std::string path;             // image path, the lookup key (exact bytes)

    CMaps() = default;
    // An entry for `imagepath` with texture 0; text longer than its field is cut.
    explicit CMaps(std::string_view imagepath, std::string_view entrytag = {})
        : tag(entrytag.substr(0, maxtaglength)), path(imagepath.substr(0, maxpathlength))
    {
    }

    friend bool operator==(const CMaps&, const CMaps&) = default;
};
