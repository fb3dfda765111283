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
    RuleCharacterPtr copy(new RuleCharacter(c.character_, c.subscript_));
    copy->SetAssociatedComponent(c.AssociatedComponent());
    return copy;
}

RuleCharacterPtr RuleCharacter::DeepCopy(const RuleCharacter& c) {
    RuleCharacterPtr copy = FreshCopy(c);
    copy->SetPreviousSubScript(c.PreviousSubScript());
    return copy;
}

const std::shared_ptr<IPlantComponent>& RuleCharacter::NoComponent() {
    static const std::shared_ptr<IPlantComponent> none;
    return none;
}

const SubscriptText& RuleCharacter::NoSubscript() {
    static const SubscriptText absent;
    return absent;
}

// The pool: blocks of one character's size, handed out from large chunks and kept on a free list when
// released. Main thread only, like the strings that use it. Under the address sanitizer the pool steps
// aside so that every character is its own allocation and misuse is caught.
#if defined(__SANITIZE_ADDRESS__)
void* RuleCharacter::operator new(std::size_t size) {
    return ::operator new(size);
}
void RuleCharacter::operator delete(void* p, std::size_t size) noexcept {
    ::operator delete(p, size);
}
bool RuleCharacter::ReleasePool() {
    return true;
}
#else
namespace {
struct FreeBlock {
    FreeBlock* next;
};
constexpr std::size_t BlocksPerChunk = 4096;
FreeBlock* freeList = nullptr;
std::size_t liveBlocks = 0;
std::vector<void*>& Chunks() {
    static std::vector<void*> chunks;
    return chunks;
}

void AddChunk(std::size_t blockSize) {
    auto* chunk = static_cast<char*>(::operator new(blockSize* BlocksPerChunk));
    Chunks().push_back(chunk);
    for (std::size_t i = 0; i < BlocksPerChunk; ++i) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        b->next = freeList;
        freeList = b;
    }
}
} // namespace

void* RuleCharacter::operator new(std::size_t size) {
    static_assert(sizeof(RuleCharacter) >= sizeof(FreeBlock));
    if (size != sizeof(RuleCharacter))
        return ::operator new(size);
    if (!freeList)
        AddChunk(sizeof(RuleCharacter));
    FreeBlock* b = freeList;
    freeList = b->next;
    ++liveBlocks;
    return b;
}

void RuleCharacter::operator delete(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (size != sizeof(RuleCharacter)) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeList;
    freeList = b;
    --liveBlocks;
}

bool RuleCharacter::ReleasePool() {
    if (liveBlocks != 0)
        return false;
    for (void* chunk : Chunks())
        ::operator delete(chunk);
    Chunks().clear();
    Chunks().shrink_to_fit();
    freeList = nullptr;
    return true;
}
#endif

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
