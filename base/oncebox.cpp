/*
 * Decides whether an error becomes a message box or only a log line, and keeps a list of file
 * faults and a stack of the files being read. The state lives in function-local statics shared by
 * the whole program and built on first use. FileBoxLoad brackets a load through its constructor
 * and destructor, and showfilebox consults that state to let just one file show boxes.
 */
#include "base/oncebox.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/platform.h"

namespace {

std::set<std::pair<std::string, std::string>>& shownboxes()
{
    static std::set<std::pair<std::string, std::string>> shown;
    return shown;
}

// shownfile stays empty until a load meets its first faulty file. loggedfiles is a set, so a file
// with several errors counts once.
struct FileBoxes {
    int depth = 0; // loads under way
    std::string what;
    std::optional<std::string> shownfile;
    std::set<std::string> loggedfiles;
};

std::vector<std::string>& readingfiles()
{
    static std::vector<std::string> files;
    return files;
}

std::vector<FileFault>& faultlist()
{
    static std::vector<FileFault> faults;
    return faults;
}

FileBoxes& fileboxes()
{
    static FileBoxes state;
    return state;
}

} // namespace

void showboxonce(const std::string& caption, const std::string& text)
{
    if (shownboxes().emplace(caption, text).second)
        platform::messagebox(caption, text, platform::BoxIcon::error);
    else
        platform::logmessage(caption, text + " (repeated)");
}

void forgetshownboxes() { shownboxes().clear(); }

FileBoxLoad::FileBoxLoad(std::string what)
{
    FileBoxes& state = fileboxes();
    // Only the outermost load starts afresh; the description given to a nested one is dropped.
    if (state.depth++ == 0) {
        state.what = std::move(what);
        state.shownfile.reset();
        state.loggedfiles.clear();
    }
}

FileBoxLoad::~FileBoxLoad()
{
    FileBoxes& state = fileboxes();
    if (--state.depth > 0)
        return;
    if (!state.loggedfiles.empty())
        platform::logmessage("ERROR", std::to_string(state.loggedfiles.size()) + " more " + state.what +
                                          " could not be loaded (logged above, not shown)");
    state.shownfile.reset();
    state.loggedfiles.clear();
}

void showfilebox(const std::string& file, const std::string& caption, const std::string& text)
{
    // Noted before the choice below, so that faults which are only logged are listed too.
    notefilefault(file, text);
    FileBoxes& state = fileboxes();
    if (state.depth > 0) {
        // The first faulty file claims the boxes for the whole load. With errors in a, b, b and a,
        // both of a's are shown, b's are logged twice, and the end reports 1 more.
        if (!state.shownfile)
            state.shownfile = file;
        if (*state.shownfile != file) {
            state.loggedfiles.insert(file);
            platform::logmessage(caption, text + " [" + file + "]");
            return;
        }
    }
    platform::messagebox(caption, text, platform::BoxIcon::error);
}

ReadingFile::ReadingFile(std::string path) { readingfiles().push_back(std::move(path)); }

// Pops the newest entry without comparing paths, so these objects must end in the reverse order of
// their creation, as scoped locals do.
ReadingFile::~ReadingFile() { readingfiles().pop_back(); }

std::string readingfile() { return readingfiles().empty() ? std::string() : readingfiles().back(); }

void notefilefault(const std::string& file, const std::string& text, std::size_t line)
{
    // The first faults tell what went wrong; a run that is never told to forget them (a
    // long session, a reader fed over and over) keeps no more.
    if (faultlist().size() < maxfilefaults)
        faultlist().push_back({file, line, text});
}

// Refers to the live list: later faults appear in it, and forgetfilefaults empties it.
const std::vector<FileFault>& filefaults() { return faultlist(); }

void forgetfilefaults() { faultlist().clear(); }
