/*
 * Turns the outlines of one typeface into OpenGL display lists and draws text with them. Outlines
 * and measures are read first, with no GL call; buildfont then reserves two runs of 256 lists, and
 * compileglyphs fills a glyph's pair of lists when a string first needs it. Both drawing calls end
 * in drawtext, which takes the run to use and calls list base plus byte value. The advance kept in
 * glyphmetrics is also compiled into each list as a translation, so measured width and drawn pen
 * movement agree.
 */
#include "shell/fontengine.h"

#include "platform/platform.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

CFontEngine fontengine;

namespace {

const char* const fontfamily = "Monotype Corsiva";
const char* const fontfile = "MTCORSVA.TTF";
const char* const fontadvice =
    "Your system may not have the 'Monotype Corsiva' font.\n Copy the font, MTCORSVA.TTF, from the game folder "
    "and paste it in the 'Fonts' folder\n in your system.(HINT: Seach for the 'Fonts' folder to locate it.)";

using Point = std::array<GLdouble, 3>;

// What the tessellator hands back for one glyph: loose triangles over points whose
// addresses stay put while it runs (a deque does not move its elements on growth).
struct Tessellation {
    std::deque<Point> points;
    std::vector<const GLdouble*> corners; // three per triangle
};

// GLU hands back the pointer that was given to gluTessVertex or set by tesscombine, and as data
// the one given to gluTessBeginPolygon. Only the address is stored, so the points must live as
// long as the corners are read.
void GLAPIENTRY tessvertex(void* vertex, void* data)
{
    static_cast<Tessellation*>(data)->corners.push_back(static_cast<const GLdouble*>(vertex));
}

// Registered only so that the tessellator gives plain triangles, never fans or strips.
void GLAPIENTRY tessedgeflag(GLboolean, void*) {}

// GLU calls this where edges cross or points coincide and a new vertex is needed. The point joins
// the same deque, since its address must stay valid until the triangles have been read. The
// weights go unused because a vertex carries only its position.
void GLAPIENTRY tesscombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    Tessellation* t = static_cast<Tessellation*>(data);
    t->points.push_back({coords[0], coords[1], coords[2]});
    *out = t->points.back().data();
}

void GLAPIENTRY tesserror(GLenum, void*) {}

template <typename Callback>
void setcallback(GLUtesselator* tess, GLenum which, Callback callback)
{
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(callback));
}

// Shoelace sum: positive for a counter-clockwise contour with y up, negative for a clockwise one.
// The square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and returns 1.
double signedarea(const std::vector<std::array<double, 2>>& contour)
{
    double area = 0.0;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
        const auto& a = contour[i];
        const auto& b = contour[(i + 1) % n];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return area * 0.5;
}

CFontEngine::CGlyphMetrics measure(const platform::GlyphOutline& glyph)
{
    CFontEngine::CGlyphMetrics m;
    m.cellincx = static_cast<float>(glyph.advance);
    // Until the first point is seen the extremes hold no measure; starting from 0 would stretch
    // the box of a glyph that lies wholly right of the pen. A glyph without points keeps a zero
    // box, which textextent takes as no ink.
    bool any = false;
    double minx = 0.0, maxx = 0.0, miny = 0.0, maxy = 0.0;
    for (const auto& contour : glyph.contours)
        for (const auto& p : contour) {
            minx = any ? std::min(minx, p[0]) : p[0];
            maxx = any ? std::max(maxx, p[0]) : p[0];
            miny = any ? std::min(miny, p[1]) : p[1];
            maxy = any ? std::max(maxy, p[1]) : p[1];
            any = true;
        }
    m.blackboxx = static_cast<float>(maxx - minx);
    m.blackboxy = static_cast<float>(maxy - miny);
    m.originx = static_cast<float>(minx);
    m.originy = static_cast<float>(maxy);
    return m;
}

// The glyph's cap triangles, each wound clockwise as seen from +z: print draws the lists with
// clockwise fronts, so the caps facing the viewer survive back-face culling.
std::vector<std::array<float, 2>> capcorners(GLUtesselator* tess, const platform::GlyphOutline& glyph)
{
    Tessellation t;
    gluTessBeginPolygon(tess, &t);
    for (const auto& contour : glyph.contours) {
        if (contour.size() < 3)
            continue;
        gluTessBeginContour(tess);
        for (const auto& p : contour) {
            t.points.push_back({p[0], p[1], 0.0});
            // The address serves twice: GLU reads the coordinates from it and later hands it to
            // tessvertex as the vertex's identity.
            GLdouble* stored = t.points.back().data();
            gluTessVertex(tess, stored, stored);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);

    std::vector<std::array<float, 2>> front;
    for (std::size_t i = 0; i + 2 < t.corners.size(); i += 3) {
        const GLdouble* a = t.corners[i];
        const GLdouble* b = t.corners[i + 1];
        const GLdouble* c = t.corners[i + 2];
        // Twice the signed area: positive means counter-clockwise seen from +z, and swapping two
        // corners turns it. (0,0), (1,0), (0,1) gives 1 and is stored as (0,0), (0,1), (1,0).
        const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        if (cross == 0.0)
            continue;
        if (cross > 0.0)
            std::swap(b, c);
        for (const GLdouble* v : {a, b, c})
            front.push_back({static_cast<float>(v[0]), static_cast<float>(v[1])});
    }
    return front;
}

void frontcap(const std::vector<std::array<float, 2>>& front)
{
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const auto& v : front)
        glVertex3f(v[0], v[1], 0.0f);
}

// The solid glyph: its front cap, its back cap and the sides between, every face wound
// clockwise as seen from outside.
void solidglyph(const platform::GlyphOutline& glyph, const std::vector<std::array<float, 2>>& front)
{
    const float depth = -CFontEngine::extrusion;
    glBegin(GL_TRIANGLES);
    frontcap(front);
    glNormal3f(0.0f, 0.0f, -1.0f);
    // Reading the corners backwards reverses each triangle, so the back cap is clockwise when seen
    // from -z. This relies on capcorners returning whole triples.
    for (std::size_t i = front.size(); i > 0; --i)
        glVertex3f(front[i - 1][0], front[i - 1][1], depth);
    glEnd();

    // The largest contour is an outer one; its turn tells on which side of every
    // edge the font keeps its ink (outer and inner contours turn opposite ways).
    double outerarea = 0.0;
    for (const auto& contour : glyph.contours) {
        const double area = signedarea(contour);
        if (std::fabs(area) > std::fabs(outerarea))
            outerarea = area;
    }
    const bool inkonleft = outerarea > 0.0;
    glBegin(GL_QUADS);
    for (const auto& contour : glyph.contours) {
        if (contour.size() < 3)
            continue;
        for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
            const auto& a = contour[i];
            const auto& b = contour[(i + 1) % n];
            const double dx = b[0] - a[0];
            const double dy = b[1] - a[1];
            const double length = std::hypot(dx, dy);
            // A repeated point, such as a closing point equal to the first, gives no direction and
            // would divide by zero below.
            if (length == 0.0)
                continue;
            const float sign = inkonleft ? 1.0f : -1.0f;
            // (dy, -dx) is the edge turned to its right, which is outward when the ink is on the
            // left. The bottom edge (0,0) to (1,0) of a counter-clockwise square gets (0, -1).
            glNormal3f(sign * static_cast<float>(dy / length), sign * static_cast<float>(-dx / length), 0.0f);
            const float ax = static_cast<float>(a[0]), ay = static_cast<float>(a[1]);
            const float bx = static_cast<float>(b[0]), by = static_cast<float>(b[1]);
            if (inkonleft) {
                glVertex3f(ax, ay, 0.0f);
                glVertex3f(bx, by, 0.0f);
                glVertex3f(bx, by, depth);
                glVertex3f(ax, ay, depth);
            } else {
                glVertex3f(ax, ay, 0.0f);
                glVertex3f(ax, ay, depth);
                glVertex3f(bx, by, depth);
                glVertex3f(bx, by, 0.0f);
            }
        }
    }
    glEnd();
}

} // namespace

CFontEngine::CFontOutlines CFontEngine::readoutlines(const std::string& gamefolder)
{
    CFontOutlines font;
    const std::string filepath = (std::filesystem::path(gamefolder) / fontfile).string();
    if (!platform::openoutlinefont(fontfamily, filepath))
        return font;
    font.opened = true;
    font.outlines.assign(glyphcount, platform::GlyphOutline{});
    for (int code = 0; code < glyphcount; ++code) {
        const std::size_t c = static_cast<std::size_t>(code);
        // A code the font cannot give keeps an empty list and no advance.
        font.missing[c] = !platform::glyphoutline(code, font.outlines[c]);
        if (!font.missing[c])
            font.metrics[c] = measure(font.outlines[c]);
    }
    platform::closeoutlinefont();
    return font;
}

// Old lists go first, so a second call does not leave them behind. The lists are reserved even
// without a font: they stay empty and the advances are 0, so later prints draw nothing and move
// nothing.
bool CFontEngine::buildfont(CFontOutlines font)
{
    releasefont();
    glyphmetrics = {};
    listbase = glGenLists(glyphcount);
    facelistbase = glGenLists(glyphcount);
    if (!font.opened) {
        platform::messagebox("ERROR", fontadvice, platform::BoxIcon::error);
        return false;
    }
    outlines_ = std::move(font.outlines);
    // Codes the font lacks count as compiled from the start, so compileglyphs passes over them and
    // their lists stay empty.
    compiled_ = font.missing;
    glyphmetrics = font.metrics;
    return true;
}

void CFontEngine::compileglyphs(const char* text)
{
    if (listbase == 0 || outlines_.empty())
        return;
    GLUtesselator* tess = nullptr;
    for (const char* p = text; *p; ++p) {
        // char may be signed: without the cast byte 0xE9 would index as -23 instead of 233.
        const std::size_t code = static_cast<unsigned char>(*p);
        if (compiled_[code])
            continue;
        compiled_[code] = true;
        if (!tess) {
            tess = gluNewTess();
            if (tess) {
                setcallback(tess, GLU_TESS_VERTEX_DATA, &tessvertex);
                setcallback(tess, GLU_TESS_EDGE_FLAG_DATA, &tessedgeflag);
                setcallback(tess, GLU_TESS_COMBINE_DATA, &tesscombine);
                setcallback(tess, GLU_TESS_ERROR_DATA, &tesserror);
                // Fonts fill by the non-zero rule, whichever way their outer contours turn.
                gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
                gluTessNormal(tess, 0.0, 0.0, 1.0);
            }
        }
        // Without a tessellator the lists still get their advance, so spacing holds though no
        // shape shows.
        const std::vector<std::array<float, 2>> front =
            tess ? capcorners(tess, outlines_[code]) : std::vector<std::array<float, 2>>{};
        glNewList(listbase + static_cast<GLuint>(code), GL_COMPILE);
        if (tess)
            solidglyph(outlines_[code], front);
        glTranslatef(glyphmetrics[code].cellincx, 0.0f, 0.0f);
        glEndList();
        glNewList(facelistbase + static_cast<GLuint>(code), GL_COMPILE);
        glBegin(GL_TRIANGLES);
        frontcap(front);
        glEnd();
        glTranslatef(glyphmetrics[code].cellincx, 0.0f, 0.0f);
        glEndList();
        // Frees the outline's points but keeps the slot, as outlines_ is indexed by code and an
        // empty vector means no font.
        outlines_[code] = platform::GlyphOutline{};
    }
    if (tess)
        gluDeleteTess(tess);
}

// Zeroed bases make a second call do nothing and stop drawtext. glyphmetrics stays, so widths can
// still be measured until buildfont clears it.
void CFontEngine::releasefont()
{
    if (listbase != 0)
        glDeleteLists(listbase, glyphcount);
    if (facelistbase != 0)
        glDeleteLists(facelistbase, glyphcount);
    listbase = 0;
    facelistbase = 0;
    outlines_.clear();
    compiled_ = {};
}

float CFontEngine::textwidth(const char* text) const
{
    float width = 0.0f;
    for (const char* c = text; *c; ++c)
        width += glyphmetrics[static_cast<unsigned char>(*c)].cellincx * scale;
    return width;
}

CFontEngine::CTextExtent CFontEngine::textextent(const char* text) const
{
    CTextExtent e;
    bool inked = false;
    float pen = 0.0f;
    for (const char* c = text; *c; ++c) {
        const CGlyphMetrics& m = glyphmetrics[static_cast<unsigned char>(*c)];
        if (m.blackboxx > 0.0f || m.blackboxy > 0.0f) {
            // With scale 16 and the pen at 0, originx -0.1 and a box 0.6 wide reach from -1.6 to
            // 8.
            const float left = pen + m.originx * scale;
            const float right = left + m.blackboxx * scale;
            const float top = m.originy * scale;
            const float bottom = top - m.blackboxy * scale;
            e.left = inked ? std::min(e.left, left) : left;
            e.right = inked ? std::max(e.right, right) : right;
            e.top = inked ? std::max(e.top, top) : top;
            e.bottom = inked ? std::min(e.bottom, bottom) : bottom;
            inked = true;
        }
        pen += m.cellincx * scale;
    }
    if (inked)
        e.width = pen;
    return e;
}

void CFontEngine::print(bool centre, const char* format, ...)
{
    if (!format)
        return;
    char text[textcapacity] = {};
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0)
        text[0] = '\0';
    drawtext(listbase, centre, text);
}

void CFontEngine::printfaces(bool centre, const char* text) { drawtext(facelistbase, centre, text); }

void CFontEngine::drawtext(GLuint base, bool centre, const char* text)
{
    // Without built lists the list base would name lists that belong to others.
    if (base == 0)
        return;

    // An uncompiled list is empty, so this must precede glCallLists or a glyph's first use would
    // neither show nor advance.
    compileglyphs(text);
    const float width = textwidth(text);
    if (centre)
        glTranslatef(-width * 0.5f, 0.0f, 0.0f);
    glFrontFace(GL_CW);
    glScalef(scale, scale, scale);
    glPushAttrib(GL_LIST_BIT);
    glListBase(base);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
    glFrontFace(GL_CCW);
    // The matrix is restored by inverse steps, not a stack push, so inversescale must be the
    // reciprocal of scale. A centred text of width 12 moves by -6, +12 through its glyphs, -12 and
    // +6, ending where it began.
    glScalef(inversescale, inversescale, inversescale);
    glTranslatef(-width, 0.0f, 0.0f);
    if (centre)
        glTranslatef(width * 0.5f, 0.0f, 0.0f);
}
