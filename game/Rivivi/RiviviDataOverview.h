#pragma once
// RiviviDataOverview: the read-only letters catalogue. A letter carries only the ids of its paper,
// envelope and seal and its category; the catalogue turns them into pictures and texts on both ends.
// It is a plain installer that binds itself, single, so every letters component gets the same one.
//
// Lookups by id take the first entry with that id; a missing paper, seal or envelope logs the miss and
// gives entry 0, a missing category logs and gives none. The validators check an array for the people
// who edit the catalogue (the game never calls them).
//
// File (assets/rivivi/Catalogue.json): {"maxCategoriesSelectable": 3, "categories": [{"messageCategory":
// 1, "icon": key, "receiverTitle": key, "senderTitle": key, "receiverDescription": key,
// "senderDescription": key}], "papers": [{"id", "sprite"}], "seals": [...], "envelopes": [{"id",
// "back", "open", "closed"}]}; texts are keys of the string table "Rivivi". Every array holds at
// least one entry.

#include "game/Model/Rivivi/Shared/Message.h"
#include "platform/DI/Interfaces.h"
#include "platform/Localization/StringTables.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Rivivi {

inline constexpr const char* StringTable = "Rivivi";

// The text of a shipped letters file, parsed; throws std::runtime_error naming the file when it does not
// read or parse.
std::shared_ptr<void> ReadShippedLettersFileErased(const std::filesystem::path& file,
                                                   std::shared_ptr<void> (*parse)(const std::string&));
template <typename T>
std::shared_ptr<T> ReadShippedLettersFile(const std::filesystem::path& file) {
    return std::static_pointer_cast<T>(ReadShippedLettersFileErased(
        file, [](const std::string& text) -> std::shared_ptr<void> { return T::FromJsonText(text); }));
}

class LetterCategoryObject {
public:
    Model::Rivivi::Shared::MessageCategory messageCategory = Model::Rivivi::Shared::MessageCategory::Unknown;
    std::string icon; // a sprite key, may be empty
    Platform::Localization::LocalizedString receiverTitle, senderTitle, receiverDescription,
        senderDescription;

    Model::Rivivi::Shared::MessageCategory MessageCategory() const { return messageCategory; }
    int ID() const { return static_cast<int>(messageCategory); }
    const std::string& Icon() const { return icon; }
    const Platform::Localization::LocalizedString& GetTitle(bool isSender) const {
        return isSender ? senderTitle : receiverTitle;
    }
    const Platform::Localization::LocalizedString& GetDescription(bool isSender) const {
        return isSender ? senderDescription : receiverDescription;
    }
};

struct EnvelopeSpriteData {
    std::string back, open, closed; // sprite keys
    const std::string& Back() const { return back; }
    const std::string& Open() const { return open; }
    const std::string& Closed() const { return closed; }
};

class RiviviDataOverview final : public Platform::DI::Installer,
                                 public std::enable_shared_from_this<RiviviDataOverview> {
public:
    struct SpriteWithId {
        std::string sprite;
        int32_t id = 0;
        const std::string& Sprite() const { return sprite; }
        int32_t Id() const { return id; }
    };
    struct EnvelopeWithId {
        int32_t id = 0;
        EnvelopeSpriteData spriteData;
        int32_t Id() const { return id; }
        const EnvelopeSpriteData& SpriteData() const { return spriteData; }
    };

    int maxCategoriesSelectable = 3;
    std::vector<std::shared_ptr<const LetterCategoryObject>> categories;
    std::vector<SpriteWithId> seals, papers;
    std::vector<EnvelopeWithId> envelopes;

    // Throws std::runtime_error naming what is wrong (not JSON, a missing or empty array, a number out
    // of range, nesting deeper than a catalogue has).
    static std::shared_ptr<RiviviDataOverview> FromJsonText(const std::string& text);
    static std::filesystem::path DefaultFile();
    // The shipped catalogue (read once per process); throws when it does not read.
    static std::shared_ptr<RiviviDataOverview> Shipped();

    void InstallBindings(Platform::DI::Container& container) override;

    int MaxCategoriesSelectable() const { return maxCategoriesSelectable; }
    const std::vector<std::shared_ptr<const LetterCategoryObject>>& Categories() const { return categories; }

    std::shared_ptr<const LetterCategoryObject>
    GetCategoryObject(Model::Rivivi::Shared::MessageCategory c) const;
    std::shared_ptr<const LetterCategoryObject> GetCategoryObjectWithId(int id) const;
    std::string GetPaperWithId(int id) const;
    std::string GetSealWithId(int id) const;
    EnvelopeSpriteData GetEnvelopeDataWithId(int id) const;

    static bool ValidateSpriteWithIds(const std::vector<SpriteWithId>& items, std::string& errorMessage);
    static bool ValidateEnvelopes(const std::vector<EnvelopeWithId>& envelopes, std::string& errorMessage);
};

} // namespace Orvane::Tessary::Rivivi
