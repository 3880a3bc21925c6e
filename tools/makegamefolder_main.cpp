// makegamefolder <folder>: writes the sample game folder the game runs in.

#include <cstdio>
#include <string>

#include "tools/gamefolder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makegamefolder <folder>\n");
        return 2;
    }
    std::string message;
    if (!gamefolder::writegamefolder(argv[1], message)) {
        std::fprintf(stderr, "makegamefolder: %s\n", message.c_str());
        return 1;
    }
    // A warning that did not stop the folder.
    if (!message.empty())
        std::fprintf(stderr, "makegamefolder: %s\n", message.c_str());
    return 0;
}
