// The outline font for both backends: FreeType outlines in font units, flattened into
// polygons in em units; the font found in the game folder or through fontconfig.

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

#include <algorithm>
#include <cmath>

#include "platform/common/internal.h"

namespace platform {

namespace {

// One font is open at a time: openface sets these, glyphoutline reads them and closeoutlinefont
// clears them.
FT_Library library = nullptr;
FT_Face face = nullptr;
bool symbolencoding = false;

// Windows-1252 for 0x80..0x9F; the five unassigned codes stay as they are.
constexpr std::uint16_t cp1252high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Chord tolerance in em units: a tenth of a pixel at 48 pixels per em.
constexpr double flatness = 0.002;

// State handed through FreeType's decompose callbacks. Points are stored in em units, but the last
// one is also kept in font units, since the curve callbacks compute from it.
struct Flattener {
    GlyphOutline* out;
    double scale; // font units to em
    double lastx = 0, lasty = 0;

    void add(double x, double y)
    {
        // Needs a contour to exist already; FreeType calls moveto at the start of each one, which
        // adds it.
        out->contours.back().push_back({x * scale, y * scale});
        lastx = x;
        lasty = y;
    }
    // Cutting a curve into n pieces divides its deviation by n squared, hence the root: 0.03 em
    // over 0.002 is 15, whose root 3.87 rounds up to 4 pieces. A straight curve still gets one.
    static int segmentsfor(double deviation)
    {
        double n = std::ceil(std::sqrt(deviation / flatness));
        return static_cast<int>(std::clamp(n, 1.0, 64.0));
    }
};

Flattener* self(void* user) { return static_cast<Flattener*>(user); }

int moveto(const FT_Vector* to, void* user)
{
    Flattener* f = self(user);
    f->out->contours.emplace_back();
    f->add(to->x, to->y);
    return 0;
}

int lineto(const FT_Vector* to, void* user)
{
    self(user)->add(to->x, to->y);
    return 0;
}

int conicto(const FT_Vector* c, const FT_Vector* to, void* user)
{
    Flattener* f = self(user);
    double x0 = f->lastx, y0 = f->lasty;
    double dx = x0 - 2.0 * c->x + to->x, dy = y0 - 2.0 * c->y + to->y;
    // A quadratic strays from its chord by a quarter of this second difference. From (0,0) by
    // (100,60) to (200,0) it is 120, so 30 units, or 0.03 em at 1000 units per em.
    int n = Flattener::segmentsfor(std::hypot(dx, dy) * f->scale / 4.0);
    // Starts at 1 because the starting point is already in the contour; the last step has u = 0
    // and lands exactly on the end point.
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1.0 - t;
        f->add(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
    }
    return 0;
}

int cubicto(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    Flattener* f = self(user);
    double x0 = f->lastx, y0 = f->lasty;
    double d1 = std::hypot(x0 - 2.0 * c1->x + c2->x, y0 - 2.0 * c1->y + c2->y);
    double d2 = std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y);
    // The second derivative is at most 6 times the larger difference, and the chord error at most
    // an eighth of that: 6/8 = 0.75.
    int n = Flattener::segmentsfor(std::max(d1, d2) * f->scale * 0.75);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1.0 - t;
        double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
        f->add(a * x0 + b * c1->x + cc * c2->x + d * to->x, a * y0 + b * c1->y + cc * c2->y + d * to->y);
    }
    return 0;
}

// Expects no face to be open, since the old pointer is overwritten without being released;
// openoutlinefont closes first. On failure face is left unchanged.
bool openface(const std::string& file, int index)
{
    if (!library && FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face f = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &f) != 0)
        return false;
    // Bitmap fonts have no outlines to flatten, and units_per_EM is a divisor later.
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
        FT_Done_Face(f);
        return false;
    }
    symbolencoding = false;
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) != 0) {
            FT_Done_Face(f);
            return false;
        }
        symbolencoding = true;
    }
    face = f;
    return true;
}

// fontconfig's best match for the family; with `exact`, only when its family is that one.
bool openmatch(const std::string& family, bool exact)
{
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    // fontconfig answers with its nearest font even when the family is not installed, so an exact
    // request compares every family name the match carries.
    bool ok = !exact;
    FcChar8* name = nullptr;
    for (int i = 0; exact && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        ok = ok || sameignoringcase(reinterpret_cast<const char*>(name), family);
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The file name belongs to match, so the face is opened before match is destroyed.
    if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        ok = openface(reinterpret_cast<const char*>(file), index);
    else
        ok = false;
    FcPatternDestroy(match);
    return ok;
}

} // namespace

bool openoutlinefont(const std::string& family, const std::string& fontfileingamefolder)
{
    closeoutlinefont();
    if (!fontfileingamefolder.empty()) {
        std::string file = resolvepath(fontfileingamefolder);
        if (pathexists(file) && openface(file, 0))
            return true;
    }
    // The last resort accepts whatever fontconfig offers for the generic cursive family.
    return openmatch(family, true) || openmatch("cursive", false);
}

std::string outlinefontfamily()
{
    return face && face->family_name ? face->family_name : "";
}

bool glyphoutline(int code, GlyphOutline& out)
{
    if (!face || code < 0 || code > 255)
        return false;
    FT_ULong ch = static_cast<FT_ULong>(code);
    // For example, code 0x93 becomes 0x201C, the left double quote.
    if (code >= 0x80 && code <= 0x9F)
        ch = cp1252high[code - 0x80];
    // Symbol fonts keep their characters from 0xF000 up, so 0x41 is looked up as 0xF041. A
    // character the font lacks gives index 0, its missing-glyph shape.
    FT_UInt index = FT_Get_Char_Index(face, symbolencoding ? (ch | 0xF000u) : ch);
    // Unscaled loading needs no pixel size to be set and leaves points and advance in font units.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    GlyphOutline glyph;
    Flattener f{&glyph, 1.0 / face->units_per_EM};
    FT_Outline_Funcs funcs{moveto, lineto, conicto, cubicto, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) != 0)
        return false;
    for (auto& contour : glyph.contours) {
        // FreeType may close a contour by returning to its start; the repeated point is dropped.
        if (contour.size() > 1 && contour.front() == contour.back())
            contour.pop_back();
    }
    // Fewer than three points enclose no area. A space ends up with no contours but keeps its
    // advance.
    std::erase_if(glyph.contours, [](const auto& c) { return c.size() < 3; });
    glyph.advance = static_cast<double>(face->glyph->metrics.horiAdvance) / face->units_per_EM;
    out = std::move(glyph);
    return true;
}

void closeoutlinefont()
{
    // The face goes first because FT_Done_FreeType also destroys the library's faces. Clearing
    // both pointers makes a repeated call harmless.
    if (face)
        FT_Done_Face(face);
    face = nullptr;
    if (library)
        FT_Done_FreeType(library);
    library = nullptr;
}

} // namespace platform
