#pragma once
// RuleCharacter: one character of an L-system string: a symbol, its subscript, the plant component made
// for it and the subscript it had when that component was last made or updated.
// RuleCharacterPtr: a counted handle to a character. Strings are lists of handles, so a character kept
// from one generation to the next is the same object in both (its component goes with it), and copying
// a string copies handles, never characters.
// LSystemText: an L-system string.

#include "game/LSystem/SubscriptText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IPlantComponent;
class RuleCharacterPtr;

class RuleCharacter {
public:
    RuleCharacter() = default;
    RuleCharacter(char character, SubscriptText subscript)
        : character_(character), subscript_(std::move(subscript)) {}

    char Character() const { return character_; }
    void SetCharacter(char c) { character_ = c; }
    const SubscriptText& Subscript() const { return subscript_; }
    void SetSubscript(SubscriptText s) { subscript_ = std::move(s); }
    const std::shared_ptr<IPlantComponent>& AssociatedComponent() const { return component_; }
    void SetAssociatedComponent(std::shared_ptr<IPlantComponent> c) { component_ = std::move(c); }
    const SubscriptText& PreviousSubScript() const { return previousSubscript_; }
    void SetPreviousSubScript(SubscriptText s) { previousSubscript_ = std::move(s); }

    // Symbol followed by subscript, as logs print a character ("L2").
    std::string ToString() const;

    static RuleCharacterPtr Make(char character, SubscriptText subscript = {});
    // A new character with the same symbol, subscript and component; no previous subscript.
    static RuleCharacterPtr FreshCopy(const RuleCharacter& c);
    // A new character with all four members of c.
    static RuleCharacterPtr DeepCopy(const RuleCharacter& c);

private:
    friend class RuleCharacterPtr;
    char character_ = 0;
    uint32_t references_ = 0; // handles to this object (main thread only, so not atomic)
    SubscriptText subscript_;
    SubscriptText previousSubscript_;
    std::shared_ptr<IPlantComponent> component_;
};

class RuleCharacterPtr {
public:
    RuleCharacterPtr() = default;
    RuleCharacterPtr(std::nullptr_t) {}
    explicit RuleCharacterPtr(RuleCharacter* owned) : p_(owned) { Retain(); }
    RuleCharacterPtr(const RuleCharacterPtr& o) : p_(o.p_) { Retain(); }
    RuleCharacterPtr(RuleCharacterPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RuleCharacterPtr& operator=(const RuleCharacterPtr& o) {
        RuleCharacterPtr copy(o);
        swap(copy);
        return *this;
    }
    RuleCharacterPtr& operator=(RuleCharacterPtr&& o) noexcept {
        RuleCharacterPtr moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~RuleCharacterPtr() { ReleaseRef(); }

    RuleCharacter* get() const { return p_; }
    RuleCharacter& operator*() const { return *p_; }
    RuleCharacter* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void swap(RuleCharacterPtr& o) noexcept { std::swap(p_, o.p_); }
    friend bool operator==(const RuleCharacterPtr& a, const RuleCharacterPtr& b) { return a.p_ == b.p_; }

private:
    void Retain() {
        if (p_)
            ++p_->references_;
    }
    void ReleaseRef() {
        if (p_ && --p_->references_ == 0)
            delete p_;
        p_ = nullptr;
    }
    RuleCharacter* p_ = nullptr;
};

using LSystemText = std::vector<RuleCharacterPtr>;

namespace LSystemTexts {
// A new string whose characters are new objects with the same four members (components shared).
LSystemText DeepCopy(const LSystemText& text);
// Symbol and subscript of each character, concatenated ("A0V0[+S1L1]").
std::string ToString(const LSystemText& text);
} // namespace LSystemTexts
