/*
 * Turns the seed text into checked values and sets up a title with them. ReadSeed works on the
 * text alone and throws at the first fault, so a title receives either a seed that was read in
 * full or nothing of it. The Install that takes a path catches such a fault, puts an empty seed in
 * its place and then goes the same way as the Install that takes a ready seed.
 */
#include "game/Network/LocalFunctions/LocalFunctions.h"

#include "game/Network/LocalFunctions/AccountFunctions.h"
#include "game/Network/LocalFunctions/BlossomBoostFunctions.h"
#include "game/Network/LocalFunctions/GiftScripts.h"
#include "game/Network/LocalFunctions/LetterFunctions.h"
#include "game/Network/LocalFunctions/SocialFunctions.h"
#include "game/Network/LocalFunctions/VoucherFunctions.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"
#include "platform/Text/Utf8.h"

#include <set>
#include <stdexcept>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Model::Rivivi::Shared::Message;
using Model::Rivivi::Shared::MessageCategory;

constexpr size_t MaxHouseLetters = 1000;

// One bad letter refuses the whole list, and with it the seed. An empty list is accepted.
std::vector<Message> ReadHouseLetters(const Platform::Backend::Json& section) {
    if (!section.is_array())
        throw std::invalid_argument("HouseLetters is not a list");
    if (section.size() > MaxHouseLetters)
        throw std::invalid_argument("HouseLetters holds more than " + std::to_string(MaxHouseLetters) +
                                    " letters");
    std::vector<Message> letters;
    std::set<std::string> ids;
    for (const auto& entry : section) {
        if (!entry.is_object())
            throw std::invalid_argument("a house letter is not an object");
        auto letter = Model::Json::Read<Message>(entry);
        // The same conditions that Send sets for players' letters, apart from the character limit,
        // which belongs to the configuration.
        if (!letter.IsValidLooking() || letter.Category == MessageCategory::Unknown ||
            !Platform::Text::Utf8::IsValid(letter.Text))
            throw std::invalid_argument("the house letter " + letter.Id.ToString() +
                                        " is not a valid letter");
        // Get remembers the house letters a player has had by id. If two shared one, handing out
        // the first would hide the second from that player.
        if (!ids.insert(letter.Id.ToString()).second)
            throw std::invalid_argument("the house letter id " + letter.Id.ToString() + " is used twice");
        letters.push_back(std::move(letter));
    }
    return letters;
}

} // namespace

Seed ReadSeed(const std::string& text) {
    auto j = Platform::JsonInput::ParseOrdered(text);
    if (!j.is_object())
        throw std::invalid_argument("the seed is not an object");
    Seed seed;
    seed.TitleWide = Platform::Backend::Json::object();
    // Absent members are left out rather than filled with an empty value, so AddMissing sees only
    // what the seed really holds.
    for (const char* key : {"TitleData", "Catalog", "Stores", "TitleInternalData"})
        if (auto it = j.find(key); it != j.end())
            seed.TitleWide[key] = *it;
    // The shape of the title-wide members is checked on a title of its own, so that a fault is found
    // before any title is changed.
    Platform::Backend::LocalTitle::Options scratch;
    // This title exists only for the check and answers no calls, so it needs no functions.
    scratch.RegisterDefaultFunctions = false;
    Platform::Backend::LocalTitle(scratch).AddMissing(seed.TitleWide);
    if (auto it = j.find("HouseLetters"); it != j.end())
        seed.HouseLetters = ReadHouseLetters(*it);
    if (auto it = j.find("Woodlands"); it != j.end())
        seed.Woodlands = ReadWoodlandsSeed(*it);
    return seed;
}

void Install(Platform::Backend::LocalTitle& title, const Seed& seed) {
    title.AddMissing(seed.TitleWide);
    RegisterSocialFunctions(title);
    RegisterBlossomBoostFunctions(title);
    // The letters are passed by value: the registered function keeps its own copy and does not
    // depend on the seed's lifetime.
    RegisterLetterFunctions(title, seed.HouseLetters);
    RegisterWoodlandsFunctions(title, seed.Woodlands);
    RegisterVoucherFunctions(title);
    RegisterGiftScripts(title);
    RegisterAccountFunctions(title);
}

bool Install(Platform::Backend::LocalTitle& title, const std::filesystem::path& seedPath) {
    Seed seed;
    bool read = false;
    try {
        auto text = Platform::Files::ReadAllText(seedPath);
        if (!text)
            throw std::runtime_error("it could not be opened");
        seed = ReadSeed(*text);
        // Reached only when both reading and checking succeeded; any exception before it leaves
        // the answer false.
        read = true;
    } catch (const std::exception& e) {
        Platform::Core::Console::Error("LocalFunctions: the title seed " + seedPath.string() +
                                       " could not be read (" + e.what() + "); the title starts without it");
        // A default Seed would hold a null TitleWide. ReadSeed produces an object, and this gives
        // AddMissing the same form with no members.
        seed = Seed{Platform::Backend::Json::object(), {}, {}};
    }
    // Outside the try block, so a fault while setting up the title itself reaches the caller and
    // is not reported as an unreadable seed.
    Install(title, seed);
    return read;
}

} // namespace Orvane::Tessary::Network::LocalFunctions
