#pragma once
// Scratch folders for tests: a fresh empty folder of its own for each object, removed with
// it, and one that is the working directory (the game folder) while it lives.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

class ScratchFolder {
public:
    // Made under the test temporary folder, named `prefix`, the running test and a serial
    // number; whatever stood there is removed first.
    explicit ScratchFolder(const std::string& prefix = "scratch");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::string str() const { return root_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return root_ / relative; }
    // Full path of `relative` inside the folder.
    std::string file(const std::string& relative) const { return (root_ / relative).string(); }

    // Writes the file at `relative`, its folders made; a failed write fails the test.
    // Returns its full path.
    std::string write(const std::string& relative, const Bytes& bytes) const;
    // A 2 x 2 grey true-colour TGA at each path, so a level that names them loads quietly.
    void writeimages(const std::vector<std::string>& paths) const;
    // The bytes of the file at `relative`; empty when it is missing.
    Bytes read(const std::string& relative) const;
    std::string readtext(const std::string& relative) const;
    void makefolder(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

// A scratch folder that is the working directory while the object lives: game paths are
// relative to it. The old working directory comes back before the folder goes.
class WorkingFolder : public ScratchFolder {
public:
    explicit WorkingFolder(const std::string& prefix = "gamefolder");
    ~WorkingFolder();

private:
    std::filesystem::path previous_;
};

} // namespace testsupport
