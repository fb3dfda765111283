#pragma once
// Dialogue::SaveDataV1: the versioned save object "DialogueData" (version 1, synced with the
// backups): persisted dialogue variables and the seen nodes, migrated from the classic
// "DialogueSaveData.dat" when it has no file of its own yet.
//
// JSON: {"saveVariables": {name: bool | text | number}, "seenNodes": [names]}. Numbers are written
// with a decimal point (3 is written 3.0) and read back as floats, integers included.

#include "game/Dialogue/ISaveData.h"
#include "game/Dialogue/SaveLayerBridge.h"
#include "platform/DI/Container.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue {

// Equal when the difference is below the larger of a millionth of the larger magnitude and eight
// times the smallest positive float.
bool Approximately(float a, float b);

class SaveDataV1 : public SaveObjectBase, public ISaveData, public IMigratesFromClassicData {
public:
    static constexpr const char* kFileKey = "DialogueData";
    static constexpr int kVersion = 1;
    static constexpr const char* kClassicFileName = "DialogueSaveData.dat";

    // Without a folder or a loader, the classic ones (SaveAndLoadData's data folder and reader).
    using Dependencies = Platform::DI::Deps<Platform::DI::Optional<ISaveFolder>,
                                            Platform::DI::Optional<IClassicDialogueReader>>;
    SaveDataV1(std::shared_ptr<ISaveFolder> folder = nullptr,
               std::shared_ptr<IClassicDialogueReader> classicLoader = nullptr);

    std::string FileKey() const override { return kFileKey; }
    int Version() const override { return kVersion; }
    nlohmann::json ToJson() const override;
    void FromJson(const nlohmann::json& json) override;
    void CloneTo(SaveDataV1& destination) const;

    using ISaveData::UpdateVariable;
    const SavedVariables& Variables() const override { return saveVariables_; }
    void UpdateVariable(const std::string& name, bool value) override;
    void UpdateVariable(const std::string& name, const std::string& value) override;
    void UpdateVariable(const std::string& name, float value) override;
    void MarkNodeSeen(const std::string& nodeName) override;
    bool WasNodeSeen(const std::string& nodeName) const override;
    const std::vector<std::string>& SeenNodes() const { return seenNodes_; }

    bool DoesClassicDataExist() const override;
    void MigrateFromClassicData() override;
    void CleanUpPostMigration() override;

private:
    void UpdateExact(const std::string& name, nlohmann::json value);
    std::filesystem::path ClassicPath() const;

    SavedVariables saveVariables_;
    std::vector<std::string> seenNodes_;
    std::shared_ptr<ISaveFolder> folder_;
    std::shared_ptr<IClassicDialogueReader> classicLoader_;
};

} // namespace Orvane::Tessary::Dialogue
