#pragma once
// Image: an RGBA8 picture, rows top first, and its PNG form.
//
//   Rgba8       one pixel, straight (not premultiplied) alpha
//   Image       width x height pixels; 1 to MaxSide pixels a side, anything else is refused
//   ImageError  a refused size, or PNG bytes that cannot be read or written
//   EncodePng / DecodePng   the PNG bytes of an image, and back (libpng)
//   WritePng / ReadPng      the same through a file; a write goes to a temporary name and is renamed

#include "platform/Files/Files.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Render {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Image {
public:
    static constexpr int MaxSide = 8192;

    // An empty image (0 x 0): what a default-made value holds, never drawn to.
    Image() = default;
    // Throws ImageError when a side is below 1 or above MaxSide.
    Image(int width, int height, Rgba8 fill = {});
    // The same with the pixels left unset, for a caller that writes every one of them before any is
    // read (a screen whose bands each clear their own rows).
    struct Unset {};
    Image(int width, int height, Unset);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return pixels_.empty(); }

    // No bounds check; x in [0, Width), y in [0, Height), y = 0 is the top row.
    Rgba8& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba8& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Rgba8* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Rgba8* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    std::span<Rgba8> Pixels() { return pixels_; }
    std::span<const Rgba8> Pixels() const { return pixels_; }

    void Fill(Rgba8 colour);
    // Fills the rows [first, last) (cut to the image).
    void FillRows(int first, int last, Rgba8 colour);

    bool operator==(const Image&) const = default;

    // Throws ImageError naming the side when it is out of range.
    static void CheckSize(int width, int height);

private:
    // Leaves new pixels as they come (an image's constructor fills them once, so a whole screen is not
    // zeroed only to be painted over); for pixels, which are plain bytes.
    template <typename T>
    struct UnsetAllocator : std::allocator<T> {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        template <typename U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <typename U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        void construct(T*) noexcept {}
        template <typename... Args>
        void construct(T* p, Args&&... args) {
            ::new (static_cast<void*>(p)) T(std::forward<Args>(args)...);
        }
    };

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8, UnsetAllocator<Rgba8>> pixels_;
};

// Throws ImageError for an empty image.
Files::Bytes EncodePng(const Image& image);
// Throws ImageError for bytes that are not a readable PNG or whose size is refused.
Image DecodePng(std::span<const uint8_t> bytes);

// Throws ImageError (empty image) or Files::FileError (cannot write); an old file stays as it was.
void WritePng(const std::filesystem::path& path, const Image& image);
// Throws ImageError when the file is missing, unreadable or not an acceptable PNG.
Image ReadPng(const std::filesystem::path& path);

} // namespace Platform::Render
