#include "game/LSystem/LSystemString.h"

#include "game/LSystem/LSystemThreads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// What one rule does to the characters it matches, read from the rule once per pass.
struct RuleShape {
    const SingleReplacementRule* single = nullptr; // deterministic rules
    const StochasticReplacementRule* stochastic = nullptr;
    int nIndex = -1;            // the single rule's n-character for the rule's symbol, -1 when none
    bool sameSymbolOne = false; // the single rule writes one character of the rule's symbol
    // The single rule's characters as pool words, when every one of them keeps all it has in its word
    // (every character a rule text makes): a fresh copy is then a word copy.
    std::vector<uint32_t> words;
};

RuleShape ShapeOf(const Rule& rule) {
    RuleShape shape;
    shape.single = dynamic_cast<const SingleReplacementRule*>(rule.ReplacementStrings.get());
    if (!shape.single) {
        shape.stochastic = dynamic_cast<const StochasticReplacementRule*>(rule.ReplacementStrings.get());
        return shape;
    }
    const auto& r = shape.single->Replacement;
    for (size_t i = 0; i < r.size(); ++i) {
        if (r[i]->Character() == rule.Symbol() && r[i]->Subscript().StartsWith('n')) {
            shape.nIndex = static_cast<int>(i);
            break;
        }
    }
    shape.sameSymbolOne = r.size() == 1 && r.front()->Character() == rule.Symbol();
    if (!r.empty() && r.size() <= CharacterPool::FirstChunkSize) {
        for (const auto& x : r) {
            if (CharacterPool::HasExtra(x.Word())) {
                shape.words.clear();
                break;
            }
            shape.words.push_back(x.Word());
        }
    }
    return shape;
}

// Every match of the rule becomes fresh copies of the rule's own characters, each a word copy.
bool Plain(const RuleShape& shape) {
    return shape.single && !shape.sameSymbolOne && shape.nIndex < 0 && !shape.words.empty();
}

using Appender = LSystemText::Appender;

// Writes what replacement r makes of the matched character c (r as SelectReplacement gave it).
template <typename Out>
void AppendReplacement(Out& out, RuleCharacterPtr&& c, const LSystemText& r) {
    // A single character of the same symbol with another subscript: c itself carries on with that
    // subscript, so the character keeps its component (the previous string sees the change too).
    if (r.size() == 1 && r.front()->Character() == c->Character() &&
        !(r.front()->Subscript() == c->Subscript())) {
        c->SetSubscript(r.front()->Subscript());
        out.Put(std::move(c));
        return;
    }
    for (const auto& x : r)
        out.Put(RuleCharacter::FreshCopy(*x));
}

// A rule whose replacement is of a kind of its own: one pass, its output growing as it goes.
struct Growing {
    LSystemText& out;
    void Put(RuleCharacterPtr&& c) { out.push_back(std::move(c)); }
};
template <typename Source>
void ApplyOtherRule(Source&& source, const Rule& rule, LSystemText& out) {
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<Source>>;
    out.clear();
    Growing append{out};
    LSystemText scratch;
    for (auto& element : source) {
        RuleCharacterPtr c;
        if constexpr (owned)
            c = std::move(element);
        else
            c = element;
        if (rule.Matches(c))
            AppendReplacement(append, std::move(c), rule.ReplacementStrings->SelectReplacement(c, scratch));
        else
            append.Put(std::move(c));
    }
}

// A plain rule over a long string is applied on several threads. The source is cut into stretches
// (how many depends on its length alone), and the threads take stretches one after another until none
// is left, so that a thread the machine runs late holds up no more than one stretch. For each stretch
// they count its matches; from the running sum of the counts every stretch knows where its output
// starts and which pool slots its fresh characters take; then they write the stretches of the output.
// Threads write only their own stretches of the output and of the reserved slots. A character carried
// over from the caller's string gains a handle: by a plain count when its count reads 1 (the caller's
// string then holds its only handle, at this one place, so no other thread touches the count), as an
// atomic otherwise, since one object may sit at two places of a string read from outside. Matched
// characters stay in the source, to be let go by its owner on this thread. Output and slots are the
// same whatever the number of threads.
constexpr size_t ParallelFrom = size_t{1} << 14; // symbols of source
constexpr size_t StretchLength = size_t{1} << 13;

struct Stretch {
    size_t begin = 0, end = 0;
    size_t matches = 0;
    RuleCharacterPtr* out = nullptr;
    std::vector<CharacterPool::Run> runs;
};

// Runs work on every stretch, on this thread and on up to `helpers` kept threads.
template <typename Work>
void OnEach(std::vector<Stretch>& stretches, size_t helpers, Work& work) {
    auto task = [&](uint32_t t) { work(stretches[t]); };
    LSystemThreads::ForEach(static_cast<uint32_t>(stretches.size()), helpers, task);
}

// Writes of the output and the fresh words. A long string is written on many threads over memory that
// other cores' caches may hold from the last string: those writes go straight to memory (non-temporal
// stores, x86), which spares reading every line in before it is written over and moving it between
// caches. Each stretch is fenced when done, before its thread reports the task done.
template <bool Stream>
void PutHandle(RuleCharacterPtr* at, CharacterPool::Index i) {
#if defined(__x86_64__)
    if constexpr (Stream) {
        static_assert(sizeof(RuleCharacterPtr) == sizeof(int));
        _mm_stream_si32(reinterpret_cast<int*>(at), static_cast<int>(i));
        return;
    }
#endif
    new (at) RuleCharacterPtr(RuleCharacterPtr::Adopt(i));
}
template <bool Stream>
void PutWord(uint32_t* at, uint32_t word) {
#if defined(__x86_64__)
    if constexpr (Stream) {
        _mm_stream_si32(reinterpret_cast<int*>(at), static_cast<int>(word));
        return;
    }
#endif
    *at = word;
}
template <bool Stream>
void StreamedWritesDone() {
#if defined(__x86_64__)
    if constexpr (Stream)
        _mm_sfence();
#endif
}

// One stretch of a plain rule: unmatched characters go across (moved from a work string, a handle more
// from the caller's), matched ones become the rule's words in the stretch's runs. `Parallel`: other
// threads fill other stretches meanwhile.
template <bool Owned, bool Parallel, typename Source>
void FillPlainStretch(Source& source, const Rule& rule, const RuleShape& shape, const Stretch& s) {
    RuleCharacterPtr* next = s.out;
    const auto length = static_cast<uint32_t>(shape.words.size());
    const uint32_t* words = shape.words.data();
    size_t run = 0;
    uint32_t used = 0;
    for (size_t i = s.begin; i < s.end; ++i) {
        if (!rule.Matches(source[i])) {
            const CharacterPool::Index kept = source[i].Index();
            if constexpr (Owned) {
                PutHandle<Parallel>(next++, kept);
                new (&source[i]) RuleCharacterPtr(); // the handle moved
            } else {
                uint32_t& count = CharacterPool::References(kept);
                if constexpr (Parallel) {
                    std::atomic_ref<uint32_t> references(count);
                    if (references.load(std::memory_order_relaxed) == 1)
                        references.store(2, std::memory_order_relaxed);
                    else
                        references.fetch_add(1, std::memory_order_relaxed);
                } else {
                    ++count;
                }
                PutHandle<Parallel>(next++, kept);
            }
            continue;
        }
        if (used == s.runs[run].count) {
            ++run;
            used = 0;
        }
        const CharacterPool::Index first = s.runs[run].first + used;
        uint32_t* word = &CharacterPool::WordSlot(first);
        [[maybe_unused]] uint32_t* references = &CharacterPool::References(first);
        for (uint32_t k = 0; k < length; ++k) {
            PutWord<Parallel>(word + k, words[k]);
            CharacterPool::MarkCut(references[k]);
            PutHandle<Parallel>(next + k, first + k);
        }
        next += length;
        used += length;
    }
    StreamedWritesDone<Parallel>();
}

template <typename Source>
void ApplyPlainRule(Source&& source, const Rule& rule, const RuleShape& shape, LSystemText& out) {
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<Source>>;
    const size_t n = source.size();
    const size_t count = n < ParallelFrom ? 1 : n / StretchLength;
    const size_t helpers = std::min(LSystemThreads::ToUse(), count) - 1;
    const auto length = static_cast<uint32_t>(shape.words.size());
    std::vector<Stretch> stretches(count);
    for (size_t t = 0; t < count; ++t) {
        stretches[t].begin = n * t / count;
        stretches[t].end = n * (t + 1) / count;
    }
    auto count_matches = [&](Stretch& s) {
        size_t matches = 0;
        for (size_t i = s.begin; i < s.end; ++i)
            matches += rule.Matches(source[i]);
        s.matches = matches;
    };
    OnEach(stretches, helpers, count_matches);
    size_t size = 0;
    for (const auto& s : stretches)
        size += (s.end - s.begin) + s.matches * (length - 1);
    out.clear();
    out.reserve(size); // before the slots are reserved: nothing can fail once they are
    size_t at = 0;
    for (auto& s : stretches) {
        s.out = out.Room() + at;
        at += (s.end - s.begin) + s.matches * (length - 1);
        CharacterPool::ReserveRuns(static_cast<uint64_t>(s.matches) * length, length, s.runs);
    }
    if (helpers == 0) {
        for (const auto& s : stretches)
            FillPlainStretch<owned, false>(source, rule, shape, s);
    } else {
        auto fill = [&](Stretch& s) { FillPlainStretch<owned, true>(source, rule, shape, s); };
        OnEach(stretches, helpers, fill);
    }
    out.Grown(size);
}

// One rule over the whole of `source`, into `out`, in two passes: the first counts the characters the
// rule writes (drawing the stochastic choices, left to right, and keeping them), so that `out` is
// allocated once at its size; the second writes them. Characters the rule does not match go across
// unchanged: moved when `source` is the work string of this generation, copied (a handle each) when it
// is the caller's string. False, with nothing done, when the rule matches nothing.
template <typename Source>
bool ApplyRule(Source&& source, const Rule& rule, LSystemText& out, std::vector<int>& choices) {
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<Source>>;
    const RuleShape shape = ShapeOf(rule);
    const size_t n = source.size();
    size_t first = 0;
    while (first < n && !rule.Matches(source[first]))
        ++first;
    if (first == n)
        return false;
    if (Plain(shape)) {
        ApplyPlainRule(source, rule, shape, out);
        return true;
    }

    size_t size = first;
    choices.clear();
    for (size_t i = first; i < n; ++i) {
        if (!rule.Matches(source[i])) {
            ++size;
            continue;
        }
        if (shape.single) {
            size += shape.single->Replacement.size();
        } else if (shape.stochastic) {
            const int choice = shape.stochastic->DrawIndex();
            choices.push_back(choice);
            const auto* chosen = shape.stochastic->ReplacementAt(choice);
            size += chosen ? chosen->Replacement.size() : 0;
        } else {
            ApplyOtherRule(source, rule, out);
            return true;
        }
    }

    out.clear();
    out.reserve(size);
    Appender write(out);
    auto take = [&](size_t i) {
        if constexpr (owned)
            return std::move(source[i]);
        else
            return RuleCharacterPtr(source[i]);
    };
    // Unchanged characters go across a run at a time: index copies.
    auto carry = [&](size_t from, size_t to) {
        if constexpr (owned)
            write.PutMoved(source.data() + from, to - from);
        else
            write.PutCopies(source.data() + from, to - from);
    };
    LSystemText scratch;
    size_t choice = 0;
    size_t unchanged = 0; // start of the run of unmatched characters not yet written
    for (size_t i = first; i < n; ++i) {
        if (!rule.Matches(source[i]))
            continue;
        carry(unchanged, i);
        unchanged = i + 1;
        if (shape.single) {
            const auto& r = shape.single->Replacement;
            if (shape.nIndex >= 0 && !source[i]->Subscript().IsNullOrEmpty()) {
                RuleCharacterPtr c = take(i);
                AppendReplacement(write, std::move(c), shape.single->ReplaceNSubscript(c, scratch));
            } else if (shape.sameSymbolOne) {
                AppendReplacement(write, take(i), r);
            } else {
                // The rule's own characters, with nothing put in: the matched one is not needed.
                for (const auto& x : r)
                    write.Put(RuleCharacter::FreshCopy(*x));
            }
        } else if (const auto* chosen = shape.stochastic->ReplacementAt(choices[choice++])) {
            RuleCharacterPtr c = take(i);
            AppendReplacement(write, std::move(c), chosen->ReplaceNSubscript(c, scratch));
        }
    }
    carry(unchanged, n);
    return true;
}

} // namespace

LSystemText LSystemString::GenerateReplacementString(const LSystemText& current,
                                                     const std::vector<Rule>& rules) {
    if (rules.empty())
        return {};
    // The work string starts as the current string. It is built anew only by a rule that matches
    // something; until then the current string stands for it. Two buffers take turns: each rule writes
    // into the one the rule before it read.
    LSystemText w;
    LSystemText next;
    bool built = false;
    std::vector<int> choices;
    for (const auto& rule : rules) {
        const bool changed =
            built ? ApplyRule(w, rule, next, choices) : ApplyRule(current, rule, next, choices);
        if (!changed)
            continue;
        w.swap(next);
        built = true;
    }
    if (!built)
        w = current;
    return w;
}

void LSystemString::SetThreadLimit(unsigned threads) {
    LSystemThreads::SetLimit(threads);
}

LSystemState LSystemString::PopState(const LSystemState& whenEmpty) {
    if (States.empty())
        return whenEmpty;
    LSystemState s = States.back();
    States.pop_back();
    return s;
}
