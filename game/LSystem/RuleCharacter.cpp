#include "game/LSystem/RuleCharacter.h"

#include "game/LSystem/IPlantComponent.h"

std::string RuleCharacter::ToString() const {
    std::string s(1, character_);
    s += subscript_.View();
    return s;
}

RuleCharacterPtr RuleCharacter::Make(char character, SubscriptText subscript) {
    return RuleCharacterPtr(new RuleCharacter(character, std::move(subscript)));
}

RuleCharacterPtr RuleCharacter::FreshCopy(const RuleCharacter& c) {
    auto* copy = new RuleCharacter(c.character_, c.subscript_);
    copy->component_ = c.component_;
    return RuleCharacterPtr(copy);
}

RuleCharacterPtr RuleCharacter::DeepCopy(const RuleCharacter& c) {
    RuleCharacterPtr copy = FreshCopy(c);
    copy->previousSubscript_ = c.previousSubscript_;
    return copy;
}

namespace LSystemTexts {

LSystemText DeepCopy(const LSystemText& text) {
    LSystemText out;
    out.reserve(text.size());
    for (const auto& c : text)
        out.push_back(RuleCharacter::DeepCopy(*c));
    return out;
}

std::string ToString(const LSystemText& text) {
    std::string s;
    s.reserve(text.size() * 2);
    for (const auto& c : text) {
        s += c->Character();
        s += c->Subscript().View();
    }
    return s;
}

} // namespace LSystemTexts
