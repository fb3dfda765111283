#pragma once
// Rivivi::SaveDataV1: the save object "Rivivi-New" (version 1, synced with the backups), migrated once
// from the classic "Rivivi.json" when it has no file of its own yet (the classic file goes only after
// the migrated object was written).
//
// JSON: {"lastReceivedLetterAt": ISO text, "categoriesToReceive": [numbers], "cachedLetter": letter |
// null, "introductionPlayed": bool}. A setter that gets the stored value changes nothing; the list and
// the letter count as changed whenever set.

#include "game/Rivivi/ISaveData.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "platform/DI/Interfaces.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Orvane::Tessary::SaveSystem::Classic {
class ILoader;
}

namespace Orvane::Tessary::Rivivi {

class SaveDataV1 final : public SaveSystem::LocalFileJsonData<SaveDataV1>,
                         public SaveSystem::Storage::ISyncedData,
                         public SaveSystem::IMigratesFromClassicData,
                         public ISaveData {
public:
    static constexpr const char* kFileKey = "Rivivi-New";
    static constexpr int kVersion = 1;

    // The record of the classic file "Rivivi.json", read by the classic loader.
    class ClassicData final : public SaveSystem::LocalFileJsonData<ClassicData> {
    public:
        static constexpr const char* FileName = "Rivivi.json";
        Platform::Core::DateTime receivedLetterDateTime = Platform::Core::DateTime::MinValue();
        std::optional<std::vector<int32_t>> requestedCategories;
        std::string letterData; // the JSON text of a letter
        bool hadIntroduction = false;

        std::string FileKey() const override { return "Rivivi"; }
        int Version() const override { return 0; }
        nlohmann::ordered_json ToJson() const override;
        void FillFromJson(const nlohmann::json& json) override;
        using SaveSystem::LocalFileJsonData<ClassicData>::CloneTo;
        void CloneTo(ClassicData& destination) const override { destination = *this; }
    };

    using Dependencies = Platform::DI::Deps<Platform::DI::Optional<SaveSystem::Classic::ILoader>>;
    explicit SaveDataV1(std::shared_ptr<SaveSystem::Classic::ILoader> classicLoader = nullptr);

    std::string FileKey() const override { return kFileKey; }
    int Version() const override { return kVersion; }
    nlohmann::ordered_json ToJson() const override;
    // Members the JSON lacks keep their values; a member of the wrong kind is damage (throws).
    void FillFromJson(const nlohmann::json& json) override;
    using SaveSystem::LocalFileJsonData<SaveDataV1>::CloneTo;
    void CloneTo(SaveDataV1& destination) const override;

    Platform::Core::DateTime LastReceivedLetterAt() const override { return lastReceivedLetterAt_; }
    void SetLastReceivedLetterAt(Platform::Core::DateTime value) override;
    const std::vector<int32_t>& CategoriesToReceive() const override { return categoriesToReceive_; }
    void SetCategoriesToReceive(std::vector<int32_t> value) override;
    const std::optional<Model::Rivivi::Shared::Message>& CachedLetter() const override {
        return cachedLetter_;
    }
    void SetCachedLetter(std::optional<Model::Rivivi::Shared::Message> value) override;
    bool IntroductionPlayed() const override { return introductionPlayed_; }
    void SetIntroductionPlayed(bool value) override;

    static std::filesystem::path ClassicPath();
    bool DoesClassicDataExist() override;
    void MigrateFromClassicData() override;
    void CleanUpPostMigration() override;

private:
    Platform::Core::DateTime lastReceivedLetterAt_ = Platform::Core::DateTime::MinValue();
    std::vector<int32_t> categoriesToReceive_;
    std::optional<Model::Rivivi::Shared::Message> cachedLetter_;
    bool introductionPlayed_ = false;
    std::shared_ptr<SaveSystem::Classic::ILoader> classicLoader_;
};

} // namespace Orvane::Tessary::Rivivi
