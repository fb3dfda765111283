#include "game/ValueObjects/GameEvent.h"
#include "game/ValueObjects/EventObservable.h"
#include "game/ValueObjects/GameEventListener.h"
#include "game/ValueObjects/GameEventPoster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<GameEventListener> Listener(std::shared_ptr<GameEvent> e, std::vector<std::string>& log,
                                            const std::string& name) {
    std::vector<EventResponsePair> pairs;
    pairs.push_back({std::move(e), SceneResponse{[&log, name] { log.push_back(name); }}});
    auto l = std::make_unique<GameEventListener>(std::move(pairs));
    l->OnEnable();
    return l;
}

TEST(GameEvent, ListenersAreCalledLastRegisteredFirst) {
    auto e = std::make_shared<GameEvent>();
    std::vector<std::string> log;
    auto a = Listener(e, log, "A");
    auto b = Listener(e, log, "B");
    auto c = Listener(e, log, "C");
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(GameEvent, ListenerDisablingItselfDuringRaiseSkipsNobody) {
    auto e = std::make_shared<GameEvent>();
    std::vector<std::string> log;
    auto a = Listener(e, log, "A");
    GameEventListener* selfDisabling = nullptr;
    std::vector<EventResponsePair> pairs;
    pairs.push_back({e, SceneResponse{[&] {
                         log.push_back("B");
                         selfDisabling->OnDisable();
                     }}});
    auto b = std::make_unique<GameEventListener>(std::move(pairs));
    selfDisabling = b.get();
    b->OnEnable();
    auto c = Listener(e, log, "C");
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    log.clear();
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
}

TEST(GameEvent, ListenerRemovingSeveralDuringRaiseDoesNotOverrun) {
    auto e = std::make_shared<GameEvent>();
    std::vector<std::string> log;
    auto a = Listener(e, log, "A");
    auto b = Listener(e, log, "B");
    std::unique_ptr<GameEventListener> c;
    std::vector<EventResponsePair> pairs;
    pairs.push_back({e, SceneResponse{[&] {
                         log.push_back("D");
                         c->OnDisable();
                         b->OnDisable(); // two entries below go at once
                     }}});
    GameEventListener d(std::move(pairs));
    c = Listener(e, log, "C");
    d.OnEnable();
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"D", "A"}));
    EXPECT_EQ(e->Listeners().size(), 2u);
}

TEST(GameEventListener, TwoPairsForOneEventRunTheFirstResponseTwice) {
    auto e = std::make_shared<GameEvent>();
    auto other = std::make_shared<GameEvent>();
    std::vector<std::string> log;
    std::vector<EventResponsePair> pairs;
    pairs.push_back({e, SceneResponse{[&] { log.push_back("first"); }}});
    pairs.push_back({e, SceneResponse{[&] { log.push_back("second"); }}});
    pairs.push_back({other, SceneResponse{[&] { log.push_back("other"); }}});
    GameEventListener l(std::move(pairs));
    l.OnEnable();
    EXPECT_EQ(e->Listeners().size(), 2u);
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
    other->Raise();
    EXPECT_EQ(log.back(), "other");

    // A channel the listener has no pair for does nothing.
    GameEvent stranger;
    l.OnEventRaised(stranger);
    EXPECT_EQ(log.size(), 3u);

    l.OnDisable();
    EXPECT_TRUE(e->Listeners().empty());
    EXPECT_TRUE(other->Listeners().empty());
    e->Raise();
    EXPECT_EQ(log.size(), 3u);
}

TEST(GameEventListener, InTheListExactlyWhileEnabled) {
    auto e = std::make_shared<GameEvent>();
    std::vector<std::string> log;
    {
        auto l = Listener(e, log, "L");
        EXPECT_EQ(e->Listeners().size(), 1u);
        l->OnEnable(); // already enabled: no second registration
        EXPECT_EQ(e->Listeners().size(), 1u);
        l->OnDisable();
        l->OnDisable();
        EXPECT_TRUE(e->Listeners().empty());
        l->OnEnable();
    } // destroyed while enabled
    EXPECT_TRUE(e->Listeners().empty());
    e->Raise();
    EXPECT_TRUE(log.empty());

    std::vector<EventResponsePair> pairs;
    pairs.push_back({e, SceneResponse{}});
    pairs.push_back({nullptr, SceneResponse{}});
    GameEventListener faulty(std::move(pairs));
    EXPECT_THROW(faulty.OnEnable(), std::logic_error);
    EXPECT_TRUE(e->Listeners().empty());
}

TEST(GameEventPoster, RaisesOnlyWhenGivenAChannel) {
    auto e = std::make_shared<GameEvent>();
    std::vector<std::string> log;
    auto l = Listener(e, log, "L");
    GameEventPoster poster;
    poster.PostGameEvent(e.get());
    poster.PostGameEvent(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"L"}));
}

TEST(EventObservable, TriggersListenersInOrderUntilTheyStop) {
    EventObservable o;
    o.Trigger(); // only the empty action
    std::vector<int> log;
    auto one = o.Listen([&] { log.push_back(1); });
    auto two = o.Listen([&] { log.push_back(2); });
    o.Trigger();
    o.StopListenting(one);
    o.Trigger();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(o.Announce.Count(), 2u); // the empty action and two

    o.TriggerNow = true;
    o.OnEditorChange();
    EXPECT_FALSE(o.TriggerNow);
    o.OnEditorChange(); // flag already cleared: no trigger
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2, 2}));
}

} // namespace
