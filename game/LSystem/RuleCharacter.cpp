#include "game/LSystem/RuleCharacter.h"

#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/LSystemThreads.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace CharacterPool {

// Slots are cut in order from chunks, so the characters of a string written in one pass lie next to
// each other and a pass over the string reads the pool in order. A chunk is used again as a whole once
// all its characters are gone; its number goes with it, so indices stay below 2^32.
namespace {
std::vector<Index>* emptyChunks = nullptr; // chunks with no live slot, the current one aside
std::vector<uint32_t>* freeExtras = nullptr;
uint32_t chunkCapacity = 0; // entries of the chunk tables

// A chunk's memory: its words, then its counts, every count at FreeCount.
uint32_t* AllocateChunk(uint32_t capacity) {
    auto* memory = new uint32_t[size_t{capacity} * 2];
    std::fill(memory + capacity, memory + size_t{capacity} * 2, FreeCount);
    return memory;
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
        auto words = std::make_unique<uint32_t*[]>(grown);
        auto references = std::make_unique<uint32_t*[]>(grown);
        auto info = std::make_unique<ChunkInfo[]>(grown);
        for (uint32_t i = 0; i < chunkCount; ++i) {
            words[i] = wordChunks[i];
            references[i] = referenceChunks[i];
            info[i] = chunkInfo[i];
        }
        delete[] wordChunks;
        delete[] referenceChunks;
        delete[] chunkInfo;
        wordChunks = words.release();
        referenceChunks = references.release();
        chunkInfo = info.release();
        chunkCapacity = grown;
    }
    // Each new chunk twice the size of the one before, up to the largest.
    const uint32_t capacity =
        chunkCount == 0 ? FirstChunkSize : std::min(ChunkSize, chunkInfo[chunkCount - 1].capacity * 2);
    uint32_t* memory = AllocateChunk(capacity);
    wordChunks[chunkCount] = memory;
    referenceChunks[chunkCount] = memory + capacity;
    chunkInfo[chunkCount] = ChunkInfo{capacity, 0, 0, 0};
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

void FreeExtra(Index i) {
    const uint32_t number = (WordSlot(i) >> PayloadShift) - ExtraFlag;
    --chunkInfo[i >> ChunkBits].extras;
    (*extras)[number] = Extra{};
    freeExtras->push_back(number);
}

void ChunkEmptied(Index number) {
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
        delete[] wordChunks[i];
    delete[] wordChunks;
    delete[] referenceChunks;
    delete[] chunkInfo;
    wordChunks = nullptr;
    referenceChunks = nullptr;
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

size_t HeldBytes() {
    size_t bytes = size_t{chunkCapacity} * (2 * sizeof(uint32_t*) + sizeof(ChunkInfo));
    for (uint32_t i = 0; i < chunkCount; ++i)
        bytes += size_t{chunkInfo[i].capacity} * 2 * sizeof(uint32_t);
    if (extras)
        bytes += extras->size() * sizeof(Extra) + freeExtras->capacity() * sizeof(uint32_t);
    if (emptyChunks)
        bytes += emptyChunks->capacity() * sizeof(Index);
    return bytes;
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
    ++chunkInfo[index_ >> ChunkBits].extras;
}

Extra& RuleCharacter::MakeExtra() {
    const uint32_t word = Word(index_);
    if (HasExtra(word))
        return ExtraOf(word);
    const uint32_t number = NewExtra(Extra{PlainSubscript(word >> PayloadShift), {}, {}});
    Word(index_) = SymbolOf(word) | ((ExtraFlag + number) << PayloadShift);
    ++chunkInfo[index_ >> ChunkBits].extras;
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

const RuleCharacterPtr& LSystemText::at(size_t i) const {
    if (i >= size_)
        throw std::out_of_range("L-system string index " + std::to_string(i) + " of " +
                                std::to_string(size_));
    return data_[i];
}

void LSystemText::resize(size_t n) {
    if (n <= size_) {
        ReleaseHandles(data_ + n, size_ - n);
        size_ = n;
        return;
    }
    reserve(n);
    for (size_t k = size_; k < n; ++k)
        new (data_ + k) RuleCharacterPtr();
    size_ = n;
}

void LSystemText::assign(const RuleCharacterPtr* first, const RuleCharacterPtr* last) {
    const auto n = static_cast<size_t>(last - first);
    if (n > capacity_) {
        LSystemText fresh;
        fresh.Reallocate(n);
        RetainHandles(first, n);
        std::memcpy(static_cast<void*>(fresh.data_), first, n * sizeof(RuleCharacterPtr));
        fresh.size_ = n;
        swap(fresh);
        return;
    }
    // The new handles are taken before the old ones go, so that a range of this string stays alive.
    RetainHandles(first, n);
    ReleaseHandles(data_, size_);
    if (n)
        std::memmove(static_cast<void*>(data_), first, n * sizeof(RuleCharacterPtr));
    size_ = n;
}

void LSystemText::Appender::PutCopies(const RuleCharacterPtr* first, size_t count) {
    if (count == 0)
        return;
    assert(next_ + count <= text_.data_ + text_.capacity_);
    RetainHandles(first, count);
    std::memcpy(static_cast<void*>(next_), first, count * sizeof(RuleCharacterPtr));
    next_ += count;
}

void LSystemText::Appender::PutMoved(RuleCharacterPtr* first, size_t count) {
    if (count == 0)
        return;
    assert(next_ + count <= text_.data_ + text_.capacity_);
    std::memcpy(static_cast<void*>(next_), first, count * sizeof(RuleCharacterPtr));
    for (size_t k = 0; k < count; ++k)
        new (first + k) RuleCharacterPtr();
    next_ += count;
}

void LSystemText::Reallocate(size_t capacity) {
    auto* fresh = static_cast<RuleCharacterPtr*>(::operator new(capacity * sizeof(RuleCharacterPtr)));
    // A handle is its index alone: it moves as its bytes.
    if (size_)
        std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(RuleCharacterPtr));
    ::operator delete(data_);
    data_ = fresh;
    capacity_ = capacity;
}

// Letting go of a string reads the counts of its characters, and their words only in chunks that hold
// characters with extra records. A slot freed from a count of 1 keeps it (optimised builds), so letting
// go of a string whose characters it holds alone writes nothing into the pool.
namespace {
void MarkFreedShared([[maybe_unused]] std::atomic_ref<uint32_t> references) {
#ifndef NDEBUG
    references.store(0, std::memory_order_relaxed);
#endif
}
bool MayHaveExtra(Index i) {
    return chunkInfo[i >> ChunkBits].extras && HasExtra(WordSlot(i));
}
} // namespace

// The pool's counts of freed slots are kept here for a run of the string within one chunk and added in
// once, rather than one memory update after another.
void LSystemText::ReleaseHandles(const RuleCharacterPtr* handles, size_t count) {
    if (count >= ReleaseInStretchesFrom && ReleaseInStretches(handles, count))
        return;
    uint32_t* const* table = referenceChunks;
    Index openChunk = NoIndex;
    uint32_t freedInOpen = 0;
    for (size_t k = 0; k < count; ++k) {
        const Index i = handles[k].Index();
        if (i == NoIndex)
            continue;
        uint32_t& references = table[i >> ChunkBits][i & SlotMask];
        if (references != 1) {
            --references;
            continue;
        }
        MarkFreed(references);
        const Index chunk = i >> ChunkBits;
        if (chunk != openChunk) {
            if (freedInOpen)
                FreeSlots(openChunk, freedInOpen);
            openChunk = chunk;
            freedInOpen = 0;
        }
        ++freedInOpen;
        if (MayHaveExtra(i)) {
            FreeExtra(i); // may let go of other characters: the tables may move
            table = referenceChunks;
        }
    }
    if (freedInOpen)
        FreeSlots(openChunk, freedInOpen);
}

// A long string is let go of in stretches, on several threads. A character without an extra record is
// let go of by the thread of its handle's stretch: its count goes down as an atomic (the character may
// have handles in other stretches too), and the thread that takes its last handle counts its slot as
// freed, per chunk for the stretch. A character with an extra record (which only this thread may free)
// is left untouched, noted and let go of on this thread afterwards, in order; so is the rest of a
// stretch that has noted more handles than it has room for. The pool's counts are then added in on this
// thread, chunk after chunk. What is freed, and in which order the chunks empty, depends on the string
// alone. False, with nothing done, when the room for the stretches cannot be had.
namespace {
constexpr uint32_t MostNoted = 256;
struct ReleaseStretch {
    size_t begin, end;
    size_t stoppedAt; // handles from here on are let go of afterwards
    uint32_t noted;
    Index notes[MostNoted];
};

// Notes the handle at k to be let go of afterwards; false, with the stretch stopped there, when the
// stretch has no room left for notes.
inline bool Note(ReleaseStretch& s, size_t k, Index i) {
    if (s.noted == MostNoted) {
        s.stoppedAt = k;
        return false;
    }
    s.notes[s.noted++] = i;
    return true;
}

// One stretch of a string let go of; `Shared`: other threads let go of other stretches meanwhile.
template <bool Shared>
void ReleaseInStretch(const RuleCharacterPtr* handles, uint32_t* const* table, ReleaseStretch& s,
                      uint32_t* freedIn) {
    Index openChunk = 0;
    uint32_t freedInOpen = 0;
    for (size_t k = s.begin; k < s.end; ++k) {
        const Index i = handles[k].Index();
        if (i == NoIndex)
            continue;
        if (MayHaveExtra(i)) {
            if (!Note(s, k, i))
                break;
            continue;
        }
        uint32_t& count = table[i >> ChunkBits][i & SlotMask];
        if constexpr (Shared) {
            // The character may have a handle in another stretch too, let go of by another thread at
            // the same time: its count is changed as an atomic, and whichever thread takes the last
            // handle frees the slot.
            std::atomic_ref<uint32_t> references(count);
            if (references.load(std::memory_order_relaxed) != 1) {
                if (references.fetch_sub(1, std::memory_order_relaxed) != 1)
                    continue;
                references.store(FreeCount, std::memory_order_relaxed);
            } else {
                MarkFreedShared(references);
            }
        } else {
            if (count != 1) {
                --count;
                continue;
            }
            MarkFreed(count);
        }
        const Index chunk = i >> ChunkBits;
        if (chunk != openChunk) {
            freedIn[openChunk] += freedInOpen;
            openChunk = chunk;
            freedInOpen = 0;
        }
        ++freedInOpen;
    }
    freedIn[openChunk] += freedInOpen;
}
} // namespace

bool LSystemText::ReleaseInStretches(const RuleCharacterPtr* handles, size_t count) {
    constexpr size_t Length = size_t{1} << 15;
    const auto stretchCount = static_cast<uint32_t>((count + Length - 1) / Length);
    const uint32_t chunkTotal = chunkCount;
    if (size_t{stretchCount} * chunkTotal > count / 8) // a string over a great many chunks
        return false;
    const std::unique_ptr<ReleaseStretch[]> stretches(new (std::nothrow) ReleaseStretch[stretchCount]);
    const std::unique_ptr<uint32_t[]> freed(new (std::nothrow) uint32_t[size_t{stretchCount} * chunkTotal]());
    if (!stretches || !freed)
        return false;
    for (uint32_t t = 0; t < stretchCount; ++t) {
        stretches[t].begin = count * t / stretchCount;
        stretches[t].end = count * (t + 1) / stretchCount;
        stretches[t].stoppedAt = stretches[t].end;
        stretches[t].noted = 0;
    }
    uint32_t* const* table = referenceChunks;
    const size_t threads = std::min<size_t>(LSystemThreads::ToUse(), stretchCount);
    if (threads > 1) {
        auto work = [&](uint32_t t) {
            ReleaseInStretch<true>(handles, table, stretches[t], freed.get() + size_t{t} * chunkTotal);
        };
        LSystemThreads::ForEach(stretchCount, threads - 1, work);
    } else {
        for (uint32_t t = 0; t < stretchCount; ++t)
            ReleaseInStretch<false>(handles, table, stretches[t], freed.get() + size_t{t} * chunkTotal);
    }

    // Which stretch counted a freed slot may differ from run to run; what each chunk lost does not.
    for (Index chunk = 0; chunk < chunkTotal; ++chunk) {
        uint32_t total = 0;
        for (uint32_t t = 0; t < stretchCount; ++t)
            total += freed[size_t{t} * chunkTotal + chunk];
        if (total)
            FreeSlots(chunk, total);
    }
    for (uint32_t t = 0; t < stretchCount; ++t) {
        const ReleaseStretch& s = stretches[t];
        for (uint32_t k = 0; k < s.noted; ++k) {
            if (--References(s.notes[k]) == 0)
                Free(s.notes[k]);
        }
        ReleaseHandles(handles + s.stoppedAt, s.end - s.stoppedAt);
    }
    return true;
}

void LSystemText::RetainHandles(const RuleCharacterPtr* handles, size_t count) {
    uint32_t* const* table = referenceChunks;
    for (size_t k = 0; k < count; ++k) {
        const Index i = handles[k].Index();
        if (i != NoIndex)
            ++table[i >> ChunkBits][i & SlotMask];
    }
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
