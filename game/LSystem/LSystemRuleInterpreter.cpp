/*
 * Parses the authored text of rewrite rules into matcher and replacement objects, then checks
 * loaded rules for stems whose subscripts could fail to be numbers. LoadRules runs LoadRule on
 * each configuration; that picks a matcher by whether a condition is present and a replacement by
 * whether chances are, and each replacement text ends up in ExtractReplaceString. Nothing is kept
 * between calls, so list order is the only link between configurations and rules, and
 * CheckStemSubscripts relies on it to name the failing rule.
 */
#include "game/LSystem/LSystemRuleInterpreter.h"

#include "game/Util/Log.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The whole piece has to be consumed, so "4x", the empty piece left by "n<" and a value too big
// for int all throw.
int ParseConditionNumber(std::string_view piece, std::string_view condition) {
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size())
        throw std::invalid_argument("Rule condition \"" + std::string(condition) +
                                    "\" needs a whole number, not \"" + std::string(piece) + "\"");
    return value;
}

// Bounds are widened by one in 64 bits, so INT_MAX plus one comes back here as INT_MAX instead of
// overflowing.
int Saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

std::string_view SymbolOf(std::string_view ruleCharacter) {
    if (ruleCharacter.empty())
        throw std::invalid_argument("A rule needs the character it rewrites");
    return ruleCharacter;
}

} // namespace

std::shared_ptr<SingleMatchingChar>
LSystemRuleInterpreter::ExtractSingleMatchingChar(std::string_view ruleCharacter) {
    SymbolOf(ruleCharacter);
    // For "F", substr(1) gives an empty subscript, which differs from an absent one: the rule
    // matches an F with empty subscript but not a bare F.
    return std::make_shared<SingleMatchingChar>(
        RuleCharacter::Make(ruleCharacter.front(), SubscriptText(ruleCharacter.substr(1))));
}

std::shared_ptr<ConditionalMatchingChar>
LSystemRuleInterpreter::ExtractConditionalMatchingChar(std::string_view ruleCharacter,
                                                       std::string_view condition) {
    SymbolOf(ruleCharacter);
    // Pieces between the separators, empty ones kept.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Runs one step past the last character so that the final piece is stored too; pieces then has
    // at least one entry, and front() and back() are valid. "n<=4" gives "n", "" and "4".
    for (size_t i = 0; i <= condition.size(); ++i) {
        if (i == condition.size() || condition[i] == '<' || condition[i] == '>' || condition[i] == ' ' ||
            condition[i] == '=') {
            pieces.push_back(condition.substr(start, i - start));
            start = i + 1;
        }
    }
    auto charAt = [&](size_t i) { return i < condition.size() ? condition[i] : '\0'; };
    // Parsed on demand: "nx5" reaches the default case below without its last piece being read as
    // a number, which would throw.
    const auto last = [&] { return static_cast<int64_t>(ParseConditionNumber(pieces.back(), condition)); };

    int64_t min = 0;
    int64_t max = 0;
    // Conditions starting with n are told apart by their second character alone, so a blank there,
    // as in "n <= 4", leads to the range 0..0.
    if (charAt(0) == 'n') {
        switch (charAt(1)) {
        case '<':
            min = 0;
            // A strict sign widens the inclusive range by one: "n<4" gives 0..5, "n<=4" gives
            // 0..4.
            max = last() + (charAt(2) != '=' ? 1 : 0);
            break;
        case '>':
            min = last() - (charAt(2) != '=' ? 1 : 0);
            max = INT_MAX;
            break;
        case '=':
            min = max = last();
            break;
        default:
            min = max = 0;
            break;
        }
    } else {
        // Two-sided form: the first '<' decides the lower bound and the last one the upper.
        // "2<n<=5" gives 2-1=1 and 5+0=5.
        const auto firstLess = condition.find('<');
        const auto lastLess = condition.rfind('<');
        min = ParseConditionNumber(pieces.front(), condition) -
              (firstLess == std::string_view::npos || charAt(firstLess + 1) != '=' ? 1 : 0);
        max = last() + (lastLess == std::string_view::npos || charAt(lastLess + 1) != '=' ? 1 : 0);
    }
    return std::make_shared<ConditionalMatchingChar>(
        Saturate(min), Saturate(max),
        RuleCharacter::Make(ruleCharacter.front(), SubscriptText(ruleCharacter.substr(1))));
}

// One pass: a letter or one of + - [ ] opens a new character, and a digit run or n-text becomes
// the subscript of the one opened last. Other characters are skipped, so "S 1" reads like "S1".
LSystemText LSystemRuleInterpreter::ExtractReplaceString(std::string_view text) {
    LSystemText out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((IsAsciiLetter(c) && c != 'n') || c == '+' || c == '-' || c == '[' || c == ']') {
            out.push_back(RuleCharacter::Make(c));
            ++i;
        } else if (IsDigit(c) || c == 'n') {
            size_t end = i + 1;
            // An n-subscript runs to the end of the text, since its own "+" would otherwise be
            // read as a symbol. "V0[+Vn]S1" therefore ends in a V with the subscript "n]S1".
            if (c == 'n') {
                end = text.size();
            } else {
                while (end < text.size() && IsDigit(text[end]))
                    ++end;
            }
            if (out.empty()) {
                Log::Error(SubscriptBeforeCharacterError);
                throw std::invalid_argument(std::string(SubscriptBeforeCharacterError) + ": \"" +
                                            std::string(text) + "\"");
            }
            out.back()->SetSubscript(SubscriptText(text.substr(i, end - i)));
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

std::shared_ptr<SingleReplacementRule>
LSystemRuleInterpreter::ExtractSingleReplacementRule(std::string_view text) {
    return std::make_shared<SingleReplacementRule>(ExtractReplaceString(text));
}

// Pairs chance i with replacement text i, so the counts have to agree before the loop indexes both
// lists.
std::shared_ptr<StochasticReplacementRule>
LSystemRuleInterpreter::ExtractStochasticReplacementData(const RuleConfiguration& config) {
    if (config.RuleChances.size() != config.RuleReplacementStrings.size())
        throw std::invalid_argument("Rule \"" + config.RuleCharacter + "\" has " +
                                    std::to_string(config.RuleChances.size()) + " chances for " +
                                    std::to_string(config.RuleReplacementStrings.size()) + " replacements");
    auto rule = std::make_shared<StochasticReplacementRule>();
    for (size_t i = 0; i < config.RuleReplacementStrings.size(); ++i)
        rule->AddStochasticAndReplacement(config.RuleChances[i], static_cast<int>(i),
                                          ExtractSingleReplacementRule(config.RuleReplacementStrings[i]));
    return rule;
}

// With chances present each text becomes one outcome of a stochastic rule; without them only the
// first text is read.
Rule LSystemRuleInterpreter::LoadRule(const RuleConfiguration& config) {
    const char symbol = SymbolOf(config.RuleCharacter).front();
    std::shared_ptr<IMatchingChar> matcher;
    if (config.RuleCondition.empty())
        matcher = ExtractSingleMatchingChar(config.RuleCharacter);
    else
        matcher = ExtractConditionalMatchingChar(config.RuleCharacter, config.RuleCondition);

    std::shared_ptr<IReplacementRule> replacement;
    if (!config.RuleChances.empty()) {
        replacement = ExtractStochasticReplacementData(config);
    } else {
        if (config.RuleReplacementStrings.empty())
            throw std::invalid_argument("Rule \"" + config.RuleCharacter + "\" has no replacement");
        replacement = ExtractSingleReplacementRule(config.RuleReplacementStrings.front());
    }
    return Rule(std::move(matcher), std::move(replacement), symbol);
}

std::vector<Rule> LSystemRuleInterpreter::LoadRules(const PlantRules& rules) {
    std::vector<Rule> out;
    out.reserve(rules.Rules.size());
    for (const auto& config : rules.Rules)
        out.push_back(LoadRule(config));
    return out;
}

namespace {

// The pointers are borrowed and last only as long as the rule's replacement object. A replacement
// of another kind yields an empty list.
std::vector<const SingleReplacementRule*> ReplacementsOf(const Rule& rule) {
    std::vector<const SingleReplacementRule*> out;
    if (const auto* single = dynamic_cast<const SingleReplacementRule*>(rule.ReplacementStrings.get())) {
        out.push_back(single);
    } else if (const auto* stochastic =
                   dynamic_cast<const StochasticReplacementRule*>(rule.ReplacementStrings.get())) {
        for (const auto& [index, r] : stochastic->Replacement) {
            if (r)
                out.push_back(r.get());
        }
    }
    return out;
}

// Whether the rule only ever matches characters whose subscript reads as a number.
bool MatchesOnlyNumbers(const Rule& rule, bool bareStemsWritten) {
    if (const auto* range = dynamic_cast<const ConditionalMatchingChar*>(rule.OriginalChar.get()))
        return range->SubscriptMin > INT_MIN; // absent, empty and non-numbers read as INT_MIN
    if (const auto* single = dynamic_cast<const SingleMatchingChar*>(rule.OriginalChar.get())) {
        const SubscriptText mine = single->OriginalChar->Subscript();
        if (mine.IsNullOrEmpty())
            return false;
        // The subscript "n" also matches a bare stem, so it counts as numeric only while no
        // replacement writes one.
        if (mine == std::string_view("n"))
            return !bareStemsWritten;
        return LSystemSubscripts::ReadAsInteger(mine) != INT_MIN;
    }
    return false;
}

bool IsWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// Two passes are needed: a bare stem written by the last rule affects an "Sn" rule at the front,
// so all replacements are scanned before one is judged. For example, "S" with "2<=n<=5" and "Sn+1"
// passes because its lower bound is 2, while "Sn" written by a rule for L is refused.
void LSystemRuleInterpreter::CheckStemSubscripts(const PlantRules& data, const std::vector<Rule>& rules) {
    // A stem written without a subscript is harmless alone, but a rule matching any stem ("Sn") would
    // then hand it its n-subscript as written.
    bool bareStemsWritten = false;
    for (const auto& rule : rules) {
        for (const auto* r : ReplacementsOf(rule)) {
            for (const auto& c : r->Replacement)
                bareStemsWritten = bareStemsWritten || (c->Character() == 'S' && c->Subscript().IsAbsent());
        }
    }
    // rules[k] and data.Rules[k] describe the same rule; stopping at the shorter list keeps both
    // indexes in range.
    for (size_t k = 0; k < rules.size() && k < data.Rules.size(); ++k) {
        const Rule& rule = rules[k];
        for (const auto* r : ReplacementsOf(rule)) {
            for (const auto& c : r->Replacement) {
                if (c->Character() != 'S' || c->Subscript().IsAbsent())
                    continue;
                const SubscriptText sub = c->Subscript();
                const auto text = sub.View();
                bool sound = false;
                if (!text.empty() && text.front() == 'n') {
                    const bool putIn = rule.Symbol() == 'S';
                    // As the rewriter reads it: "n" itself, or one "+" followed by a whole number.
                    const auto plus = text.find('+');
                    // "n+1" passes; "n+1+2" has a second plus and "n+" has no number after it, so
                    // both fail.
                    const bool form = text == "n" || (plus != std::string_view::npos &&
                                                      text.find('+', plus + 1) == std::string_view::npos &&
                                                      IsWholeNumber(text.substr(plus + 1)));
                    sound = putIn && form && MatchesOnlyNumbers(rule, bareStemsWritten);
                } else {
                    sound = LSystemSubscripts::ReadAsInteger(sub) != INT_MIN;
                }
                if (!sound)
                    throw std::invalid_argument(
                        "Rule \"" + data.Rules[k].RuleCharacter + "\" can give a stem the subscript \"" +
                        std::string(text) + "\", which is not a number: \"" + r->CharactersToString() + "\"");
            }
        }
    }
}
