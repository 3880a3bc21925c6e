#include "render/image.h"

#include "base/bytes.h"
#include "base/oncebox.h"
#include "platform/platform.h"
#include "render/alphapass.h"
#include "render/maps.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <new>

namespace {

// A level may name thousands of images: their boxes go through the load's show-once rule.
void errorbox(const std::string& path, const std::string& text) { showfilebox(path, "ERROR", text); }

// The file name's text from its last dot on; empty when the name has no dot.
std::string extensionof(const std::string& path)
{
    const std::size_t namestart = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (namestart != std::string::npos && dot < namestart))
        return {};
    return path.substr(dot);
}

// Bytes per pixel of unsigned-byte data in a GL pixel format; 0 for a format an image
// file cannot carry.
std::int32_t formatcomponents(std::int32_t format)
{
    switch (format) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

std::int32_t maxtextureside()
{
    // Without a current context GL has no answer; the upload checks again then.
    if (!glGetString(GL_VERSION))
        return imagesidelimit;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side > 0 ? side : imagesidelimit;
}

// In 64 bits: a 65535 x 65535 x 4 image does not fit in 32.
std::uint64_t imagebytes(std::int32_t width, std::int32_t height, std::int32_t channels)
{
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
           static_cast<std::uint64_t>(channels);
}

bool sizeaccepted(std::int64_t width, std::int64_t height, std::int64_t limit)
{
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

enum class Read { ok, refused, badfile };

// Takes `count` pixel bytes from the reader's position in `file` into the image; a file
// that holds fewer is bad, never padded. The file's own storage becomes the pixels': a
// second block as large would be fresh memory for the system to map, page by page.
Read takepixels(ByteReader& in, std::vector<std::uint8_t>& file, tImageTGA& image, std::uint64_t count)
{
    if (!in.ok() || in.remaining() < count)
        return Read::badfile;
    const std::size_t start = file.size() - in.remaining();
    file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(start));
    file.resize(static_cast<std::size_t>(count));
    image.pixels = std::move(file);
    return Read::ok;
}

Read readtga(std::vector<std::uint8_t>& file, tImageTGA& image, std::int32_t maxside)
{
    ByteReader in(file);
    std::uint8_t idlength = 0, type = 0, bits = 0;
    std::uint16_t width = 0, height = 0;
    in.u8(idlength);
    in.skip(1);
    in.u8(type);
    in.skip(9);
    in.u16(width);
    in.u16(height);
    in.u8(bits);
    in.skip(std::size_t{idlength} + 1);
    if (!in.ok())
        return Read::badfile;
    // Run-length data and other depths are not ours to read.
    if (type == 10 || (bits != 32 && bits != 24 && bits != 8))
        return Read::refused;
    if (!sizeaccepted(width, height, maxside))
        return Read::badfile;

    const std::int32_t channels = bits / 8;
    const Read r = takepixels(in, file, image, imagebytes(width, height, channels));
    if (r != Read::ok)
        return r;
    if (channels >= 3) {
        // The file stores blue-green-red(-alpha).
        for (std::size_t i = 0; i < image.pixels.size(); i += static_cast<std::size_t>(channels))
            std::swap(image.pixels[i], image.pixels[i + 2]);
    }
    image.channels = channels;
    image.format = channels == 4 ? GL_RGBA : channels == 3 ? GL_RGB : GL_LUMINANCE;
    image.width = width;
    image.height = height;
    return Read::ok;
}

Read readgtx(std::vector<std::uint8_t>& file, tImageTGA& image, std::int32_t maxside)
{
    ByteReader in(file);
    std::int32_t channels = 0, width = 0, height = 0, format = 0;
    in.i32(channels);
    in.i32(width);
    in.i32(height);
    in.i32(format);
    if (!in.ok() || channels < 1 || channels > 4 || formatcomponents(format) != channels ||
        !sizeaccepted(width, height, maxside))
        return Read::badfile;
    const Read r = takepixels(in, file, image, imagebytes(width, height, channels));
    if (r != Read::ok)
        return r;
    image.channels = channels;
    image.width = width;
    image.height = height;
    image.format = format;
    return Read::ok;
}

const char* cannotreadtext(bool tga)
{
    return tga ? "Could not open the tga file" : "Cannot open output image my format file.";
}

void showglerror(const std::string& path, GLenum error)
{
    const GLubyte* text = gluErrorString(error);
    errorbox(path, text ? reinterpret_cast<const char*>(text) : "OpenGL error " + std::to_string(error));
}

} // namespace

std::int32_t textureinternalformat(std::int32_t channels)
{
    switch (channels) {
    case 3:
        return GL_RGB8;
    case 4:
        return GL_RGBA8;
    default:
        return GL_LUMINANCE8;
    }
}

ImageRead readimage(const std::string& path, std::int32_t maxside)
{
    ImageRead read;
    const std::string extension = extensionof(path);
    if (extension.empty()) {
        read.error = "fnsplit image filename error -" + path;
        return read;
    }
    const bool tga = extension == ".tga";
    if (!tga && extension != ".gtx")
        return read;

    std::vector<std::uint8_t> file;
    bool wholefile = false;
    try {
        wholefile = readwholefile(platform::resolvepath(path), file);
    } catch (const std::bad_alloc&) {
        read.error = "Memory allocation failure. -pImageData->data";
        return read;
    }
    if (!wholefile) {
        read.error = cannotreadtext(tga);
        return read;
    }
    tImageTGA image;
    switch (tga ? readtga(file, image, maxside) : readgtx(file, image, maxside)) {
    case Read::ok:
        break;
    case Read::refused:
        return read;
    case Read::badfile:
        read.error = cannotreadtext(tga);
        return read;
    }
    if (path.find("_NMM_") != std::string::npos)
        image.mipmap = false;
    read.image = std::move(image);
    return read;
}

std::optional<tImageTGA> takeimage(const std::string& path, ImageRead read)
{
    // Read ahead of the context, the image may be larger than this context takes.
    if (read.image) {
        const std::int32_t limit = maxtextureside();
        if (!sizeaccepted(read.image->width, read.image->height, limit)) {
            read.image.reset();
            read.error = cannotreadtext(extensionof(path) == ".tga");
        }
    }
    if (!read.error.empty())
        errorbox(path, read.error);
    return std::move(read.image);
}

std::optional<tImageTGA> loadimage(const std::string& path) { return takeimage(path, readimage(path, maxtextureside())); }

void createtexture(CMaps& entry, std::optional<tImageTGA> image)
{
    // An image not made by loadimage could promise GL more bytes than it holds.
    if (!image || formatcomponents(image->format) == 0 || image->width < 1 || image->height < 1 ||
        image->pixels.size() < imagebytes(image->width, image->height, formatcomponents(image->format))) {
        errorbox(entry.path, "Null pImage");
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    entry.texid = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    const GLint internalformat = textureinternalformat(image->channels);

    // Rows are packed; GL's default of 4-byte rows would skew RGB and grey images
    // whose row length is not a multiple of 4.
    GLint oldalignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldalignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whatever error was pending belongs to someone else, not to this upload. Bounded:
    // a lost context reports its error again and again.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }

    if (image->mipmap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        const GLint result = gluBuild2DMipmaps(GL_TEXTURE_2D, internalformat, image->width, image->height,
                                               static_cast<GLenum>(image->format), GL_UNSIGNED_BYTE,
                                               image->pixels.data());
        if (result != 0) {
            const GLenum error = glGetError();
            showglerror(entry.path, error != GL_NO_ERROR ? error : static_cast<GLenum>(result));
        }
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, internalformat, image->width, image->height, 0,
                     static_cast<GLenum>(image->format), GL_UNSIGNED_BYTE, image->pixels.data());
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            showglerror(entry.path, error);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldalignment);
    settexturealpha(name, imagealpharange(internalformat, image->format, image->pixels));
}
