/*
 * Checks Event, Subscription and SubscriptionBag by letting handlers write to a log or counter and
 * comparing it with the calls expected. Several tests change or destroy the event from inside a
 * handler, which relies on Invoke walking its own snapshot and testing each slot's removed flag.
 * Handlers capture locals by reference, so those locals must be alive whenever Invoke runs.
 */
#include "platform/Core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
namespace {

std::string Tag(const char* name, int value) {
    std::string s(name);
    s += std::to_string(value);
    return s;
}

TEST(Event, HandlersRunInOrderAddedUntilTheirSubscriptionEnds) {
    Event<int> e;
    std::vector<std::string> calls;
    auto a = e.Add([&](int v) { calls.push_back(Tag("a", v)); });
    auto b = e.Add([&](int v) { calls.push_back(Tag("b", v)); });
    e.Invoke(1);
    b.Reset();
    e.Invoke(2);
    {
        auto c = e.Add([&](int v) { calls.push_back(Tag("c", v)); });
        e.Invoke(3);
    } // c ends here
    e.Invoke(4);
    // b is gone after the first Invoke, and c is registered only for Invoke(3), so c3 appears
    // once, after a3.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "a3", "c3", "a4"}));
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_FALSE(b.IsActive());
}

TEST(Event, ChangesDuringInvokeTakeEffectSafely) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription first, second, third, added;
    first = e.Add([&] {
        calls.push_back("first");
        // The running snapshot still holds this slot; the removed flag is what makes the loop skip
        // it.
        third.Reset(); // removes a handler not yet called in this invoke
        if (!added.IsActive())
            added = e.Add([&] { calls.push_back("added"); });
    });
    second = e.Add([&] {
        calls.push_back("second");
        // The snapshot's shared_ptr keeps this handler alive until it returns, though its slot has
        // left the list.
        second.Reset(); // removes itself while running
    });
    third = e.Add([&] { calls.push_back("third"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, ClearDuringInvokeStopsTheRest) {
    Event<> e;
    int later = 0;
    // Clear flags the slots as well as emptying the list; without the flag, b would still run from
    // the snapshot.
    auto a = e.Add([&] { e.Clear(); });
    auto b = e.Add([&] { ++later; });
    e.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(e.Empty());
    a.Reset(); // after Clear, ending the subscription is harmless
}

TEST(Event, OwnerDestroyedDuringInvokeAndSubscriptionsOutlivingIt) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    auto a = e->Add([&] {
        ++calls;
        e.reset(); // the event goes away while it is invoking
    });
    auto b = e->Add([&] { ++calls; });
    e->Invoke();
    // Destroying the event sets no removed flag and the snapshot owns b's slot, so b still runs.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e, nullptr);
    a.Reset();
    b.Reset(); // no event left: nothing to remove from
}

TEST(Event, ReentrantInvokeAndMovedSubscriptions) {
    Event<int> e;
    std::vector<int> seen;
    auto s = e.Add([&](int depth) {
        seen.push_back(depth);
        if (depth < 2)
            e.Invoke(depth + 1);
    });
    e.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

    Subscription moved = std::move(s);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(moved.IsActive());
    // Move assignment resets the held registration first, which unregisters the handler.
    moved = Subscription();
    EXPECT_TRUE(e.Empty());

    SubscriptionBag bag;
    int n = 0;
    bag += e.Add([&](int) { ++n; });
    bag += e.Add([&](int) { ++n; });
    e.Invoke(0);
    bag.Clear();
    e.Invoke(0);
    EXPECT_EQ(n, 2);

    auto kept = e.Add([&](int) { ++n; });
    kept.Detach();
    e.Invoke(0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(e.Count(), 1u);
}

} // namespace
} // namespace Platform
