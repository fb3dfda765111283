#include "game/LSystem/RuleCharacter.h"

#include "game/LSystem/LSystemString.h"
#include "game/LSystem/StraightBranch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Enough characters for several chunks of the pool, the largest among them.
constexpr size_t Many = 3 * CharacterPool::ChunkSize + 17;

TEST(RuleCharacterPool, CharactersKeepTheirMembersAcrossManyChunks) {
    LSystemText text;
    for (size_t i = 0; i < Many; ++i)
        text.push_back(
            RuleCharacter::Make(static_cast<char>('A' + i % 26), SubscriptText(std::to_string(i))));
    const std::string longText(40, '7');
    auto component = std::make_shared<LSystemStraightBranch>();
    text[5]->SetSubscript(SubscriptText(longText));
    text[5]->SetAssociatedComponent(component);
    text[6]->SetSubscript(SubscriptText(""));
    text[7]->SetSubscript(SubscriptText("0042"));
    text[8]->SetPreviousSubScript(SubscriptText("12345678")); // above what a word holds

    for (size_t i = 0; i < Many; ++i) {
        ASSERT_EQ(text[i]->Character(), static_cast<char>('A' + i % 26)) << i;
        if (i < 5 || i > 8) {
            ASSERT_TRUE(text[i]->Subscript() == std::to_string(i)) << i;
        }
    }
    EXPECT_TRUE(text[5]->Subscript() == longText);
    EXPECT_EQ(text[5]->AssociatedComponent(), component);
    EXPECT_TRUE(text[6]->Subscript() == std::string_view(""));
    EXPECT_FALSE(text[6]->Subscript().IsAbsent());
    EXPECT_TRUE(text[7]->Subscript() == std::string_view("0042"));
    EXPECT_TRUE(text[8]->PreviousSubScript() == std::string_view("12345678"));
    EXPECT_TRUE(text[8]->Subscript() == std::string_view("8"));
    EXPECT_TRUE(RuleCharacter::Make('V')->Subscript().IsAbsent());
}

TEST(RuleCharacterPool, AFreedCharacterLetsGoOfItsComponentAndLeavesNothingToItsSuccessor) {
    auto component = std::make_shared<LSystemStraightBranch>();
    std::weak_ptr<IPlantComponent> watch = component;
    {
        auto c = RuleCharacter::Make('S', SubscriptText("1"));
        c->SetAssociatedComponent(std::move(component));
        c->SetPreviousSubScript(SubscriptText("1"));
        const RuleCharacterPtr second = c;
        c = nullptr;
        EXPECT_FALSE(watch.expired()) << "a handle is still alive";
    }
    EXPECT_TRUE(watch.expired());
    // Slots and extra records freed above are used again: nothing of the old character shows.
    for (int i = 0; i < 4; ++i) {
        auto fresh = RuleCharacter::Make('L');
        EXPECT_FALSE(fresh->AssociatedComponent());
        EXPECT_TRUE(fresh->PreviousSubScript().IsAbsent());
        EXPECT_TRUE(fresh->Subscript().IsAbsent());
    }
}

TEST(RuleCharacterPool, MemoryGoesBackOnlyWhenNoCharacterIsAlive) {
    {
        LSystemText text;
        for (size_t i = 0; i < Many; ++i)
            text.push_back(RuleCharacter::Make('F'));
        const RuleCharacterPtr kept = text[Many / 2];
        text.clear();
        EXPECT_FALSE(RuleCharacter::ReleasePool());
        EXPECT_EQ(kept->Character(), 'F');
        // Emptied chunks are used again while one character keeps its own chunk.
        for (size_t i = 0; i < Many; ++i)
            text.push_back(RuleCharacter::Make('G', SubscriptText("3")));
        for (const auto& c : text)
            ASSERT_TRUE(c->Character() == 'G' && c->Subscript() == std::string_view("3"));
        EXPECT_EQ(kept->Character(), 'F');
    }
    if (!RuleCharacter::ReleasePool())
        GTEST_SKIP() << "characters of other tests are still alive";
    auto after = RuleCharacter::Make('A', SubscriptText("0"));
    EXPECT_EQ(after->ToString(), "A0");
}

// A string lets go of its handles all at once (and takes them all at once): every character's count
// of handles stays right through copies, ranges of itself, shrinking and clearing, whatever chunks its
// characters lie in, with one character at several places and components let go of at the last handle.
TEST(LSystemTextHandles, CountsStayRightThroughEveryChange) {
    auto component = std::make_shared<LSystemStraightBranch>();
    std::weak_ptr<IPlantComponent> watch = component;
    const RuleCharacterPtr shared = RuleCharacter::Make('-');
    {
        LSystemText text;
        for (size_t i = 0; i < Many; ++i) {
            text.push_back(RuleCharacter::Make('F', SubscriptText(std::to_string(i % 3))));
            if (i % 1000 == 0)
                text.push_back(shared);
        }
        const size_t places = (Many + 999) / 1000;
        text[Many / 2]->SetAssociatedComponent(std::move(component));
        const RuleCharacterPtr middle = text[Many / 2];
        EXPECT_EQ(CharacterPool::References(shared.Index()), 1 + places);

        LSystemText copy = text;
        EXPECT_EQ(CharacterPool::References(shared.Index()), 1 + 2 * places);
        EXPECT_EQ(CharacterPool::References(middle.Index()), 3u);

        // A range of the string itself, first larger than its room and then within it.
        LSystemText grown{shared};
        grown.assign(copy.begin(), copy.end());
        // F1 .. F1000, then `shared`, which stands after every thousandth F.
        grown.assign(grown.begin() + 2, grown.begin() + 1003);
        EXPECT_EQ(grown.size(), 1001u);
        EXPECT_EQ(grown.back(), shared);
        EXPECT_EQ(grown.front(), text[2]);

        copy.resize(Many / 2); // the middle character and half of the shared places go
        EXPECT_EQ(CharacterPool::References(middle.Index()), 2u);
        const size_t capacity = text.capacity();
        text.clear();
        EXPECT_EQ(text.capacity(), capacity);
        EXPECT_FALSE(watch.expired()) << "a handle is still alive";
        EXPECT_EQ(CharacterPool::References(middle.Index()), 1u);
        EXPECT_EQ(CharacterPool::References(shared.Index()),
                  1 + 1 + static_cast<size_t>(std::count(copy.begin(), copy.end(), shared)));
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(CharacterPool::References(shared.Index()), 1u);
    // Every chunk counts its slots as free again: characters made now are whole.
    LSystemText after;
    for (size_t i = 0; i < Many; ++i)
        after.push_back(RuleCharacter::Make('G'));
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](const RuleCharacterPtr& c) {
        return c->ToString() == "G" && !c->AssociatedComponent() && CharacterPool::References(c.Index()) == 1;
    }));
}

// A long string is let go of in stretches on several threads. Characters held by one handle, by
// handles in many stretches at once (with one more handle outside, or with none: then one of the
// threads takes its last handle), with components and text subscripts (in one stretch more of them
// than it notes), and empty places: each character loses exactly its handles in the string, components
// go with their characters, and the pool counts every slot freed exactly once.
TEST(LSystemTextHandles, ALongStringLetGoOfInStretchesFreesEachCharacterOnce) {
    constexpr size_t Length = 300000;
    const auto liveSlots = [] {
        uint64_t live = 0;
        for (uint32_t c = 0; c < CharacterPool::chunkCount; ++c)
            live += CharacterPool::chunkInfo[c].live;
        return live;
    };
    for (unsigned threads : {1u, 0u, 3u}) {
        SCOPED_TRACE("thread limit " + std::to_string(threads));
        LSystemString::SetThreadLimit(threads);
        const RuleCharacterPtr outside = RuleCharacter::Make('-');
        const uint64_t liveBefore = liveSlots();
        auto component = std::make_shared<LSystemStraightBranch>();
        std::weak_ptr<IPlantComponent> watch = component;
        auto pairComponent = std::make_shared<LSystemStraightBranch>();
        std::weak_ptr<IPlantComponent> pairWatch = pairComponent;
        size_t outsidePlaces = 0;
        {
            LSystemText text;
            const RuleCharacterPtr pair = RuleCharacter::Make('P');
            RuleCharacterPtr inside = RuleCharacter::Make('Q');
            pair->SetAssociatedComponent(std::move(pairComponent));
            for (size_t i = 0; i < Length; ++i) {
                if (i % 7 == 0 && i < Length / 2) {
                    text.push_back(outside);
                    ++outsidePlaces;
                } else if (i % 11 == 0 && i >= Length / 2) {
                    text.push_back(inside);
                } else if (i % 3 == 0 && i > Length / 3 && i < Length / 3 + 40000) {
                    text.push_back(RuleCharacter::Make('X', SubscriptText("dense text")));
                } else if (i == 1000 || i == Length - 1000) {
                    text.push_back(pair); // in two stretches far apart
                } else if (i % 5000 == 1) {
                    text.push_back(RuleCharacter::Make('T', SubscriptText("some text")));
                } else if (i % 3001 == 0) {
                    text.push_back(nullptr);
                } else {
                    text.push_back(RuleCharacter::Make('F', SubscriptText(std::to_string(i % 4))));
                }
            }
            text[Length / 3 + 1]->SetAssociatedComponent(std::move(component));
            EXPECT_EQ(CharacterPool::References(outside.Index()), 1 + outsidePlaces);
            EXPECT_EQ(CharacterPool::References(pair.Index()), 3u);
            inside = nullptr; // the string holds it alone now
        }
        LSystemString::SetThreadLimit(0);
        EXPECT_TRUE(watch.expired());
        EXPECT_TRUE(pairWatch.expired());
        EXPECT_EQ(CharacterPool::References(outside.Index()), 1u);
        EXPECT_EQ(liveSlots(), liveBefore);
        if (HasFailure())
            return;
    }
}

// What the pool counts over all its chunks: slots in use.
uint64_t LiveSlots() {
    uint64_t live = 0;
    for (uint32_t c = 0; c < CharacterPool::chunkCount; ++c)
        live += CharacterPool::chunkInfo[c].live;
    return live;
}

// A long string let go of in stretches, most of whose chunks hold its characters alone, beside a chunk
// that also holds a character with a handle outside the string, one that holds a character made between
// the string's own, and one with a character that has a component: the characters kept stay whole with
// their own counts, the component goes, and every other slot is freed once.
TEST(LSystemTextHandles, ALongStringBesideKeptCharactersInItsChunks) {
    for (unsigned threads : {1u, 0u, 3u}) {
        SCOPED_TRACE("thread limit " + std::to_string(threads));
        LSystemString::SetThreadLimit(threads);
        const uint64_t liveBefore = LiveSlots();
        auto component = std::make_shared<LSystemStraightBranch>();
        std::weak_ptr<IPlantComponent> watch = component;
        RuleCharacterPtr kept;
        RuleCharacterPtr between;
        {
            LSystemText text;
            for (size_t i = 0; i < 5 * CharacterPool::ChunkSize; ++i)
                text.push_back(RuleCharacter::Make('F'));
            kept = text[3 * CharacterPool::ChunkSize / 2];
            between = RuleCharacter::Make('B', SubscriptText("2"));
            for (size_t i = 0; i < CharacterPool::ChunkSize; ++i)
                text.push_back(RuleCharacter::Make('G', SubscriptText("1")));
            text[4 * CharacterPool::ChunkSize]->SetAssociatedComponent(std::move(component));
        }
        LSystemString::SetThreadLimit(0);
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(kept->ToString(), "F");
        EXPECT_EQ(CharacterPool::References(kept.Index()), 1u);
        EXPECT_EQ(between->ToString(), "B2");
        EXPECT_EQ(CharacterPool::References(between.Index()), 1u);
        EXPECT_EQ(LiveSlots(), liveBefore + 2);
        kept = nullptr;
        between = nullptr;
        EXPECT_EQ(LiveSlots(), liveBefore);
        if (HasFailure())
            return;
    }
}

} // namespace
