/*
 * Draws images in memory without GL drawing calls and turns them into file bytes. Shapes are lists
 * of closed contours in pixel units with y pointing down; coverage turns them into a mask of one
 * value from 0 to 1 per pixel, and the canvas blends a colour through that mask. Labels take the
 * same path, with glyph outlines as the contours, and need the label font opened first. Masks
 * carry no size of their own, so the width and height passed along must be those they were made
 * with. Rows run from the top down until the encoders write them bottom row first.
 */
#include "tools/gamefolder_canvas.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/bytes.h"
#include "base/random.h"
#include "platform/platform.h"

namespace gamefolder {

Colour rgb(int r, int g, int b, int a)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range run on past them.
// Alpha is mixed as well.
Colour mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha stays as it is. A factor above 1 can push a channel over 1, which is cut back when the
// pixel becomes a byte.
Colour scaled(const Colour& c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

// Paints `c` over the pixel with colours not multiplied by alpha. White at an amount of 0.5 over
// opaque black gives sa 0.5, da 0.5, oa 1 and a grey of 0.5. Over a fully transparent pixel da is
// 0, so the result takes the colour of `c` unmixed.
void Canvas::blend(int x, int y, const Colour& c, float amount)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const float sa = std::clamp(c.a * amount, 0.0f, 1.0f);
    // Leaving here also keeps `oa` above zero for the divisions below.
    if (sa <= 0.0f)
        return;
    Colour& d = at(x, y);
    const float da = d.a * (1.0f - sa);
    const float oa = sa + da;
    d.r = (c.r * sa + d.r * da) / oa;
    d.g = (c.g * sa + d.g * da) / oa;
    d.b = (c.b * sa + d.b * da) / oa;
    d.a = oa;
}

// The mask must hold width times height values, row by row, for this very canvas.
void Canvas::fillmask(const std::vector<float>& mask, const Colour& c)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            blend(x, y, c, mask[static_cast<std::size_t>(y) * width_ + x]);
}

void Canvas::fill(const Shape& shape, const Colour& c)
{
    // Only the shape's bounds can take paint.
    double top = height_, bottom = 0.0, left = width_, right = 0.0;
    // The bounds start inside out, so a shape without points leaves y0 above y1 and paints
    // nothing.
    for (const Contour& contour : shape)
        for (const Point2& p : contour) {
            left = std::min(left, p[0]);
            right = std::max(right, p[0]);
            top = std::min(top, p[1]);
            bottom = std::max(bottom, p[1]);
        }
    const std::vector<float> mask = coverage(width_, height_, shape);
    const int x0 = std::max(0, static_cast<int>(left)), x1 = std::min(width_ - 1, static_cast<int>(right));
    const int y0 = std::max(0, static_cast<int>(top)), y1 = std::min(height_ - 1, static_cast<int>(bottom));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            blend(x, y, c, mask[static_cast<std::size_t>(y) * width_ + x]);
}

// Tests 4 x 4 sample points per pixel under the non-zero winding rule, each worth 1/16. A
// rectangle from x = 0.5 to 2 over whole rows takes samples 2 to 7 of each sample row: pixel 0
// gets 2 of 4 in each of its four rows, so 0.5, and pixel 1 gets 1.
std::vector<float> coverage(int width, int height, const Shape& shape)
{
    constexpr int samples = 4;
    constexpr float weight = 1.0f / (samples * samples);
    struct Edge {
        double x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    for (const Contour& contour : shape) {
        // The modulo joins the last point back to the first. Contours of fewer than three points
        // enclose nothing and are skipped.
        for (std::size_t i = 0, n = contour.size(); n >= 3 && i < n; ++i) {
            const Point2& a = contour[i];
            const Point2& b = contour[(i + 1) % n];
            // A level edge can cross no sample row, and its zero height would be a divisor below.
            if (a[1] == b[1])
                continue;
            // Edges are stored from top to bottom, with `direction` keeping which way the contour
            // ran.
            if (a[1] < b[1])
                edges.push_back({a[0], a[1], b[0], b[1], 1});
            else
                edges.push_back({b[0], b[1], a[0], a[1], -1});
        }
    }
    double top = height, bottom = 0.0;
    for (const Edge& e : edges) {
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
    }
    std::vector<float> mask(static_cast<std::size_t>(width) * height, 0.0f);
    std::vector<std::pair<double, int>> crossings;
    // These rows are a generous range; the test against each edge decides what is crossed. Without
    // edges the first row lies at or past the last and the loop does not run.
    const int firstrow = std::max(0, static_cast<int>(top * samples));
    const int lastrow = std::min(height * samples, static_cast<int>(std::ceil(bottom * samples)) + 1);
    for (int sy = firstrow; sy < lastrow; ++sy) {
        const double y = (sy + 0.5) / samples;
        crossings.clear();
        // The lower end of an edge is left out, so a corner where one edge ends and the next
        // begins is counted once and not twice.
        for (const Edge& e : edges)
            if (y >= e.y0 && y < e.y1)
                crossings.emplace_back(e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.direction);
        std::sort(crossings.begin(), crossings.end());
        float* row = &mask[static_cast<std::size_t>(sy / samples) * width];
        int winding = 0;
        // The winding sum holds from one crossing to the next. Across the middle of a ring it runs
        // 1, 0, 1, 0, which leaves the hole empty; two overlapping shapes of the same direction
        // reach 2 and are still filled once.
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].second;
            if (winding == 0)
                continue;
            // Samples whose centres lie in [from, to).
            const int first = std::max(0, static_cast<int>(std::ceil(crossings[k].first * samples - 0.5)));
            const int last = std::min(width * samples, static_cast<int>(std::ceil(crossings[k + 1].first * samples - 0.5)));
            for (int sx = first; sx < last; ++sx)
                row[sx / samples] += weight;
        }
    }
    for (float& m : mask)
        m = std::min(m, 1.0f);
    return mask;
}

// Each pixel takes the highest mask value within a disc, so soft edges stay soft. The added
// `radius` in the limit rounds the disc out: radius 1 allows a squared distance of 2 and takes in
// the diagonals, while radius 2 allows 6 and leaves out the corners at 8.
std::vector<float> grow(const std::vector<float>& mask, int width, int height, int radius)
{
    std::vector<float> out(mask.size(), 0.0f);
    // Only the marked area and its rim can change.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<std::size_t>(y) * width + x] > 0.0f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    for (int y = std::max(0, top - radius); y <= std::min(height - 1, bottom + radius); ++y)
        for (int x = std::max(0, left - radius); x <= std::min(width - 1, right + radius); ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height || dx * dx + dy * dy > radius * radius + radius)
                        continue;
                    best = std::max(best, mask[static_cast<std::size_t>(sy) * width + sx]);
                }
            out[static_cast<std::size_t>(y) * width + x] = best;
        }
    return out;
}

// Moves the mask right by `dx` and down by `dy`. What leaves the image is lost and what comes in
// is 0.
std::vector<float> shifted(const std::vector<float>& mask, int width, int height, int dx, int dy)
{
    std::vector<float> out(mask.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                out[static_cast<std::size_t>(y) * width + x] = mask[static_cast<std::size_t>(sy) * width + sx];
        }
    return out;
}

// The corners run clockwise on screen when left is below right and top below bottom, the direction
// `combined` relies on.
Shape rectangle(double left, double top, double right, double bottom)
{
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

Shape roundedrectangle(double left, double top, double right, double bottom, double radius)
{
    // Keeps the arcs from overlapping: a 20 x 10 box asked for radius 8 gets 5.
    radius = std::min({radius, (right - left) / 2, (bottom - top) / 2});
    const Point2 centres[4] = {{right - radius, top + radius},
                               {right - radius, bottom - radius},
                               {left + radius, bottom - radius},
                               {left + radius, top + radius}};
    constexpr int steps = 10;
    Contour c;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            // With y pointing down, corner 0 turns from -90 degrees (up) to 0 (right) about the
            // top right centre, and each next corner goes on a quarter turn later. The straight
            // sides come from joining the end of one arc to the start of the next.
            const double a = (corner - 1 + static_cast<double>(i) / steps) * std::numbers::pi / 2;
            c.push_back({centres[corner][0] + radius * std::cos(a), centres[corner][1] + radius * std::sin(a)});
        }
    return {c};
}

namespace {

// Every simple shape winds the same way (clockwise on screen), so shapes put together
// with `combined` add up under the non-zero rule instead of cancelling.
Contour oriented(Contour c)
{
    // Sums twice the signed area. With y pointing down it is positive for clockwise: (0,0), (1,0),
    // (1,1), (0,1) gives 2 and is kept.
    double area = 0.0;
    for (std::size_t i = 0, n = c.size(); i < n; ++i)
        area += c[i][0] * c[(i + 1) % n][1] - c[(i + 1) % n][0] * c[i][1];
    if (area < 0.0)
        std::reverse(c.begin(), c.end());
    return c;
}

} // namespace

Shape ellipse(double cx, double cy, double rx, double ry)
{
    // Two points per pixel of the larger radius, within limits: a radius of 50 gives 100 points, a
    // tiny dot still 24.
    const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * 2), 24, 256);
    Contour c;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps;
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return {c};
}

Shape ring(double cx, double cy, double outer, double inner)
{
    // The inner circle runs the other way, so the winding falls to 0 inside it and leaves the
    // hole.
    return combined(ellipse(cx, cy, outer, outer), reversed(ellipse(cx, cy, inner, inner)));
}

Shape polygon(const Contour& points)
{
    // Points may come in either order; turning them the common way also means that a hole has to
    // be made with `reversed` afterwards.
    return {oriented(points)};
}

Shape thickline(Point2 from, Point2 to, double width)
{
    const double dx = to[0] - from[0], dy = to[1] - from[1];
    const double len = std::hypot(dx, dy);
    // Equal ends have no direction to set the width across, and would divide by zero.
    if (len <= 0.0)
        return {};
    // Half the width, at right angles to the line. From (0,0) to (10,0) with width 4 the corners
    // lie at y = 2 and y = -2, and the ends are cut flat at the two points.
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {oriented({{from[0] + nx, from[1] + ny}, {to[0] + nx, to[1] + ny}, {to[0] - nx, to[1] - ny}, {from[0] - nx, from[1] - ny}})};
}

Shape reversed(Shape shape)
{
    for (Contour& c : shape)
        std::reverse(c.begin(), c.end());
    return shape;
}

Shape combined(Shape a, const Shape& b)
{
    // The contours are just put side by side. Coverage settles the overlap: the same direction
    // merges, the opposite direction cuts out.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TileNoise::TileNoise(int cells, int octaves, std::uint32_t seed)
{
    // Reseeds the generator gamerand draws from, so the order of the draws below is part of the
    // result: changing it changes the pattern a seed gives.
    gamesrand(seed);
    for (int o = 0; o < octaves; ++o) {
        Layer layer;
        // Each octave doubles the grid, 4 cells becoming 8 and then 16, so every layer still fits
        // the tile a whole number of times.
        layer.cells = cells << o;
        layer.lattice.resize(static_cast<std::size_t>(layer.cells) * layer.cells);
        for (float& v : layer.lattice)
            v = static_cast<float>(gamerand()) / gamerandmax;
        layers_.push_back(std::move(layer));
    }
}

// Blends the four lattice values around the point in each layer and averages the layers with
// weights 1, 0.5, 0.25 and so on. Dividing by the sum of the weights keeps the result within the
// range of the lattice values. The pattern repeats every 1 in `u` and `v`.
float TileNoise::at(double u, double v) const
{
    float sum = 0.0f, total = 0.0f, amplitude = 1.0f;
    for (const Layer& layer : layers_) {
        // Taking off the floor also wraps negative input: -0.25 becomes 0.75.
        const double x = (u - std::floor(u)) * layer.cells;
        const double y = (v - std::floor(v)) * layer.cells;
        // For a tiny negative input the fraction can round up to exactly 1, and the modulo then
        // brings the index back to 0.
        const int x0 = static_cast<int>(x) % layer.cells, y0 = static_cast<int>(y) % layer.cells;
        // The last cell blends towards the first, which is what makes opposite edges of the tile
        // meet without a seam.
        const int x1 = (x0 + 1) % layer.cells, y1 = (y0 + 1) % layer.cells;
        auto smooth = [](double t) { return static_cast<float>(t * t * (3 - 2 * t)); };
        const float fx = smooth(x - std::floor(x)), fy = smooth(y - std::floor(y));
        auto value = [&](int cx, int cy) { return layer.lattice[static_cast<std::size_t>(cy) * layer.cells + cx]; };
        const float top = value(x0, y0) + (value(x1, y0) - value(x0, y0)) * fx;
        const float bottom = value(x0, y1) + (value(x1, y1) - value(x0, y1)) * fx;
        sum += (top + (bottom - top) * fy) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

namespace {

// Same names as the game's font engine asks for.
const char* const labelfontfamily = "Monotype Corsiva";
const char* const labelfontfile = "MTCORSVA.TTF";

// Shared by the text functions below: while it is false a text has no width and no outline, and
// drawlabel paints nothing.
bool labelfontopen = false;

} // namespace

bool openlabelfont(const std::string& gamefolder)
{
    const std::string file = gamefolder.empty() ? labelfontfile : gamefolder + "/" + labelfontfile;
    labelfontopen = platform::openoutlinefont(labelfontfamily, file);
    return labelfontopen;
}

void closelabelfont()
{
    // Closes only what was opened, so it may also be called after a failed openlabelfont.
    if (labelfontopen)
        platform::closeoutlinefont();
    labelfontopen = false;
}

double textwidth(const std::string& text, double empixels)
{
    double width = 0.0;
    platform::GlyphOutline glyph;
    // Read as unsigned, so character codes above 127 do not turn negative.
    for (unsigned char c : text)
        if (labelfontopen && platform::glyphoutline(c, glyph))
            width += glyph.advance * empixels;
    return width;
}

Shape textshape(const std::string& text, double x, double baseline, double empixels)
{
    Shape shape;
    platform::GlyphOutline glyph;
    // Skips the same characters as textwidth and advances by the same amounts, so a text centred
    // by that width comes out centred.
    for (unsigned char c : text) {
        if (!labelfontopen || !platform::glyphoutline(c, glyph))
            continue;
        // Glyph contours keep the direction they came with. Turning them all one way, as polygon
        // does, would fill the holes in letters. Outline y points up, hence the minus: at 40
        // pixels per em, a point 0.5 em up from baseline 100 lands at 80.
        for (const auto& contour : glyph.contours) {
            Contour placed;
            for (const auto& p : contour)
                placed.push_back({x + p[0] * empixels, baseline - p[1] * empixels});
            shape.push_back(std::move(placed));
        }
        x += glyph.advance * empixels;
    }
    return shape;
}

void drawlabel(Canvas& canvas, const std::string& text, double centrex, double baseline, double empixels,
               const Colour& colour, const Colour& outlinecolour, int outline)
{
    if (!labelfontopen)
        return;
    const int w = canvas.width(), h = canvas.height();
    const Shape shape = textshape(text, centrex - textwidth(text, empixels) / 2, baseline, empixels);
    const std::vector<float> mask = coverage(w, h, shape);
    // The shadow is at least one pixel, even for a label without outline.
    const int shadow = std::max(1, outline);
    // Painted from back to front: shadow, outline, letters. With an outline of 2 the shadow is the
    // mask grown by 2 and moved 2 right and down, so it shows past the outline on that side.
    canvas.fillmask(shifted(grow(mask, w, h, shadow), w, h, shadow, shadow), {0.0f, 0.0f, 0.0f, 0.45f});
    if (outline > 0)
        canvas.fillmask(grow(mask, w, h, outline), outlinecolour);
    canvas.fillmask(mask, colour);
}

namespace {

std::uint8_t channelbyte(float v)
{
    // The clamp keeps the rounded value within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::vector<std::uint8_t> pixelbytes(const Canvas& canvas, bool alpha, bool bgr)
{
    ByteWriter out;
    // The bottom row goes first, and rows follow each other without padding.
    for (int y = canvas.height() - 1; y >= 0; --y)
        for (int x = 0; x < canvas.width(); ++x) {
            const Colour& c = canvas.at(x, y);
            const std::uint8_t r = channelbyte(c.r), g = channelbyte(c.g), b = channelbyte(c.b);
            out.u8(bgr ? b : r);
            out.u8(g);
            out.u8(bgr ? r : b);
            if (alpha)
                out.u8(channelbyte(c.a));
        }
    return std::move(out.data());
}

std::vector<std::uint8_t> encodetga(const Canvas& canvas, bool alpha)
{
    // The fields below make up the 18-byte TGA header, with no other data before the pixels. Sizes
    // are stored in 16 bits, so neither side may exceed 65535.
    ByteWriter out;
    out.u8(0);      // no image id
    out.u8(0);      // no colour map
    out.u8(2);      // uncompressed true colour
    out.zeros(5);   // colour map fields
    out.u16(0);     // x origin
    out.u16(0);     // y origin
    out.u16(static_cast<std::uint16_t>(canvas.width()));
    out.u16(static_cast<std::uint16_t>(canvas.height()));
    out.u8(alpha ? 32 : 24);
    out.u8(alpha ? 8 : 0); // alpha bits; origin bottom left
    // TGA keeps its colours in the order blue, green, red, hence the swap.
    const std::vector<std::uint8_t> pixels = pixelbytes(canvas, alpha, true);
    out.bytes(pixels.data(), pixels.size());
    return std::move(out.data());
}

std::vector<std::uint8_t> encodegtx(const Canvas& canvas, bool alpha)
{
    // Four 32-bit numbers come before the pixels: bytes per pixel, width, height and the GL
    // format. The format has to agree with the byte order, so red comes first here and `alpha`
    // must be the same in all three places.
    ByteWriter out;
    out.i32(alpha ? 4 : 3);
    out.i32(canvas.width());
    out.i32(canvas.height());
    out.i32(alpha ? GL_RGBA : GL_RGB);
    const std::vector<std::uint8_t> pixels = pixelbytes(canvas, alpha, false);
    out.bytes(pixels.data(), pixels.size());
    return std::move(out.data());
}

} // namespace gamefolder
