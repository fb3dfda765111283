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

Image::Image(int width, int height, Rgba8 fill) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    // Zeroed memory comes cleared; any other colour is copied over it in doubling blocks.
    pixels_.resize(static_cast<size_t>(width) * height);
    if (!(fill == Rgba8{}))
        Fill(fill);
}

void Image::Fill(Rgba8 colour) {
    // One pixel, then blocks copied from the start, each twice the last up to a few kilobytes (which
    // stay in the cache as the source): a copy of memory at its speed rather than a store per pixel.
    constexpr size_t MostBlock = 4096;
    const size_t n = pixels_.size();
    if (n == 0)
        return;
    pixels_[0] = colour;
    for (size_t done = 1; done < n;) {
        const size_t block = std::min({done, n - done, MostBlock});
        std::memcpy(static_cast<void*>(pixels_.data() + done), pixels_.data(), block * sizeof(Rgba8));
        done += block;
    }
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
        std::string message = "PNG of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                              " pixels is refused (1 to " + std::to_string(Image::MaxSide) + " a side)";
        png_image_free(&png);
        throw ImageError(message);
    }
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
