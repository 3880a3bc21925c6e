#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Texts of the message boxes shown so far, each checked to be an error box.
std::vector<std::string> errorboxtexts();

// A fresh empty folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read(const std::string& name) const;
    std::string readtext(const std::string& name) const;

private:
    std::filesystem::path path_;
};
