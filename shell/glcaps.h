#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

// Extension entry points the renderer calls, valid once checkoglextensions has passed.
// They live in their own namespace because the GL header already declares functions
// of these names.
namespace glext {
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
extern PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB;
extern PFNGLLOCKARRAYSEXTPROC glLockArraysEXT;
extern PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT;
extern PFNGLFOGCOORDFEXTPROC glFogCoordfEXT;
} // namespace glext

// What the game needs to know of the GL implementation before it trusts it.
struct GlCapabilities {
    std::string extensions; // empty when the implementation gives none
    int maxtexturesize = 0;
    int maxviewportwidth = 0;
    int maxviewportheight = 0;
    bool rgbamode = false;
    bool doublebuffer = false;
    int redbits = 0;
    int greenbits = 0;
    int bluebits = 0;
    int alphabits = 0;
};

// First viewport and projection of a new context: the whole screen, pixel units with
// the origin bottom left; leaves the modelview matrix current and identity.
void setfirstviewport(int screenwidth, int screenheight);

// The fixed state every later drawing assumes: depth test, 2D texturing, back faces
// culled with counter-clockwise fronts, grey clear colour, nicest hints.
void setfixedglstate();

// Reads the capabilities of the current context.
GlCapabilities queryglcapabilities();

// True when the capabilities meet the game's needs; the extension entry points are
// then fetched. Otherwise tells the player, and unless the extension string is
// empty appends the list of what is missing, with a time stamp, to
// "oglinitfail_log.txt" in `gamefolder` (the working directory when empty).
bool checkoglextensions(const GlCapabilities& caps, const std::string& gamefolder = "");

// Whether checkoglextensions would pass, with nothing shown, written or fetched.
bool glcapabilitiessuffice(const GlCapabilities& caps);
