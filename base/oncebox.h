#pragma once
#include <cstddef>
#include <string>
#include <vector>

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

// The file a reader is reading while this lives (nested readings: the innermost counts), so
// an error box whose text names no file can still be traced to one.
class ReadingFile {
public:
    explicit ReadingFile(std::string path);
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;
};

// The innermost file being read, or empty.
std::string readingfile();

// An error about a file, noted whether its box was shown or only logged: a tool that builds
// from files prints each with the file it came from. `line` is 0 where the reader knows none.
struct FileFault {
    std::string file;
    std::size_t line = 0;
    std::string text;
};
// Past maxfilefaults further faults are not noted.
constexpr std::size_t maxfilefaults = 1000;
void notefilefault(const std::string& file, const std::string& text, std::size_t line = 0);
const std::vector<FileFault>& filefaults();
void forgetfilefaults();
