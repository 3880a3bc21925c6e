#include "render/texturetable.h"

#include <GL/gl.h>

#include <new>
#include <vector>

#include "platform/platform.h"
#include "render/alphapass.h"
#include "render/image.h"

void deletetextures(std::span<const CMaps> table)
{
    if (table.empty())
        return;
    // GL hands a deleted name out again, maybe for a texture made some other way.
    for (const CMaps& entry : table)
        forgettexturealpha(entry.texid);
    std::vector<GLuint> names;
    try {
        names.reserve(table.size());
    } catch (const std::bad_alloc&) {
        platform::messagebox("ERROR", "Memory allocation failure. -del tex", platform::BoxIcon::error);
        // Without the list the textures still go back to GL, one call each.
        for (const CMaps& entry : table)
            glDeleteTextures(1, &entry.texid);
        return;
    }
    for (const CMaps& entry : table)
        names.push_back(entry.texid);
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

void TextureLookup::reset()
{
    first_.clear();
    indexed_ = 0;
}

void TextureLookup::catchup(std::span<const CMaps> table)
{
    if (indexed_ > table.size())
        reset();
    for (; indexed_ < table.size(); ++indexed_)
        first_.try_emplace(table[indexed_].path, indexed_);
}

std::size_t TextureLookup::find(std::span<const CMaps> table, std::string_view path)
{
    catchup(table);
    auto it = first_.find(path);
    if (it != first_.end() && table[it->second].path != path) {
        // The table was rewritten behind our back: read it again.
        reset();
        catchup(table);
        it = first_.find(path);
    }
    return it == first_.end() ? table.size() : it->second;
}

std::uint32_t findorloadtexture(std::vector<CMaps>& table, TextureLookup& lookup, std::string_view path,
                                std::string_view tag)
{
    const std::size_t found = lookup.find(table, path.substr(0, CMaps::maxpathlength));
    if (found < table.size())
        return table[found].texid;
    return appendandloadtexture(table, path, tag);
}

std::uint32_t appendandloadtexture(std::vector<CMaps>& table, std::string_view path, std::string_view tag)
{
    // The entry keeps the path as written so later references find it; the image loader
    // resolves it to the file on disk.
    CMaps& entry = table.emplace_back(path, tag);
    createtexture(entry, loadimage(entry.path));
    return entry.texid;
}
