#include "game/ValueObjects/GameEvent.h"
#include "game/ValueObjects/EventObservable.h"
#include "game/ValueObjects/GameEventListener.h"
#include "game/ValueObjects/GameEventPoster.h"

#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::Engine::Application;
using Platform::Engine::ApplicationOptions;

class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-game-event-test";
        std::filesystem::remove_all(dir_);
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        app_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A listener on a new object whose one pair logs `name` when `e` is raised.
    GameEventListener& Listener(std::shared_ptr<GameEvent> e, const std::string& name) {
        return WithPairs(Pairs(e, [this, name] { log.push_back(name); }));
    }
    static std::vector<EventResponsePair> Pairs(std::shared_ptr<GameEvent> e, std::function<void()> call) {
        std::vector<EventResponsePair> pairs;
        pairs.push_back({std::move(e), SceneResponse{std::move(call)}});
        return pairs;
    }
    GameEventListener& WithPairs(std::vector<EventResponsePair> pairs) {
        auto& object = app_->CreateGameObject("listener");
        return object.AddComponent<GameEventListener>(std::move(pairs));
    }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
    std::vector<std::string> log;
};

TEST_F(GameEventTest, ListenersAreCalledLastRegisteredFirst) {
    auto e = std::make_shared<GameEvent>();
    Listener(e, "A");
    Listener(e, "B");
    Listener(e, "C");
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(GameEventTest, ListenerDisablingItselfDuringRaiseSkipsNobody) {
    auto e = std::make_shared<GameEvent>();
    Listener(e, "A");
    GameEventListener* self = nullptr;
    self = &WithPairs(Pairs(e, [&] {
        log.push_back("B");
        self->SetEnabled(false);
    }));
    Listener(e, "C");
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    log.clear();
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
}

TEST_F(GameEventTest, ListenerRemovingSeveralDuringRaiseDoesNotOverrun) {
    auto e = std::make_shared<GameEvent>();
    Listener(e, "A");
    auto& b = Listener(e, "B");
    auto& c = Listener(e, "C");
    WithPairs(Pairs(e, [&] {
        log.push_back("D");
        c.SetEnabled(false);
        b.GetGameObject().SetActive(false); // two entries below go at once
    }));
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"D", "A"}));
    EXPECT_EQ(e->Listeners().size(), 2u);
}

TEST_F(GameEventTest, TwoPairsForOneEventRunTheFirstResponseTwice) {
    auto e = std::make_shared<GameEvent>();
    auto other = std::make_shared<GameEvent>();
    std::vector<EventResponsePair> pairs;
    pairs.push_back({e, SceneResponse{[&] { log.push_back("first"); }}});
    pairs.push_back({e, SceneResponse{[&] { log.push_back("second"); }}});
    pairs.push_back({other, SceneResponse{[&] { log.push_back("other"); }}});
    auto& l = WithPairs(std::move(pairs));
    EXPECT_EQ(e->Listeners().size(), 2u);
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
    other->Raise();
    EXPECT_EQ(log.back(), "other");

    // A channel the listener has no pair for does nothing.
    GameEvent stranger;
    l.OnEventRaised(stranger);
    EXPECT_EQ(log.size(), 3u);

    l.SetEnabled(false);
    EXPECT_TRUE(e->Listeners().empty());
    EXPECT_TRUE(other->Listeners().empty());
    e->Raise();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(GameEventTest, InTheListExactlyWhileEnabledAndAlive) {
    auto e = std::make_shared<GameEvent>();
    auto& l = Listener(e, "L");
    EXPECT_TRUE(l.IsRegistered());
    EXPECT_EQ(e->Listeners().size(), 1u);
    l.SetEnabled(false);
    EXPECT_TRUE(e->Listeners().empty());
    l.SetEnabled(true);
    EXPECT_EQ(e->Listeners().size(), 1u);
    l.GetGameObject().SetActive(false);
    EXPECT_TRUE(e->Listeners().empty());
    l.GetGameObject().SetActive(true);
    EXPECT_EQ(e->Listeners().size(), 1u);

    l.GetGameObject().Destroy();
    app_->Tick(0.016); // destroy happens at the end of the frame
    EXPECT_TRUE(e->Listeners().empty());
    e->Raise();
    EXPECT_TRUE(log.empty());

    // The application going away takes its listeners out of channels that outlive it.
    Listener(e, "M");
    EXPECT_EQ(e->Listeners().size(), 1u);
    app_.reset();
    EXPECT_TRUE(e->Listeners().empty());
}

TEST_F(GameEventTest, PairWithoutAChannelIsRefused) {
    auto e = std::make_shared<GameEvent>();
    std::vector<EventResponsePair> pairs;
    pairs.push_back({e, SceneResponse{}});
    pairs.push_back({nullptr, SceneResponse{}});
    auto& object = app_->CreateGameObject("faulty");
    object.SetActive(false);
    auto& faulty = object.AddComponent<GameEventListener>(std::move(pairs));
    // The engine reports the exception escaping OnEnable and goes on; nothing was registered.
    object.SetActive(true);
    EXPECT_FALSE(faulty.IsRegistered());
    EXPECT_TRUE(e->Listeners().empty());
}

TEST_F(GameEventTest, PosterRaisesOnlyWhenGivenAChannel) {
    auto e = std::make_shared<GameEvent>();
    Listener(e, "L");
    auto& poster = app_->CreateGameObject("poster").AddComponent<GameEventPoster>();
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
