#pragma once
// IMatchingChar: decides whether a rule rewrites a character.
//   SingleMatchingChar: by symbol and subscript text ("n" matches any subscript).
//   ConditionalMatchingChar: by symbol and a subscript range.
// IReplacementRule: what a matched character becomes.
//   SingleReplacementRule: one replacement, with the n-subscript put in.
//   StochasticReplacementRule: one of several replacements, drawn by their chances.
// Rule: a matcher and its replacement.

#include "game/LSystem/RuleCharacter.h"

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IMatchingChar {
public:
    virtual ~IMatchingChar() = default;
    virtual bool IsMatching(const RuleCharacter& c) const = 0;
    virtual std::string ToString() const = 0;
};

class SingleMatchingChar final : public IMatchingChar {
public:
    explicit SingleMatchingChar(RuleCharacterPtr original) : OriginalChar(std::move(original)) {}
    bool IsMatching(const RuleCharacter& c) const override;
    std::string ToString() const override;

    RuleCharacterPtr OriginalChar;
};

class ConditionalMatchingChar final : public IMatchingChar {
public:
    ConditionalMatchingChar(int subscriptMin, int subscriptMax, RuleCharacterPtr original)
        : SubscriptMin(subscriptMin), SubscriptMax(subscriptMax), OriginalCharacter(std::move(original)) {}
    bool IsMatching(const RuleCharacter& c) const override;
    std::string ToString() const override;

    int SubscriptMin;
    int SubscriptMax;
    RuleCharacterPtr OriginalCharacter;
};

class IReplacementRule {
public:
    virtual ~IReplacementRule() = default;
    virtual LSystemText SelectReplacementString(const RuleCharacterPtr& matched) const = 0;
    virtual std::string ToString() const = 0;
    // The same choice without copying the rule's own characters: the result is either the rule's
    // replacement itself or `scratch`, filled.
    virtual const LSystemText& SelectReplacement(const RuleCharacterPtr& matched,
                                                 LSystemText& scratch) const = 0;
};

class SingleReplacementRule final : public IReplacementRule {
public:
    explicit SingleReplacementRule(LSystemText replacement) : Replacement(std::move(replacement)) {}
    LSystemText SelectReplacementString(const RuleCharacterPtr& matched) const override {
        return ReplaceNSubscript(matched);
    }
    const LSystemText& SelectReplacement(const RuleCharacterPtr& matched,
                                         LSystemText& scratch) const override {
        return ReplaceNSubscript(matched, scratch);
    }
    std::string ToString() const override;
    // The replacement with the matched character's subscript put into its first n-character.
    LSystemText ReplaceNSubscript(const RuleCharacterPtr& matched) const {
        LSystemText scratch;
        return ReplaceNSubscript(matched, scratch);
    }
    const LSystemText& ReplaceNSubscript(const RuleCharacterPtr& matched, LSystemText& scratch) const;
    // Index of the first replacement character with the matched symbol and an n-subscript; -1 when none.
    int FindReplaceableCharacterIndex(const RuleCharacter& matched) const;
    // The characters alone, as logs print them.
    std::string CharactersToString() const;

    LSystemText Replacement;
};

class StochasticReplacementRule final : public IReplacementRule {
public:
    LSystemText SelectReplacementString(const RuleCharacterPtr& matched) const override {
        LSystemText scratch;
        return SelectReplacement(matched, scratch);
    }
    const LSystemText& SelectReplacement(const RuleCharacterPtr& matched,
                                         LSystemText& scratch) const override;
    std::string ToString() const override;
    void AddStochasticAndReplacement(float chance, int index,
                                     std::shared_ptr<SingleReplacementRule> replacement);
    // The index a draw r in [0, 1] selects: the first whose running sum of chances is at least r. A draw
    // above the sum (chances summing to a little under 1) selects the last replacement.
    int SelectIndex(float r) const;
    // One draw from the seeded source, and the index it selects.
    int DrawIndex() const;
    // The replacement at index; null when there is none.
    const SingleReplacementRule* ReplacementAt(int index) const {
        const auto it = Replacement.find(index);
        return it == Replacement.end() ? nullptr : it->second.get();
    }

    std::vector<float> RuleChances;
    std::map<int, std::shared_ptr<SingleReplacementRule>> Replacement;
};

class Rule {
public:
    Rule(std::shared_ptr<IMatchingChar> original, std::shared_ptr<IReplacementRule> replacement, char symbol);

    bool Matches(const RuleCharacter& c) const {
        return c.Character() == symbol_ && OriginalChar->IsMatching(c);
    }
    // Through the handle: most characters are turned away by the symbol of their word, and the usual
    // matchers decide on the word alone.
    bool Matches(const RuleCharacterPtr& c) const {
        const uint32_t word = c.Word();
        if (static_cast<char>(word & CharacterPool::SymbolMask) != symbol_)
            return false;
        const uint32_t payload = word >> CharacterPool::PayloadShift;
        switch (kind_) {
        case MatchKind::AnySubscript:
            return true;
        case MatchKind::SamePayload:
            if (!CharacterPool::HasExtra(word))
                return payload == payload_;
            break;
        case MatchKind::Range:
            if (payload == CharacterPool::AbsentPayload)
                return min_ == INT_MIN;
            if (payload < CharacterPool::ExtraFlag)
                return static_cast<int64_t>(payload) >= min_ && static_cast<int64_t>(payload) <= max_;
            break;
        case MatchKind::Other:
            break;
        }
        return OriginalChar->IsMatching(*c);
    }
    char Symbol() const { return symbol_; }
    std::string ToString() const { return OriginalChar->ToString() + ReplacementStrings->ToString(); }

    std::shared_ptr<IMatchingChar> OriginalChar;
    std::shared_ptr<IReplacementRule> ReplacementStrings;

private:
    // How the matcher decides, read once from it when the rule is made (a rule's matcher is not changed
    // afterwards): any subscript, a subscript kept in the word equal to payload_, or a number in
    // [min_, max_]. Anything else asks the matcher.
    enum class MatchKind : uint8_t { AnySubscript, SamePayload, Range, Other };
    char symbol_; // the matcher's symbol, to turn most characters away without asking the matcher
    MatchKind kind_ = MatchKind::Other;
    uint32_t payload_ = 0;
    int64_t min_ = 0;
    int64_t max_ = 0;
};

namespace LSystemSubscripts {
// A subscript read as a decimal integer; absent, empty or not a number reads as the smallest integer.
int ReadAsInteger(const SubscriptText& s);
} // namespace LSystemSubscripts
