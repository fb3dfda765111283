#pragma once
// ExperimentSaveData: the classic experiment switches ("ExperimentData.json"); read, never written.
#include <optional>

class ExperimentSaveData {
public:
    static constexpr const char* FileName = "ExperimentData.json";

    std::optional<bool> hideLockedIcons;
    std::optional<bool> emotionalNamingAsTutorialActivity;

    // A new record when the file is missing or damaged (damage is logged, not marked on the account).
    static ExperimentSaveData Load();

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("hideLockedIcons", self.hideLockedIcons);
        v("emotionalNamingAsTutorialActivity", self.emotionalNamingAsTutorialActivity);
    }
    bool operator==(const ExperimentSaveData&) const = default;
};
