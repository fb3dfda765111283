#include "game/LSystem/LSystemString.h"

namespace {

// Appends what rule makes of the matched character c.
void AppendReplacement(LSystemText& out, RuleCharacterPtr&& c, const Rule& rule) {
    const LSystemText r = rule.ReplacementStrings->SelectReplacementString(c);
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

// One rule over the whole string. Characters the rule does not match move across unchanged; when the
// rule matches nothing the string is left as it is.
void ApplyRule(LSystemText& w, const Rule& rule) {
    const char symbol = rule.Symbol();
    size_t first = 0;
    while (first < w.size() && !(w[first]->Character() == symbol && rule.OriginalChar->IsMatching(*w[first])))
        ++first;
    if (first == w.size())
        return;

    LSystemText next;
    next.reserve(w.size() + w.size() / 2);
    for (size_t i = 0; i < first; ++i)
        next.push_back(std::move(w[i]));
    for (size_t i = first; i < w.size(); ++i) {
        if (rule.Matches(*w[i]))
            AppendReplacement(next, std::move(w[i]), rule);
        else
            next.push_back(std::move(w[i]));
    }
    w = std::move(next);
}

} // namespace

LSystemText LSystemString::GenerateReplacementString(const LSystemText& current,
                                                     const std::vector<Rule>& rules) {
    if (rules.empty())
        return {};
    LSystemText w = current;
    for (const auto& rule : rules)
        ApplyRule(w, rule);
    return w;
}

LSystemState LSystemString::PopState(const LSystemState& whenEmpty) {
    if (States.empty())
        return whenEmpty;
    LSystemState s = States.back();
    States.pop_back();
    return s;
}
