// Cursor files decoded by hand: .cur (an icon directory holding BMP or PNG images) and
// .ani (a RIFF 'ACON' list of .cur frames with rates and an optional step sequence).

#include <freetype/freetype.h>
#include <freetype/ftgzip.h>
#include <freetype/ftsystem.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/common/internal.h"

namespace platform {

std::uint64_t LeReader::take(std::size_t n)
{
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
}

std::uint32_t LeReader::u32be()
{
    std::uint32_t v = u32();
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

bool LeReader::skip(std::size_t n)
{
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return false;
    }
    pos_ += n;
    return true;
}

std::size_t CursorData::frameat(std::uint32_t tick) const
{
    if (steps.empty() || cycle == 0)
        return 0;
    std::uint32_t t = tick % cycle;
    for (const Step& s : steps) {
        if (t < s.ms)
            return s.frame;
        t -= s.ms;
    }
    return steps.back().frame;
}

namespace {

// Larger images are not cursors; the bound also keeps a lying header from asking for
// gigabytes.
constexpr int maxcursorside = 1024;

// Whether an image of this size may be decoded into at most `budget` bytes.
bool fits(std::uint32_t width, std::uint32_t height, std::size_t budget)
{
    return width <= maxcursorside && height <= maxcursorside && std::size_t{width} * height * 4 <= budget;
}

// ---- PNG (inside a .cur since icons may hold compressed images)

void* zalloc(FT_Memory, long size) { return std::malloc(static_cast<std::size_t>(size)); }
void zfree(FT_Memory, void* block) { std::free(block); }
void* zrealloc(FT_Memory, long, long newsize, void* block)
{
    return std::realloc(block, static_cast<std::size_t>(newsize));
}

int paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

bool decodepng(const std::uint8_t* data, std::size_t size, std::size_t budget, CursorImage& out)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return false;
    LeReader r(data + 8, size - 8);
    std::uint32_t width = 0, height = 0;
    int depth = 0, colortype = -1;
    bool header = false;
    std::vector<std::uint8_t> palette; // RGBA entries
    std::vector<std::uint8_t> compressed;
    for (;;) {
        std::uint32_t len = r.u32be();
        std::uint32_t type = r.u32be();
        if (!r.ok() || len > r.remaining())
            return false;
        const std::uint8_t* body = r.here();
        if (type == 0x49484452) { // IHDR
            if (len < 13)
                return false;
            LeReader h(body, len);
            width = h.u32be();
            height = h.u32be();
            depth = h.u8();
            colortype = h.u8();
            int compression = h.u8(), filter = h.u8(), interlace = h.u8();
            if (compression != 0 || filter != 0 || interlace != 0)
                return false;
            header = true;
        } else if (type == 0x504C5445) { // PLTE
            palette.clear();
            for (std::uint32_t i = 0; i + 3 <= len; i += 3)
                palette.insert(palette.end(), {body[i], body[i + 1], body[i + 2], 255});
        } else if (type == 0x74524E53) { // tRNS (palette alpha)
            for (std::uint32_t i = 0; i < len && 4 * i + 3 < palette.size(); ++i)
                palette[4 * i + 3] = body[i];
        } else if (type == 0x49444154) { // IDAT
            compressed.insert(compressed.end(), body, body + len);
        } else if (type == 0x49454E44) { // IEND
            break;
        }
        r.skip(len);
        r.u32(); // CRC: the image decoder below catches damage that matters
        if (!r.ok())
            return false;
    }
    if (!header || width == 0 || height == 0 || !fits(width, height, budget))
        return false;

    int channels;
    switch (colortype) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return false;
    }
    bool depthok = colortype == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                  : (depth == 8 || depth == 16);
    if (!depthok || (colortype == 3 && palette.empty()))
        return false;
    std::size_t bitsperpixel = static_cast<std::size_t>(channels) * depth;
    std::size_t rowbytes = (width * bitsperpixel + 7) / 8;
    std::size_t bpp = (bitsperpixel + 7) / 8; // filter distance
    std::vector<std::uint8_t> raw((rowbytes + 1) * height);
    FT_MemoryRec_ memory{nullptr, zalloc, zfree, zrealloc};
    FT_ULong rawlen = raw.size();
    if (compressed.empty() ||
        FT_Gzip_Uncompress(&memory, raw.data(), &rawlen, compressed.data(), compressed.size()) != 0 ||
        rawlen != raw.size())
        return false;

    std::vector<std::uint8_t> prev(rowbytes, 0), row(rowbytes);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* src = &raw[y * (rowbytes + 1)];
        int filter = src[0];
        for (std::size_t i = 0; i < rowbytes; ++i) {
            int a = i >= bpp ? row[i - bpp] : 0;
            int b = prev[i];
            int c = i >= bpp ? prev[i - bpp] : 0;
            int x = src[1 + i];
            switch (filter) {
            case 0: break;
            case 1: x += a; break;
            case 2: x += b; break;
            case 3: x += (a + b) / 2; break;
            case 4: x += paeth(a, b, c); break;
            default: return false;
            }
            row[i] = static_cast<std::uint8_t>(x);
        }
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * width * 4];
        for (std::uint32_t x = 0; x < width; ++x, dst += 4) {
            if (colortype == 3) {
                std::size_t bit = x * static_cast<std::size_t>(depth);
                int index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                if (static_cast<std::size_t>(index) * 4 + 3 >= palette.size())
                    return false;
                std::memcpy(dst, &palette[static_cast<std::size_t>(index) * 4], 4);
                continue;
            }
            // Samples of 16 bits keep their high byte.
            std::size_t step = depth / 8;
            const std::uint8_t* s = &row[x * channels * step];
            auto sample = [&](int k) { return s[k * step]; };
            switch (colortype) {
            case 0: dst[0] = dst[1] = dst[2] = sample(0); dst[3] = 255; break;
            case 4: dst[0] = dst[1] = dst[2] = sample(0); dst[3] = sample(1); break;
            case 2: dst[0] = sample(0); dst[1] = sample(1); dst[2] = sample(2); dst[3] = 255; break;
            default: dst[0] = sample(0); dst[1] = sample(1); dst[2] = sample(2); dst[3] = sample(3); break;
            }
        }
        prev.swap(row);
    }
    return true;
}

// ---- BMP device-independent bitmap with the icon's AND mask below the colours

bool decodedib(const std::uint8_t* data, std::size_t size, std::size_t budget, CursorImage& out)
{
    LeReader r(data, size);
    std::uint32_t headersize = r.u32();
    std::int32_t width = static_cast<std::int32_t>(r.u32());
    std::int32_t height2 = static_cast<std::int32_t>(r.u32()); // colours and mask together
    std::uint16_t planes = r.u16();
    std::uint16_t bits = r.u16();
    std::uint32_t compression = r.u32();
    r.skip(12); // image size, resolution
    std::uint32_t colorsused = r.u32();
    if (!r.ok() || headersize < 40 || headersize > size)
        return false;
    (void)planes;
    if (width <= 0 || height2 <= 0 || height2 % 2 != 0 ||
        !fits(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height2 / 2), budget))
        return false;
    // Only plain pixels; 32-bit images may say bit fields with the standard masks.
    if (!(compression == 0 || (compression == 3 && bits == 32)))
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    r = LeReader(data, size);
    r.skip(headersize);
    if (compression == 3 && headersize == 40)
        r.skip(12); // the masks follow a short header

    std::vector<std::uint8_t> palette; // BGRx
    if (bits <= 8) {
        std::size_t entries = colorsused ? colorsused : (1u << bits);
        if (entries > 256 || entries * 4 > r.remaining())
            return false;
        palette.assign(r.here(), r.here() + entries * 4);
        r.skip(entries * 4);
    }
    int w = width, h = height2 / 2;
    std::size_t colorrow = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    std::size_t maskrow = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    if (!r.ok() || colorrow * h > r.remaining())
        return false;
    const std::uint8_t* colors = r.here();
    r.skip(colorrow * h);
    // A 32-bit image may come without its mask; the others need it.
    const std::uint8_t* mask = maskrow * h <= r.remaining() ? r.here() : nullptr;
    if (!mask && bits != 32)
        return false;

    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    bool anyalpha = false;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* crow = colors + colorrow * (h - 1 - y);
        const std::uint8_t* mrow = mask ? mask + maskrow * (h - 1 - y) : nullptr;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* dst = &out.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            bool transparent = mrow && ((mrow[x / 8] >> (7 - x % 8)) & 1);
            std::uint8_t b = 0, g = 0, rr = 0, a = 255;
            if (bits == 32) {
                b = crow[x * 4]; g = crow[x * 4 + 1]; rr = crow[x * 4 + 2]; a = crow[x * 4 + 3];
                anyalpha = anyalpha || a != 0;
            } else if (bits == 24) {
                b = crow[x * 3]; g = crow[x * 3 + 1]; rr = crow[x * 3 + 2];
            } else {
                std::size_t bit = static_cast<std::size_t>(x) * bits;
                std::size_t index = (crow[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index * 4 + 2 >= palette.size())
                    return false;
                b = palette[index * 4]; g = palette[index * 4 + 1]; rr = palette[index * 4 + 2];
            }
            if (bits != 32 && transparent) {
                // Masked with a non-black colour inverts the screen there, which a
                // colour cursor cannot do: show it opaque black instead.
                bool inverts = b | g | rr;
                b = g = rr = 0;
                a = inverts ? 255 : 0;
            }
            dst[0] = rr; dst[1] = g; dst[2] = b; dst[3] = a;
            if (bits == 32)
                dst[3] = transparent ? 0 : 255; // refined below when the image has alpha
        }
    }
    if (bits == 32 && anyalpha) {
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* crow = colors + colorrow * (h - 1 - y);
            for (int x = 0; x < w; ++x)
                out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = crow[x * 4 + 3];
        }
    }
    return true;
}

// The image of a .cur file whose decoded pixels take at most `budget` bytes.
bool parsecur(const std::uint8_t* bytes, std::size_t size, std::size_t budget, CursorImage& out)
{
    LeReader r(bytes, size);
    std::uint16_t reserved = r.u16();
    std::uint16_t type = r.u16();
    std::uint16_t count = r.u16();
    if (!r.ok() || reserved != 0 || (type != 1 && type != 2) || count == 0 || count * 16u > r.remaining())
        return false;

    // Take the image nearest to 32 x 32, the usual cursor size, and the deepest of those.
    struct Entry {
        int width, height, bits, hotx, hoty;
        std::uint32_t size, offset;
    };
    bool have = false;
    Entry best{};
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.width = r.u8();
        e.height = r.u8();
        r.u8(); // colour count
        r.u8();
        std::uint16_t a = r.u16(), b = r.u16();
        e.size = r.u32();
        e.offset = r.u32();
        if (e.width == 0)
            e.width = 256;
        if (e.height == 0)
            e.height = 256;
        // Icons (type 1) hold planes and bit count where cursors hold the hot spot.
        e.hotx = type == 2 ? a : 0;
        e.hoty = type == 2 ? b : 0;
        e.bits = type == 1 ? b : 0;
        int distance = std::abs(e.width - 32) + std::abs(e.height - 32);
        int bestdistance = std::abs(best.width - 32) + std::abs(best.height - 32);
        if (!have || distance < bestdistance || (distance == bestdistance && e.bits > best.bits)) {
            best = e;
            have = true;
        }
    }
    if (!r.ok() || best.offset > size || best.size > size - best.offset)
        return false;
    CursorImage image;
    const std::uint8_t* data = bytes + best.offset;
    if (!decodepng(data, best.size, budget, image) && !decodedib(data, best.size, budget, image))
        return false;
    image.hotx = std::min(best.hotx, image.width - 1);
    image.hoty = std::min(best.hoty, image.height - 1);
    out = std::move(image);
    return true;
}

} // namespace

bool parsecurfile(const std::vector<std::uint8_t>& bytes, CursorImage& out)
{
    return parsecur(bytes.data(), bytes.size(), SIZE_MAX, out);
}

bool parseanifile(const std::vector<std::uint8_t>& bytes, CursorData& out)
{
    LeReader r(bytes.data(), bytes.size());
    if (r.u32() != 0x46464952u) // "RIFF"
        return false;
    std::uint32_t riffsize = r.u32();
    if (r.u32() != 0x4E4F4341u || !r.ok()) // "ACON"
        return false;
    // A RIFF size past the file's end is cut to it; the chunks are checked one by one.
    std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{8} + riffsize);
    LeReader chunks(bytes.data() + 12, end > 12 ? end - 12 : 0);

    // The header may follow the frames, so they are only located here and decoded once
    // its count is known: a file that lists more frames than it announces must not make
    // us decode them all.
    struct Icon {
        const std::uint8_t* data;
        std::size_t size;
    };
    bool header = false;
    std::uint32_t nframes = 0, nsteps = 0, defaultrate = 0, flags = 0;
    std::vector<std::uint32_t> rates, sequence;
    std::vector<Icon> icons;
    while (chunks.remaining() >= 8) {
        std::uint32_t id = chunks.u32();
        std::uint32_t len = chunks.u32();
        if (len > chunks.remaining())
            return false;
        LeReader body(chunks.here(), len);
        if (id == 0x68696E61u) { // "anih"
            std::uint32_t size = body.u32();
            nframes = body.u32();
            nsteps = body.u32();
            body.skip(16); // width, height, bit count, planes
            defaultrate = body.u32();
            flags = body.u32();
            if (!body.ok() || size < 36)
                return false;
            header = true;
        } else if (id == 0x65746172u || id == 0x20716573u) { // "rate", "seq "
            std::vector<std::uint32_t>& list = id == 0x65746172u ? rates : sequence;
            list.clear();
            while (body.remaining() >= 4)
                list.push_back(body.u32());
        } else if (id == 0x5453494Cu) { // "LIST"
            if (body.u32() == 0x6D617266u) { // "fram"
                while (body.remaining() >= 8) {
                    std::uint32_t sub = body.u32();
                    std::uint32_t sublen = body.u32();
                    if (sublen > body.remaining())
                        return false;
                    // Frames past the most a cursor may have are never shown.
                    if (sub == 0x6E6F6369u && icons.size() < maxanimframes) // "icon"
                        icons.push_back({body.here(), sublen});
                    body.skip(sublen + (sublen & 1));
                    if (!body.ok())
                        break; // the pad byte of the list's last chunk may be missing
                }
            }
        }
        chunks.skip(len);
        if (len & 1 && chunks.remaining())
            chunks.skip(1);
    }
    // Frames must be icons (flag 1); raw frames are not used by cursor tools.
    if (!header || !(flags & 1) || nframes == 0 || nframes > maxanimframes || nframes > icons.size())
        return false;
    if (nsteps == 0)
        nsteps = nframes;
    if ((flags & 2) && sequence.size() < nsteps)
        return false;

    CursorData data;
    data.frames.resize(nframes);
    std::size_t budget = maxanimbytes;
    for (std::uint32_t i = 0; i < nframes; ++i) {
        CursorImage& image = data.frames[i];
        if (!parsecur(icons[i].data, icons[i].size, budget, image))
            return false;
        budget -= image.rgba.size();
    }
    for (std::uint32_t i = 0; i < nsteps; ++i) {
        std::size_t frame = (flags & 2) ? sequence[i] : i;
        if (frame >= data.frames.size())
            return false;
        // Rates are in 1/60 s; a zero rate would stop the animation, so take one jiffy.
        std::uint32_t jiffies = i < rates.size() ? rates[i] : defaultrate;
        std::uint32_t ms = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                                          std::uint64_t{jiffies} * 1000 / 60, 3600000)));
        data.steps.push_back({frame, ms});
        data.cycle += ms;
    }
    out = std::move(data);
    return true;
}

bool parsecursorfile(const std::vector<std::uint8_t>& bytes, CursorData& out)
{
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return parseanifile(bytes, out);
    CursorImage image;
    if (!parsecurfile(bytes, image))
        return false;
    out = CursorData{};
    out.frames.push_back(std::move(image));
    return true;
}

CursorHandle loadcursor(const std::string& path)
{
    // Short of memory the game goes on with the system's arrow, as for a bad file.
    try {
        std::vector<std::uint8_t> bytes;
        auto data = std::make_unique<CursorData>();
        if (!readfilebytes(resolvepath(path), bytes) || !parsecursorfile(bytes, *data))
            return nullptr;
        return data.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void freecursor(CursorHandle cursor)
{
    if (!cursor)
        return;
    backendforgetcursor(cursor);
    delete cursor;
}

} // namespace platform
