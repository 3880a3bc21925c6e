#pragma once
// A small painter for the sample game folder's images: anti-aliased polygon fills with the
// non-zero rule, tileable value noise, text from the game's outline font, and the two image
// encodings the game reads (.tga and .gtx).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gamefolder {

// Straight (not premultiplied) colour, each channel 0..1.
struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// A colour from 0..255 channel values.
Colour rgb(int r, int g, int b, int a = 255);
// Linear mix: t 0 gives a, t 1 gives b (alpha included).
Colour mix(const Colour& a, const Colour& b, float t);
// The colour with its red, green and blue multiplied by `f` (clamped later, at encoding).
Colour scaled(const Colour& c, float f);

// Points in pixels, x to the right and y downwards from the top-left corner.
using Point2 = std::array<double, 2>;
using Contour = std::vector<Point2>;
// Closed contours filled together with the non-zero winding rule. The shape makers below
// all wind alike, so shapes put together add up; a ring's hole winds the other way.
using Shape = std::vector<Contour>;

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {0.0f, 0.0f, 0.0f, 0.0f});

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the top row.
    Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Colour& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Paints `c` over the pixel with `amount` (0..1) of its alpha.
    void blend(int x, int y, const Colour& c, float amount);
    // Paints `c` through a coverage mask of the canvas's size.
    void fillmask(const std::vector<float>& mask, const Colour& c);
    void fill(const Shape& shape, const Colour& c);
    // Paints through the mask with a colour that varies by pixel: colourat(x, y).
    template <class ColourAt>
    void paint(const std::vector<float>& mask, ColourAt&& colourat)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (const float m = mask[static_cast<std::size_t>(y) * width_ + x]; m > 0.0f)
                    blend(x, y, colourat(x, y), m);
    }
    // Sets every pixel from colourat(x, y), replacing what was there.
    template <class ColourAt>
    void shade(ColourAt&& colourat)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                at(x, y) = colourat(x, y);
    }

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// Coverage of every pixel (row-major, top row first) by the shape: 4 x 4 samples a pixel.
std::vector<float> coverage(int width, int height, const Shape& shape);
// The mask grown by `radius` pixels (a disc-shaped maximum), for outlines and shadows.
std::vector<float> grow(const std::vector<float>& mask, int width, int height, int radius);
// The mask moved by whole pixels; what comes in from outside is empty.
std::vector<float> shifted(const std::vector<float>& mask, int width, int height, int dx, int dy);

Shape rectangle(double left, double top, double right, double bottom);
Shape roundedrectangle(double left, double top, double right, double bottom, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
// The band between two ellipses of one centre.
Shape ring(double cx, double cy, double outer, double inner);
Shape polygon(const Contour& points);
// A line of the given width between two points (a rectangle along it).
Shape thickline(Point2 from, Point2 to, double width);
// The same contours wound the other way: put with a shape, they cut holes in it.
Shape reversed(Shape shape);
// Both shapes' contours in one shape: overlapping parts stay filled, holes stay holes.
Shape combined(Shape a, const Shape& b);

// Value noise in 0..1 over the unit square that repeats at its edges, with `cells` lattice
// cells across; `octaves` halving layers are summed. The same seed gives the same field.
class TileNoise {
public:
    TileNoise(int cells, int octaves, std::uint32_t seed);
    float at(double u, double v) const;

private:
    struct Layer {
        int cells;
        std::vector<float> lattice;
    };
    std::vector<Layer> layers_;
};

// The game's outline font, opened the way the game opens it: a font file in the game folder
// first, then the installed one. Labels are drawn only while it is open.
bool openlabelfont(const std::string& gamefolder);
void closelabelfont();
// Advance width of the text at `empixels` pixels per em.
double textwidth(const std::string& text, double empixels);
// The outline of the text with its baseline starting at (x, baseline).
Shape textshape(const std::string& text, double x, double baseline, double empixels);

// Text centred on `centrex`, its baseline at `baseline`, with a dark outline of `outline`
// pixels (none when 0) and a soft shadow below right. Nothing when the font is not open.
void drawlabel(Canvas& canvas, const std::string& text, double centrex, double baseline, double empixels,
               const Colour& colour, const Colour& outlinecolour, int outline);

// The pixels as bytes, bottom row first, in red-green-blue(-alpha) or, with `bgr`, in
// blue-green-red(-alpha) order.
std::vector<std::uint8_t> pixelbytes(const Canvas& canvas, bool alpha, bool bgr);

// Uncompressed true-colour TGA, 24 or 32 bits, bottom row first: the first row the game
// reads becomes the bottom of the texture.
std::vector<std::uint8_t> encodetga(const Canvas& canvas, bool alpha);
// The game's raw image file: channels, width, height, GL pixel format, then RGB or RGBA
// bytes, bottom row first.
std::vector<std::uint8_t> encodegtx(const Canvas& canvas, bool alpha);

} // namespace gamefolder
