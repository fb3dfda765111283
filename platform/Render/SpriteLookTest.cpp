/*
 * Checks how a look is read from material parameters, then the pixels, size and caching of the
 * outlined picture. The second test works on a small picture whose expected values can be followed
 * by hand, with output coordinates shifted by the outline's thickness.
 */
#include "platform/Render/SpriteLook.h"

#include "platform/Render/Material.h"

#include <gtest/gtest.h>

namespace Platform::Render {
namespace {

using Core::Color;

// A 6 x 6 picture with an opaque 2 x 2 white square in the middle and a half-transparent pixel.
std::shared_ptr<const Image> SquarePicture() {
    auto image = std::make_shared<Image>(6, 6);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            image->At(x, y) = {255, 255, 255, 255};
    // Alpha 60 is above 0 but below the threshold of 128, so this pixel is tinted without counting
    // as opaque.
    image->At(5, 5) = {255, 255, 255, 60};
    return image;
}

TEST(SpriteLook, TheMaterialTintsAndOutlinesOnlyWhenAThicknessIsSet) {
    MaterialParameters material;
    EXPECT_EQ(SpriteLook::Of(material, {1, 0.5f, 1, 1}).tint, (Color{1, 0.5f, 1, 1}));
    EXPECT_EQ(SpriteLook::Of(material, {1, 1, 1, 1}).outlineThickness, 0);
    material.SetColor("_Color", {0.5f, 1, 0, 1});
    material.SetFloat("_Thickness", 3);
    material.SetColor("_SolidOutline", {0, 0, 1, 1});
    const SpriteLook look = SpriteLook::Of(material, {1, 0.5f, 1, 1});
    // Channel by channel: 1 * 0.5, 0.5 * 1, 1 * 0 and 1 * 1.
    EXPECT_EQ(look.tint, (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(look.outlineThickness, 3);
    EXPECT_EQ(look.outline, (Color{0, 0, 1, 1}));
    material.SetFloat("_Thickness", -2);
    EXPECT_EQ(SpriteLook::Of(material, {}).outlineThickness, 0);
    material.SetFloat("_Thickness", 1e9f);
    EXPECT_LE(SpriteLook::Of(material, {}).outlineThickness, 64) << "an outline is bounded";
}

TEST(SpriteLook, AnOutlineSurroundsTheOpaquePixelsInItsColourAndTheTintColoursThePicture) {
    const auto picture = SquarePicture();
    SpriteLook look;
    look.tint = {0, 1, 0, 1};
    look.outlineThickness = 1;
    look.outline = {1, 0, 0, 1};
    const auto out = OutlinedPicture(picture, look);
    ASSERT_EQ(out->Width(), 8);
    ASSERT_EQ(out->Height(), 8);
    const Rgba8 green{0, 255, 0, 255}, red{255, 0, 0, 255}, none{};
    EXPECT_EQ(out->At(3, 3), green) << "the picture, tinted (shifted by the outline)";
    EXPECT_EQ(out->At(2, 3), red) << "beside the square";
    EXPECT_EQ(out->At(3, 5), red) << "below the square";
    // Output (2, 2) is source (1, 1); the nearest opaque pixel, (2, 2), is at squared distance 2,
    // beyond 1 * 1.
    EXPECT_EQ(out->At(2, 2), none) << "a diagonal corner is beyond a 1-pixel disc";
    EXPECT_EQ(out->At(0, 0), none);
    EXPECT_EQ(out->At(6, 6), (Rgba8{0, 255, 0, 60})) << "faint pixels keep their alpha and carry no outline";
    // Compares the shared pointers, so an equal but separately built image would fail.
    EXPECT_EQ(OutlinedPicture(picture, look), out) << "the same look is made once";
    // The outline's colour is part of the cache key, so the red image must not come back.
    look.outline = {0, 0, 1, 1};
    EXPECT_EQ(OutlinedPicture(picture, look)->At(2, 3), (Rgba8{0, 0, 255, 255}));
}

} // namespace
} // namespace Platform::Render
