/*
 * Converts word colours between text, RGB and HSV, and makes new words for a category. A new
 * word's colour starts from the category word's colour, is shifted at random in HSV and is stored
 * as hexadecimal text. Working in HSV lets hue, saturation and value each have their own range per
 * category.
 */
#include "game/Kindness/EmotionWord.h"

#include "game/Kindness/EmotionText.h"
#include "platform/Core/Random.h"
#include "platform/Text/RichText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using Platform::Core::Color;

std::optional<Color> ParseWordColour(std::string_view colour) {
    return Platform::Text::RichText::ParseHexColor("#" + std::string(colour));
}

std::string ColourText(Color colour) {
    // Clamping keeps each channel to two digits, which the seven-byte buffer relies on: six digits
    // and the terminator. A channel of 0.5 is 127.5, rounds to 128 and prints as 80.
    auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(colour.r), channel(colour.g), channel(colour.b));
    return text;
}

HsvColour ToHsv(Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    HsvColour hsv;
    hsv.v = max;
    hsv.s = max > 0 ? delta / max : 0;
    // A grey has no hue; returning here leaves it at 0 and avoids dividing by zero below.
    if (delta <= 0)
        return hsv;
    float h;
    // The strongest channel picks the third of the colour circle: red around 0, green around 2,
    // blue around 4, in sixths. Red with more blue than green comes out negative and is wrapped:
    // (1, 0, 0.5) gives -0.5, then -0.083, then 0.917.
    if (max == c.r)
        h = (c.g - c.b) / delta;
    else if (max == c.g)
        h = 2 + (c.b - c.r) / delta;
    else
        h = 4 + (c.r - c.g) / delta;
    h /= 6;
    if (h < 0)
        h += 1;
    hsv.h = h;
    return hsv;
}

Color FromHsv(HsvColour hsv) {
    const float h = hsv.h * 6;
    // The remainder brings a hue of exactly 1 back to sector 0, the same red as hue 0. A hue of
    // 0.5 gives sector 3 with f = 0, which is cyan at full saturation.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float v = hsv.v;
    const float p = v * (1 - hsv.s);
    const float q = v * (1 - hsv.s * f);
    const float t = v * (1 - hsv.s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

namespace {

// Each pair is the lowest and highest shift, added to a component that runs from 0 to 1.
struct ColourOffsets {
    const char* category;
    float hue[2];
    float saturation[2];
    float value[2];
};

constexpr std::array<ColourOffsets, 6> OffsetsByCategory{{
    {"Joy", {-0.03f, 0.03f}, {-0.32f, 0.32f}, {-0.1f, 0.1f}},
    {"Calm", {-0.05f, 0.05f}, {-0.26f, 0.26f}, {-0.25f, 0.25f}},
    {"Confidence", {-0.11f, 0.11f}, {-0.2f, 0.2f}, {-0.1f, 0.1f}},
    {"Fear", {-0.03f, 0.03f}, {-0.15f, 0.15f}, {-0.1f, 0.1f}},
    {"Anger", {-0.05f, 0.02f}, {-0.15f, 0.15f}, {-0.2f, 0.2f}},
    {"Sadness", {-0.07f, 0.06f}, {-0.28f, 0.28f}, {-0.46f, 0.46f}},
}};

} // namespace

Color EmotionCategory::AssignNewColour() const {
    const auto parsed =
        CategoryWord && CategoryWord->Colour ? ParseWordColour(*CategoryWord->Colour) : std::nullopt;
    // Past this point CategoryWord is known to be set, because a colour could only be parsed from
    // it.
    if (!parsed)
        return Color::White();
    HsvColour hsv = ToHsv(*parsed);
    const std::string name = Kindness::TrimText(CategoryWord->WordText);
    float dh = 0, ds = 0, dv = 0;
    // The name must match a table entry exactly, case included; otherwise the shifts stay 0 and
    // the category's own colour is used.
    for (const ColourOffsets& o : OffsetsByCategory) {
        if (name != o.category)
            continue;
        dh = Platform::Core::Random::Range(o.hue[0], o.hue[1]);
        ds = Platform::Core::Random::Range(o.saturation[0], o.saturation[1]);
        dv = Platform::Core::Random::Range(o.value[0], o.value[1]);
        break;
    }
    hsv.h += dh;
    // One step is enough, as no hue shift in the table exceeds 0.11: 0.98 + 0.05 gives 1.03 and
    // wraps to 0.03.
    if (hsv.h > 1)
        hsv.h -= 1;
    if (hsv.h < 0)
        hsv.h += 1;
    hsv.s = std::clamp(hsv.s + ds, 0.0f, 1.0f);
    hsv.v = std::clamp(hsv.v + dv, 0.0f, 1.0f);
    return FromHsv(hsv);
}

// Changes this category only. Checking for duplicates, indexing the word and saving are left to
// the caller, as EmotionWordFactory does.
std::shared_ptr<EmotionWord> EmotionCategory::AddCustomWordToCategory(const std::string& wordText) {
    auto word = std::make_shared<EmotionWord>(
        EmotionWord{Kindness::TrimText(wordText), ColourText(AssignNewColour()), CategoryWord});
    RelatedWords.insert(RelatedWords.begin(), word);
    return word;
}
