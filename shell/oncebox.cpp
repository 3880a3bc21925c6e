#include "shell/oncebox.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <set>
#include <utility>

#include "platform/platform.h"

namespace {

std::set<std::pair<std::string, std::string>>& shownboxes()
{
    static std::set<std::pair<std::string, std::string>> shown;
    return shown;
}

} // namespace

void showboxonce(const std::string& caption, const std::string& text)
{
    if (shownboxes().emplace(caption, text).second) {
        platform::messagebox(caption, text, platform::BoxIcon::error);
        return;
    }
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    std::fprintf(stderr, "%s: %s (repeated)\n", caption.c_str(), line.c_str());
    std::fflush(stderr);
}

bool reportglerror()
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    const GLubyte* text = gluErrorString(error);
    showboxonce("ERROR", text ? reinterpret_cast<const char*>(text) : "Unknown GL error " + std::to_string(error));
    return true;
}

void forgetshownboxes() { shownboxes().clear(); }
