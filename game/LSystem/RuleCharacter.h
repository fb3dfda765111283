#pragma once
// RuleCharacter: one character of an L-system string: a symbol, its subscript, the plant component made
// for it and the subscript it had when that component was last made or updated.
// RuleCharacterPtr: a counted handle to a character. Strings are lists of handles, so a character kept
// from one generation to the next is the same object in both (its component goes with it), and copying
// a string copies handles, never characters.
// LSystemText: an L-system string.

#include "game/LSystem/SubscriptText.h"

#include <cstddef>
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
    const SubscriptText& Subscript() const { return subscript_; }
    void SetSubscript(SubscriptText s) { subscript_ = std::move(s); }
    const std::shared_ptr<IPlantComponent>& AssociatedComponent() const {
        return drawn_ ? drawn_->component : NoComponent();
    }
    void SetAssociatedComponent(std::shared_ptr<IPlantComponent> c) {
        if (c || drawn_)
            MakeDrawn().component = std::move(c);
    }
    const SubscriptText& PreviousSubScript() const {
        return drawn_ ? drawn_->previousSubscript : NoSubscript();
    }
    void SetPreviousSubScript(SubscriptText s) {
        if (!s.IsAbsent() || drawn_)
            MakeDrawn().previousSubscript = std::move(s);
    }

    // Symbol followed by subscript, as logs print a character ("L2").
    std::string ToString() const;

    static RuleCharacterPtr Make(char character, SubscriptText subscript = {});
    // A new character with the same symbol, subscript and component; no previous subscript.
    static RuleCharacterPtr FreshCopy(const RuleCharacter& c);
    // A new character with all four members of c.
    static RuleCharacterPtr DeepCopy(const RuleCharacter& c);

private:
    static const std::shared_ptr<IPlantComponent>& NoComponent();
    static const SubscriptText& NoSubscript();

public:
    // Characters come and go by the million while a plant grows; they are kept in a pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Gives the pool's memory back when no character is alive; false (nothing done) otherwise.
    static bool ReleasePool();

private:
    friend class RuleCharacterPtr;
    // What only drawn characters have: most characters of a string never get a component, so these
    // live apart and are made on first use.
    struct Drawn {
        SubscriptText previousSubscript;
        std::shared_ptr<IPlantComponent> component;
    };
    Drawn& MakeDrawn() {
        if (!drawn_)
            drawn_ = std::make_unique<Drawn>();
        return *drawn_;
    }

    char character_ = 0;
    uint32_t references_ = 0; // handles to this object (main thread only, so not atomic)
    SubscriptText subscript_;
    std::unique_ptr<Drawn> drawn_;
};

class RuleCharacterPtr {
public:
    RuleCharacterPtr() = default;
    RuleCharacterPtr(std::nullptr_t) {}
    explicit RuleCharacterPtr(RuleCharacter* owned) : bits_(Pack(owned)) { Retain(); }
    RuleCharacterPtr(const RuleCharacterPtr& o) : bits_(o.bits_) { Retain(); }
    RuleCharacterPtr(RuleCharacterPtr&& o) noexcept : bits_(std::exchange(o.bits_, 0)) {}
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

    RuleCharacter* get() const { return reinterpret_cast<RuleCharacter*>(bits_ & AddressMask); }
    RuleCharacter& operator*() const { return *get(); }
    RuleCharacter* operator->() const { return get(); }
    explicit operator bool() const { return bits_ != 0; }
    // The character's symbol, read from the handle itself: a rule can pass over the characters it does
    // not rewrite without touching them.
    char Symbol() const {
        const auto tag = static_cast<char>(bits_ >> SymbolShift);
        return tag != 0 ? tag : get()->Character();
    }
    void swap(RuleCharacterPtr& o) noexcept { std::swap(bits_, o.bits_); }
    friend bool operator==(const RuleCharacterPtr& a, const RuleCharacterPtr& b) {
        return a.get() == b.get();
    }

private:
    // The symbol rides in the top byte, which addresses of this process never use; an address that
    // did would simply go without it.
    static constexpr unsigned SymbolShift = 56;
    static constexpr uintptr_t AddressMask = (uintptr_t{1} << SymbolShift) - 1;
    static uintptr_t Pack(RuleCharacter* p) {
        const auto address = reinterpret_cast<uintptr_t>(p);
        if (!p || (address & ~AddressMask) != 0)
            return address;
        return address | (uintptr_t{static_cast<unsigned char>(p->Character())} << SymbolShift);
    }
    void Retain() {
        if (bits_)
            ++get()->references_;
    }
    void ReleaseRef() {
        if (bits_) {
            RuleCharacter* p = get();
            bits_ = 0;
            if (--p->references_ == 0)
                delete p;
        }
    }
    uintptr_t bits_ = 0;
};

using LSystemText = std::vector<RuleCharacterPtr>;

namespace LSystemTexts {
// A new string whose characters are new objects with the same four members (components shared).
LSystemText DeepCopy(const LSystemText& text);
// Symbol and subscript of each character, concatenated ("A0V0[+S1L1]").
std::string ToString(const LSystemText& text);
} // namespace LSystemTexts
