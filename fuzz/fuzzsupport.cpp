#include "fuzz/fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

namespace fuzzsupport {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path folder;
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
    if (!prefixed)
        arguments.push_back(pathflags[0] + here.string() + "/");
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
    out.close();
    require(static_cast<bool>(out), "the input could not be written to its file");
}

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
