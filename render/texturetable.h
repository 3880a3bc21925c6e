#pragma once
// Texture tables (the level's and the menus'): finding, loading and releasing entries.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/maps.h"

// Deletes the GL texture of every entry in one call; the entries themselves stay. Needs the
// GL context current; an empty table makes no GL call. When the list of names cannot be
// allocated, shows "Memory allocation failure. -del tex" and deletes them one call each.
void deletetextures(std::span<const CMaps> table);

// Finds table entries by path without walking the table. It follows a table that only
// grows: entries appended since the last call (by anyone) are indexed first. Each path
// maps to its first entry, so duplicates that an always-append reader adds stay unseen.
// A table that was cleared or rewritten needs reset() (a shrunken one is re-read anyway).
class TextureLookup {
public:
    // Index of the first entry whose path is exactly `path`; table.size() when there is none.
    std::size_t find(std::span<const CMaps> table, std::string_view path);
    void reset();

private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void catchup(std::span<const CMaps> table);

    std::unordered_map<std::string, std::size_t, PathHash, std::equal_to<>> first_;
    std::size_t indexed_ = 0;
};

// The one find-or-load of a texture reference: the GL texture of the first entry whose path
// is exactly `path`, whatever its tag; otherwise a new entry (texture 0, `tag`) is appended,
// its image loaded and made a texture. A path whose image failed stays with texture 0 and is
// not tried again. Needs the GL context current when the image is new.
std::uint32_t findorloadtexture(std::vector<CMaps>& table, TextureLookup& lookup, std::string_view path,
                                std::string_view tag = {});

// Appends a new entry for `path` with `tag` whatever the table holds, loads its image and
// returns its texture (0 when the image failed).
std::uint32_t appendandloadtexture(std::vector<CMaps>& table, std::string_view path, std::string_view tag = {});
