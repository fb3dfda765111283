#include "game/LSystem/LSystemString.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <type_traits>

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
        for (const auto& x : r)
            shape.words.push_back(x.Word());
        for (uint32_t w : shape.words) {
            if (CharacterPool::HasExtra(w)) {
                shape.words.clear();
                break;
            }
        }
    }
    return shape;
}

// The output of one rule, allocated at its final size; characters are written in order.
class Writer {
public:
    explicit Writer(LSystemText& out) : next_(out.data()) {}
    void Put(RuleCharacterPtr&& c) { *next_++ = std::move(c); }
    void PutCopy(const RuleCharacterPtr& c) { *next_++ = c; }
    // A fresh pool character that holds its one reference.
    void PutFresh(CharacterPool::Index i) { (next_++)->AdoptInto(i); }

private:
    RuleCharacterPtr* next_;
};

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

// Fresh copies of a rule's own characters, in one run of the pool when they are all plain words.
void AppendFreshCopies(Writer& out, const LSystemText& r, const std::vector<uint32_t>& words) {
    if (words.empty()) {
        for (const auto& x : r)
            out.Put(RuleCharacter::FreshCopy(*x));
        return;
    }
    const auto n = static_cast<uint32_t>(words.size());
    const CharacterPool::Index first = CharacterPool::AllocateRun(n);
    CharacterPool::Slot* slot = &CharacterPool::SlotOf(first);
    for (uint32_t k = 0; k < n; ++k) {
        slot[k].word = words[k];
        out.PutFresh(first + k);
    }
}

// A rule whose replacement is of a kind of its own: one pass, its output growing as it goes.
struct Appender {
    LSystemText& out;
    void Put(RuleCharacterPtr&& c) { out.push_back(std::move(c)); }
};
template <typename Source>
void ApplyOtherRule(Source&& source, const Rule& rule, LSystemText& out) {
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<Source>>;
    Appender append{out};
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

// Long strings under a rule whose every match becomes plain copies of the rule's own words (Koch-like
// growth) are rewritten on several threads. Each thread takes one stretch of the source: it counts its
// matches, then, once the stretches' output positions and pool runs are known, writes its stretch of the
// output. Threads write only their own output and their own reserved slots; a character carried over
// from the caller's string gains its handle by an atomic count, since one object may sit at two places
// of a string read from outside. Matched characters stay in the source, to be let go by its owner on
// this thread. The output is the same whatever the number of threads.
constexpr size_t ParallelFrom = size_t{1} << 18; // symbols of source
constexpr size_t StretchAtLeast = size_t{1} << 16;

unsigned threadLimit = 0;

size_t ThreadsToUse() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min<size_t>({cores, threadLimit ? threadLimit : cores, 16});
}

bool Parallel(const RuleShape& shape, size_t sourceSize) {
    return sourceSize >= ParallelFrom && shape.single && !shape.sameSymbolOne && shape.nIndex < 0 &&
           !shape.words.empty() && ThreadsToUse() > 1;
}

template <typename Source>
void ApplyRuleInParallel(Source&& source, const Rule& rule, const RuleShape& shape, LSystemText& out) {
    constexpr bool owned = !std::is_const_v<std::remove_reference_t<Source>>;
    const size_t n = source.size();
    const size_t threads = std::max<size_t>(1, std::min<size_t>(ThreadsToUse(), n / StretchAtLeast));
    const auto length = static_cast<uint32_t>(shape.words.size());
    struct Stretch {
        size_t begin = 0, end = 0;
        size_t matches = 0;
        size_t outBegin = 0;
        std::vector<CharacterPool::Run> runs;
    };
    std::vector<Stretch> stretches(threads);
    for (size_t t = 0; t < threads; ++t) {
        stretches[t].begin = n * t / threads;
        stretches[t].end = n * (t + 1) / threads;
    }
    // A stretch whose thread cannot be started is done on this one.
    auto onEach = [&](auto&& work) {
        std::vector<std::thread> workers;
        size_t started = 1;
        try {
            workers.reserve(threads - 1);
            for (; started < threads; ++started)
                workers.emplace_back([&, t = started] { work(stretches[t]); });
        } catch (const std::exception&) {
        }
        for (size_t t = started; t < threads; ++t)
            work(stretches[t]);
        work(stretches[0]);
        for (auto& w : workers)
            w.join();
    };

    onEach([&](Stretch& s) {
        for (size_t i = s.begin; i < s.end; ++i)
            s.matches += rule.Matches(source[i]) ? 1 : 0;
    });
    size_t size = 0;
    for (auto& s : stretches) {
        s.outBegin = size;
        size += (s.end - s.begin) + s.matches * (length - 1);
    }
    out.clear();
    out.resize(size); // before the slots are reserved: nothing can fail once they are
    for (auto& s : stretches)
        CharacterPool::ReserveRuns(static_cast<uint64_t>(s.matches) * length, length, s.runs);

    onEach([&](Stretch& s) {
        RuleCharacterPtr* next = out.data() + s.outBegin;
        size_t run = 0;
        uint32_t used = 0;
        for (size_t i = s.begin; i < s.end; ++i) {
            if (!rule.Matches(source[i])) {
                if constexpr (owned) {
                    *next++ = std::move(source[i]);
                } else {
                    std::atomic_ref<uint32_t>(CharacterPool::References(source[i].Index()))
                        .fetch_add(1, std::memory_order_relaxed);
                    (next++)->AdoptInto(source[i].Index());
                }
                continue;
            }
            if (used == s.runs[run].count) {
                ++run;
                used = 0;
            }
            const CharacterPool::Index first = s.runs[run].first + used;
            CharacterPool::Slot* slot = &CharacterPool::SlotOf(first);
            for (uint32_t k = 0; k < length; ++k) {
                slot[k].word = shape.words[k];
                slot[k].references = 1;
                (next++)->AdoptInto(first + k);
            }
            used += length;
        }
    });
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
    if (Parallel(shape, n)) {
        if (std::none_of(source.begin(), source.end(),
                         [&](const RuleCharacterPtr& c) { return rule.Matches(c); }))
            return false;
        ApplyRuleInParallel(source, rule, shape, out);
        return true;
    }

    size_t size = 0;
    size_t first = n;
    choices.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!rule.Matches(source[i])) {
            ++size;
            continue;
        }
        if (first == n)
            first = i;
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
    if (first == n)
        return false;

    out.clear();
    out.resize(size);
    Writer write(out);
    for (size_t i = 0; i < first; ++i) {
        if constexpr (owned)
            write.Put(std::move(source[i]));
        else
            write.PutCopy(source[i]);
    }
    LSystemText scratch;
    size_t choice = 0;
    for (size_t i = first; i < n; ++i) {
        if (!rule.Matches(source[i])) {
            if constexpr (owned)
                write.Put(std::move(source[i]));
            else
                write.PutCopy(source[i]);
            continue;
        }
        RuleCharacterPtr c;
        if constexpr (owned)
            c = std::move(source[i]);
        else
            c = source[i];
        if (shape.single) {
            if (shape.nIndex < 0 || c->Subscript().IsNullOrEmpty()) {
                // The rule's own characters, with nothing put in.
                const auto& r = shape.single->Replacement;
                if (shape.sameSymbolOne)
                    AppendReplacement(write, std::move(c), r);
                else
                    AppendFreshCopies(write, r, shape.words);
            } else {
                AppendReplacement(write, std::move(c), shape.single->ReplaceNSubscript(c, scratch));
            }
        } else {
            const auto* chosen = shape.stochastic->ReplacementAt(choices[choice++]);
            if (chosen)
                AppendReplacement(write, std::move(c), chosen->ReplaceNSubscript(c, scratch));
        }
    }
    return true;
}

} // namespace

LSystemText LSystemString::GenerateReplacementString(const LSystemText& current,
                                                     const std::vector<Rule>& rules) {
    if (rules.empty())
        return {};
    // The work string starts as the current string. It is built anew only by a rule that matches
    // something; until then the current string stands for it.
    LSystemText w;
    bool built = false;
    std::vector<int> choices;
    for (const auto& rule : rules) {
        LSystemText next;
        const bool changed =
            built ? ApplyRule(w, rule, next, choices) : ApplyRule(current, rule, next, choices);
        if (!changed)
            continue;
        w = std::move(next);
        built = true;
    }
    if (!built)
        w = current;
    return w;
}

void LSystemString::SetThreadLimit(unsigned threads) {
    threadLimit = threads;
}

LSystemState LSystemString::PopState(const LSystemState& whenEmpty) {
    if (States.empty())
        return whenEmpty;
    LSystemState s = States.back();
    States.pop_back();
    return s;
}
