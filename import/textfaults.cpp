/*
 * Turns a keyword search that came up short into a refusal the caller can pass on. The searches
 * run findkeyword, and on success leave the stream right behind the keyword, ready for its value.
 * A failed one builds the message text and hands it to TextFault::refuse, whose constant false
 * becomes the caller's result. The two look-ahead checks put the stream back where it stood.
 */
#include "import/textfaults.h"

#include "base/oncebox.h"
#include "import/textscan.h"

bool TextFault::refuse(const std::string& what) const
{
    // A fault with no file of its own (a name read empty) is the reading file's.
    importerror(lead + ": " + (file.empty() ? readingfile() : file) + ", " + what);
    return false;
}

Needed searchneeded(TextStream& file, std::string_view keyword, std::string_view stopword, const TextFault& fault)
{
    if (findkeyword(file, false, keyword, stopword))
        return Needed::found;
    // The search fails before the end only at its stop word.
    const bool authorstop = stopword == "NONE" || stopword == "*NONE";
    if (authorstop && !file.atend())
        return Needed::stopped;
    fault.refuse("no " + std::string(keyword) + " line");
    return Needed::refused;
}

bool requirekeyword(TextStream& file, std::string_view keyword, std::string_view stopword, const TextFault& fault)
{
    // A stop line counts as success too, so true does not promise that the stream stands behind
    // the keyword; a caller that must know uses searchneeded.
    return searchneeded(file, keyword, stopword, fault) != Needed::refused;
}

bool requireentry(TextStream& file, std::string_view keyword, std::string_view endword, std::int32_t index,
                  std::int32_t count, std::string_view countkeyword, std::string_view entries,
                  const TextFault& fault)
{
    if (findkeyword(file, false, keyword, endword))
        return true;
    // The index counts from 0, so it is also the number of entries found: failing at index 3 means
    // entries 0, 1 and 2 were read.
    return fault.refuse(std::string(countkeyword) + " declares " + std::to_string(count) + " " + std::string(entries) +
                        ", the list gives " + std::to_string(index));
}

bool requirekeywordahead(TextStream& file, std::string_view keyword, std::string_view stopword,
                         const TextFault& fault)
{
    const std::size_t mark = file.position();
    const bool ok = requirekeyword(file, keyword, stopword, fault);
    // Goes back after a refusal as well, since the failed search has moved the stream.
    file.seek(mark);
    return ok;
}

bool requirelistend(TextStream& file, std::string_view keyword, std::string_view endword, std::int32_t count,
                    std::string_view countkeyword, std::string_view entries, const TextFault& fault)
{
    if (!strictimport())
        return true;
    const std::size_t mark = file.position();
    const bool more = findkeyword(file, false, keyword, endword);
    file.seek(mark);
    if (!more)
        return true;
    return fault.refuse(std::string(countkeyword) + " declares " + std::to_string(count) + " " +
                        std::string(entries) + ", the file holds more");
}

bool requiresequence(TextStream& file, std::string_view keyword, std::int32_t number, std::int32_t expected)
{
    // Goes through strictcheck rather than a TextFault, so the message carries the line number and
    // appears once per stream.
    return strictcheck(file, number == expected,
                       std::string(keyword) + " " + std::to_string(number) + " where " + std::to_string(expected) +
                           " is next");
}
