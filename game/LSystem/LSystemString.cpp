#include "game/LSystem/LSystemString.h"

#include <type_traits>

namespace {

// Appends what rule makes of the matched character c.
void AppendReplacement(LSystemText& out, RuleCharacterPtr&& c, const Rule& rule, LSystemText& scratch) {
    const LSystemText& r = rule.ReplacementStrings->SelectReplacement(c, scratch);
    // A single character of the same symbol with another subscript: c itself carries on with that
    // subscript, so the character keeps its component (the previous string sees the change too).
    if (r.size() == 1 && r.front()->Character() == c->Character() &&
        !(r.front()->Subscript() == c->Subscript())) {
        c->SetSubscript(r.front()->Subscript());
        out.push_back(std::move(c));
        return;
    }
    for (const auto& x : r)
        out.push_back(RuleCharacter::FreshCopy(*x));
}

size_t FirstMatch(const LSystemText& w, const Rule& rule) {
    size_t i = 0;
    while (i < w.size() && !rule.Matches(w[i]))
        ++i;
    return i;
}

// One rule over the whole of `source`, into `out`, from its first match on. Characters the rule does not
// match go across unchanged: moved when `source` is the work string of this generation, copied (a handle
// each) when it is the caller's string.
template <typename Source>
void ApplyRule(Source&& source, size_t first, const Rule& rule, LSystemText& out) {
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<Source>>;
    auto take = [&](size_t i) -> RuleCharacterPtr {
        if constexpr (owned)
            return std::move(source[i]);
        else
            return source[i];
    };
    LSystemText scratch;
    out.clear();
    out.reserve(source.size() + source.size() / 2);
    for (size_t i = 0; i < first; ++i)
        out.push_back(take(i));
    for (size_t i = first; i < source.size(); ++i) {
        RuleCharacterPtr c = take(i);
        if (rule.Matches(c))
            AppendReplacement(out, std::move(c), rule, scratch);
        else
            out.push_back(std::move(c));
    }
}

} // namespace

LSystemText LSystemString::GenerateReplacementString(const LSystemText& current,
                                                     const std::vector<Rule>& rules) {
    if (rules.empty())
        return {};
    // The work string starts as the current string. It is built anew only by a rule that matches
    // something; until then the current string stands for it.
    LSystemText w;
    bool built = false;
    for (const auto& rule : rules) {
        const LSystemText& source = built ? w : current;
        const size_t first = FirstMatch(source, rule);
        if (first == source.size())
            continue;
        LSystemText next;
        if (built)
            ApplyRule(w, first, rule, next);
        else
            ApplyRule(current, first, rule, next);
        w = std::move(next);
        built = true;
    }
    if (!built)
        w = current;
    return w;
}

LSystemState LSystemString::PopState(const LSystemState& whenEmpty) {
    if (States.empty())
        return whenEmpty;
    LSystemState s = States.back();
    States.pop_back();
    return s;
}
