/*
 * Paints the sample game's pictures from code and returns them as named, already encoded files:
 * menu images as .gtx, level images as .tga. Each painter builds a Canvas layer by layer, so later
 * fills cover earlier ones, and hands it back by value to be encoded by the small tga and gtx
 * wrappers. Surfaces come from formulas and seeded noise, while irregular shapes draw on the
 * shared gamerand sequence, which the painters using it reseed first, so the order in which images
 * are made does not change them. The label font has to be open before either list is built,
 * because labels are skipped without it.
 */
#include "tools/gamefolder_images.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/random.h"
#include "tools/gamefolder_canvas.h"
#include "tools/samplecivilians.h"
#include "tools/samplehero.h"

namespace gamefolder {

namespace {

constexpr double pi = std::numbers::pi;

float clamp01(double v)
{
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// An eased step: 0 up to `from`, 1 from `to` onwards, with a flat slope at both ends so that
// blends show no hard line. `from` must be below `to`; equal values would divide by zero. For
// example, smoothstep(0.5, 0.8, 0.65) has t = 0.5 and gives 0.5.
float smoothstep(double from, double to, double v)
{
    const float t = clamp01((v - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// A square texture from a function of the pixel centre in the unit square (v downwards).
template <class Field>
Canvas texture(int size, Field&& field)
{
    Canvas c(size, size);
    // Sampling at pixel centres keeps u and v strictly between 0 and 1: at size 64 they run from
    // 0.0078 to 0.9922. The first and last texel lie half a texel inside the edges, so a field
    // that repeats over the unit square has evenly spaced texels across the seam.
    c.shade([&](int x, int y) { return field((x + 0.5) / size, (y + 0.5) / size); });
    return c;
}

// With `alpha` false the file holds only the colours, so a canvas with see-through parts must be
// passed with true or its transparency is lost.
GameFile tga(const std::string& path, const Canvas& canvas, bool alpha)
{
    return {path, encodetga(canvas, alpha)};
}

GameFile gtx(const std::string& path, const Canvas& canvas, bool alpha)
{
    return {path, encodegtx(canvas, alpha)};
}

// ---- Menu images

const Colour gilt = rgb(214, 176, 96);
const Colour darkbrown = rgb(38, 20, 10);
const Colour cream = rgb(255, 242, 206);

Canvas background()
{
    constexpr int w = 1024, h = 512;
    Canvas c(w, h);
    const TileNoise haze(6, 4, 1701);
    const Colour zenith = rgb(18, 22, 58), middle = rgb(112, 58, 92), horizon = rgb(250, 164, 84);
    const double sunx = 0.74 * w, suny = 0.60 * h;
    c.shade([&](int x, int y) {
        // t reaches 1 at 72 percent of the height, about row 369. The sky goes from zenith to
        // middle down to row 221, then on to the horizon colour, and the clamp holds that colour
        // further down, where t goes above 1.
        const double t = static_cast<double>(y) / (0.72 * h);
        Colour sky = t < 0.6 ? mix(zenith, middle, static_cast<float>(t / 0.6))
                             : mix(middle, horizon, clamp01((t - 0.6) / 0.4));
        // Stretching the vertical distance by 1.4 makes the glow wider than it is tall. It has
        // weight 0.85 at the sun itself; 102 pixels to the side d is 0.1 and the weight has
        // dropped to about 0.35.
        const double d = std::hypot(x - sunx, (y - suny) * 1.4) / w;
        sky = mix(sky, rgb(255, 226, 150), 0.85f * static_cast<float>(std::exp(-d * 9.0)));
        const float streak = haze.at(static_cast<double>(x) / w, static_cast<double>(y) / h * 0.25);
        return mix(sky, rgb(255, 200, 170), 0.12f * smoothstep(0.5, 0.8, streak));
    });
    c.fill(ellipse(sunx, suny, 34, 34), rgb(255, 236, 180));

    // Roofs and chimneys of a town against the dusk, lit windows here and there.
    gamesrand(4711);
    const double ground = 0.80 * h;
    Shape town;
    Shape windows;
    // The first house starts off the left edge so the row has no gap there. A house is 40 to 129
    // pixels wide and the space after it 0 to 11, so x grows on each pass and the loop ends. No
    // statement here takes more than one gamerand value, which keeps the sequence independent of
    // evaluation order; adding or removing a draw changes everything after it.
    for (double x = -20; x < w;) {
        const double width = 40 + gamerand() % 90;
        const double top = ground - 40 - gamerand() % 110;
        // The outline runs up the left wall, over an optional roof peak and down the right wall.
        // The walls go 10 pixels below the ground line, where the ground strip painted later hides
        // their feet.
        Contour house{{x, ground + 10}, {x, top}};
        if (gamerand() % 2)
            house.push_back({x + width / 2, top - 18 - gamerand() % 20});
        house.insert(house.end(), {{x + width, top}, {x + width, ground + 10}});
        town = combined(town, polygon(house));
        if (gamerand() % 3 == 0)
            town = combined(town, rectangle(x + width * 0.7, top - 30, x + width * 0.7 + 10, top + 2));
        // The bounds keep windows inside the wall: the narrowest house, 40 wide, has room for one
        // column, since a second would end at x + 38, past the limit of x + 36. A quarter of the
        // places are lit on average, and the others are simply not drawn.
        for (double wy = top + 12; wy + 12 < ground; wy += 24)
            for (double wx = x + 8; wx + 10 < x + width - 4; wx += 20)
                if (gamerand() % 4 == 0)
                    windows = combined(windows, rectangle(wx, wy, wx + 8, wy + 12));
        x += width + gamerand() % 12;
    }
    c.fill(town, rgb(24, 18, 32));
    c.fill(windows, rgb(255, 196, 96));
    c.fill(rectangle(0, ground, w, h), rgb(16, 12, 20));

    // The title sits left of the button column.
    drawlabel(c, "Ombrel", 200, 150, 120, gilt, darkbrown, 4);
    drawlabel(c, "Saga", 230, 260, 120, gilt, darkbrown, 4);
    return c;
}

// A mottled sheet with a darker rim and a ruled frame.
Canvas sheet(const Colour& dark, const Colour& light, const Colour& frame, std::uint32_t seed)
{
    constexpr int size = 512;
    const TileNoise mottle(5, 5, seed);
    Canvas c = texture(size, [&](double u, double v) {
        const float n = mottle.at(u, v);
        // Distance to the nearest edge, from 0 at the rim to 0.5 in the middle. The brightness
        // factor rises from 0.65 at the very edge to 1 at 0.12, about 61 pixels in.
        const double edge = std::min({u, v, 1 - u, 1 - v});
        const float rim = 1.0f - 0.35f * (1.0f - smoothstep(0.0, 0.12, edge));
        return scaled(mix(dark, light, n), rim * (0.9f + 0.1f * n));
    });
    // The reversed inner rectangle cancels the winding of the outer one, which leaves a frame 4
    // pixels wide. Without the reversal the non-zero rule would fill the whole middle of the
    // sheet.
    c.fill(combined(rectangle(14, 14, size - 14, size - 14), reversed(rectangle(18, 18, size - 18, size - 18))), frame);
    return c;
}

// The panels' backdrop: a slate mid-tone, so that the black labels and the green, yellow
// and orange lines the panels write on it all stand out.
Canvas panelbackdrop()
{
    return sheet(rgb(112, 116, 122), rgb(146, 148, 150), rgb(60, 52, 44), 2203);
}

Canvas curtain()
{
    constexpr int w = 1024, h = 128;
    const TileNoise weave(16, 3, 3301);
    Canvas c(w, h);
    c.shade([&](int x, int y) {
        // One fold takes 64 pixels, so 16 whole folds fit the width and the left and right edges
        // match. The brightness swings between 0.1 and 1, and the sine of y bends the folds
        // sideways by up to about 6 pixels.
        const double fold = 0.55 + 0.45 * std::cos(x * 2 * pi / 64.0 + 0.6 * std::sin(y * 0.03));
        // The noise tile is laid four times across the strip, 256 pixels each, which relies on the
        // noise repeating past 1.
        const float n = weave.at(static_cast<double>(x) / w * 4, static_cast<double>(y) / h);
        Colour velvet = scaled(rgb(128, 16, 26), static_cast<float>(fold) * (0.85f + 0.3f * n));
        velvet.a = 0.92f;
        return velvet;
    });
    // A gilt fringe with tassels along the top.
    c.fill(rectangle(0, 0, w, 10), gilt);
    c.fill(rectangle(0, 10, w, 12), rgb(120, 84, 30));
    // Starting at half a spacing puts 32 tassels on the strip with 16 pixels before the first and
    // after the last centre, so the spacing carries on if the image is repeated sideways.
    for (int x = 16; x < w; x += 32)
        c.fill(polygon({{x - 5.0, 12.0}, {x + 5.0, 12.0}, {x + 2.0, 26.0}, {x - 2.0, 26.0}}), gilt);
    return c;
}

// The rounded plate every button is drawn on.
void buttonplate(Canvas& c)
{
    // Painted from back to front: shadow, gilt plate, then a face inset by 3 more pixels so that a
    // gilt rim stays visible. Lessening the corner radius by the same 3 keeps the rim equally wide
    // round the corners. The height must leave that radius positive; the smallest button here, 32
    // high, gives 8.96 and 5.96. The outer inset of 2 is what the shadow needs to move 2 pixels
    // down without being cut off.
    const int w = c.width(), h = c.height();
    const double radius = h * 0.28;
    const std::vector<float> outer = coverage(w, h, roundedrectangle(2, 2, w - 2, h - 2, radius));
    const std::vector<float> inner = coverage(w, h, roundedrectangle(5, 5, w - 5, h - 5, radius - 3));
    c.fillmask(shifted(outer, w, h, 1, 2), {0.0f, 0.0f, 0.0f, 0.5f});
    c.fillmask(outer, gilt);
    c.paint(inner, [&](int, int y) {
        const float t = static_cast<float>(y) / h;
        Colour face = mix(rgb(104, 62, 34), rgb(42, 22, 12), t);
        // A soft sheen on the upper half.
        return mix(face, rgb(170, 120, 80), 0.35f * (1.0f - smoothstep(0.0, 0.5, t)));
    });
}

Canvas labelledbutton(int w, int h, const std::string& label, double empixels)
{
    Canvas c(w, h);
    buttonplate(c);
    // The baseline sits at about two thirds of the height, row 42 on a 64-pixel button, so that
    // capitals look centred on the plate. The text size is not fitted to the width: the caller
    // picks one that suits the label.
    drawlabel(c, label, w / 2.0, h * 0.66, empixels, cream, darkbrown, 2);
    return c;
}

// A button with an arrow head pointing up, down, left or right.
Canvas arrowbutton(int w, int h, double dx, double dy)
{
    Canvas c(w, h);
    buttonplate(c);
    // (dx, dy) is a unit step along one axis, and the size follows the height, so wide buttons do
    // not stretch the arrow.
    const double cx = w / 2.0, cy = h / 2.0, s = h * 0.28;
    // Tip along the direction, base across it.
    const Point2 tip{cx + dx * s, cy + dy * s};
    // (-dy, dx) is the direction turned a quarter, which places the two base corners on opposite
    // sides. For "up" on a 128 x 64 button s is 17.92: the tip is at (64, 14.1) and the base
    // corners at (83.7, 46.3) and (44.3, 46.3).
    const Point2 a{cx - dx * s * 0.8 - dy * s * 1.1, cy - dy * s * 0.8 + dx * s * 1.1};
    const Point2 b{cx - dx * s * 0.8 + dy * s * 1.1, cy - dy * s * 0.8 - dx * s * 1.1};
    const std::vector<float> mask = coverage(w, h, polygon({tip, a, b}));
    // The grown mask goes down first; the cream arrow then covers its middle and leaves a dark
    // outline 2 pixels wide.
    c.fillmask(grow(mask, w, h, 2), darkbrown);
    c.fillmask(mask, cream);
    return c;
}

// ---- Heads-up and effect images

Canvas crosshair()
{
    constexpr int size = 64;
    const double m = size / 2.0;
    // Ring, arms and centre dot become one shape before painting, so the places where the arms
    // cross the ring are covered once and the see-through outline is not blended twice there. The
    // arms stop 20 pixels in from the edges, which leaves the area round the dot open.
    Shape shape = ring(m, m, 20, 17);
    shape = combined(shape, rectangle(m - 1.5, 4, m + 1.5, 20));
    shape = combined(shape, rectangle(m - 1.5, size - 20, m + 1.5, size - 4));
    shape = combined(shape, rectangle(4, m - 1.5, 20, m + 1.5));
    shape = combined(shape, rectangle(size - 20, m - 1.5, size - 4, m + 1.5));
    shape = combined(shape, ellipse(m, m, 2.5, 2.5));
    Canvas c(size, size);
    const std::vector<float> mask = coverage(size, size, shape);
    c.fillmask(grow(mask, size, size, 1), {0.0f, 0.0f, 0.0f, 0.7f});
    c.fillmask(mask, rgb(255, 255, 255));
    return c;
}

// A full-screen blink: clear in the middle, tinted towards the edges.
Canvas hudflash(const Colour& tint)
{
    constexpr int size = 256;
    return texture(size, [&](double u, double v) {
        // 0.7071 is the distance from the centre to a corner, so r is 1 in the corners and about
        // 0.71 in the middle of an edge. The alpha, which replaces the tint's own, is 0.12 out to
        // r = 0.3, about 0.55 at the middle of an edge and 0.82 in the corners.
        const double r = std::hypot(u - 0.5, v - 0.5) / 0.7071;
        Colour c = tint;
        c.a = 0.12f + 0.7f * smoothstep(0.3, 1.0, r);
        return c;
    });
}

// A muzzle blast: a ragged star of flame in a glow; each seed gives another star.
Canvas blast(std::uint32_t seed)
{
    constexpr int size = 128;
    const double m = size / 2.0;
    Canvas c = texture(size, [&](double u, double v) {
        const double r = std::hypot(u - 0.5, v - 0.5) * 2;
        Colour glow = rgb(255, 150, 40);
        // The max matters in the corners, where r goes up to 1.41: squaring the negative 1 - r
        // would make the glow come back there. As it is, the glow ends at the circle that touches
        // the edges.
        glow.a = 0.6f * static_cast<float>(std::pow(std::max(0.0, 1.0 - r), 2.0));
        return glow;
    });
    gamesrand(seed);
    const int spikes = 7 + gamerand() % 5;
    Contour outer, inner;
    // Even points are spike tips, 36 to 61 pixels out, and odd ones the notches between them, 12
    // to 19 out. The angle jitter stays below 0.2, less than the smallest step of pi / 11 = 0.286,
    // so the points keep their order round the centre and the outline does not cross itself. The
    // longest tip still fits the 64 pixels to the edge.
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = pi * i / spikes + (gamerand() % 100) * 0.002;
        const double r = (i % 2 == 0) ? 36 + gamerand() % 26 : 12 + gamerand() % 8;
        outer.push_back({m + r * std::cos(a), m + r * std::sin(a)});
        inner.push_back({m + r * 0.5 * std::cos(a), m + r * 0.5 * std::sin(a)});
    }
    c.fill(polygon(outer), rgb(255, 170, 60, 220));
    c.fill(polygon(inner), rgb(255, 236, 150));
    c.fill(ellipse(m, m, 9, 9), rgb(255, 255, 235));
    return c;
}

// A drop of water: a soft, see-through blue-white bead, clearest at its rim, with a bright
// glint up on one side where the sky catches it.
Canvas droplet()
{
    constexpr int size = 64;
    return texture(size, [&](double u, double v) {
        const double r = std::hypot(u - 0.5, v - 0.5) * 2;
        const double glint = std::hypot(u - 0.38, v - 0.36) * 2;
        Colour c = mix(rgb(150, 196, 240), rgb(236, 246, 255), static_cast<float>(std::max(0.0, 1.0 - r)));
        c = mix(c, rgb(255, 255, 255), 1.0f - smoothstep(0.0, 0.3, glint));
        // The body has alpha 0.75 out to r = 0.45 and fades to nothing at r = 1, so the image's
        // corners are empty. The glint's centre lies at r = 0.37, inside the full part, so the
        // added 0.2 gives at most 0.95.
        c.a = 0.75f * (1.0f - smoothstep(0.45, 1.0, r)) + 0.2f * (1.0f - smoothstep(0.0, 0.3, glint));
        return c;
    });
}

Canvas bullethole()
{
    constexpr int size = 32;
    Canvas c(size, size);
    c.fill(ellipse(16, 16, 11, 11), rgb(60, 56, 52, 150));
    c.fill(ellipse(16, 16, 6, 6), rgb(12, 10, 10));
    gamesrand(77);
    for (int i = 0; i < 6; ++i) {
        // The cracks are 60 degrees apart with a jitter of at most 0.59, about 34 degrees, so none
        // overtakes the next. At 14 pixels long they end 2 pixels short of the nearest edge.
        const double a = 2 * pi * i / 6 + (gamerand() % 60) * 0.01;
        c.fill(thickline({16, 16}, {16 + 14 * std::cos(a), 16 + 14 * std::sin(a)}, 1.2), rgb(20, 18, 16, 200));
    }
    return c;
}

// ---- Sky: one image whose centre square is the top of the sky box and whose border ring
// holds the four sides, from the top edge down to half a box below the eye.

Canvas sky(const Colour& zenith, const Colour& horizon, const Colour& ground, const Colour& cloud, std::uint32_t seed)
{
    constexpr int size = 512;
    const TileNoise clouds(4, 5, seed);
    return texture(size, [&](double u, double v) {
        const double du = u - 0.5, dv = v - 0.5;
        // The larger of the two offsets makes square rings round the centre: up to 0.25 is the top
        // face, from there to 0.5 the sides. Both branches give y = 1 and a side coordinate of 1
        // or -1 at 0.25, so the faces join without a step.
        const double d = std::max(std::abs(du), std::abs(dv));
        double x, y, z;
        if (d <= 0.25) {
            x = du / 0.25;
            z = dv / 0.25;
            y = 1.0;
        } else {
            // On a side: across the face, and down from its top edge (1) to its bottom (-0.5).
            const double across = (std::abs(du) >= std::abs(dv) ? dv : du) / d;
            // For example, u = 0.9, v = 0.5 gives d = 0.4 and y = 1 - 0.6 * 1.5 = 0.1, on the face
            // x = 1 at z = 0: just above eye level.
            y = 1.0 - (d - 0.25) / 0.25 * 1.5;
            x = std::abs(du) >= std::abs(dv) ? (du > 0 ? 1.0 : -1.0) : across;
            z = std::abs(du) >= std::abs(dv) ? across : (dv > 0 ? 1.0 : -1.0);
        }
        // The sine of the angle above eye level: 1 straight up, 0 at the horizon, negative below.
        const double elevation = y / std::sqrt(x * x + y * y + z * z);
        // Directions below the horizon leave here, which also keeps a negative base away from the
        // fractional power that follows; that would give NaN. At elevation 0 both paths yield the
        // plain horizon colour, so no line shows.
        if (elevation < 0.0)
            return mix(horizon, ground, smoothstep(0.0, 0.08, -elevation));
        Colour c = mix(horizon, zenith, static_cast<float>(std::pow(elevation, 0.6)));
        // Clouds on a flat layer overhead, thinning towards the horizon.
        const double scale = 0.12 / std::max(elevation, 0.05);
        // The floor of 0.05 limits the scale to 2.4, so nothing is divided by zero at the horizon.
        // Lookups still run well outside the unit square and rely on the noise repeating.
        const float n = clouds.at(x * scale + 0.37, z * scale + 0.61);
        // The second factor removes clouds near the horizon, where the scale grows so fast that
        // the pattern would break up into fine speckle.
        const float amount = smoothstep(0.5, 0.75, n) * smoothstep(0.02, 0.25, elevation);
        return mix(c, cloud, 0.8f * amount);
    });
}

// ---- World surfaces: each tiles seamlessly.

Canvas grass()
{
    // Two sizes of detail: patches with cells of 64 pixels and blades with cells of 4. Both are
    // read over exactly one noise tile, which is what makes the texture join at its edges.
    const TileNoise patches(4, 4, 5101), blades(64, 2, 5102);
    return texture(256, [&](double u, double v) {
        const float p = patches.at(u, v), b = blades.at(u, v);
        Colour c = mix(rgb(58, 92, 34), rgb(110, 140, 56), p);
        // The same patch value drives the dry, brownish tint, so it appears only where the green
        // is already at its lightest.
        c = mix(c, rgb(120, 100, 60), 0.4f * smoothstep(0.62, 0.8, p));
        return scaled(c, 0.8f + 0.35f * b);
    });
}

Canvas paving()
{
    const TileNoise grain(32, 3, 5201), tint(4, 1, 5202);
    return texture(256, [&](double u, double v) {
        // Four slabs each way, 64 pixels a side, with fu and fv the position within a slab. The
        // joint colour holds for about 1 pixel from a slab's edge and is gone after 2.2; at the
        // tile's border each side carries half a joint.
        const double fu = std::fmod(u * 4, 1.0), fv = std::fmod(v * 4, 1.0);
        const double gap = std::min({fu, fv, 1 - fu, 1 - fv});
        const float n = grain.at(u, v);
        // Reading the tint at the slab's centre gives the whole slab one tone: any u from 0.25 up
        // to 0.5 reads at 0.375.
        const float slab = tint.at(std::floor(u * 4) / 4 + 0.125, std::floor(v * 4) / 4 + 0.125);
        Colour c = mix(rgb(150, 142, 128), rgb(184, 176, 160), slab);
        c = scaled(c, 0.85f + 0.25f * n);
        return mix(rgb(70, 66, 60), c, smoothstep(0.015, 0.035, gap));
    });
}

Canvas brick()
{
    const TileNoise grain(32, 3, 5301), tint(8, 1, 5302);
    return texture(256, [&](double u, double v) {
        const double rows = 8, columns = 4;
        const double row = std::floor(v * rows);
        // Odd rows move by half a brick. The number of rows must stay even, so that the shifted
        // last row meets an unshifted first row when the texture repeats.
        const double shift = std::fmod(row, 2.0) * 0.5;
        const double bu = u * columns + shift;
        const double fu = bu - std::floor(bu), fv = v * rows - row;
        // A brick is 64 x 32 pixels, so distances along it are scaled by about two to make upright
        // joints nearly as thick as level ones.
        const double mortar = std::min({fu * 2.2, (1 - fu) * 2.2, fv, 1 - fv});
        const float n = grain.at(u, v);
        // One tone per brick, read at its centre. A shifted brick cut by the right edge has
        // floor(bu) = 4 and reads at 1.125, which the repeating noise treats as 0.125, the place
        // its other half reads at the left edge; both halves therefore match.
        const float t = tint.at((std::floor(bu) + 0.5) / columns, (row + 0.5) / rows);
        Colour c = mix(rgb(128, 52, 36), rgb(178, 88, 58), t);
        c = scaled(c, 0.82f + 0.3f * n);
        return mix(rgb(186, 180, 168), c, smoothstep(0.05, 0.1, mortar));
    });
}

Canvas stone()
{
    const TileNoise grain(16, 5, 5401);
    return texture(256, [&](double u, double v) {
        const float n = grain.at(u, v);
        // The brightest noise gets a sudden lift from 0.9 to 1.05, which gives hard-edged light
        // flecks instead of a smooth mottle.
        return scaled(mix(rgb(120, 120, 116), rgb(168, 166, 158), n), 0.9f + 0.15f * (n > 0.72f ? 1.0f : 0.0f));
    });
}

Canvas planks()
{
    const TileNoise grain(8, 3, 5501);
    return texture(256, [&](double u, double v) {
        const double boards = 4;
        const double fu = u * boards - std::floor(u * boards);
        const float n = grain.at(u, v);
        // Over the tile's height the phase grows by 24 pi, twelve whole waves, so the grain meets
        // itself at the top and bottom; an odd factor in place of 24 would break that. The noise
        // bends the lines and the 1.7 per board keeps neighbouring boards from lining up.
        const double rings = std::sin((v * 24 + n * 3 + std::floor(u * boards) * 1.7) * pi);
        Colour c = mix(rgb(104, 64, 34), rgb(150, 100, 56), static_cast<float>(0.5 + 0.5 * rings));
        const double gap = std::min(fu, 1 - fu);
        return mix(rgb(40, 24, 12), c, smoothstep(0.02, 0.05, gap));
    });
}

// A stone wall behind a wooden trellis grown over with ivy: the climbable surface.
Canvas ivy()
{
    const TileNoise grain(16, 3, 5601), leaves(16, 3, 5602);
    return texture(256, [&](double u, double v) {
        const float n = grain.at(u, v);
        Colour c = mix(rgb(82, 80, 76), rgb(112, 110, 104), n);
        // Diagonal laths both ways, four to the tile so they meet across its edges.
        const double a = std::fmod(u + v, 0.25) / 0.25, b = std::fmod(u - v + 1.0, 0.25) / 0.25;
        // A lath is solid within 0.06 of its centre line and gone at 0.1. Taking the larger of the
        // two directions keeps crossings at full strength instead of above it. The 1.0 added to u
        // - v keeps fmod's argument positive, since fmod returns negative remainders for negative
        // input.
        const float lath = std::max(1.0f - smoothstep(0.06, 0.1, std::min(a, 1 - a)),
                                    1.0f - smoothstep(0.06, 0.1, std::min(b, 1 - b)));
        c = mix(c, rgb(140, 104, 62), lath);
        const float l = leaves.at(u, v);
        // The leaves are mixed in last, so they cover laths and stone alike. Swapping u and v in
        // the second lookup gives the leaves a shading that does not follow the stone behind them.
        return mix(c, scaled(rgb(46, 110, 40), 0.7f + 0.6f * grain.at(v, u)), smoothstep(0.52, 0.6, l));
    });
}

Canvas crate()
{
    Canvas c = planks();
    const int s = c.width();
    c.fill(combined(rectangle(0, 0, s, 22), rectangle(0, s - 22, s, s)), rgb(92, 58, 30));
    c.fill(combined(rectangle(0, 0, 22, s), rectangle(s - 22, 0, s, s)), rgb(92, 58, 30));
    // The brace runs between the frame's inner corners and is painted after the rails, so its
    // square ends lie on top of them.
    c.fill(thickline({22, s - 22.0}, {s - 22.0, 22}, 20), rgb(110, 70, 38));
    return c;
}

// ---- Item surfaces

Canvas gunmetal()
{
    const TileNoise brushed(64, 2, 5701);
    return texture(64, [&](double u, double v) {
        // Only a tenth of the noise is spread over the width, so a cell is 10 pixels long but 1
        // high, which looks like brushed streaks.
        return scaled(rgb(70, 74, 82), 0.85f + 0.3f * brushed.at(u * 0.1, v));
    });
}

// A body's cloth: its colours side by side, each with a soft weave.
Canvas bodycloth(const samplehero::BodyColours& colours)
{
    // Wide enough that every band keeps texels of its own colour clear of its edges.
    return texture(64, [&](double u, double v) {
        // At 64 texels a side each sine falls on 1 or -1 at a pixel centre, so the weave is a
        // one-texel checkerboard of 0.25 and 0.75, or brightness 0.925 and 0.975. Another texture
        // size would change this pattern.
        const double weave = 0.5 + 0.25 * (std::sin(u * 64 * pi) * std::sin(v * 64 * pi));
        // u picks the band, all of equal width; the min keeps the index within the last band.
        const int band = std::min<int>(samplehero::clothbands - 1, static_cast<int>(u * static_cast<int>(samplehero::clothbands)));
        const CVector3f& c = colours.of(static_cast<samplehero::ClothBand>(band));
        const Colour colour{c.x, c.y, c.z, 1.0f};
        return scaled(colour, 0.9f + 0.1f * static_cast<float>(weave));
    });
}

Canvas canvascloth()
{
    return texture(64, [&](double u, double v) {
        // The sines are added here rather than multiplied, so texels take three levels, 0, 0.5 and
        // 1, giving brightness 0.8, 0.95 and 1.1.
        const double weave = 0.5 + 0.25 * (std::sin(u * 64 * pi) + std::sin(v * 64 * pi));
        return scaled(rgb(96, 104, 58), 0.8f + 0.3f * static_cast<float>(weave));
    });
}

Canvas ammobox()
{
    return texture(64, [&](double, double v) { return v > 0.4 && v < 0.6 ? rgb(210, 180, 60) : rgb(86, 92, 54); });
}

Canvas medkit()
{
    Canvas c(64, 64, rgb(236, 236, 230));
    c.fill(combined(rectangle(26, 12, 38, 52), rectangle(12, 26, 52, 38)), rgb(200, 24, 24));
    return c;
}

Canvas envelope()
{
    Canvas c(64, 64, rgb(230, 218, 186));
    c.fill(thickline({0, 8}, {32, 36}, 2), rgb(150, 130, 100));
    c.fill(thickline({32, 36}, {64, 8}, 2), rgb(150, 130, 100));
    c.fill(ellipse(32, 36, 6, 6), rgb(160, 20, 24));
    return c;
}

Canvas goldsurface()
{
    return texture(64, [&](double u, double v) {
        // The max keeps a single diagonal highlight, brightest where u + v = 0.5. Beyond u + v = 1
        // the sine is negative, and the even power would turn it into a second streak.
        const double sheen = std::pow(std::max(0.0, std::sin((u + v) * pi)), 4.0);
        return mix(rgb(196, 150, 40), rgb(255, 232, 140), static_cast<float>(sheen));
    });
}

// The page the letters reader shows: a note in the game's hand on parchment.
Canvas letterpage()
{
    Canvas c = sheet(rgb(214, 196, 150), rgb(240, 226, 188), rgb(110, 78, 40), 2204);
    const char* const lines[] = {"Friend,",
                                 "the old family's gold lies",
                                 "scattered about the yard,",
                                 "on the walls and by the doors.",
                                 "Gather every piece of it",
                                 "and the job is done.",
                                 "Mind the locals; some are armed.",
                                 "                    - M."};
    double baseline = 70;
    for (const char* line : lines) {
        const Shape shape = textshape(line, 40, baseline, 34);
        c.fill(shape, rgb(40, 28, 60));
        baseline += 52;
    }
    return c;
}

// ---- Heads-up icons: light silhouettes with a dark rim.

Canvas icon(const Shape& shape, const Colour& colour)
{
    // Shapes are given directly in this 64 x 64 space and should stay 2 pixels clear of its edges,
    // or the dark rim is cut off.
    constexpr int size = 64;
    Canvas c(size, size);
    const std::vector<float> mask = coverage(size, size, shape);
    c.fillmask(grow(mask, size, size, 2), {0.05f, 0.05f, 0.05f, 0.8f});
    c.fillmask(mask, colour);
    return c;
}

// The grip hangs from the slide's lower edge but ends at a fixed height, so a taller slide
// shortens the grip.
Shape pistol(double slideheight, double length)
{
    Shape s = rectangle(8, 20, 8 + length, 20 + slideheight);
    return combined(s, polygon({{14, 20 + slideheight}, {26, 20 + slideheight}, {22, 56}, {8, 54}}));
}

Shape longgun(double barrel, bool curvedmagazine, bool stock)
{
    // The barrel starts inside the body, which ends at x = 36, so a length of 20 shows no barrel
    // at all. The longest used, 46, ends at 62 and leaves just the 2 pixels the rim needs.
    Shape s = rectangle(16, 24, 16 + barrel, 30);
    s = combined(s, rectangle(12, 22, 36, 34));
    s = combined(s, polygon({{22, 34}, {30, 34}, {28, 46}, {20, 46}}));
    if (curvedmagazine)
        s = combined(s, polygon({{32, 34}, {38, 34}, {44, 48}, {38, 50}}));
    if (stock)
        s = combined(s, polygon({{2, 24}, {12, 24}, {12, 34}, {2, 40}}));
    return s;
}

// The position in this list decides the file: levelimages pairs icon i with path i, so both lists
// must keep the same order and the path list must be at least as long.
std::vector<Canvas> weaponicons()
{
    const Colour steel = rgb(200, 204, 212);
    std::vector<Canvas> icons;
    icons.push_back(icon(pistol(8, 40), steel));
    icons.push_back(icon(pistol(11, 48), steel));
    icons.push_back(icon(longgun(46, false, true), steel));
    icons.push_back(icon(combined(longgun(20, false, false), rectangle(26, 34, 31, 56)), steel));
    icons.push_back(icon(longgun(44, true, true), steel));
    return icons;
}

} // namespace

std::vector<GameFile> menuimages()
{
    constexpr int mainw = 256, mainh = 64, panelw = 128, panelh = 64;
    std::vector<GameFile> files;
    files.push_back(gtx("images/bkgroundcopy_NMM_.gtx", background(), false));
    files.push_back(gtx("images/bkimage_NMM_.gtx", panelbackdrop(), false));
    // The curtain and the buttons keep their alpha: the cloth is slightly see-through and the
    // space outside the rounded plates is empty. The two backdrops before it are written opaque.
    files.push_back(gtx("images/lowecurtaincopy_NMM_.gtx", curtain(), true));
    const std::pair<const char*, const char*> mainbuttons[] = {
        {"images/Begincopy_NMM_.gtx", "Begin"}, {"images/loadcopy_NMM_.gtx", "Load"},
        {"images/optionscopy_NMM_.gtx", "Options"}, {"images/Exitcopy_NMM_.gtx", "Exit"},
        {"images/Aboutcopy_NMM_.gtx", "About"}, {"images/resumecopy_NMM_.gtx", "Resume"}};
    for (const auto& [path, label] : mainbuttons)
        files.push_back(gtx(path, labelledbutton(mainw, mainh, label, 42), true));
    files.push_back(gtx("images/OKcopy_NMM_.gtx", labelledbutton(panelw, panelh, "OK", 36), true));
    files.push_back(gtx("images/cancelcopy_NMM_.gtx", labelledbutton(panelw, panelh, "Cancel", 34), true));
    files.push_back(gtx("images/scrollupcopy_NMM_.gtx", arrowbutton(panelw, panelh, 0, -1), true));
    files.push_back(gtx("images/scrolldowncopy_NMM_.gtx", arrowbutton(panelw, panelh, 0, 1), true));
    files.push_back(gtx("images/dec_opt_NMM_.gtx", arrowbutton(64, 32, -1, 0), true));
    files.push_back(gtx("images/incr_opt_NMM_.gtx", arrowbutton(64, 32, 1, 0), true));
    return files;
}

std::vector<GameFile> levelimages()
{
    namespace path = imagepath;
    std::vector<GameFile> files;
    files.push_back(tga(path::crosshair, crosshair(), true));
    files.push_back(tga(path::healthflash, hudflash(rgb(150, 255, 170)), true));
    files.push_back(tga(path::shotflash, hudflash(rgb(220, 20, 16)), true));
    for (std::uint32_t i = 0; i < 4; ++i)
        files.push_back(tga(path::blasts[i], blast(6100 + i), true));
    files.push_back(tga(path::droplet, droplet(), true));
    files.push_back(tga(path::prevletter, labelledbutton(128, 64, "Previous", 26), true));
    files.push_back(tga(path::nextletter, labelledbutton(128, 64, "Next", 30), true));
    files.push_back(tga(path::closeletter, labelledbutton(128, 64, "Resume", 28), true));
    files.push_back(tga(path::daysky, sky(rgb(40, 90, 190), rgb(190, 214, 236), rgb(96, 104, 90), rgb(250, 250, 255), 6201), false));
    files.push_back(tga(path::duskysky, sky(rgb(30, 30, 80), rgb(246, 150, 90), rgb(60, 44, 50), rgb(250, 190, 170), 6202), false));
    files.push_back(tga(path::grass, grass(), false));
    files.push_back(tga(path::paving, paving(), false));
    files.push_back(tga(path::brick, brick(), false));
    files.push_back(tga(path::stone, stone(), false));
    files.push_back(tga(path::planks, planks(), false));
    files.push_back(tga(path::ivy, ivy(), false));
    files.push_back(tga(path::crate, crate(), false));
    files.push_back(tga(path::bullethole, bullethole(), true));
    files.push_back(tga(path::gunmetal, gunmetal(), false));
    files.push_back(tga(path::canvas, canvascloth(), false));
    files.push_back(tga(path::herocloth, bodycloth(samplehero::herocolours()), false));
    // Needs a cloth path for each kind below kindcount, in the order of the kind numbers.
    for (std::int32_t kind = 0; kind < samplecivilians::kindcount; ++kind)
        files.push_back(tga(path::civiliancloths[kind], bodycloth(samplecivilians::kindcolours(kind)), false));
    files.push_back(tga(path::ammobox, ammobox(), false));
    files.push_back(tga(path::medkit, medkit(), false));
    files.push_back(tga(path::envelope, envelope(), false));
    files.push_back(tga(path::letterpage, letterpage(), false));
    files.push_back(tga(path::gold, goldsurface(), false));
    const std::vector<Canvas> weapons = weaponicons();
    for (std::size_t i = 0; i < weapons.size(); ++i)
        files.push_back(tga(path::weaponicons[i], weapons[i], true));
    const Shape pack = combined(roundedrectangle(16, 14, 48, 56, 8), roundedrectangle(14, 10, 50, 28, 6));
    files.push_back(tga(path::backpackicon, icon(pack, rgb(150, 160, 96)), true));
    // Three cartridges 10 pixels wide, at 14, 28 and 42. The gaps of 4 pixels are just filled by
    // the 2-pixel rims from both sides, which keeps the rounds apart.
    Shape rounds;
    for (int i = 0; i < 3; ++i)
        rounds = combined(rounds, polygon({{14.0 + 14 * i, 54}, {14.0 + 14 * i, 24}, {19.0 + 14 * i, 10},
                                           {24.0 + 14 * i, 24}, {24.0 + 14 * i, 54}}));
    files.push_back(tga(path::ammoicon, icon(rounds, rgb(222, 180, 70)), true));
    Canvas kit = icon(roundedrectangle(8, 14, 56, 52, 6), rgb(240, 240, 236));
    // Painted onto the finished icon, so the cross gets no dark rim of its own; the folds on the
    // letter below are added the same way.
    kit.fill(combined(rectangle(28, 20, 36, 46), rectangle(19, 29, 45, 37)), rgb(200, 24, 24));
    files.push_back(tga(path::medkiticon, kit, true));
    Canvas letter = icon(rectangle(8, 16, 56, 48), rgb(236, 224, 190));
    letter.fill(combined(thickline({8, 16}, {32, 34}, 2), thickline({32, 34}, {56, 16}, 2)), rgb(120, 100, 70));
    files.push_back(tga(path::lettericon, letter, true));
    files.push_back(tga(path::valuableicon, icon(polygon({{8, 46}, {18, 22}, {46, 22}, {56, 46}}), rgb(240, 196, 60)), true));
    return files;
}

} // namespace gamefolder
