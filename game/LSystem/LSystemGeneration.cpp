#include "game/LSystem/LSystemGeneration.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemRuleInterpreter.h"
#include "game/LSystem/StraightBranch.h"
#include "game/Util/RandomGeneration.h"
#include "platform/Core/Random.h"

#include <stdexcept>
#include <string>

using Platform::Core::Random;

namespace {

// Whether the character has the symbol and the subscript given as a number, read from its pool word.
bool Is(const RuleCharacter& c, char symbol, uint32_t subscript, std::string_view text) {
    const uint32_t word = CharacterPool::Word(c.PoolIndex());
    if (static_cast<char>(word & CharacterPool::SymbolMask) != symbol)
        return false;
    if (CharacterPool::HasExtra(word))
        return CharacterPool::ExtraOf(word).subscript == text;
    return (word >> CharacterPool::PayloadShift) == subscript;
}

bool IsRootVine(const RuleCharacter& c) {
    return Is(c, 'V', 0, "0");
}

void ValidateConfig(const PlantConfig& config) {
    const int n = config.TotalNumberOfVines;
    if (n < 1)
        throw std::invalid_argument("A plant needs at least one root vine");
    const int range = config.MaximumVineAngle - config.MinimumVineAngle;
    if (n >= 3 && (range <= 0 || (2 * range) / n <= 0))
        throw std::invalid_argument("The vine angle range is too narrow for " + std::to_string(n) +
                                    " root vines");
}

} // namespace

LSystemGeneration::LSystemGeneration(const Plant& plant, std::shared_ptr<const PlantConfig> config,
                                     std::shared_ptr<const PlantRules> rules,
                                     std::vector<float> rootVineAngles, int rootIndex, bool vinesGrown)
    : plant_(plant), config_(std::move(config)), ruleData_(std::move(rules)), allVinesGrown_(vinesGrown),
      rootVineAngles_(std::move(rootVineAngles)), currentRootVineIndex_(rootIndex) {
    if (!config_ || !ruleData_)
        throw std::invalid_argument("A plant needs its configuration and rules to grow");
    ValidateConfig(*config_);
    rules_ = LSystemRuleInterpreter::LoadRules(*ruleData_);
    LSystemRuleInterpreter::CheckStemSubscripts(*ruleData_, rules_);
}

LSystemGeneration::Snapshot LSystemGeneration::TakeSnapshot() const {
    return Snapshot{engine_.CurrentState, engine_.States, rootVineAngles_, currentRootVineIndex_,
                    allVinesGrown_,       fullyGrown_,    currentString_,  components_};
}

void LSystemGeneration::RestoreSnapshot(Snapshot s) {
    engine_.CurrentState = s.currentState;
    engine_.States = std::move(s.states);
    rootVineAngles_ = std::move(s.rootVineAngles);
    currentRootVineIndex_ = s.currentRootVineIndex;
    allVinesGrown_ = s.allVinesGrown;
    fullyGrown_ = s.fullyGrown;
    currentString_ = std::move(s.currentString);
    components_ = std::move(s.components);
}

bool LSystemGeneration::GeneratePlantParts(const LSystemText& previous, LSystemText& newString,
                                           PlantComponentList& components) {
    currentString_ = LSystemString::GenerateReplacementString(previous, rules_);
    components_.clear();

    const int totalVines = config_->TotalNumberOfVines;
    LSystemState state = engine_.CurrentState;
    int rootCount = 0;
    size_t cut = 0;
    bool failed = false;

    for (size_t i = 0; i < currentString_.size() && rootCount <= totalVines; ++i) {
        // A reference: a step that makes a new character puts it in place of this one.
        const RuleCharacterPtr& c = currentString_[i];
        switch (c.Symbol()) {
        case '+':
        case '-': {
            const RuleCharacter* next = i + 1 < currentString_.size() ? currentString_[i + 1].get() : nullptr;
            if (!TurnAngle(state, *c, next))
                failed = true;
            break;
        }
        case 'L':
            GenerateLeaf(state, c, i);
            break;
        case 'V':
            state = GenerateVine(state, c, i);
            if (IsRootVine(*currentString_[i])) {
                ++rootCount;
                if (rootCount == totalVines)
                    allVinesGrown_ = true;
                if (rootCount == totalVines + 1)
                    cut = i - 1;
            }
            break;
        case 'S':
            state = GenerateStem(state, c, i);
            break;
        case '[':
            engine_.PushState(state);
            break;
        case ']':
            state = engine_.PopState(state);
            break;
        default:
            break;
        }
        if (failed)
            break;
        engine_.CurrentState = state;
    }

    if (failed) {
        newString = currentString_;
        components = components_;
        return false;
    }

    if (cut > 0) {
        const char before = currentString_[cut]->Character();
        if (before == '+' || before == '-')
            --cut;
        newString.assign(currentString_.begin(),
                         currentString_.begin() + static_cast<std::ptrdiff_t>(cut + 1));
    } else {
        newString = currentString_;
    }
    components = components_;
    CheckPlantFullyGrown();
    return true;
}

bool LSystemGeneration::TurnAngle(LSystemState& state, const RuleCharacter& turn, const RuleCharacter* next) {
    if (next && next->AssociatedComponent()) {
        state.CurrentAngle = 0;
        return true;
    }
    const float previousAngle = state.CurrentAngle;
    float angle = state.CurrentAngle;
    const bool rootVine = next && IsRootVine(*next);
    const char symbol = next ? next->Character() : '\0';
    const auto& cfg = *config_;

    if (rootVine) {
        angle = GenerateRootVineAngle(currentRootVineIndex_);
        const bool advanced = currentRootVineIndex_ < cfg.TotalNumberOfVines - 1;
        if (advanced)
            ++currentRootVineIndex_;
        const bool wantsPlus = angle >= 0;
        if (wantsPlus != (turn.Character() == '+')) {
            if (advanced)
                --currentRootVineIndex_;
            return false;
        }
    } else if (symbol == 'V') {
        angle = static_cast<float>(Random::Range(cfg.MinimumVineAngle, cfg.MaximumVineAngle));
    } else if (symbol == 'S') {
        angle = static_cast<float>(Random::Range(cfg.MinimumStemAngle, cfg.MaximuStemAngle));
    } else if (symbol == 'L') {
        angle = static_cast<float>(Random::Range(cfg.LeafMinRotationAngle, cfg.LeafMaxRotationAngle));
    }
    if (!rootVine && turn.Character() == '-')
        angle = -angle;
    if (symbol == 'S')
        angle = previousAngle + angle;
    state.CurrentAngle = angle;
    return true;
}

float LSystemGeneration::GenerateRootVineAngle(int index) {
    if (rootVineAngles_.empty())
        FillRootVineAngles();
    if (rootVineAngles_.empty())
        return 0;
    const size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), rootVineAngles_.size() - 1);
    return rootVineAngles_[i];
}

void LSystemGeneration::FillRootVineAngles() {
    const auto& cfg = *config_;
    const int n = cfg.TotalNumberOfVines;
    const int range = cfg.MaximumVineAngle - cfg.MinimumVineAngle;
    std::vector<float> angles;
    if (n >= 3) {
        const float r = static_cast<float>(range);
        angles = Orvane::Tessary::RandomGeneration::GenerateRandomSteppedList(
            -r, r, static_cast<float>((2 * range) / n), n);
    } else if (n == 2) {
        const int a = Random::Range(0, range);
        const int coin = Random::Range(-1, 1);
        if (coin == 0) {
            angles = {static_cast<float>(a), Random::Range(static_cast<float>(-range), 0.0f)};
        } else {
            angles = {static_cast<float>(-a), static_cast<float>(Random::Range(0, range))};
        }
    } else {
        angles = {static_cast<float>(Random::Range(-range, range))};
    }
    const float minAngle = static_cast<float>(cfg.MinimumVineAngle);
    const float maxAngle = static_cast<float>(cfg.MaximumVineAngle);
    for (float& x : angles) {
        if (x >= 0) {
            x += minAngle;
            if (x > maxAngle)
                x = maxAngle;
        } else {
            x -= minAngle;
            if (x < -maxAngle)
                x = -maxAngle;
        }
        x += static_cast<float>(Random::Range(-cfg.VineAngleVariance, cfg.VineAngleVariance));
    }
    rootVineAngles_ = std::move(angles);
}

RuleCharacterPtr LSystemGeneration::ReplaceWithNewCharacter(const RuleCharacterPtr& c, size_t index) {
    RuleCharacterPtr fresh = RuleCharacter::Make(c->Character(), c->Subscript());
    currentString_[index] = fresh;
    return fresh;
}

LSystemState LSystemGeneration::GenerateVine(const LSystemState& state, const RuleCharacterPtr& c,
                                             size_t index) {
    if (const auto& existing = c->AssociatedComponent()) {
        components_.push_back(existing);
        if (const auto* branch = dynamic_cast<const StraightBranch*>(existing.get()))
            return LSystemState{branch->GetEndPosition(), branch->Angle};
        return state;
    }
    RuleCharacterPtr fresh = ReplaceWithNewCharacter(c, index);
    const auto& cfg = *config_;
    auto branch = std::make_shared<LSystemStraightBranch>();
    if (IsRootVine(*fresh)) {
        branch->StraightBranchType = TypeOfStraightBranch::RootVine;
        branch->SetStartPosition({0, 0});
    } else {
        branch->StraightBranchType = TypeOfStraightBranch::Vine;
        branch->SetStartPosition(state.CurrentPosition);
    }
    branch->Angle = state.CurrentAngle;
    branch->Length = cfg.VineGrowthLength + Random::Range(-cfg.VineGrowthVariance, cfg.VineGrowthVariance);
    branch->SetState(PlantComponentChangeState::New);
    branch->Generate(plant_);
    components_.push_back(branch);
    fresh->SetAssociatedComponent(branch);
    fresh->SetPreviousSubScript(fresh->Subscript());
    return LSystemState{branch->GetEndPosition(), branch->Angle};
}

LSystemState LSystemGeneration::GenerateStem(const LSystemState& state, const RuleCharacterPtr& c,
                                             size_t index) {
    const auto& cfg = *config_;
    if (const auto& existing = c->AssociatedComponent()) {
        components_.push_back(existing);
        auto* branch = dynamic_cast<LSystemStraightBranch*>(existing.get());
        if (!branch)
            return state;
        if (!c->Subscript().IsNullOrEmpty() && !(c->Subscript() == c->PreviousSubScript())) {
            branch->SetState(PlantComponentChangeState::Changed);
            const int steps = LSystemSubscripts::ReadAsInteger(c->Subscript());
            branch->Length = cfg.StemGrowthLength * static_cast<float>(steps) +
                             Random::Range(-cfg.StemGrowthVariance, cfg.StemGrowthVariance);
            branch->Generate(plant_);
            c->SetPreviousSubScript(c->Subscript());
        }
        return LSystemState{branch->GetEndPosition(), branch->Angle};
    }
    RuleCharacterPtr fresh = ReplaceWithNewCharacter(c, index);
    auto branch = std::make_shared<LSystemStraightBranch>();
    branch->Angle = state.CurrentAngle;
    branch->Length = cfg.StemGrowthLength + Random::Range(-cfg.StemGrowthVariance, cfg.StemGrowthVariance);
    branch->SetState(PlantComponentChangeState::New);
    branch->SetStartPosition(state.CurrentPosition);
    branch->SortingOrder = 0;
    branch->StraightBranchType = TypeOfStraightBranch::Stem;
    branch->Generate(plant_);
    components_.push_back(branch);
    fresh->SetAssociatedComponent(branch);
    fresh->SetPreviousSubScript(fresh->Subscript());
    return LSystemState{branch->GetEndPosition(), branch->Angle};
}

void LSystemGeneration::GenerateLeaf(const LSystemState& state, const RuleCharacterPtr& c, size_t index) {
    if (const auto& existing = c->AssociatedComponent()) {
        components_.push_back(existing);
        auto* leaf = dynamic_cast<LSystemHangingLeaf*>(existing.get());
        if (!leaf)
            return;
        leaf->SetPreviousLeafPosition(leaf->GetLeafPosition());
        leaf->SetLeafPosition(state.CurrentPosition);
        leaf->SetState(PlantComponentChangeState::Changed);
        if (!(c->Subscript() == c->PreviousSubScript())) {
            const GrowthStages before = leaf->CurrentGrowthStage();
            const GrowthStages after =
                c->Subscript() == std::string_view("2") ? GrowthStages::MiddleLeaf : GrowthStages::GrownLeaf;
            leaf->SetCurrentGrowthStage(after);
            if (after != before) {
                if (after == GrowthStages::MiddleLeaf)
                    leaf->SetScaleVariance(leaf->ScaleVariance + 0.3f);
                if (after == GrowthStages::GrownLeaf)
                    leaf->SetScaleVariance(leaf->ScaleVariance - 0.3f);
            }
            leaf->Generate(plant_);
            c->SetPreviousSubScript(c->Subscript());
        }
        return;
    }
    RuleCharacterPtr fresh = ReplaceWithNewCharacter(c, index);
    const auto& cfg = *config_;
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    const auto& sub = fresh->Subscript();
    leaf->SetCurrentGrowthStage(sub == std::string_view("1")   ? GrowthStages::YoungLeaf
                                : sub == std::string_view("2") ? GrowthStages::MiddleLeaf
                                                               : GrowthStages::GrownLeaf);
    leaf->Angle = state.CurrentAngle;
    leaf->SetLeafPosition(state.CurrentPosition);
    leaf->SetPreviousLeafPosition(state.CurrentPosition);
    leaf->RareLeafChance = cfg.RareLeafChance();
    leaf->MaxRareLeafVariants = cfg.MaxRareLeafVariants();
    leaf->SetState(PlantComponentChangeState::New);
    leaf->ScaleVariance = Random::Range(-cfg.LeafScaleVariant, cfg.LeafScaleVariant);
    leaf->Generate(plant_);
    components_.push_back(leaf);
    fresh->SetAssociatedComponent(leaf);
    fresh->SetPreviousSubScript(fresh->Subscript());
}

void LSystemGeneration::CheckPlantFullyGrown() {
    bool leavesGrown = true;
    for (const auto& c : currentString_) {
        if (c.Symbol() == 'L' && !Is(*c, 'L', 3, "3")) {
            leavesGrown = false;
            break;
        }
    }
    fullyGrown_ = allVinesGrown_ && leavesGrown;
}
