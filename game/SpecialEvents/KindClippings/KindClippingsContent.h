#pragma once
// The referral event's authored data, read from "events/KindClippings.json":
//   KindClippingsEventDateData  where the end date lives in the title data, and the header texts
//   ExternalShareString         the share text; {0} is the player's referral code
//   KindClippingsPopupTexts     the eight popups of the redeem button
//   KindClippingsVisitors       the visitor pictures of the event's scene
//   KindClippingsContent        all of it, with the five community thresholds and the visitors' numbers
// The reader refuses a file that lacks a threshold or whose ground-to-air ratio lies outside 0 to 1,
// naming the field.

#include "game/UI/Popups.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

struct KindClippingsEventDateData {
    std::string eventRootKey;
    std::string keyEntry;
    std::string headerTextActive; // {0} days, {1} hours, {2} minutes
    std::string headerTextEnded;
    std::string communityTextEnded;
    std::string referTextEnded;
    std::string communityTextActive;
    std::string referTextActive;
};

struct ExternalShareString {
    std::string sharedString;
};

struct KindClippingsPopupTexts {
    PopupText connectionErrorText;
    PopupText notFoundErrorText;
    PopupText notEligibleErrorText;
    PopupText onlyOnceErrorText;
    PopupText eventFinishedErrorText;
    PopupText ownCodeErrorText;
    PopupText noRedemptionsRemaining;
    PopupText unknownVoucherTypeText;
};

struct KindClippingsVisitors {
    std::vector<std::string> groundSprites; // sprite keys
    std::vector<std::string> airSprites;

    // A uniformly random entry; "" for an empty list.
    std::string GetRandomGroundVisitor() const;
    std::string GetRandomAirVisitor() const;
};

class KindClippingsContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KindClippingsContent {
    static constexpr const char* ShippedFile = "events/KindClippings.json";

    std::array<uint32_t, 5> communityGoals{};
    ExternalShareString messageBody;
    KindClippingsEventDateData dateData;
    KindClippingsPopupTexts popups;
    KindClippingsVisitors visitors;
    float groundToAirRatio = 0.5f;
    int32_t maxSpawns = 0;

    // Throws KindClippingsContentError naming the first faulty field.
    static KindClippingsContent Read(std::string_view json);
    // The file under the assets folder; throws KindClippingsContentError naming the file.
    static KindClippingsContent Load(const std::filesystem::path& assetsFolder);
    // The shipped file, read once.
    static const KindClippingsContent& Shipped();
};

// `format` with each "{i}" replaced by args[i]; the arguments are values, never read as formats, and
// a placeholder without an argument stays as written.
std::string FormatIndexed(const std::string& format, const std::vector<std::string>& args);

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
