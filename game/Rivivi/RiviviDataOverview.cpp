/*
 * Turns the catalogue's JSON into lists of categories, papers, seals and envelopes, and finds
 * their entries by id. FromJsonText checks the structure and throws on the first problem, while
 * Shipped reads the default file once through ReadShippedLettersFileErased, which adds the file's
 * path to parse errors. After loading, the lookups no longer throw for an unknown id: they log it
 * and return a substitute or null. Repeated ids are a separate matter, reported by the two
 * validators as text.
 */
#include "game/Rivivi/RiviviDataOverview.h"

#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace Orvane::Tessary::Rivivi {

using Model::Rivivi::Shared::MessageCategory;

namespace {

// A catalogue is three levels deep at most (the object, its arrays, their entries).
constexpr int CatalogueDepth = 4;

// The returned reference points into json, which must outlive it. Refusing an empty list also
// means that a parsed catalogue has a first entry for the lookups to fall back on.
const nlohmann::json& ArrayOf(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_array() || it->empty())
        throw std::runtime_error(std::string("\"") + key + "\" is not a list with at least one entry");
    return *it;
}

// A null value counts as missing: it throws if the text is required and gives an empty string
// otherwise. A text that is present but empty passes in both cases.
std::string TextOf(const nlohmann::json& entry, const char* key, bool required) {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) {
        if (required)
            throw std::runtime_error(std::string("an entry has no \"") + key + "\"");
        return {};
    }
    if (!it->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

int32_t IdOf(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object())
        throw std::runtime_error("an entry is not an object");
    auto id = Platform::JsonInput::WholeNumberField<int32_t>(entry, key);
    if (!id)
        throw std::runtime_error(std::string("an entry's \"") + key + "\" is not a 32-bit whole number");
    return *id;
}

std::vector<RiviviDataOverview::SpriteWithId> SpritesOf(const nlohmann::json& json, const char* key) {
    std::vector<RiviviDataOverview::SpriteWithId> items;
    for (const auto& entry : ArrayOf(json, key))
        items.push_back({TextOf(entry, "sprite", true), IdOf(entry, "id")});
    return items;
}

Platform::Localization::LocalizedString TableText(const nlohmann::json& entry, const char* key) {
    return {StringTable, TextOf(entry, key, true)};
}

// The name of a picture for the validators' messages: the last part of its key.
std::string PictureName(const std::string& key) {
    // For example, "letters/seals/rose" gives "rose".
    const auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

// Reports each repeated id against its first use and writes errorMessage only on failure. With ids
// 5, 7, 5 and names a, b, c, the second 5 fills {0} to {3} with 2, c, 0 and a. Another 5 would
// again be compared with index 0, since try_emplace keeps the first entry.
template <typename Item, typename NameOf>
bool ValidateIds(const std::vector<Item>& items, std::string& errorMessage, const char* duplicateFormat,
                 NameOf nameOf) {
    std::string text;
    std::map<int32_t, std::pair<size_t, std::string>> firstUse;
    if (items.empty())
        text += "No items have been added.\n";
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = nameOf(items[i]);
        auto [it, added] = firstUse.try_emplace(items[i].id, i, name);
        if (added)
            continue;
        // One pass over the format, so a name holding "{2}" stays as it is.
        const std::string values[] = {std::to_string(i), name, std::to_string(it->second.first),
                                      it->second.second};
        for (const char* c = duplicateFormat; *c; ++c) {
            // The conditions stop at the terminating zero, so a brace at the very end is not read
            // past. Skipping two characters, plus the loop's own step, passes over the three of
            // "{0}"; other braces are copied as they are.
            if (c[0] == '{' && c[1] >= '0' && c[1] <= '3' && c[2] == '}') {
                text += values[c[1] - '0'];
                c += 2;
            } else {
                text += *c;
            }
        }
    }
    if (text.empty())
        return true;
    errorMessage = text;
    return false;
}

} // namespace

// A caller gets a complete catalogue or an exception, not a half-filled one. Repeated ids are
// accepted here, and the lookups then return the first match.
std::shared_ptr<RiviviDataOverview> RiviviDataOverview::FromJsonText(const std::string& text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text, CatalogueDepth);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the letters catalogue is not JSON: ") + e.what());
    }
    if (!json.is_object())
        throw std::runtime_error("the letters catalogue is not an object");
    auto catalogue = std::make_shared<RiviviDataOverview>();
    // Leaving the key out keeps the member's default, but a value that is present has to fit the
    // range.
    if (json.contains("maxCategoriesSelectable")) {
        auto max = Platform::JsonInput::WholeNumberField<int32_t>(json, "maxCategoriesSelectable");
        if (!max || *max < 1 || *max > 6)
            throw std::runtime_error("\"maxCategoriesSelectable\" is not a whole number from 1 to 6");
        catalogue->maxCategoriesSelectable = *max;
    }
    for (const auto& entry : ArrayOf(json, "categories")) {
        const int32_t number = IdOf(entry, "messageCategory");
        // Checked before the cast, because static_cast would accept a number that matches no
        // category.
        if (number < static_cast<int32_t>(MessageCategory::Comfort) ||
            number > static_cast<int32_t>(MessageCategory::Celebration))
            throw std::runtime_error("a category's \"messageCategory\" is not one of 1 to 6");
        auto category = std::make_shared<LetterCategoryObject>();
        category->messageCategory = static_cast<MessageCategory>(number);
        // The only category field that may be missing; SetSpriteToReceivedLetter then hides its
        // image.
        category->icon = TextOf(entry, "icon", false);
        category->receiverTitle = TableText(entry, "receiverTitle");
        category->senderTitle = TableText(entry, "senderTitle");
        category->receiverDescription = TableText(entry, "receiverDescription");
        category->senderDescription = TableText(entry, "senderDescription");
        catalogue->categories.push_back(std::move(category));
    }
    catalogue->papers = SpritesOf(json, "papers");
    catalogue->seals = SpritesOf(json, "seals");
    for (const auto& entry : ArrayOf(json, "envelopes"))
        catalogue->envelopes.push_back(
            {IdOf(entry, "id"),
             {TextOf(entry, "back", true), TextOf(entry, "open", true), TextOf(entry, "closed", true)}});
    return catalogue;
}

std::filesystem::path RiviviDataOverview::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "rivivi" / "Catalogue.json";
}

std::shared_ptr<RiviviDataOverview> RiviviDataOverview::Shipped() {
    // Read on the first call and shared by later ones. If reading throws, the static stays
    // uninitialised and the next call tries again.
    static const std::shared_ptr<RiviviDataOverview> shipped =
        ReadShippedLettersFile<RiviviDataOverview>(DefaultFile());
    return shipped;
}

// Working on shared_ptr<void> lets one body serve different result types, and the pointer still
// keeps the deleter of the object that parse made. A parse error comes out with the path in front,
// ending for example in "Catalogue.json: the letters catalogue is not an object".
std::shared_ptr<void> ReadShippedLettersFileErased(const std::filesystem::path& file,
                                                   std::shared_ptr<void> (*parse)(const std::string&)) {
    auto text = Platform::Files::ReadAllText(file);
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    try {
        return parse(*text);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

void RiviviDataOverview::InstallBindings(Platform::DI::Container& container) {
    // shared_from_this needs a shared_ptr that already owns the object, as FromJsonText creates;
    // without one it throws std::bad_weak_ptr.
    container.Bind<RiviviDataOverview>().FromInstance(shared_from_this());
}

std::shared_ptr<const LetterCategoryObject> RiviviDataOverview::GetCategoryObject(MessageCategory c) const {
    return GetCategoryObjectWithId(static_cast<int>(c));
}

// Unlike the lookups below, this one has no substitute for an unknown id, so callers must check
// for null.
std::shared_ptr<const LetterCategoryObject> RiviviDataOverview::GetCategoryObjectWithId(int id) const {
    for (const auto& category : categories)
        if (category && category->ID() == id)
            return category;
    Log::Error("Could not find letter category with id " + std::to_string(id) + ".");
    return nullptr;
}

// An unknown id is logged and gets the first paper, so the letter still has one. The result is
// empty for a catalogue without papers, such as one that was not filled by FromJsonText.
std::string RiviviDataOverview::GetPaperWithId(int id) const {
    for (const auto& paper : papers)
        if (paper.id == id)
            return paper.sprite;
    Log::Error("Could not find letter sprite with id " + std::to_string(id) + ".");
    return papers.empty() ? std::string() : papers.front().sprite;
}

std::string RiviviDataOverview::GetSealWithId(int id) const {
    for (const auto& seal : seals)
        if (seal.id == id)
            return seal.sprite;
    Log::Error("Could not find seal sprite with id " + std::to_string(id) + ".");
    return seals.empty() ? std::string() : seals.front().sprite;
}

// Falls back like the papers do. The data is returned by value, so the manager's envelopeData_
// does not point into this list.
EnvelopeSpriteData RiviviDataOverview::GetEnvelopeDataWithId(int id) const {
    for (const auto& envelope : envelopes)
        if (envelope.id == id)
            return envelope.spriteData;
    Log::Error("Could not find envelope data with id " + std::to_string(id) + ".");
    return envelopes.empty() ? EnvelopeSpriteData{} : envelopes.front().spriteData;
}

bool RiviviDataOverview::ValidateSpriteWithIds(const std::vector<SpriteWithId>& items,
                                               std::string& errorMessage) {
    return ValidateIds(items, errorMessage,
                       "item at index {0}:{1} contains the same id as item at index {2}: {3}.\n",
                       [](const SpriteWithId& item) { return PictureName(item.sprite); });
}

// An envelope has three pictures; its back one supplies the name used in the message.
bool RiviviDataOverview::ValidateEnvelopes(const std::vector<EnvelopeWithId>& envelopes,
                                           std::string& errorMessage) {
    return ValidateIds(envelopes, errorMessage,
                       "Item at index {0}:{1} contains the same id as item at index {2}:{3}.\n",
                       [](const EnvelopeWithId& envelope) { return PictureName(envelope.spriteData.back); });
}

} // namespace Orvane::Tessary::Rivivi
