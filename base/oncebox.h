#pragma once
#include <cstddef>
#include <string>

// Boxes that a per-frame path could raise frame after frame for one cause: the first
// box of a caption and text is shown, its repeats are only written to standard error
// as "CAPTION: text (repeated)", until forgetshownboxes lets each show once more.
void showboxonce(const std::string& caption, const std::string& text);

// Every cause may show its box again; called when a level starts.
void forgetshownboxes();

// A load may name thousands of faulty files (the images of a damaged level). While one is
// under way only the first faulty file's boxes are shown; those of the others are written
// to standard error, and the end of the load writes how many files were only logged, as
// "ERROR: N more <what> could not be loaded (logged above, not shown)". Loads may nest:
// the outermost one counts.
class FileBoxLoad {
public:
    explicit FileBoxLoad(std::string what);
    ~FileBoxLoad();
    FileBoxLoad(const FileBoxLoad&) = delete;
    FileBoxLoad& operator=(const FileBoxLoad&) = delete;
};

// An error box about `file`: shown outside a load and for the load's first faulty file;
// otherwise written to standard error as "CAPTION: text [file]".
void showfilebox(const std::string& file, const std::string& caption, const std::string& text);
