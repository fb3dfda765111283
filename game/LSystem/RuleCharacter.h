#pragma once
// RuleCharacter: one character of an L-system string: a symbol, its subscript, the plant component made
// for it and the subscript it had when that component was last made or updated.
// RuleCharacterPtr: a counted handle to a character. Strings are lists of handles, so a character kept
// from one generation to the next is the same object in both (its component goes with it), and copying
// a string copies handles, never characters.
// LSystemText: an L-system string, a row of handles.
//
// Characters come and go by the million while a plant grows, so they live in a pool laid out as arrays
// (CharacterPool below) and a handle is a 32-bit index into it: no address, and no bits kept in one. A
// RuleCharacter is the view of one pooled character through its index; it is only ever reached through
// a handle, which keeps the character alive. Main thread only, like the strings that use it.

#include "game/LSystem/SubscriptText.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class IPlantComponent;
class RuleCharacterPtr;

namespace CharacterPool {

using Index = uint32_t;
constexpr Index NoIndex = 0xFFFFFFFFu;

// A character's word: the symbol in the low byte, and above it either the subscript itself (absent, or
// a short decimal number without leading zeros) or the number of the character's extra record, which
// holds everything else (a text subscript, a previous subscript, a component).
constexpr uint32_t SymbolMask = 0xFFu;
constexpr unsigned PayloadShift = 8;
constexpr uint32_t AbsentPayload = 0xFFFFFFu;
constexpr uint32_t ExtraFlag = 0x800000u;      // payloads from here up (but absent) number an extra record
constexpr uint32_t MaxSmallNumber = 0x7FFFFFu; // payloads below ExtraFlag are numbers
constexpr uint32_t MaxExtras = AbsentPayload - ExtraFlag;

// An index is a chunk number and a slot in that chunk. Chunks hold up to ChunkSize slots; the first
// ones are small, so a pool that holds one plant stays small.
constexpr unsigned ChunkBits = 16;
constexpr uint32_t ChunkSize = uint32_t{1} << ChunkBits;
constexpr uint32_t SlotMask = ChunkSize - 1;
constexpr uint32_t FirstChunkSize = 1024;

// A chunk holds its characters' words in one array and their counts of handles in another, so that a
// pass that reads only words (matching, walking) or only counts (letting go) reads only those.
//
// A free slot's count reads 1 in optimised builds: a slot is cut with its one reference without a
// write, and whatever frees a slot whose count went to 0 sets it back to 1. Debug builds write 0 into
// the count of a freed slot, to catch a character used after its last handle went, and 1 when cutting.
#ifdef NDEBUG
constexpr uint32_t FreeCount = 1;
#else
constexpr uint32_t FreeCount = 0;
#endif
struct ChunkInfo {
    uint32_t capacity = 0;
    uint32_t used = 0;   // slots cut so far
    uint32_t live = 0;   // slots in use
    uint32_t extras = 0; // slots in use with an extra record
};

struct Extra {
    SubscriptText subscript;
    SubscriptText previousSubscript;
    std::shared_ptr<IPlantComponent> component;
};

// The pool's tables. Plain pointers and counters, so that they stay usable until the very end of the
// process whatever the order in which static objects go.
inline uint32_t** wordChunks = nullptr;      // per chunk, its words
inline uint32_t** referenceChunks = nullptr; // per chunk, its counts of handles
inline ChunkInfo* chunkInfo = nullptr;
inline uint32_t chunkCount = 0;
inline std::deque<Extra>* extras = nullptr;
inline Index currentChunk = NoIndex; // the chunk slots are cut from

inline uint32_t& WordSlot(Index i) {
    return wordChunks[i >> ChunkBits][i & SlotMask];
}
inline uint32_t& References(Index i) {
    return referenceChunks[i >> ChunkBits][i & SlotMask];
}
inline uint32_t& Word(Index i) {
    // Read as an atomic: a rewrite on several threads reads words while other threads add handles to
    // characters that sit at several places of a string.
    assert(std::atomic_ref<uint32_t>(References(i)).load(std::memory_order_relaxed) != 0 &&
           "a character used after its last handle went");
    return WordSlot(i);
}
// The count of a slot just cut (debug builds), or of one freed after its count went to 0.
inline void MarkCut([[maybe_unused]] uint32_t& references) {
#ifndef NDEBUG
    references = 1;
#endif
}
inline void MarkFreed([[maybe_unused]] uint32_t& references) {
#ifndef NDEBUG
    references = 0;
#endif
}
inline bool HasExtra(uint32_t word) {
    const uint32_t payload = word >> PayloadShift;
    return payload >= ExtraFlag && payload != AbsentPayload;
}
inline Extra& ExtraOf(uint32_t word) {
    return (*extras)[(word >> PayloadShift) - ExtraFlag];
}
// The payload for a subscript kept in the word; false when it needs an extra record.
inline bool PlainPayload(const SubscriptText& s, uint32_t& payload) {
    if (s.IsAbsent()) {
        payload = AbsentPayload;
        return true;
    }
    const auto v = s.View();
    if (v.empty() || v.size() > 7 || (v.size() > 1 && v.front() == '0'))
        return false;
    uint32_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    if (n > MaxSmallNumber)
        return false;
    payload = n;
    return true;
}

// Takes a chunk with room for n more slots as the current one.
void TakeChunk(uint32_t n);
// The out-of-line parts of freeing slots: the extra record of the character at i, and a chunk that has
// emptied.
void FreeExtra(Index i);
void ChunkEmptied(Index chunk);
// Counts `freed` slots of a chunk as free.
inline void FreeSlots(Index chunk, uint32_t freed) {
    if ((chunkInfo[chunk].live -= freed) == 0)
        ChunkEmptied(chunk);
}
// Gives the pool's memory back when no character is alive; false (nothing done) otherwise.
bool Release();
// Bytes the pool holds, for characters alive and for those it keeps to use again.
size_t HeldBytes();

// n new characters (1 <= n <= FirstChunkSize) in consecutive slots, each with one reference and word 0;
// the first index.
inline Index AllocateRun(uint32_t n) {
    if (currentChunk == NoIndex || chunkInfo[currentChunk].used + n > chunkInfo[currentChunk].capacity)
        TakeChunk(n);
    ChunkInfo& info = chunkInfo[currentChunk];
    const uint32_t slot = info.used;
    info.used += n;
    info.live += n;
    uint32_t* references = referenceChunks[currentChunk] + slot;
    for (uint32_t k = 0; k < n; ++k)
        MarkCut(references[k]);
    return (currentChunk << ChunkBits) | slot;
}
// Slots reserved at once for a pass that fills them itself (its word each, and MarkCut), possibly on
// several threads: runs of consecutive slots, each a multiple of `unit` long, `count` slots in all.
struct Run {
    Index first;
    uint32_t count;
};
// count is a multiple of unit, and unit at most FirstChunkSize.
void ReserveRuns(uint64_t count, uint32_t unit, std::vector<Run>& runs);

// A new character with its word and one reference.
inline Index Allocate(uint32_t word) {
    const Index i = AllocateRun(1);
    WordSlot(i) = word;
    return i;
}
// Called when the last handle to i goes (its count at 0).
inline void Free(Index i) {
    References(i) = FreeCount;
    if (chunkInfo[i >> ChunkBits].extras && HasExtra(WordSlot(i)))
        FreeExtra(i);
    FreeSlots(i >> ChunkBits, 1);
}

} // namespace CharacterPool

class RuleCharacter {
public:
    char Character() const {
        return static_cast<char>(CharacterPool::Word(index_) & CharacterPool::SymbolMask);
    }
    SubscriptText Subscript() const;
    void SetSubscript(SubscriptText s);
    const std::shared_ptr<IPlantComponent>& AssociatedComponent() const {
        const uint32_t word = CharacterPool::Word(index_);
        return CharacterPool::HasExtra(word) ? CharacterPool::ExtraOf(word).component : NoComponent();
    }
    void SetAssociatedComponent(std::shared_ptr<IPlantComponent> c);
    SubscriptText PreviousSubScript() const;
    void SetPreviousSubScript(SubscriptText s);

    // Symbol followed by subscript, as logs print a character ("L2").
    std::string ToString() const;

    static RuleCharacterPtr Make(char character, SubscriptText subscript = {});
    // A new character with the same symbol, subscript and component; no previous subscript.
    static RuleCharacterPtr FreshCopy(const RuleCharacter& c);
    // A new character with all four members of c.
    static RuleCharacterPtr DeepCopy(const RuleCharacter& c);

    // Gives the pool's memory back when no character is alive; false (nothing done) otherwise.
    static bool ReleasePool() { return CharacterPool::Release(); }
    static size_t PoolBytes() { return CharacterPool::HeldBytes(); }

    CharacterPool::Index PoolIndex() const { return index_; }

private:
    friend class RuleCharacterPtr;
    explicit RuleCharacter(CharacterPool::Index index) : index_(index) {}
    static const std::shared_ptr<IPlantComponent>& NoComponent();
    // The character's extra record, made when it has none.
    CharacterPool::Extra& MakeExtra();

    CharacterPool::Index index_;
};

class RuleCharacterPtr {
public:
    RuleCharacterPtr() = default;
    RuleCharacterPtr(std::nullptr_t) {}
    // Takes over the one reference a fresh pool character is made with.
    static RuleCharacterPtr Adopt(CharacterPool::Index index) {
        RuleCharacterPtr p;
        p.view_.index_ = index;
        return p;
    }
    // Into an empty handle: takes over the one reference of a fresh pool character.
    void AdoptInto(CharacterPool::Index index) {
        assert(view_.index_ == CharacterPool::NoIndex);
        view_.index_ = index;
    }
    RuleCharacterPtr(const RuleCharacterPtr& o) : view_(o.view_) { Retain(); }
    RuleCharacterPtr(RuleCharacterPtr&& o) noexcept : view_(o.view_) {
        o.view_.index_ = CharacterPool::NoIndex;
    }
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

    // The view lives in the handle: valid while the handle is.
    RuleCharacter* get() const { return view_.index_ == CharacterPool::NoIndex ? nullptr : &view_; }
    RuleCharacter& operator*() const { return view_; }
    RuleCharacter* operator->() const { return &view_; }
    explicit operator bool() const { return view_.index_ != CharacterPool::NoIndex; }
    CharacterPool::Index Index() const { return view_.index_; }
    // The character's word (symbol and subscript or extra record), for the rewriter's fast paths.
    uint32_t Word() const { return CharacterPool::Word(view_.index_); }
    char Symbol() const { return static_cast<char>(Word() & CharacterPool::SymbolMask); }
    void swap(RuleCharacterPtr& o) noexcept { std::swap(view_.index_, o.view_.index_); }
    friend bool operator==(const RuleCharacterPtr& a, const RuleCharacterPtr& b) {
        return a.Index() == b.Index();
    }

private:
    void Retain() {
        if (view_.index_ != CharacterPool::NoIndex)
            ++CharacterPool::References(view_.index_);
    }
    void ReleaseRef() {
        const CharacterPool::Index i = std::exchange(view_.index_, CharacterPool::NoIndex);
        if (i != CharacterPool::NoIndex && --CharacterPool::References(i) == 0)
            CharacterPool::Free(i);
    }
    mutable RuleCharacter view_{CharacterPool::NoIndex};
};

class LSystemText {
public:
    using value_type = RuleCharacterPtr;
    using size_type = size_t;
    using reference = RuleCharacterPtr&;
    using const_reference = const RuleCharacterPtr&;
    using iterator = RuleCharacterPtr*;
    using const_iterator = const RuleCharacterPtr*;

    LSystemText() = default;
    LSystemText(std::initializer_list<RuleCharacterPtr> characters) {
        assign(characters.begin(), characters.end());
    }
    LSystemText(const LSystemText& o) { assign(o.begin(), o.end()); }
    LSystemText(LSystemText&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)) {}
    LSystemText& operator=(const LSystemText& o) {
        if (this != &o)
            assign(o.begin(), o.end());
        return *this;
    }
    LSystemText& operator=(LSystemText&& o) noexcept {
        LSystemText moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~LSystemText() {
        ReleaseHandles(data_, size_);
        ::operator delete(data_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    RuleCharacterPtr* data() { return data_; }
    const RuleCharacterPtr* data() const { return data_; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    RuleCharacterPtr& operator[](size_t i) {
        assert(i < size_);
        return data_[i];
    }
    const RuleCharacterPtr& operator[](size_t i) const {
        assert(i < size_);
        return data_[i];
    }
    const RuleCharacterPtr& at(size_t i) const;
    RuleCharacterPtr& front() { return (*this)[0]; }
    RuleCharacterPtr& back() { return (*this)[size_ - 1]; }
    const RuleCharacterPtr& front() const { return (*this)[0]; }
    const RuleCharacterPtr& back() const { return (*this)[size_ - 1]; }

    void reserve(size_t n) {
        if (n > capacity_)
            Reallocate(n);
    }
    void push_back(const RuleCharacterPtr& c) { push_back(RuleCharacterPtr(c)); }
    void push_back(RuleCharacterPtr&& c) {
        if (size_ == capacity_)
            Reallocate(capacity_ ? capacity_ * 2 : 8);
        new (data_ + size_++) RuleCharacterPtr(std::move(c));
    }
    void pop_back() {
        assert(size_ > 0);
        data_[--size_].~RuleCharacterPtr();
    }
    // Empty; the room stays, for the next string written here.
    void clear() {
        ReleaseHandles(data_, size_);
        size_ = 0;
    }
    // New places hold empty handles.
    void resize(size_t n);
    // The handles of [first, last), which may lie in this string.
    void assign(const RuleCharacterPtr* first, const RuleCharacterPtr* last);
    void swap(LSystemText& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

    // Writes handles after the end, into room reserved beforehand; the string counts what was written
    // when the appender goes, so that it stays whole whatever a write throws.
    class Appender {
    public:
        explicit Appender(LSystemText& text) : text_(text), next_(text.data_ + text.size_) {}
        Appender(const Appender&) = delete;
        Appender& operator=(const Appender&) = delete;
        ~Appender() { text_.size_ = static_cast<size_t>(next_ - text_.data_); }
        void Put(RuleCharacterPtr&& c) {
            assert(next_ < text_.data_ + text_.capacity_);
            new (next_) RuleCharacterPtr(std::move(c));
            ++next_;
        }
        // count handles copied (one more handle on each) or moved (leaving empty handles) at once.
        void PutCopies(const RuleCharacterPtr* first, size_t count);
        void PutMoved(RuleCharacterPtr* first, size_t count);

    private:
        LSystemText& text_;
        RuleCharacterPtr* next_;
    };

    // For writers on several threads: the room after the end, filled by them without the string's
    // knowing, then counted in at once by Grown. Nothing may throw in between.
    RuleCharacterPtr* Room() { return data_ + size_; }
    void Grown(size_t count) {
        assert(size_ + count <= capacity_);
        size_ += count;
    }

private:
    // Lets go of the handles at once, as dropping each would, and adds one to each.
    static void ReleaseHandles(const RuleCharacterPtr* handles, size_t count);
    static void RetainHandles(const RuleCharacterPtr* handles, size_t count);
    // Strings from this length on are let go of on several threads.
    static constexpr size_t ReleaseInStretchesFrom = size_t{1} << 17;
    static bool ReleaseInStretches(const RuleCharacterPtr* handles, size_t count);
    void Reallocate(size_t capacity);

    RuleCharacterPtr* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

namespace LSystemTexts {
// A new string whose characters are new objects with the same four members (components shared).
LSystemText DeepCopy(const LSystemText& text);
// Symbol and subscript of each character, concatenated ("A0V0[+S1L1]").
std::string ToString(const LSystemText& text);
} // namespace LSystemTexts
