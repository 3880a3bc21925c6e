#pragma once
// What the fuzz targets share: a working folder of their own, files written from an
// input, and a check that stops the run when a reader breaks its own promise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzsupport {

// Makes a fresh folder under the system's temporary folder and works in it until the
// program ends, which removes it: the paths an input names are looked for there, never
// in the build or source tree. Called from LLVMFuzzerInitialize with its arguments: the
// fuzzer reads them afterwards, so the paths among them are made absolute first, and
// crash files go to the folder the run started in unless a prefix is given.
std::filesystem::path enterscratchfolder(const std::string& name, int* argc, char*** argv);

// Writes the bytes as the whole file at `path`.
void writefile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Ends the run as a crash, so the fuzzer keeps the input, when `condition` is false.
void require(bool condition, const char* what);

// Several text files in one input: each starts with a line "==> <path>" and runs to the
// next such line or the end. The authoring readers read a whole set of files that name
// one another, so their targets take them that way.
struct BundleFile {
    std::string path;
    std::string text;
};
std::string bundle(const std::vector<BundleFile>& files);
// Empties the working folder, then writes the input's files into it. A path that would
// leave the folder (absolute, "..") or is empty is written nowhere; a text before the first
// path line is dropped.
void writebundle(const std::uint8_t* data, std::size_t size);

} // namespace fuzzsupport
