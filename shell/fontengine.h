#pragma once
#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"

// The one text writer: 256 display lists of extruded outline glyphs, one per
// character code, drawn at a fixed scale along +x from the current origin.
class CFontEngine {
public:
    // A glyph's measures in em units; only the cell increment along x is used for layout.
    struct CGlyphMetrics {
        float blackboxx = 0.0f;
        float blackboxy = 0.0f;
        float originx = 0.0f; // upper left of the black box, from the pen position
        float originy = 0.0f;
        float cellincx = 0.0f;
        float cellincy = 0.0f;
    };

    static constexpr int glyphcount = 256;
    static constexpr int textcapacity = 256; // formatted text, terminator included
    static constexpr float extrusion = 0.2f; // depth of the glyphs along -z, in em

    float scale = 16.0f;
    float inversescale = 1.0f / 16.0f;
    GLuint listbase = 0;
    // The same glyphs' front faces alone, for a view straight along -z such as the overlay's
    // orthographic one: there the sides stand edge-on and cover no pixel, and the backs are
    // culled, so these give the same pixels for about a third of the vertices.
    GLuint facelistbase = 0;
    std::array<CGlyphMetrics, glyphcount> glyphmetrics{};

    // Every glyph's outline and measures, read before any list exists.
    struct CFontOutlines {
        bool opened = false; // false: no outline font could be had
        std::vector<platform::GlyphOutline> outlines;
        std::array<bool, glyphcount> missing{}; // codes the font cannot give
        std::array<CGlyphMetrics, glyphcount> metrics{};
    };

    // Reads every glyph's outline and measures from the font file "MTCORSVA.TTF" in
    // `gamefolder` or, failing that, the installed font. No GL call and no box: the start
    // reads them on another thread while its window is made.
    static CFontOutlines readoutlines(const std::string& gamefolder = "");

    // Reserves the glyph lists (both sets) on the current context and keeps the outlines read for
    // them. When no outline font could be had, shows the advice to install it and returns
    // false. A glyph's list is compiled when a text first uses it (`compileglyphs`): the
    // start draws no text before the title menu, and most codes are never printed.
    bool buildfont(CFontOutlines font);
    bool buildfont(const std::string& gamefolder = "") { return buildfont(readoutlines(gamefolder)); }

    // Compiles the lists of the text's glyphs that no earlier text used. Not while a
    // display list is being compiled.
    void compileglyphs(const char* text);

    // Deletes the glyph lists, both sets. Only while the context they were built on is current:
    // the destructor makes no GL call, so the shutdown calls this before the context goes.
    void releasefont();

    // printf-style text (at most textcapacity - 1 characters; longer output is cut)
    // drawn at the current modelview origin, or centred on it; the modelview matrix,
    // the list base and the counter-clockwise front face are left as they were.
    // A null format draws nothing.
    [[gnu::format(printf, 3, 4)]] void print(bool centre, const char* format, ...);

    // The text (not a format) as print lays it out, drawn with the front-face lists: for a view
    // straight along -z only, where it shows what print shows.
    void printfaces(bool centre, const char* text);

    // Width of the text as print lays it out: the scaled cell increments of its bytes.
    float textwidth(const char* text) const;

    // Where the text's ink reaches as print lays it out from the origin, scaled: `left` and
    // `right` along the baseline (a swash may reach past the pen's start or end), `top` and
    // `bottom` above it; `width` is textwidth. All zero for a text with no ink.
    struct CTextExtent {
        float width = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    CTextExtent textextent(const char* text) const;

private:
    void drawtext(GLuint base, bool centre, const char* text);

    // Outlines read by buildfont whose lists are still to be compiled; emptied as they are.
    std::vector<platform::GlyphOutline> outlines_;
    std::array<bool, glyphcount> compiled_{};
};

extern CFontEngine fontengine;
