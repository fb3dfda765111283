/*
 * Turns rule matchers and replacements into decisions and text. A Rule digests its matcher into a
 * kind, bounds or payload when built, so that its handle-based Matches can often decide from the
 * packed word and calls IsMatching for the rest. A matched character then goes to a replacement:
 * the stochastic one draws an index and hands over to a single one, which puts the matched
 * subscript into its n-character. The result is a reference to either the rule's own text or the
 * caller's scratch, so it must be used before that scratch is filled again.
 */
#include "game/LSystem/Rule.h"

#include "platform/Core/Random.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace LSystemSubscripts {

// INT_MIN stands for every unreadable subscript, including a lone "+", trailing text such as "3a"
// and numbers too big for int.
int ReadAsInteger(const SubscriptText& s) {
    const auto v = s.View();
    if (v.empty())
        return INT_MIN;
    int value = 0;
    const auto* begin = v.data();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+5"
    // reads as 5.
    if (*begin == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size())
        return INT_MIN;
    return value;
}

} // namespace LSystemSubscripts

namespace {

std::string ShortestFloat(float f) {
    // std::to_chars writes the fewest digits that read back as the same float, so 0.25 prints as
    // "0.25", not "0.250000".
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

} // namespace

Rule::Rule(std::shared_ptr<IMatchingChar> original, std::shared_ptr<IReplacementRule> replacement,
           char symbol)
    : OriginalChar(std::move(original)), ReplacementStrings(std::move(replacement)), symbol_(symbol) {
    // Looks through the member because the parameter has already been moved from. Wherever no kind
    // is set, it stays Other and Matches asks the matcher.
    if (const auto* single = dynamic_cast<const SingleMatchingChar*>(OriginalChar.get())) {
        const uint32_t word = single->OriginalChar.Word();
        if (static_cast<char>(word & CharacterPool::SymbolMask) != symbol_)
            return; // the matcher never matches: let it say so
        if (single->OriginalChar->Subscript() == std::string_view("n")) {
            kind_ = MatchKind::AnySubscript;
        } else if (!CharacterPool::HasExtra(word)) {
            // Only without an extra record does the payload stand for the subscript itself;
            // otherwise it is a record number, which says nothing about equal text.
            kind_ = MatchKind::SamePayload;
            payload_ = word >> CharacterPool::PayloadShift;
        }
    } else if (const auto* range = dynamic_cast<const ConditionalMatchingChar*>(OriginalChar.get())) {
        if (range->OriginalCharacter->Character() != symbol_)
            return;
        kind_ = MatchKind::Range;
        min_ = range->SubscriptMin;
        max_ = range->SubscriptMax;
    }
}

bool SingleMatchingChar::IsMatching(const RuleCharacter& c) const {
    if (c.Character() != OriginalChar->Character())
        return false;
    const auto& mine = OriginalChar->Subscript();
    return mine == std::string_view("n") || mine == c.Subscript();
}

std::string SingleMatchingChar::ToString() const {
    return OriginalChar->ToString();
}

bool ConditionalMatchingChar::IsMatching(const RuleCharacter& c) const {
    if (c.Character() != OriginalCharacter->Character())
        return false;
    // An unreadable subscript arrives as INT_MIN, so it fails unless SubscriptMin is INT_MIN too.
    const int value = LSystemSubscripts::ReadAsInteger(c.Subscript());
    return value >= SubscriptMin && value <= SubscriptMax;
}

// Bounds of zero or below are not printed. Character A with subscript n and bounds 2 and 5 gives
// "An: 2<=n<=5"; with bounds 0 and 5, "An: n<=5".
std::string ConditionalMatchingChar::ToString() const {
    std::string s = OriginalCharacter->ToString() + ": ";
    if (SubscriptMin > 0)
        s += std::to_string(SubscriptMin) + "<=";
    if (SubscriptMax > 0) {
        s += OriginalCharacter->Subscript().View();
        s += "<=" + std::to_string(SubscriptMax);
    }
    return s;
}

int SingleReplacementRule::FindReplaceableCharacterIndex(const RuleCharacter& matched) const {
    for (size_t i = 0; i < Replacement.size(); ++i) {
        const auto& r = *Replacement[i];
        if (r.Character() == matched.Character() && r.Subscript().StartsWith('n'))
            return static_cast<int>(i);
    }
    return -1;
}

const LSystemText& SingleReplacementRule::ReplaceNSubscript(const RuleCharacterPtr& matched,
                                                            LSystemText& copy) const {
    // With no subscript to put in, the rule's text is returned uncopied, its n left as written.
    if (matched->Subscript().IsNullOrEmpty())
        return Replacement;
    const int index = FindReplaceableCharacterIndex(*matched);
    if (index < 0)
        return Replacement;

    copy = Replacement;
    auto& slot = copy[static_cast<size_t>(index)];
    // Held in a local because nText is a view into it.
    const SubscriptText nSubscript = slot->Subscript();
    const auto nText = nSubscript.View();
    if (nText == "n") {
        // A bare n takes the matched handle itself, so the new text shares that character,
        // component included.
        slot = matched;
        return copy;
    }
    // "n+j": the matched subscript plus j. Any other form is left as written.
    const auto plus = nText.find('+');
    if (plus == std::string_view::npos || nText.find('+', plus + 1) != std::string_view::npos)
        return copy;
    const auto jText = nText.substr(plus + 1);
    int j = 0;
    const auto [end, ec] = std::from_chars(jText.data(), jText.data() + jText.size(), j);
    const int k = LSystemSubscripts::ReadAsInteger(matched->Subscript());
    if (jText.empty() || ec != std::errc() || end != jText.data() + jText.size() || k == INT_MIN)
        return copy;
    // Added in 64 bits so that 2147483647 plus 1 does not overflow. For "n+2" and a matched "3"
    // the new subscript is "5".
    const int64_t sum = static_cast<int64_t>(k) + j;
    auto fresh = RuleCharacter::Make(matched->Character(), SubscriptText(std::to_string(sum)));
    fresh->SetAssociatedComponent(matched->AssociatedComponent());
    // The slot gets a new character instead of having its old one edited, since the rule's own
    // text may hold the same one.
    slot = std::move(fresh);
    return copy;
}

std::string SingleReplacementRule::CharactersToString() const {
    return LSystemTexts::ToString(Replacement);
}

std::string SingleReplacementRule::ToString() const {
    return " -> " + CharactersToString();
}

// The chance is appended while the replacement is stored under index, so the two pair up only if
// index equals the number of chances added before. A repeated index overwrites the earlier
// replacement.
void StochasticReplacementRule::AddStochasticAndReplacement(
    float chance, int index, std::shared_ptr<SingleReplacementRule> replacement) {
    RuleChances.push_back(chance);
    Replacement[index] = std::move(replacement);
}

// With chances 0.25, 0.25 and 0.5, a draw of 0.25 gives index 0, 0.4 gives 1 and 0.9 gives 2.
int StochasticReplacementRule::SelectIndex(float r) const {
    float sum = 0;
    for (size_t i = 0; i < RuleChances.size(); ++i) {
        sum += RuleChances[i];
        if (r <= sum)
            return static_cast<int>(i);
    }
    return RuleChances.empty() ? -1 : static_cast<int>(RuleChances.size()) - 1;
}

int StochasticReplacementRule::DrawIndex() const {
    return SelectIndex(Platform::Core::Random::Range(0.0f, 1.0f));
}

const LSystemText& StochasticReplacementRule::SelectReplacement(const RuleCharacterPtr& matched,
                                                                LSystemText& scratch) const {
    const SingleReplacementRule* chosen = ReplacementAt(DrawIndex());
    if (!chosen) {
        // Scratch may still hold an earlier result, so it is emptied: the matched character is
        // replaced by nothing.
        scratch.clear();
        return scratch;
    }
    return chosen->ReplaceNSubscript(matched, scratch);
}

std::string StochasticReplacementRule::ToString() const {
    std::string s;
    for (size_t i = 0; i < RuleChances.size(); ++i) {
        if (i > 0)
            s += ";";
        s += " (" + ShortestFloat(RuleChances[i]) + ") -> ";
        // An index without a replacement still prints its chance and arrow, with nothing after
        // them.
        const auto it = Replacement.find(static_cast<int>(i));
        if (it != Replacement.end() && it->second)
            s += it->second->CharactersToString();
    }
    return s;
}
