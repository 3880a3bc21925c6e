#pragma once
// Image files (.tga, .gtx) and the GL textures made from them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CMaps;

// A decoded image on its way to becoming a texture.
struct tImageTGA {
    bool mipmap = true;                // false: one level only (the path holds "_NMM_")
    std::vector<std::uint8_t> pixels;  // rows in file order, width * channels bytes each, packed
    std::int32_t channels = 0;         // bytes per pixel
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t format = 0;           // GL pixel format of `pixels`
};

// Longest image side accepted while no GL context is current to tell its own limit.
constexpr std::int32_t imagesidelimit = 8192;

// An image file read and decoded, or the text of the error box its reading calls for
// (empty when there is none to show, as for a format that is not ours).
struct ImageRead {
    std::optional<tImageTGA> image;
    std::string error;
};

// What loadimage reads, with sides up to `maxside`, showing nothing and making no GL call:
// it may run on another thread while the window and its context are made.
ImageRead readimage(const std::string& path, std::int32_t maxside = imagesidelimit);

// The read image as loadimage would give it: the read's error box shown, and an image too
// large for the current context refused with the box its format has for a bad file.
std::optional<tImageTGA> takeimage(const std::string& path, ImageRead read);

// Reads a .tga (uncompressed, 8, 24 or 32 bits per pixel) or .gtx file. The path is
// as written in data: the extension and the "_NMM_" marker are taken from it, the file
// is opened through the platform's path resolution. No image when it cannot be read;
// the reason is shown in an error box where the format has a message for it.
std::optional<tImageTGA> loadimage(const std::string& path);

// Makes a GL texture of the image into the entry's `texid` (clamped, linear, mipmapped unless
// the image says otherwise) and leaves it bound to GL_TEXTURE_2D. Without an image it
// shows "Null pImage" and leaves the entry as it was. Needs a current GL context when an
// image is given. Used as createtexture(entry, loadimage(entry.path)).
void createtexture(CMaps& entry, std::optional<tImageTGA> image);

// GL internal format for an image of this many channels.
std::int32_t textureinternalformat(std::int32_t channels);
