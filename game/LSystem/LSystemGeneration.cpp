/*
 * Grows one plant a generation at a time: the constructor checks the configuration and loads the
 * rules, then each generation rewrites the previous string and walks the result with a turtle that
 * draws vines, stems and leaves. A turn sets the heading for the character right after it, the
 * vine and stem steps hand back the branch's end as the turtle's new state, and brackets save and
 * restore that state. The turtle, the root vine angles, their index and the grown flags carry over
 * between generations, so a caller that may retry takes a snapshot first and restores it after a
 * failure.
 */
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

// Whether a character's pool word has the symbol and the subscript given as a number (and as text).
bool Is(uint32_t word, char symbol, uint32_t subscript, std::string_view text) {
    // The symbol sits in the word's low bits with a plain number subscript above it. A word with
    // an extra record keeps its subscript there as text, so the two forms need separate
    // comparisons.
    if (static_cast<char>(word & CharacterPool::SymbolMask) != symbol)
        return false;
    if (CharacterPool::HasExtra(word))
        return CharacterPool::ExtraOf(word).subscript == text;
    return (word >> CharacterPool::PayloadShift) == subscript;
}

uint32_t WordOf(const RuleCharacter& c) {
    return CharacterPool::Word(c.PoolIndex());
}

bool IsRootVine(uint32_t word) {
    // Only a V with subscript 0 is a root vine; any other V is an ordinary vine that starts where
    // the turtle stands.
    return Is(word, 'V', 0, "0");
}

bool IsRootVine(const RuleCharacter& c) {
    return IsRootVine(WordOf(c));
}

char SymbolOf(uint32_t word) {
    return static_cast<char>(word & CharacterPool::SymbolMask);
}

// Whether the walk does more at a character than turn: draw, or keep or restore the turtle's state.
bool Draws(char symbol) {
    return symbol == 'L' || symbol == 'V' || symbol == 'S' || symbol == '[' || symbol == ']';
}

// Whether a turn before the character of this word sets an angle of its own (a branch, stem or leaf,
// or a character with an extra record, which may hold a component).
bool TakesAngle(uint32_t word) {
    const char symbol = SymbolOf(word);
    // The extra record counts for other symbols too, because Turn has to look inside it and sets
    // the heading to 0 when it finds a component.
    return symbol == 'V' || symbol == 'S' || symbol == 'L' || CharacterPool::HasExtra(word);
}

void ValidateConfig(const PlantConfig& config) {
    const int n = config.TotalNumberOfVines;
    if (n < 1)
        throw std::invalid_argument("A plant needs at least one root vine");
    const int range = config.MaximumVineAngle - config.MinimumVineAngle;
    // This is the same whole-number division that FillRootVineAngles uses for its step, which must
    // not come out as 0. Seven vines over a range of 2 give 4 / 7 = 0 and are refused; three over
    // 30 give a step of 20. One or two vines are drawn without a step, so they are not checked for
    // it.
    if (n >= 3 && (range <= 0 || (2 * range) / n <= 0))
        throw std::invalid_argument("The vine angle range is too narrow for " + std::to_string(n) +
                                    " root vines");
}

} // namespace

// The plant is held by reference and must outlive the engine. The last three arguments set where
// growth resumes; an empty angle list is filled when the first root vine angle is asked for.
LSystemGeneration::LSystemGeneration(const Plant& plant, std::shared_ptr<const PlantConfig> config,
                                     std::shared_ptr<const PlantRules> rules,
                                     std::vector<float> rootVineAngles, int rootIndex, bool vinesGrown)
    : plant_(plant), config_(std::move(config)), ruleData_(std::move(rules)), allVinesGrown_(vinesGrown),
      rootVineAngles_(std::move(rootVineAngles)), currentRootVineIndex_(rootIndex) {
    if (!config_ || !ruleData_)
        throw std::invalid_argument("A plant needs its configuration and rules to grow");
    ValidateConfig(*config_);
    rules_ = LSystemRuleInterpreter::LoadRules(*ruleData_);
    // Needs the loaded rules beside their source data, so it comes after LoadRules.
    LSystemRuleInterpreter::CheckStemSubscripts(*ruleData_, rules_);
}

LSystemGeneration::Snapshot LSystemGeneration::TakeSnapshot() const {
    // The values are matched to Snapshot's fields by position, so both orders must change
    // together; swapping the two neighbouring flags would still compile. The component list holds
    // shared pointers, so a snapshot keeps which components there were, not their lengths, stages
    // or positions.
    return Snapshot{engine_.CurrentState, engine_.States, rootVineAngles_, currentRootVineIndex_,
                    allVinesGrown_,       fullyGrown_,    cutOff_,         components_};
}

void LSystemGeneration::RestoreSnapshot(Snapshot s) {
    engine_.CurrentState = s.currentState;
    engine_.States = std::move(s.states);
    rootVineAngles_ = std::move(s.rootVineAngles);
    currentRootVineIndex_ = s.currentRootVineIndex;
    allVinesGrown_ = s.allVinesGrown;
    fullyGrown_ = s.fullyGrown;
    cutOff_ = std::move(s.cutOff);
    components_ = std::move(s.components);
}

// The previous string is read only by the rewrite at the top and the outputs are assigned at the
// end, so a caller may pass the same object as previous and new string.
bool LSystemGeneration::GeneratePlantParts(const LSystemText& previous, LSystemText& newString,
                                           PlantComponentList& components) {
    // The rewrite is the plant's new string; the walk puts new characters in place in it.
    LSystemText text = LSystemString::GenerateReplacementString(previous, rules_);
    cutOff_.clear();
    components_.clear();

    const int totalVines = config_->TotalNumberOfVines;
    // The walk starts where the last one ended, not at the origin; root vines are placed at the
    // origin by GenerateVine itself.
    LSystemState state = engine_.CurrentState;
    int rootCount = 0;
    size_t cut = 0;
    bool failed = false;

    const size_t size = text.size();
    // Characters that draw nothing, and turns before characters that take no angle of their own, are
    // walked without a branch on which of them they are: the heading (kept apart meanwhile) changes
    // sign at such a '-'. Each word is read once, as the next one and then as the current one, unless
    // the switch below (which may change the string) ran. The engine's state is brought up to date
    // before the switch and after the walk.
    float heading = state.CurrentAngle;
    uint32_t word = size ? text[0].Word() : 0;
    // Stops right after one root vine too many has been drawn, so nothing beyond that vine gets a
    // component in this walk.
    for (size_t i = 0; i < size && rootCount <= totalVines; ++i) {
        const char symbol = SymbolOf(word);
        const bool hasNext = i + 1 < size;
        const uint32_t nextWord = hasNext ? text[i + 1].Word() : 0;
        const bool turn = symbol == '+' || symbol == '-';
        if (!Draws(symbol) && !(turn && TakesAngle(nextWord))) {
            heading = symbol == '-' ? -heading : heading;
            word = nextWord;
            continue;
        }
        state.CurrentAngle = heading;
        engine_.CurrentState = state;
        switch (symbol) {
        case '+':
        case '-':
            failed = !Turn(state, symbol, hasNext, nextWord);
            break;
        case 'L':
            GenerateLeaf(state, text, i);
            break;
        case 'V':
            state = GenerateVine(state, text, i);
            // Read from the string again because GenerateVine may have put a new character there.
            // Root vines that already had a branch count as well, so the total is reached anew in
            // each walk.
            if (IsRootVine(*text[i])) {
                ++rootCount;
                if (rootCount == totalVines)
                    allVinesGrown_ = true;
                if (rootCount == totalVines + 1)
                    cut = i - 1;
            }
            break;
        case 'S':
            state = GenerateStem(state, text, i);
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
        heading = state.CurrentAngle;
        // Turn leaves the state as it was when it fails, so the engine keeps the heading from
        // before the refused turn.
        if (failed)
            break;
        engine_.CurrentState = state;
        word = hasNext ? text[i + 1].Word() : 0;
    }
    state.CurrentAngle = heading;
    engine_.CurrentState = state;

    if (failed) {
        // The string is handed back uncut, and fullyGrown_ keeps its value from before this
        // generation.
        newString = std::move(text);
        components = components_;
        return false;
    }

    if (cut > 0) {
        // The turn belonging to the extra root vine has to go with it. In A0[+V0][-V0][+V0]+V0L1
        // with three vines, the fourth V0 is at index 14, so cut is 13; that is a '+', so cut
        // drops to 12. The string keeps its first 13 characters and +V0L1 is cut off.
        const char before = text[cut].Symbol();
        if (before == '+' || before == '-')
            --cut;
        cutOff_.assign(text.begin() + cut + 1, text.end());
        text.resize(cut + 1);
    }
    newString = std::move(text);
    components = components_;
    // Must follow the cut, since it reads both the shortened string and cutOff_.
    CheckPlantFullyGrown(newString);
    return true;
}

bool LSystemGeneration::TurnAngle(LSystemState& state, const RuleCharacter& turn, const RuleCharacter* next) {
    return Turn(state, turn.Character(), next != nullptr, next ? WordOf(*next) : 0);
}

// Gives vines and leaves a heading of their own, adds a stem's angle to the current heading, and
// otherwise keeps the heading on '+' or mirrors it on '-'. From heading 10, a drawn angle of 30
// after '-' gives a vine -30 but a stem -20.
bool LSystemGeneration::Turn(LSystemState& state, char turn, bool hasNext, uint32_t word) {
    // The next character's word (0 when there is none): its symbol, subscript and whether it has a
    // component.
    const bool next = hasNext;
    // A made component keeps its own angle, so no random number or root vine angle is spent on it.
    // This test has to come before the root vine case, or regrowing an old root vine would advance
    // the index.
    if (next && CharacterPool::HasExtra(word) && CharacterPool::ExtraOf(word).component) {
        state.CurrentAngle = 0;
        return true;
    }
    const float previousAngle = state.CurrentAngle;
    float angle = state.CurrentAngle;
    const char symbol = next ? SymbolOf(word) : '\0';
    const bool rootVine = next && IsRootVine(word);
    const auto& cfg = *config_;

    if (rootVine) {
        angle = GenerateRootVineAngle(currentRootVineIndex_);
        // The index stops at the last vine, so an extra root vine is measured against the last
        // angle again.
        const bool advanced = currentRootVineIndex_ < cfg.TotalNumberOfVines - 1;
        if (advanced)
            ++currentRootVineIndex_;
        const bool wantsPlus = angle >= 0;
        // Root vine angles already carry their sign, so the turn can only agree or disagree; 0
        // counts as '+'. On disagreement the index is put back, and the next attempt meets the
        // same angle.
        if (wantsPlus != (turn == '+')) {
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
    if (!rootVine && turn == '-')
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
    // An index outside the list takes the nearest end.
    const size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), rootVineAngles_.size() - 1);
    return rootVineAngles_[i];
}

// Draws signed offsets first, then pushes each away from the vertical by the minimum angle, which
// leaves a gap in the middle. With a range of 30, a minimum of 10 and three vines, the offsets
// come from -30, -10, 10 and 30 and become -40, -20, 20 and 40.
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
        // The upper bound of an integer range is left out, so the coin is -1 or 0 and decides
        // which of the two vines leans right.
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
        // Added after the limit was applied, so an angle can end up past the maximum by as much as
        // the variance.
        x += static_cast<float>(Random::Range(-cfg.VineAngleVariance, cfg.VineAngleVariance));
    }
    rootVineAngles_ = std::move(angles);
}

// A character the rewrite kept can be shared with the previous string. Attaching the component to
// a fresh copy leaves the previous string's character without one, so a later attempt from it
// draws anew.
RuleCharacterPtr LSystemGeneration::ReplaceWithNewCharacter(LSystemText& text, size_t index) {
    RuleCharacterPtr fresh = RuleCharacter::Make(text[index]->Character(), text[index]->Subscript());
    text[index] = fresh;
    return fresh;
}

LSystemState LSystemGeneration::GenerateVine(const LSystemState& state, LSystemText& text, size_t index) {
    const RuleCharacterPtr& c = text[index];
    if (const auto& existing = c->AssociatedComponent()) {
        components_.push_back(existing);
        // A made vine is never redrawn; the turtle just moves on to its end and takes its angle.
        if (const auto* branch = dynamic_cast<const StraightBranch*>(existing.get()))
            return LSystemState{branch->GetEndPosition(), branch->Angle};
        return state;
    }
    RuleCharacterPtr fresh = ReplaceWithNewCharacter(text, index);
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

LSystemState LSystemGeneration::GenerateStem(const LSystemState& state, LSystemText& text, size_t index) {
    const RuleCharacterPtr& c = text[index];
    const auto& cfg = *config_;
    if (const auto& existing = c->AssociatedComponent()) {
        components_.push_back(existing);
        auto* branch = dynamic_cast<LSystemStraightBranch*>(existing.get());
        if (!branch)
            return state;
        // Redrawn only when the subscript moved on since the last drawing. The length is worked
        // out afresh from the subscript, not added to: with a growth length of 0.5, subscript 3
        // gives 1.5 plus or minus the variance. Start and angle stay as they were.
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
    RuleCharacterPtr fresh = ReplaceWithNewCharacter(text, index);
    auto branch = std::make_shared<LSystemStraightBranch>();
    branch->Angle = state.CurrentAngle;
    // A new stem is one step long whatever its subscript says.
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

// Returns no state because a leaf does not move the turtle: what follows it grows from the same
// point.
void LSystemGeneration::GenerateLeaf(const LSystemState& state, LSystemText& text, size_t index) {
    const RuleCharacterPtr& c = text[index];
    if (const auto& existing = c->AssociatedComponent()) {
        components_.push_back(existing);
        auto* leaf = dynamic_cast<LSystemHangingLeaf*>(existing.get());
        if (!leaf)
            return;
        // The old position must be saved before it is overwritten. A leaf is moved and marked
        // changed in each walk that reaches it, since the stem below may have lengthened.
        leaf->SetPreviousLeafPosition(leaf->GetLeafPosition());
        leaf->SetLeafPosition(state.CurrentPosition);
        leaf->SetState(PlantComponentChangeState::Changed);
        if (!(c->Subscript() == c->PreviousSubScript())) {
            const GrowthStages before = leaf->CurrentGrowthStage();
            const GrowthStages after =
                c->Subscript() == std::string_view("2") ? GrowthStages::MiddleLeaf : GrowthStages::GrownLeaf;
            leaf->SetCurrentGrowthStage(after);
            if (after != before) {
                // The two shifts cancel over the usual path: 0.1 becomes 0.4 at the middle stage
                // and 0.1 again when grown. A leaf going straight from young to grown only loses
                // 0.3.
                if (after == GrowthStages::MiddleLeaf)
                    leaf->SetScaleVariance(leaf->ScaleVariance + 0.3f);
                if (after == GrowthStages::GrownLeaf)
                    leaf->SetScaleVariance(leaf->ScaleVariance - 0.3f);
            }
            leaf->Generate(plant_);
            // Without this mark the next walk would take the same subscript for a new one and
            // generate the leaf again.
            c->SetPreviousSubScript(c->Subscript());
        }
        return;
    }
    RuleCharacterPtr fresh = ReplaceWithNewCharacter(text, index);
    const auto& cfg = *config_;
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    const auto& sub = fresh->Subscript();
    leaf->SetCurrentGrowthStage(sub == std::string_view("1")   ? GrowthStages::YoungLeaf
                                : sub == std::string_view("2") ? GrowthStages::MiddleLeaf
                                                               : GrowthStages::GrownLeaf);
    leaf->Angle = state.CurrentAngle;
    leaf->SetLeafPosition(state.CurrentPosition);
    // Both positions start equal, so a new leaf has no move behind it.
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

void LSystemGeneration::CheckPlantFullyGrown(const LSystemText& text) {
    const auto leavesGrown = [](const LSystemText& t) {
        for (const auto& c : t) {
            const uint32_t word = c.Word();
            // Only subscript 3 passes; a leaf with a higher one has the grown stage but keeps this
            // false. A string without leaves passes.
            if (SymbolOf(word) == 'L' && !Is(word, 'L', 3, "3"))
                return false;
        }
        return true;
    };
    // Leaves beyond the cut count too, so a young leaf left out of the plant's string still holds
    // the plant back.
    fullyGrown_ = allVinesGrown_ && leavesGrown(text) && leavesGrown(cutOff_);
}
