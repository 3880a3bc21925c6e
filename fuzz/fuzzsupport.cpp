/*
 * Gives a fuzz target a private working folder, puts input bytes into files and aborts the run
 * when a check fails. enterscratchfolder has to come before the writers: relative paths resolve
 * against the current folder, and writebundle deletes whatever that folder holds. The folder's
 * path and the rewritten arguments live in file-level objects so that they outlast the call.
 * bundle and writebundle share one path line mark, so the text one joins is what the other splits.
 */
#include "fuzz/fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzzsupport {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path folder;
    // Steps out to the parent before deleting, since some systems refuse to remove a current
    // folder. Errors go to a code because an exception leaving a destructor would end the program.
    ~Scratch()
    {
        if (folder.empty())
            return;
        std::error_code ignored;
        fs::current_path(folder.parent_path(), ignored);
        fs::remove_all(folder, ignored);
    }
};

Scratch scratch;

// The fuzzer's arguments as they are after the change of folder; they live as long as
// the program.
std::vector<std::string> arguments;
std::vector<char*> argumentpointers;

// Must run before the change of folder, since it resolves paths against the current one. Run from
// /w, "corpus" becomes "/w/corpus" and "-dict=d.txt" becomes "-dict=/w/d.txt"; a path already
// absolute stays as it is, because joining with "/" then drops the left side.
void keeppathsabsolute(int* argc, char*** argv)
{
    const fs::path here = fs::current_path();
    const std::string pathflags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    bool prefixed = false;
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        if (i > 0 && argument.rfind('-', 0) != 0) {
            argument = (here / argument).string(); // a corpus folder or an input to run
        } else if (i > 0) {
            for (const std::string& flag : pathflags) {
                if (argument.rfind(flag, 0) == 0) {
                    argument = flag + (here / argument.substr(flag.size())).string();
                    prefixed = prefixed || flag == pathflags[0];
                }
            }
        }
        arguments.push_back(argument);
    }
    // The closing slash matters: libFuzzer puts the prefix directly in front of the crash file's
    // name.
    if (!prefixed)
        arguments.push_back(pathflags[0] + here.string() + "/");
    // Pointers are taken only once the list is complete, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (std::string& argument : arguments)
        argumentpointers.push_back(argument.data());
    argumentpointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = argumentpointers.data();
}

} // namespace

fs::path enterscratchfolder(const std::string& name, int* argc, char*** argv)
{
    keeppathsabsolute(argc, argv);
    // Several runs may share the machine: each takes a folder of its own.
    std::random_device random;
    scratch.folder = fs::temp_directory_path() / ("ombrel-fuzz-" + name + "-" + std::to_string(random()));
    fs::remove_all(scratch.folder);
    fs::create_directories(scratch.folder);
    fs::current_path(scratch.folder);
    return scratch.folder;
}

void writefile(const fs::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check after it also catches a write that fails only at
    // that point.
    out.close();
    require(static_cast<bool>(out), "the input could not be written to its file");
}

namespace {

constexpr std::string_view pathline = "==> ";

// A path of the working folder, or empty when it would lead out of it.
fs::path insidepath(std::string_view written)
{
    std::string path(written);
    // Without this, "..\b" would pass as one plain file name where the backslash is no separator.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Normalising first folds the inner steps: "a/../b" becomes "b" and is kept, while "../b"
    // keeps its leading ".." and "a/.." becomes ".", both refused by the loop below.
    const fs::path relative = fs::path(path).lexically_normal();
    if (path.empty() || relative.empty() || relative.is_absolute() || relative.has_root_name() ||
        relative.has_root_directory())
        return {};
    for (const fs::path& part : relative)
        if (part == ".." || part == ".")
            return {};
    return relative;
}

} // namespace

std::string bundle(const std::vector<BundleFile>& files)
{
    std::string out;
    // A missing last newline is added because a path line is recognised only at the start of the
    // input or after a newline.
    for (const BundleFile& file : files)
        out += std::string(pathline) + file.path + "\n" + file.text + (file.text.empty() || file.text.back() == '\n' ? "" : "\n");
    return out;
}

// Names the file system refuses (too long, say) are passed over: every call takes an error
// code, so only a fault of the game can stop the fuzzer.
void writebundle(const std::uint8_t* data, std::size_t size)
{
    std::error_code listing, ignored;
    for (fs::directory_iterator entry(".", listing), end; !listing && entry != end; entry.increment(listing))
        fs::remove_all(entry->path(), ignored);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t at = text.rfind(pathline, 0) == 0 ? 0 : text.find(std::string("\n") + std::string(pathline));
    while (at != std::string_view::npos) {
        if (text[at] == '\n')
            ++at;
        const std::size_t name = at + pathline.size();
        const std::size_t lineend = text.find('\n', name);
        const std::size_t body = lineend == std::string_view::npos ? text.size() : lineend + 1;
        // The search starts on the path line's own newline, so an empty file is split correctly:
        // in "==> a" directly followed by "==> b", body is 6, the search from 5 matches at 5, and
        // end is 6, giving no content.
        std::size_t next = text.find(std::string("\n") + std::string(pathline), body == 0 ? 0 : body - 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next + 1;
        const fs::path path = insidepath(text.substr(name, (lineend == std::string_view::npos ? text.size() : lineend) - name));
        if (!path.empty() && path.filename() != "") {
            std::error_code error;
            fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
            if (!fs::is_directory(path, error) && !error) {
                const std::string_view content = text.substr(body, end > body ? end - body : 0);
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(content.data(), static_cast<std::streamsize>(content.size()));
            }
        }
        at = next;
    }
}

// abort skips static destructors, so the scratch folder stays on disk after a failed check.
void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
