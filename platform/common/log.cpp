/*
 * Writes each message to stderr as one flushed line, showing line feeds as a literal \n and
 * dropping carriage returns.
 */
#include <cstdio>

#include "platform/platform.h"

namespace platform {

void logmessage(const std::string& caption, const std::string& text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), line.c_str());
    std::fflush(stderr);
}

} // namespace platform
