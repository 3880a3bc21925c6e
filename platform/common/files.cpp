// Files for both backends: data paths written for a case-insensitive file system,
// folder listings, free space.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/common/internal.h"

namespace platform {

bool sameignoringcase(const std::string& a, const std::string& b)
{
    // Just A to Z fold, whatever the locale: bytes above 0x7F, such as those of a UTF-8 accented
    // letter, must match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](unsigned char x, unsigned char y) { return lower(x) == lower(y); });
}

bool pathexists(const std::string& path)
{
    // stat follows links, so a link whose target is gone counts as absent.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool readfilebytes(const std::string& path, std::vector<std::uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // Replaced only after a complete read, so a failure leaves the caller's bytes as they were.
    out = std::move(bytes);
    return true;
}

// With data/Cur/a.cur on disk, "DATA\cur\A.CUR" gives "data/Cur/a.cur". When some component has no
// match the whole path comes back with just its slashes converted, so the result may name nothing.
std::string resolvepath(const std::string& path)
{
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    if (converted.empty() || pathexists(converted))
        return converted;

    // Walk the components, taking each exact name when present and otherwise the first
    // (in sorted order) that differs only in case.
    std::string resolved;
    std::size_t start = 0;
    if (converted[0] == '/') {
        resolved = "/";
        start = 1;
    }
    // A trailing slash leaves start equal to the size: one more round then sees an empty component
    // and ends.
    while (start <= converted.size()) {
        std::size_t end = converted.find('/', start);
        if (end == std::string::npos)
            end = converted.size();
        std::string component = converted.substr(start, end - start);
        bool last = end == converted.size();
        if (!component.empty()) {
            std::string candidate = resolved + component;
            if (!pathexists(candidate)) {
                // listdirectory leaves these two names out, so a search for them could not
                // succeed.
                if (component == "." || component == "..")
                    return converted;
                // Here resolved is empty or ends in a slash, so names can be appended to it
                // directly.
                std::string folder = resolved.empty() ? "." : resolved;
                bool found = false;
                for (const DirEntry& entry : listdirectory(folder)) {
                    if (sameignoringcase(entry.name, component)) {
                        candidate = resolved + entry.name;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return converted;
            }
            resolved = candidate;
        }
        if (!last)
            resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::vector<DirEntry> listdirectory(const std::string& path)
{
    std::vector<DirEntry> entries;
    listdirectory(path, entries);
    return entries;
}

// The list is emptied even when the folder cannot be opened. Names are sorted by byte, which puts
// "README" before "readme" and keeps resolvepath's choice independent of the disk's order.
bool listdirectory(const std::string& path, std::vector<DirEntry>& entries)
{
    entries.clear();
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir)
        return false;
    while (const dirent* ent = ::readdir(dir)) {
        std::string name = ent->d_name;
        if (name == "." || name == "..")
            continue;
        bool isdir = ent->d_type == DT_DIR;
        // Some file systems give no type, and a link's own type says nothing of its target, so
        // both are looked up. A broken link is still listed, as a non-folder.
        if (ent->d_type == DT_UNKNOWN || ent->d_type == DT_LNK) {
            struct stat st;
            std::string full = path.empty() ? name : path + "/" + name;
            isdir = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(DirEntry{name, isdir});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return true;
}

bool freebytes(const std::string& path, std::uint64_t& bytes)
{
    struct statvfs vfs;
    if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0)
        return false;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes.
    bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
    return true;
}

} // namespace platform
