#include "game/LSystem/RuleCharacter.h"

#include "game/LSystem/IPlantComponent.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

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

// The pool: characters are cut in order from chunks, so the characters of a string written in one pass
// lie next to each other, and a pass over the string (counting handles up or down) reads memory in
// order. A chunk is used again as a whole once all its characters are gone. Main thread only, like the
// strings that use it. Under the address sanitizer the pool steps aside so that every character is its
// own allocation and misuse is caught.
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
constexpr std::size_t ChunkBytes = 16384; // chunks are aligned to their size: a block finds its chunk

struct Chunk {
    std::size_t used = 0; // blocks cut so far
    std::size_t live = 0; // blocks in use
    Chunk* nextEmpty = nullptr;
};
constexpr std::size_t HeaderBytes =
    (sizeof(Chunk) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
constexpr std::size_t BlocksPerChunk = (ChunkBytes - HeaderBytes) / sizeof(RuleCharacter);

Chunk* current = nullptr;
Chunk* emptyChunks = nullptr;
std::size_t liveBlocks = 0;
std::vector<Chunk*>& AllChunks() {
    static std::vector<Chunk*> chunks;
    return chunks;
}

Chunk* ChunkOf(void* block) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{ChunkBytes} - 1));
}
char* BlockAt(Chunk* c, std::size_t i) {
    return reinterpret_cast<char*>(c) + HeaderBytes + i * sizeof(RuleCharacter);
}
Chunk* TakeChunk() {
    if (emptyChunks) {
        Chunk* c = std::exchange(emptyChunks, emptyChunks->nextEmpty);
        *c = Chunk{};
        return c;
    }
    void* memory = ::operator new (ChunkBytes, std::align_val_t{ChunkBytes});
    AllChunks().push_back(new (memory) Chunk{});
    return AllChunks().back();
}
} // namespace

void* RuleCharacter::operator new(std::size_t size) {
    if (size != sizeof(RuleCharacter))
        return ::operator new(size);
    if (!current || current->used == BlocksPerChunk)
        current = TakeChunk();
    ++current->live;
    ++liveBlocks;
    return BlockAt(current, current->used++);
}

void RuleCharacter::operator delete(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (size != sizeof(RuleCharacter)) {
        ::operator delete(p);
        return;
    }
    Chunk* c = ChunkOf(p);
    --liveBlocks;
    if (--c->live != 0)
        return;
    if (c == current) {
        c->used = 0; // start the current chunk again
        return;
    }
    c->nextEmpty = emptyChunks;
    emptyChunks = c;
}

bool RuleCharacter::ReleasePool() {
    if (liveBlocks != 0)
        return false;
    for (Chunk* c : AllChunks())
        ::operator delete (c, std::align_val_t{ChunkBytes});
    AllChunks().clear();
    AllChunks().shrink_to_fit();
    current = nullptr;
    emptyChunks = nullptr;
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
