#pragma once
// Refusals of authoring text that the forward keyword search would otherwise read into an
// empty or wrong model without a word: a keyword line the file cannot do without, and a
// list that gives fewer entries than its count declares. Each shows one error box naming
// the file and what is missing, as "<fault>: <file>, <what>".

#include <cstdint>
#include <string>
#include <string_view>

class TextStream;

// Who refuses: the message's lead ("Bad mesh data") and the file it names.
struct TextFault {
    std::string lead;
    std::string file;

    // Shows "<lead>: <file>, <what>"; false, for the caller to return.
    bool refuse(const std::string& what) const;
};

// How a search for a needed keyword line ended: found, ended at the author's own stop line
// ("NONE" or "*NONE": the reading goes on from there as it always has), or refused (the box
// "no <keyword> line" shown) because it reached the end of the file or of its block.
enum class Needed { found, stopped, refused };
Needed searchneeded(TextStream& file, std::string_view keyword, std::string_view stopword, const TextFault& fault);

// Searches for a keyword line the file cannot do without. True when found, and when the
// search ended at a "NONE" or "*NONE" line: that is the author's own stop, and the reading
// goes on from there as it always has. A search that reaches the end of the file, or the end
// word of the keyword's block, refuses with "no <keyword> line".
bool requirekeyword(TextStream& file, std::string_view keyword, std::string_view stopword, const TextFault& fault);

// Searches for entry `index` of a list whose count line declared `count` entries. When the
// list ends first, refuses with "<countkeyword> declares <count> <entries>, the list gives
// <index>".
bool requireentry(TextStream& file, std::string_view keyword, std::string_view endword, std::int32_t index,
                  std::int32_t count, std::string_view countkeyword, std::string_view entries,
                  const TextFault& fault);

// requirekeyword without moving: the stream stays where it stood, for a reader that then
// reads the line itself.
bool requirekeywordahead(TextStream& file, std::string_view keyword, std::string_view stopword,
                         const TextFault& fault);

// What only a strict import refuses (strictimport); outside one both are true and say nothing.
// A list read to its count with another `keyword` line before `endword` (or the end of the
// file): "<countkeyword> declares <count> <entries>, the file holds more". The stream stays.
bool requirelistend(TextStream& file, std::string_view keyword, std::string_view endword, std::int32_t count,
                    std::string_view countkeyword, std::string_view entries, const TextFault& fault);
// A record whose own number is not the next one's: one written twice or left out would move
// every record after it.
bool requiresequence(TextStream& file, std::string_view keyword, std::int32_t number, std::int32_t expected);
