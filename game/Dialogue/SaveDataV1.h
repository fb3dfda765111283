#pragma once
// Dialogue::SaveDataV1: the versioned save object "DialogueData" (version 1, synced with the
// backups): persisted dialogue variables and the seen nodes, migrated from the classic
// "DialogueSaveData.dat" when it has no file of its own yet.
//
// JSON: {"saveVariables": {name: bool | text | number}, "seenNodes": [names]}. Numbers are written
// with a decimal point (3 is written 3.0) and read back as floats, integers included.

#include "game/Dialogue/ClassicDialogueReader.h"
#include "game/Dialogue/ISaveData.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "platform/DI/Interfaces.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue {

// Equal when the difference is below the larger of a millionth of the larger magnitude and eight
// times the smallest positive float.
bool Approximately(float a, float b);

class SaveDataV1 final : public SaveSystem::LocalFileJsonData<SaveDataV1>,
                         public SaveSystem::Storage::ISyncedData,
                         public SaveSystem::IMigratesFromClassicData,
                         public ISaveData {
public:
    static constexpr const char* kFileKey = "DialogueData";
    static constexpr int kVersion = 1;
    static constexpr const char* kClassicFileName = "DialogueSaveData.dat";

    // Without a reader, the classic one.
    using Dependencies = Platform::DI::Deps<Platform::DI::Optional<IClassicDialogueReader>>;
    explicit SaveDataV1(std::shared_ptr<IClassicDialogueReader> classicLoader = nullptr);

    std::string FileKey() const override { return kFileKey; }
    int Version() const override { return kVersion; }
    nlohmann::ordered_json ToJson() const override;
    // Members the JSON lacks keep their values.
    void FillFromJson(const nlohmann::json& json) override;
    using SaveSystem::LocalFileJsonData<SaveDataV1>::CloneTo;
    void CloneTo(SaveDataV1& destination) const override;

    using ISaveData::UpdateVariable;
    const SavedVariables& Variables() const override { return saveVariables_; }
    void UpdateVariable(const std::string& name, bool value) override;
    void UpdateVariable(const std::string& name, const std::string& value) override;
    void UpdateVariable(const std::string& name, float value) override;
    void MarkNodeSeen(const std::string& nodeName) override;
    bool WasNodeSeen(const std::string& nodeName) const override;
    const std::vector<std::string>& SeenNodes() const override { return seenNodes_; }

    // The classic file "DialogueSaveData.dat" in the data folder.
    static std::filesystem::path ClassicPath();
    bool DoesClassicDataExist() override;
    void MigrateFromClassicData() override;
    void CleanUpPostMigration() override;

private:
    void UpdateExact(const std::string& name, nlohmann::json value);

    SavedVariables saveVariables_;
    std::vector<std::string> seenNodes_;
    std::shared_ptr<IClassicDialogueReader> classicLoader_;
};

} // namespace Orvane::Tessary::Dialogue
