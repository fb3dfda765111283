#pragma once
// LSystemGeneration: the generation engine of one plant. Each generation rewrites the previous string
// by the species' rules, then walks the new string with a turtle and makes or updates the branches and
// leaves its characters stand for. Components already made are reused: vines stay, stems lengthen,
// leaves move and change stage. The walk also decides whether the plant is fully grown.

#include "game/LSystem/ILSystemPlant.h"
#include "game/LSystem/LSystemString.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"
#include "game/LSystem/Rule.h"

#include <memory>
#include <vector>

class LSystemStraightBranch;

class LSystemGeneration {
public:
    using Plant = Orvane::Tessary::LSystem::ILSystemPlant;

    // Loads the rules; throws std::invalid_argument for rule data or a configuration that cannot grow.
    LSystemGeneration(const Plant& plant, std::shared_ptr<const PlantConfig> config,
                      std::shared_ptr<const PlantRules> rules, std::vector<float> rootVineAngles,
                      int rootIndex, bool vinesGrown);

    // One generation from the previous string. On success `newString` is the plant's new string (cut
    // before an extra root vine) and `components` the components in string order. On failure (a root
    // vine whose turn disagrees with its angle) the outputs hold what the walk made before it stopped.
    // The engine's own string of the generation is `newString` followed by what the cut left out,
    // which is all it keeps of it (CutOff).
    bool GeneratePlantParts(const LSystemText& previous, LSystemText& newString,
                            PlantComponentList& components);

    // Everything a generation changes in the engine, to start an attempt again from where it started.
    struct Snapshot {
        LSystemState currentState;
        std::vector<LSystemState> states;
        std::vector<float> rootVineAngles;
        int currentRootVineIndex = 0;
        bool allVinesGrown = false;
        bool fullyGrown = false;
        LSystemText cutOff;
        PlantComponentList components;
    };
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(Snapshot snapshot);

    bool AllVinesGrown() const { return allVinesGrown_; }
    bool FullyGrown() const { return fullyGrown_; }
    const std::vector<float>& RootVineAngles() const { return rootVineAngles_; }
    int CurrentRootVineIndex() const { return currentRootVineIndex_; }
    // The characters the last generation's cut left out of the plant's string.
    const LSystemText& CutOff() const { return cutOff_; }
    const PlantComponentList& PlantComponents() const { return components_; }
    const std::vector<Rule>& Rules() const { return rules_; }
    const LSystemString& LSystemEngine() const { return engine_; }
    const PlantConfig& ConfigData() const { return *config_; }
    std::string ReturnRuleStringFromRules(const LSystemText& text) const {
        return LSystemTexts::ToString(text);
    }

    // The walk's steps; public so that each can be checked on its own.
    // Sets the heading for the character after a turn; false when a root vine's turn disagrees with its
    // angle.
    bool TurnAngle(LSystemState& state, const RuleCharacter& turn, const RuleCharacter* next);
    // The character at `index` of `text`; a new character takes its place when it has no component.
    LSystemState GenerateVine(const LSystemState& state, LSystemText& text, size_t index);
    LSystemState GenerateStem(const LSystemState& state, LSystemText& text, size_t index);
    void GenerateLeaf(const LSystemState& state, LSystemText& text, size_t index);
    float GenerateRootVineAngle(int index);
    // From the plant's new string and what its cut left out.
    void CheckPlantFullyGrown(const LSystemText& text);

private:
    bool Turn(LSystemState& state, char turn, bool hasNext, uint32_t nextWord);
    void FillRootVineAngles();
    static RuleCharacterPtr ReplaceWithNewCharacter(LSystemText& text, size_t index);

    const Plant& plant_;
    std::shared_ptr<const PlantConfig> config_;
    std::shared_ptr<const PlantRules> ruleData_;
    std::vector<Rule> rules_;
    LSystemString engine_;
    bool allVinesGrown_ = false;
    bool fullyGrown_ = false;
    PlantComponentList components_;
    LSystemText cutOff_;
    std::vector<float> rootVineAngles_;
    int currentRootVineIndex_ = 0;
};
