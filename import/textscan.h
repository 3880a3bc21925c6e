#pragma once
// Authoring text files: a whole file in memory read as a forward stream of keyword lines,
// the keyword search every text reader uses, the few scanf formats they read values with,
// and the exporter's axes turned into the engine's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "geometry/geometry.h"

// A text file read whole, CR LF delivered as one line end. Only moves forward, except for
// an explicit rewind.
class TextStream {
public:
    // The longest word the keyword search takes in one read, and the longest name or path
    // a value read keeps (the rest of a longer word is read as the next word).
    static constexpr std::size_t wordlimit = 254;
    static constexpr std::size_t namelimit = 255;

    TextStream() = default;
    explicit TextStream(std::string_view bytes);

    bool atend() const { return pos_ >= text_.size(); }
    int peek() const { return atend() ? -1 : static_cast<unsigned char>(text_[pos_]); }
    void advance() { ++pos_; }
    std::size_t position() const { return pos_; }
    std::size_t bytesleft() const { return text_.size() - pos_; }
    void rewind() { pos_ = 0; }
    void seek(std::size_t position) { pos_ = position; }

    // The path the text was read from, for messages; empty for text made in memory.
    const std::string& name() const { return name_; }
    void setname(std::string name) { name_ = std::move(name); }
    // The next word without moving, at most `limit` characters; empty at the end.
    std::string peekword(std::size_t limit) const;
    // The line (from 1) the stream stands on.
    std::size_t line() const;
    // A strict import refuses a file at its first unreadable value and tells it once.
    bool faulted() const { return faulted_; }
    void markfaulted() { faulted_ = true; }

    // White space as the C locale has it; a lone CR is one of them.
    static bool isspace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    void skipspace();
    // Skips white space, then reads up to `limit` non-white characters. False (and `word`
    // left as it was) when the text ends first.
    bool readword(std::string& word, std::size_t limit);
    // Consumes at most `limit` characters up to and including the next line end. False when
    // nothing is left.
    bool skipline(std::size_t limit);
    // Reads at most `limit` characters up to and including the next line end into `line`.
    // False (and `line` empty) when nothing is left.
    bool readline(std::string& line, std::size_t limit);

private:
    std::string text_;
    std::size_t pos_ = 0;
    std::string name_;
    bool faulted_ = false;
};

// What one import may hold. Counts read from the text are charged (count times the bytes
// of one record) against room that grows with the text read: the bytes of each file times
// roomperbyte, the first time its path is read. Every reading of a file is charged its bytes
// too, so a file named many times pays for each reading, and so do the counts read from it
// each time. Once past the room the import is refused.
class ImportBudget {
public:
    static constexpr std::uint64_t roomperbyte = 16;

    // A file about to be read: its room when the path is new, then the reading's charge.
    bool addfile(const std::string& path, std::size_t bytes);
    // Charges `bytes`; false when they do not fit, and the import is then refused at its end
    // (what still fits may be taken meanwhile: a reader going on is never stopped by another's
    // count).
    bool take(std::uint64_t bytes);

    bool exceeded() const { return exceeded_; }
    std::uint64_t room() const { return room_; }
    std::uint64_t used() const { return used_; }
    // A refusal has been told to the player; the import's end need not tell it again.
    bool reported() const { return reported_; }
    void markreported() { reported_ = true; }
    // Error boxes the import's readers showed, those of readers that went on included.
    std::size_t faults() const { return faults_; }
    void notefault() { ++faults_; }
    // A strict import (the level build) also refuses what the game's own load reads past in
    // silence: a value that is no number of its type, a file that ends inside a record, a
    // count the records disagree with, a record out of sequence, an object passed over.
    bool strict() const { return strict_; }
    void setstrict() { strict_ = true; }

private:
    std::unordered_set<std::string> seen_;
    std::uint64_t room_ = 0;
    std::uint64_t used_ = 0;
    bool exceeded_ = false;
    bool reported_ = false;
    std::size_t faults_ = 0;
    bool strict_ = false;
};

// The budget the text reads charge while this lives: that of the import already running
// (a reader called from inside another joins it), else one of its own. Without any, reads
// are checked only against their own file.
class ImportScope {
public:
    ImportScope();
    ~ImportScope();
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;
    ImportBudget& budget() { return *active_; }

private:
    ImportBudget own_;
    ImportBudget* active_;
    ImportBudget* outer_;
};

// The budget of the running import, or null.
ImportBudget* activeimportbudget();

// Every error box of a text reader goes through here: shown, and counted on the running
// import, so a caller can refuse what a reader only reported and went on from. It is noted
// with the file being read (ReadingFile), for a tool to print where it came from.
void importerror(const std::string& text);

// Whether the running import is strict (ImportBudget::strict).
bool strictimport();

// A fault only a strict import refuses: outside one, true and nothing shown. In one, the
// first fault of the stream's file shows "Bad authoring text: <file>, line <n>, <what>"; false.
bool strictcheck(TextStream& file, const std::string& what);
bool strictcheck(TextStream& file, bool good, const std::string& what);

// The file at a path taken from data (resolved by the platform), or nothing when it cannot
// be read, or when reading it once more passes the running import's budget (shown once).
// A missing file says nothing (its reader tells it, or passes over it); one that is no
// regular file or is too large shows "Cannot read <path>: <reason>".
std::optional<TextStream> opentextfile(const std::string& path);

// Whether `path` (as taken from data) names a file that can be read; reads nothing, so the
// running import is not charged for it.
bool textfilethere(const std::string& path);

// Searches forward for a line whose first word is `keyword`. True: the stream stands right
// after the keyword. False: `stopword` began a line first (the stream stands after it) or
// the file ended. Only first words are tested; a word the caller's last read left on its
// line counts as a line start; a line longer than the read limit goes on as a line of its
// own. With `rewind` the search starts at the beginning of the file.
bool findkeyword(TextStream& file, bool rewind, std::string_view keyword, std::string_view stopword);

// One target of a formatted read: "%d" fills an int32, "%f" a float, "%s" a string of at
// most `limit` characters.
struct ScanTarget {
    enum class Kind { integer, real, word };
    Kind kind;
    void* target;
    std::size_t limit = TextStream::namelimit;

    ScanTarget(std::int32_t& v) : kind(Kind::integer), target(&v) {}
    ScanTarget(float& v) : kind(Kind::real), target(&v) {}
    ScanTarget(std::string& v, std::size_t wordlimit = TextStream::namelimit)
        : kind(Kind::word), target(&v), limit(wordlimit)
    {
    }
};

// Formatted input with scanf's rules for "%d", "%f", "%s", white space and literal
// characters: blank or tab in the format matches any white space (none included), any other
// character must come next; the read stops at the first failure and a failed conversion
// leaves its target. Integers are decimal and keep their low 32 bits; reals are decimal,
// read without the locale, and one that overflows a float fails ("nan" and "inf" are not
// numbers). Returns the number of targets filled, or -1 when the text ended before the
// first one. In a strict import a failed conversion, an integer past 32 bits and text that
// ends before the last target are refused (strictcheck).
int scanformat(TextStream& file, std::string_view format, std::initializer_list<ScanTarget> targets);

template <class... T>
int scan(TextStream& file, std::string_view format, T&... targets)
{
    return scanformat(file, format, {ScanTarget(targets)...});
}

// The count guard of the text readers: a count read from the file is compared as unsigned
// with its limit (so a negative one is over it), with the bytes left in the file (each
// entry takes at least one) and, charged at `recordbytes` an entry, with what the running
// import may still hold. Past any, shows "Vec too large, -<member>" and returns false.
bool checkcount(std::int32_t count, std::uint32_t limit, std::size_t bytesleft, const std::string& member,
                std::size_t recordbytes);

// Searches forward for `keyword` and reads the values after wherever the search stopped,
// found or not, as the readers do; the result of the read.
template <class... T>
int readkeyword(TextStream& file, std::string_view keyword, std::string_view stopword, std::string_view format,
                T&... targets)
{
    findkeyword(file, false, keyword, stopword);
    return scan(file, format, targets...);
}

// A count line: the count is 0 before the read, then goes through checkcount.
bool readcount(TextStream& file, std::string_view keyword, std::string_view stopword, std::uint32_t limit,
               const std::string& member, std::int32_t& count, std::size_t recordbytes);

// Exporter axes (z up) to engine axes (y up): (x, y, z) becomes (x, z, -y).
void maxtogl(float x, float y, float z, CVector3f& out);
inline CVector3f maxtogl(const CVector3f& v)
{
    CVector3f out;
    maxtogl(v.x, v.y, v.z, out);
    return out;
}
