/*
 * Loads authoring text into memory and reads it by forward keyword search and scanf-like formats,
 * while keeping an import within a budget. opentextfile reads and charges a file and returns a
 * TextStream; findkeyword moves that stream behind a keyword, and scanformat then converts the
 * values that follow. An ImportScope sets the shared runningbudget, which file reads and
 * checkcount draw on and which tells whether the import is strict. Outside a scope that pointer is
 * null: nothing is charged and the strict checks pass. Positions, line numbers and bytes left
 * refer to the text held in memory, not to the file on disk.
 */
#include "import/textscan.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/oncebox.h"
#include "platform/platform.h"

TextStream::TextStream(std::string_view bytes)
{
    // A CR LF pair is one line end, as a text-mode read delivers it.
    text_.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR is dropped, and the LF is stored on the next turn: "a\r\nb" becomes the
        // three characters "a\nb". A CR without an LF stays and ends no line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text_.push_back(bytes[i]);
    }
}

// Works on its own index, so the stream does not move and a message can quote the text ahead. At
// the end of the text it gives an empty string.
std::string TextStream::peekword(std::size_t limit) const
{
    std::size_t at = pos_;
    while (at < text_.size() && isspace(static_cast<unsigned char>(text_[at])))
        ++at;
    std::size_t end = at;
    while (end < text_.size() && end - at < limit && !isspace(static_cast<unsigned char>(text_[end])))
        ++end;
    return text_.substr(at, end - at);
}

std::size_t TextStream::line() const
{
    std::size_t n = 1;
    // Counts line ends from the start at each call, so the cost grows with the position; it suits
    // messages, not reading loops. With two line ends behind the stream the answer is 3.
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
        n += text_[i] == '\n';
    return n;
}

void TextStream::skipspace()
{
    while (!atend() && isspace(peek()))
        ++pos_;
}

bool TextStream::readword(std::string& word, std::size_t limit)
{
    skipspace();
    if (atend())
        return false;
    const std::size_t start = pos_;
    // A word longer than the limit is cut, and its rest comes back as the next word: with limit 4,
    // "abcdef" reads as "abcd", then "ef". At the end of the text the caller's word is left as it
    // was.
    while (!atend() && !isspace(peek()) && pos_ - start < limit)
        ++pos_;
    word.assign(text_, start, pos_ - start);
    return true;
}

bool TextStream::skipline(std::size_t limit)
{
    if (atend())
        return false;
    // Takes the line end along, so the stream stands on the next line. When the limit is reached
    // first it stops inside the line, and the next call goes on from there.
    for (std::size_t n = 0; n < limit && !atend(); ++n) {
        if (text_[pos_++] == '\n')
            break;
    }
    return true;
}

bool TextStream::readline(std::string& line, std::size_t limit)
{
    const std::size_t start = pos_;
    const bool any = skipline(limit);
    // The text copied is exactly what skipline passed over, so a line keeps its '\n'. At the end
    // of the text it comes out empty and the result is false.
    line.assign(text_, start, pos_ - start);
    return any;
}

namespace {

ImportBudget* runningbudget = nullptr;

// The box a running import shows once: the budget remembers it was shown.
void budgetbox(const std::string& text)
{
    importerror(text);
    if (runningbudget)
        runningbudget->markreported();
}

} // namespace

bool ImportBudget::addfile(const std::string& path, std::size_t bytes)
{
    // Room grows only the first time a path is seen, but each read is charged. A 1000-byte file
    // read twice adds its room once and takes 2000, so reading a file over and over runs the
    // budget down.
    if (seen_.insert(path).second)
        room_ += static_cast<std::uint64_t>(bytes) * roomperbyte;
    return take(bytes);
}

bool ImportBudget::take(std::uint64_t bytes)
{
    // Compares with what is left instead of adding to used_, as a sum with a huge request could
    // wrap and pass. With room 100 and 90 used, a request for 20 is refused and used_ stays 90,
    // but exceeded_ stays set so that loops can stop.
    if (bytes > room_ - used_) {
        exceeded_ = true;
        return false;
    }
    used_ += bytes;
    return true;
}

// A scope opened inside another goes on with the outer budget and leaves its own unused, so nested
// loaders share one limit. Both members are set from runningbudget before the body replaces it.
ImportScope::ImportScope() : active_(runningbudget ? runningbudget : &own_), outer_(runningbudget)
{
    runningbudget = active_;
}

// Gives back what was there before, which is null for the outermost scope. Scopes must therefore
// end in the reverse order of their start, as local variables do.
ImportScope::~ImportScope() { runningbudget = outer_; }

ImportBudget* activeimportbudget() { return runningbudget; }

namespace {

void importerrorat(const std::string& file, std::size_t line, const std::string& text)
{
    notefilefault(file, text, line);
    platform::messagebox("ERROR", text, platform::BoxIcon::error);
    if (runningbudget)
        runningbudget->notefault();
}

} // namespace

void importerror(const std::string& text) { importerrorat(readingfile(), 0, text); }

bool strictimport() { return runningbudget && runningbudget->strict(); }

bool strictcheck(TextStream& file, bool good, const std::string& what)
{
    if (good || !strictimport())
        return true;
    // One box per stream: after the first fault later ones are usually its consequences, so they
    // stay silent but still return false.
    if (!file.faulted()) {
        file.markfaulted();
        const std::string name = file.name().empty() ? readingfile() : file.name();
        importerrorat(name, file.line(),
                      "Bad authoring text: " + name + ", line " + std::to_string(file.line()) + ", " + what);
    }
    return false;
}

bool strictcheck(TextStream& file, const std::string& what) { return strictcheck(file, false, what); }

bool textfilethere(const std::string& path)
{
    const std::string resolved = platform::resolvepath(path);
    std::error_code error;
    // The file type is asked first, since a directory can open as a stream on some platforms.
    // Opening it then rules out a file that exists but cannot be read.
    return std::filesystem::is_regular_file(resolved, error) && std::ifstream(resolved, std::ios::binary).is_open();
}

std::optional<TextStream> opentextfile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const std::string resolved = platform::resolvepath(path);
    const WholeFile read = readwholefilechecked(resolved, bytes);
    if (read != WholeFile::ok) {
        // A missing file gives no box, only an empty result, so the caller decides whether it
        // matters. Other read failures are shown here.
        if (read != WholeFile::missing) {
            const ReadingFile reading(path);
            importerror("Cannot read \"" + path + "\": " + wholefilereason(read));
        }
        return std::nullopt;
    }
    // Charged under the resolved path, so two spellings that resolve alike count as one file and
    // add room once.
    if (runningbudget && !runningbudget->addfile(resolved, bytes.size())) {
        if (!runningbudget->reported())
            budgetbox("Import too large: \"" + path + "\" is read once too often");
        return std::nullopt;
    }
    try {
        TextStream stream(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        stream.setname(path);
        return stream;
    } catch (const std::bad_alloc&) {
        // The stream holds a second copy of the bytes, so memory can run out here even after the
        // read went well; that is reported like a file that is too large.
        const ReadingFile reading(path);
        importerror("Cannot read \"" + path + "\": " + wholefilereason(WholeFile::toolarge));
        return std::nullopt;
    }
}

bool findkeyword(TextStream& file, bool rewind, std::string_view keyword, std::string_view stopword)
{
    if (rewind)
        file.rewind();
    std::string word;
    // Only the first word of a line is compared, and the rest is skipped, so a keyword quoted
    // later in a line does not match. On a match the stream stands right behind the keyword; at
    // the stop word it stands behind that word.
    while (!file.atend()) {
        word.clear();
        if (!file.readword(word, TextStream::wordlimit))
            return false;
        if (word == keyword)
            return true;
        if (word == stopword)
            return false;
        if (!file.skipline(TextStream::wordlimit))
            return false;
    }
    return false;
}

namespace {

bool isdigit(int c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and decimal digits. The value wraps to its low 32 bits; `inrange`
// tells whether it fitted a 32-bit integer.
bool readinteger(TextStream& file, std::int32_t& out, bool& inrange)
{
    bool negative = false;
    if (file.peek() == '-' || file.peek() == '+') {
        negative = file.peek() == '-';
        file.advance();
    }
    if (!isdigit(file.peek()))
        return false;
    std::uint32_t value = 0;
    std::uint64_t whole = 0;
    while (isdigit(file.peek())) {
        value = value * 10u + static_cast<std::uint32_t>(file.peek() - '0');
        // Stops growing once past 32 bits, so a long run of digits cannot wrap it back into range.
        // The unsigned value does wrap: "4294967295" gives -1 with inrange false.
        if (whole <= 0xFFFFFFFFull)
            whole = whole * 10u + static_cast<std::uint64_t>(file.peek() - '0');
        file.advance();
    }
    // The negative side reaches one further: 2147483648 fits only with a minus sign. A failed read
    // may already have taken the sign.
    inrange = whole <= (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (negative)
        value = 0u - value;
    out = static_cast<std::int32_t>(value);
    return true;
}

// Reads a decimal real: sign, digits with an optional point, an optional exponent that is
// taken only with its digits. A value past the float range fails; one below it becomes the
// nearest float the double reading gives (zero at last).
bool readreal(TextStream& file, float& out)
{
    std::string text;
    // std::from_chars accepts a leading minus but no plus, so a plus is passed over and left out
    // of the text.
    if (file.peek() == '-' || file.peek() == '+') {
        if (file.peek() == '-')
            text.push_back('-');
        file.advance();
    }
    std::size_t digits = 0;
    std::int64_t magnitude = 0;   // decimal position of the first significant digit
    bool significant = false;
    while (isdigit(file.peek())) {
        significant = significant || file.peek() != '0';
        if (significant)
            ++magnitude;
        text.push_back(static_cast<char>(file.peek()));
        file.advance();
        ++digits;
    }
    if (file.peek() == '.') {
        text.push_back('.');
        file.advance();
        while (isdigit(file.peek())) {
            // Zeros between the point and the first significant digit lower the magnitude: "123.4"
            // has 3, "0.5" has 0 and "0.001" has -2.
            if (!significant && file.peek() == '0')
                --magnitude;
            significant = significant || file.peek() != '0';
            text.push_back(static_cast<char>(file.peek()));
            file.advance();
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (file.peek() == 'e' || file.peek() == 'E') {
        // An exponent needs at least one digit; without one the stream goes back to the 'e'.
        const std::size_t mark = file.position();
        file.advance();
        std::string exponent = "e";
        if (file.peek() == '-' || file.peek() == '+') {
            exponent.push_back(static_cast<char>(file.peek()));
            file.advance();
        }
        if (isdigit(file.peek())) {
            std::int64_t e = 0;
            while (isdigit(file.peek())) {
                // Capped so that a long exponent cannot overflow e; the text keeps all the digits
                // for the conversion.
                if (e < 100000000)
                    e = e * 10 + (file.peek() - '0');
                exponent.push_back(static_cast<char>(file.peek()));
                file.advance();
            }
            magnitude += exponent[1] == '-' ? -e : e;
            text += exponent;
        } else {
            file.seek(mark);
        }
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) {
        out = value;
        return true;
    }
    // std::from_chars gives the same error for too large and too small, so the magnitude decides.
    // "1e50" has 1 + 50 = 51 and fails; "1e-50" has 1 - 50 = -49 and goes on to the double
    // reading.
    if (ec != std::errc::result_out_of_range || !significant || magnitude > 0)
        return false;
    double tiny = 0.0;
    const auto small = std::from_chars(first, last, tiny);
    if (small.ec != std::errc())
        tiny = 0.0;
    out = static_cast<float>(tiny);
    // A value too small even for a double was set to plain zero above, so its sign is put back:
    // "-1e-400" gives -0.0.
    if (out == 0.0f && text[0] == '-')
        out = -0.0f;
    return true;
}

} // namespace

namespace {

// The word the stream stands on, cut short for a message.
std::string wordat(const TextStream& file) { return file.peekword(40); }

const char* conversionname(char conversion)
{
    return conversion == 'd' ? "a 32-bit integer" : conversion == 'f' ? "a finite float" : "a word";
}

} // namespace

// Returns the number of targets filled, and those after a failure keep their old values. For "%d
// %f" on "7 abc" it stores 7, fails on "abc" and returns 1. The stream is not put back after a
// failure.
int scanformat(TextStream& file, std::string_view format, std::initializer_list<ScanTarget> targets)
{
    int filled = 0;
    const ScanTarget* next = targets.begin();
    const int wanted = static_cast<int>(targets.size());
    // Only a strict import asks why a read stopped short; the message is made once.
    const auto shortread = [&](const std::string& why) {
        if (filled < wanted && strictimport())
            strictcheck(file, why);
    };
    // -1 when the text ended before the first conversion, as scanf reports it.
    const auto ended = [&] {
        shortread("the file ends inside a record");
        return filled == 0 ? -1 : filled;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (TextStream::isspace(static_cast<unsigned char>(c))) {
            file.skipspace();
            continue;
        }
        // A literal must match at once, without skipping space before it; only a space in the
        // format or a conversion does that. A '%' that ends the format is taken as a literal.
        if (c != '%' || i + 1 >= format.size()) {
            if (file.atend())
                return ended();
            if (file.peek() != static_cast<unsigned char>(c)) {
                // Appended one by one: GCC 12 warns falsely of an overlap in string + string.
                std::string words = "\"";
                words += wordat(file);
                words += "\" where '";
                words += c;
                words += "' is expected";
                shortread(words);
                return filled;
            }
            file.advance();
            continue;
        }
        const char conversion = format[++i];
        if (next == targets.end())
            return filled;
        const ScanTarget& target = *next++;
        file.skipspace();
        if (file.atend())
            return ended();
        // Taken before the conversion, because a failed one may have moved the stream, for
        // instance past a sign.
        const std::string word = strictimport() ? wordat(file) : std::string();
        bool ok = false;
        bool inrange = true;
        switch (conversion) {
        case 'd':
            // The target's kind is checked before its pointer is cast, so a format that disagrees
            // with its targets fails instead of writing through the wrong type.
            ok = target.kind == ScanTarget::Kind::integer &&
                 readinteger(file, *static_cast<std::int32_t*>(target.target), inrange);
            break;
        case 'f':
            ok = target.kind == ScanTarget::Kind::real && readreal(file, *static_cast<float*>(target.target));
            break;
        case 's':
            ok = target.kind == ScanTarget::Kind::word &&
                 file.readword(*static_cast<std::string*>(target.target), target.limit);
            break;
        default:
            break;
        }
        if (!ok) {
            shortread("\"" + word + "\" is not " + conversionname(conversion));
            return filled;
        }
        // The wrapped value still counts as filled and reading goes on; a strict import only
        // records the fault.
        if (!inrange && strictimport())
            strictcheck(file, "\"" + word + "\" is past the range of a 32-bit integer");
        ++filled;
    }
    return filled;
}

bool checkcount(std::int32_t count, std::uint32_t limit, std::size_t bytesleft, const std::string& member,
                std::size_t recordbytes)
{
    // As unsigned, a negative count becomes huge: -1 turns into 4294967295 and fails the tests
    // below. An entry needs at least a byte of text, so a count above the bytes left cannot be
    // true. The budget comes last, so a count that fails earlier takes no room.
    const auto n = static_cast<std::uint32_t>(count);
    if (n <= limit && n <= bytesleft &&
        (!runningbudget || runningbudget->take(static_cast<std::uint64_t>(n) * recordbytes)))
        return true;
    budgetbox("Vec too large, -" + member);
    return false;
}

bool readcount(TextStream& file, std::string_view keyword, std::string_view stopword, std::uint32_t limit,
               const std::string& member, std::int32_t& count, std::size_t recordbytes)
{
    // Set first, so a count that is never read is 0 and passes as an empty list. After a refusal
    // count may still hold the refused number, so the caller must go by the result.
    count = 0;
    readkeyword(file, keyword, stopword, "%d", count);
    return checkcount(count, limit, file.bytesleft(), member, recordbytes);
}

// Turns z-up coordinates into y-up ones, a quarter turn about x that keeps handedness: (1, 2, 3)
// becomes (1, 3, -2). The inputs are copies, so out may be the vector they came from.
void maxtogl(float x, float y, float z, CVector3f& out)
{
    out.x = x;
    out.y = z;
    out.z = -y;
}
