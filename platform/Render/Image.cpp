/*
 * Makes and fills RGBA8 pictures and converts them to and from PNG through libpng's simplified
 * interface. Both sized constructors run CheckSize before they allocate, and DecodePng holds a
 * PNG's header to the same limits. The file functions wrap the memory ones, and libpng's failed
 * return values become ImageError here.
 */
#include "platform/Render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Platform::Render {

void Image::CheckSize(int width, int height) {
    auto check = [](const char* side, int value) {
        if (value < 1 || value > MaxSide)
            throw ImageError(std::string("image ") + side + " " + std::to_string(value) +
                             " is out of range (1 to " + std::to_string(MaxSide) + " pixels)");
    };
    check("width", width);
    check("height", height);
}

Image::Image(int width, int height, Rgba8 fill) : Image(width, height, Unset{}) {
    Fill(fill);
}

Image::Image(int width, int height, Unset) {
    // Must come before the resize: a negative side cast to size_t would ask for a huge buffer.
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width) * height);
}

void Image::Fill(Rgba8 colour) {
    FillRows(0, height_, colour);
}

void Image::FillRows(int first, int last, Rgba8 colour) {
    first = std::max(first, 0);
    last = std::min(last, height_);
    // Ranges that are reversed or wholly outside end here, before a negative count could wrap in
    // size_t: rows 20 to 30 of an 11-row image become 20 to 11.
    if (first >= last)
        return;
    const size_t n = static_cast<size_t>(last - first) * static_cast<size_t>(width_);
    Rgba8* const from = Row(first);
    if (colour.r == colour.g && colour.g == colour.b && colour.b == colour.a) {
        std::memset(static_cast<void*>(from), colour.r, n * sizeof(Rgba8));
        return;
    }
    // Copying the bytes keeps r, g, b, a in memory order whatever the processor's byte order.
    uint32_t bits;
    std::memcpy(&bits, &colour, 4);
    auto* out = reinterpret_cast<unsigned char*>(from);
#if defined(__x86_64__)
    // The processor's string store: as fast as memset on a large picture (a plain store loop is half
    // as fast once the picture is larger than the caches).
    void* at = out;
    // The string store advances the address and counts down to zero, so both are locals it may
    // change. The count is in pixels, as each store writes 4 bytes.
    size_t count = n;
    asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(bits) : "memory");
#else
    for (size_t done = 0; done < n * sizeof(Rgba8); done += 4)
        std::memcpy(out + done, &bits, 4);
#endif
}

Files::Bytes EncodePng(const Image& image) {
    if (image.IsEmpty())
        throw ImageError("cannot encode an empty image as PNG");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    const void* data = image.Pixels().data();
    // The first call passes no buffer and only measures. Row stride 0 means packed rows, as Image
    // keeps them.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, data, 0, nullptr))
        throw ImageError(std::string("PNG encoding failed: ") + png.message);
    Files::Bytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, data, 0, nullptr))
        throw ImageError(std::string("PNG encoding failed: ") + png.message);
    bytes.resize(size);
    return bytes;
}

Image DecodePng(std::span<const uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw ImageError(std::string("not a readable PNG: ") + png.message);
    // The size is checked before anything is allocated for the pixels.
    if (png.width > static_cast<png_uint_32>(Image::MaxSide) ||
        png.height > static_cast<png_uint_32>(Image::MaxSide) || png.width == 0 || png.height == 0) {
        // The read has not been finished, so libpng still holds its state, which must be freed
        // before the throw.
        std::string message = "PNG of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                              " pixels is refused (1 to " + std::to_string(Image::MaxSide) + " a side)";
        png_image_free(&png);
        throw ImageError(message);
    }
    // libpng converts grey, palette and RGB files to this format, so the buffer is always four
    // bytes a pixel.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels().data(), 0, nullptr)) {
        std::string message = std::string("damaged PNG: ") + png.message;
        png_image_free(&png);
        throw ImageError(message);
    }
    return image;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
    // Encoding finishes before the write starts, so an empty image throws without touching the
    // file.
    Files::WriteAllBytes(path, EncodePng(image));
}

Image ReadPng(const std::filesystem::path& path) {
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes)
        throw ImageError("cannot read PNG file " + path.string());
    try {
        return DecodePng(*bytes);
    } catch (const ImageError& e) {
        throw ImageError(path.string() + ": " + e.what());
    }
}

} // namespace Platform::Render
