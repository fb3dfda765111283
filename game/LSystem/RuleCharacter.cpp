#include "game/LSystem/RuleCharacter.h"

#include "game/LSystem/IPlantComponent.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace CharacterPool {

// Slots are cut in order from chunks, so the characters of a string written in one pass lie next to
// each other and a pass over the string reads the pool in order. A chunk is used again as a whole once
// all its characters are gone; its number goes with it, so indices stay below 2^32.
namespace {
std::vector<Index>* emptyChunks = nullptr; // chunks with no live slot, the current one aside
std::vector<uint32_t>* freeExtras = nullptr;
uint32_t chunkCapacity = 0; // entries of the chunk tables

Slot* AllocateSlots(uint32_t capacity) {
    return new Slot[capacity];
}
void FreeSlots(Slot* slots, uint32_t) {
    delete[] slots;
}
} // namespace

void TakeChunk(uint32_t n) {
    if (currentChunk != NoIndex && chunkInfo[currentChunk].live == 0) {
        if (!emptyChunks)
            emptyChunks = new std::vector<Index>;
        emptyChunks->push_back(currentChunk);
    }
    if (emptyChunks) {
        for (size_t k = emptyChunks->size(); k-- > 0;) {
            const Index number = (*emptyChunks)[k];
            if (chunkInfo[number].capacity >= n) {
                emptyChunks->erase(emptyChunks->begin() + static_cast<std::ptrdiff_t>(k));
                chunkInfo[number].used = 0;
                currentChunk = number;
                return;
            }
        }
    }
    if (chunkCount == (NoIndex >> ChunkBits))
        throw std::length_error("Too many L-system characters alive at once");
    if (chunkCount == chunkCapacity) {
        const uint32_t grown = chunkCapacity ? chunkCapacity * 2 : 16;
        auto* table = new Slot*[grown];
        auto* info = new ChunkInfo[grown];
        for (uint32_t i = 0; i < chunkCount; ++i) {
            table[i] = chunks[i];
            info[i] = chunkInfo[i];
        }
        delete[] chunks;
        delete[] chunkInfo;
        chunks = table;
        chunkInfo = info;
        chunkCapacity = grown;
    }
    // Each new chunk twice the size of the one before, up to the largest.
    const uint32_t capacity =
        chunkCount == 0 ? FirstChunkSize : std::min(ChunkSize, chunkInfo[chunkCount - 1].capacity * 2);
    chunks[chunkCount] = AllocateSlots(capacity);
    chunkInfo[chunkCount] = ChunkInfo{capacity, 0, 0};
    currentChunk = chunkCount++;
}

void ReserveRuns(uint64_t count, uint32_t unit, std::vector<Run>& runs) {
    while (count > 0) {
        if (currentChunk == NoIndex || chunkInfo[currentChunk].capacity - chunkInfo[currentChunk].used < unit)
            TakeChunk(unit);
        ChunkInfo& info = chunkInfo[currentChunk];
        const uint32_t room = (info.capacity - info.used) / unit * unit;
        const auto take = static_cast<uint32_t>(std::min<uint64_t>(room, count));
        runs.push_back(Run{(currentChunk << ChunkBits) | info.used, take});
        info.used += take;
        info.live += take;
        count -= take;
    }
}

void FreeRest(Index i, uint32_t word, bool chunkEmptied) {
    if (HasExtra(word)) {
        const uint32_t number = (word >> PayloadShift) - ExtraFlag;
        (*extras)[number] = Extra{};
        freeExtras->push_back(number);
    }
    if (!chunkEmptied)
        return;
    const Index number = i >> ChunkBits;
    if (number == currentChunk) {
        chunkInfo[number].used = 0; // start the current chunk again
        return;
    }
    if (!emptyChunks)
        emptyChunks = new std::vector<Index>;
    emptyChunks->push_back(number);
}

bool Release() {
    for (uint32_t i = 0; i < chunkCount; ++i) {
        if (chunkInfo[i].live != 0)
            return false;
    }
    for (uint32_t i = 0; i < chunkCount; ++i)
        FreeSlots(chunks[i], chunkInfo[i].capacity);
    delete[] chunks;
    delete[] chunkInfo;
    chunks = nullptr;
    chunkInfo = nullptr;
    chunkCount = chunkCapacity = 0;
    currentChunk = NoIndex;
    delete emptyChunks;
    emptyChunks = nullptr;
    delete extras;
    extras = nullptr;
    delete freeExtras;
    freeExtras = nullptr;
    return true;
}

namespace {
uint32_t NewExtra(Extra e) {
    if (!extras) {
        extras = new std::deque<Extra>;
        freeExtras = new std::vector<uint32_t>;
    }
    if (!freeExtras->empty()) {
        const uint32_t number = freeExtras->back();
        freeExtras->pop_back();
        (*extras)[number] = std::move(e);
        return number;
    }
    if (extras->size() >= MaxExtras)
        throw std::length_error("Too many L-system characters with components or text subscripts");
    extras->push_back(std::move(e));
    return static_cast<uint32_t>(extras->size() - 1);
}

uint32_t SymbolOf(uint32_t word) {
    return word & SymbolMask;
}

SubscriptText PlainSubscript(uint32_t payload) {
    if (payload == AbsentPayload)
        return {};
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, payload);
    return SubscriptText(std::string_view(buf, static_cast<size_t>(end - buf)));
}
} // namespace

} // namespace CharacterPool

using namespace CharacterPool;

SubscriptText RuleCharacter::Subscript() const {
    const uint32_t word = Word(index_);
    if (HasExtra(word))
        return ExtraOf(word).subscript;
    return PlainSubscript(word >> PayloadShift);
}

void RuleCharacter::SetSubscript(SubscriptText s) {
    uint32_t& word = Word(index_);
    if (HasExtra(word)) {
        ExtraOf(word).subscript = std::move(s);
        return;
    }
    uint32_t payload = 0;
    if (PlainPayload(s, payload)) {
        word = SymbolOf(word) | (payload << PayloadShift);
        return;
    }
    const uint32_t number = NewExtra(Extra{std::move(s), {}, {}});
    Word(index_) = SymbolOf(Word(index_)) | ((ExtraFlag + number) << PayloadShift);
}

Extra& RuleCharacter::MakeExtra() {
    const uint32_t word = Word(index_);
    if (HasExtra(word))
        return ExtraOf(word);
    const uint32_t number = NewExtra(Extra{PlainSubscript(word >> PayloadShift), {}, {}});
    Word(index_) = SymbolOf(word) | ((ExtraFlag + number) << PayloadShift);
    return (*extras)[number];
}

void RuleCharacter::SetAssociatedComponent(std::shared_ptr<IPlantComponent> c) {
    if (c || HasExtra(Word(index_)))
        MakeExtra().component = std::move(c);
}

SubscriptText RuleCharacter::PreviousSubScript() const {
    const uint32_t word = Word(index_);
    return HasExtra(word) ? ExtraOf(word).previousSubscript : SubscriptText();
}

void RuleCharacter::SetPreviousSubScript(SubscriptText s) {
    if (!s.IsAbsent() || HasExtra(Word(index_)))
        MakeExtra().previousSubscript = std::move(s);
}

std::string RuleCharacter::ToString() const {
    std::string s(1, Character());
    s += Subscript().View();
    return s;
}

RuleCharacterPtr RuleCharacter::Make(char character, SubscriptText subscript) {
    const uint32_t symbol = static_cast<unsigned char>(character);
    uint32_t payload = 0;
    if (PlainPayload(subscript, payload))
        return RuleCharacterPtr::Adopt(Allocate(symbol | (payload << PayloadShift)));
    RuleCharacterPtr p = RuleCharacterPtr::Adopt(Allocate(symbol | (AbsentPayload << PayloadShift)));
    p->SetSubscript(std::move(subscript));
    return p;
}

RuleCharacterPtr RuleCharacter::FreshCopy(const RuleCharacter& c) {
    const uint32_t word = Word(c.index_);
    if (!HasExtra(word))
        return RuleCharacterPtr::Adopt(Allocate(word));
    RuleCharacterPtr copy = Make(c.Character(), c.Subscript());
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
