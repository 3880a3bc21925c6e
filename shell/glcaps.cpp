/*
 * Sets the first GL state of a context and decides whether its implementation can run the game.
 * queryglcapabilities copies what the context reports into a plain record; checkoglextensions
 * compares that record with fixed minimums and either fetches the extension entry points or logs
 * and shows the failure. The lists of missing items are the test itself: glcapabilitiessuffice
 * asks whether both are empty, and the report prints the same lists. Queries and state calls need
 * the context current.
 */
#include "shell/glcaps.h"

#include "base/bytes.h"
#include "platform/platform.h"
#include "render/alphapass.h"

#include <ctime>
#include <filesystem>
#include <vector>

namespace glext {
// Null until fetchentrypoints runs, so a call through one of these before a passed check would
// crash.
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
PFNGLLOCKARRAYSEXTPROC glLockArraysEXT = nullptr;
PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT = nullptr;
PFNGLFOGCOORDFEXTPROC glFogCoordfEXT = nullptr;
} // namespace glext

namespace {

const char* const requiredextensions[] = {
    "GL_ARB_multitexture",
    "GL_ARB_texture_env_combine",
    "GL_EXT_compiled_vertex_array",
    "GL_EXT_fog_coord",
};

constexpr int mintexturesize = 2048;
constexpr int minviewportwidth = 1024;
constexpr int minviewportheight = 768;
constexpr int mincolorbits = 8;

const char* const logfilename = "oglinitfail_log.txt";

template <typename Pointer>
void fetch(Pointer& pointer, const char* name)
{
    // The type comes from the variable, so name and variable must belong together: the cast would
    // hide a mismatch.
    pointer = reinterpret_cast<Pointer>(platform::glprocaddress(name));
}

void fetchentrypoints()
{
    fetch(glext::glActiveTextureARB, "glActiveTextureARB");
    fetch(glext::glClientActiveTextureARB, "glClientActiveTextureARB");
    fetch(glext::glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
    fetch(glext::glMultiTexCoord2fvARB, "glMultiTexCoord2fvARB");
    fetch(glext::glLockArraysEXT, "glLockArraysEXT");
    fetch(glext::glUnlockArraysEXT, "glUnlockArraysEXT");
    fetch(glext::glFogCoordfEXT, "glFogCoordfEXT");
}

// The local time as the C library's classic date line: "Www Mmm dd hh:mm:ss yyyy\n".
std::string timestamptext()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[64] = {};
    // %e pads a one-digit day with a space. When no local time can be had the text is empty, and
    // the report's first heading follows the label directly.
    if (local)
        std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", local);
    return text;
}

std::vector<std::string> missingextensions(const GlCapabilities& caps)
{
    std::vector<std::string> missing;
    // A plain substring search, so a longer name that begins with a required one counts.
    for (const char* name : requiredextensions)
        if (caps.extensions.find(name) == std::string::npos)
            missing.push_back(name);
    return missing;
}

std::vector<std::string> missingcapabilities(const GlCapabilities& caps)
{
    std::vector<std::string> missing;
    if (caps.maxtexturesize < mintexturesize)
        missing.push_back("Texture support is low. Needs atleast 2048, got " + std::to_string(caps.maxtexturesize));
    // One failing side is enough, and the line shows both: 2048 X 600 is reported for its height.
    if (caps.maxviewportwidth < minviewportwidth || caps.maxviewportheight < minviewportheight)
        missing.push_back("Maximum viewport size is low. Needs atleast 1024 X 768, got " +
                          std::to_string(caps.maxviewportwidth) + " X " + std::to_string(caps.maxviewportheight));
    if (!caps.rgbamode)
        missing.push_back("No support for RGBA");
    if (!caps.doublebuffer)
        missing.push_back("No support for back and front buffers");
    // The four channels share one line, so the log does not tell which fell short.
    if (caps.redbits < mincolorbits || caps.greenbits < mincolorbits || caps.bluebits < mincolorbits ||
        caps.alphabits < mincolorbits)
        missing.push_back("Color bits are low");
    return missing;
}

void appendnumbered(std::string& text, const std::vector<std::string>& lines)
{
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The break comes before each item, so the first starts below its heading: A and B give
        // "\n1.A\n2.B".
        text += '\n';
        text += std::to_string(k + 1);
        text += '.';
        text += lines[k];
    }
}

void writereport(const std::vector<std::string>& extensions, const std::vector<std::string>& capabilities,
                 const std::string& gamefolder)
{
    // The file is appended to, so the two line breaks set this report off from the one before.
    std::string text = "\n\nTIMESTAMP: " + timestamptext();
    if (!extensions.empty()) {
        text += "The following OpenGL extensions are missing:";
        appendnumbered(text, extensions);
    }
    if (!capabilities.empty()) {
        text += "\nThe following OpenGL capabilities are missing:";
        appendnumbered(text, capabilities);
    }
    const std::string path = (std::filesystem::path(gamefolder) / logfilename).string();
    if (!appendtofile(path, std::vector<std::uint8_t>(text.begin(), text.end())))
        platform::messagebox("ERROR", "Could not open log file (oglinitfail_log.txt).", platform::BoxIcon::error);
}

} // namespace

void setfirstviewport(int screenwidth, int screenheight)
{
    glViewport(0, 0, screenwidth, screenheight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel: at 800 by 600 the point (400, 300) falls at the centre of the screen.
    glOrtho(0.0, static_cast<float>(screenwidth), 0.0, static_cast<float>(screenheight), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setfixedglstate()
{
    // A new context: no texture classified yet.
    forgetalltexturealpha();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glClearColor(0.7f, 0.7f, 0.7f, 1.0f);
    glClearDepth(1.0);
    // The font engine's drawtext switches to clockwise fronts and then sets this value back, so a
    // change here must be matched there.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

GlCapabilities queryglcapabilities()
{
    GlCapabilities caps;
    // glGetString may return null, which must not reach std::string; the field then stays empty.
    if (const GLubyte* extensions = glGetString(GL_EXTENSIONS))
        caps.extensions = reinterpret_cast<const char*>(extensions);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxtexturesize);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    caps.maxviewportwidth = viewport[0];
    caps.maxviewportheight = viewport[1];
    GLboolean flag = GL_FALSE;
    glGetBooleanv(GL_RGBA_MODE, &flag);
    caps.rgbamode = flag == GL_TRUE;
    // Reset so that a query that writes nothing reads as false, not as the previous answer.
    flag = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &flag);
    caps.doublebuffer = flag == GL_TRUE;
    glGetIntegerv(GL_RED_BITS, &caps.redbits);
    glGetIntegerv(GL_GREEN_BITS, &caps.greenbits);
    glGetIntegerv(GL_BLUE_BITS, &caps.bluebits);
    glGetIntegerv(GL_ALPHA_BITS, &caps.alphabits);
    return caps;
}

bool checkoglextensions(const GlCapabilities& caps, const std::string& gamefolder)
{
    // The empty string is handled first, since it would otherwise be reported as all four
    // extensions missing. Further down, a texture limit of 1024 with all else met yields no
    // extension lines and one capability line in the log.
    if (caps.extensions.empty()) {
        platform::messagebox("ERROR", "The OGL extensions string is empty!", platform::BoxIcon::error);
        return false;
    }
    if (glcapabilitiessuffice(caps)) {
        fetchentrypoints();
        return true;
    }
    const std::vector<std::string> extensions = missingextensions(caps);
    const std::vector<std::string> capabilities = missingcapabilities(caps);
    writereport(extensions, capabilities, gamefolder);
    platform::messagebox("ERROR",
                         "Your drivers or graphics card may need to be upgraded!\n A log file "
                         "(oglinitfail_log.txt)has been generated.",
                         platform::BoxIcon::error);
    return false;
}

// Reads only the record, so a caller can learn before checkoglextensions whether a box will be
// shown.
bool glcapabilitiessuffice(const GlCapabilities& caps)
{
    return !caps.extensions.empty() && missingextensions(caps).empty() && missingcapabilities(caps).empty();
}
