#pragma once
// Shared pieces of the woodlands clients' tests: the game's moment conversion factory over a
// container of its own, with a reward conversion that keeps each wire reward inside a stand-in game
// reward; and a configuration that is never ready and holds the defaults until a test changes them.

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/RewardService/IReward.h"
#include "game/Woodlands/Moments/Types.h"
#include "platform/DI/Container.h"

#include <memory>
#include <vector>

namespace Orvane::Tessary::Network::Moments::Testing {

// A game reward that only holds the record it was made from.
class HeldReward final : public RewardService::IReward {
public:
    explicit HeldReward(std::shared_ptr<Model::Shared::Rewards::IReward> record)
        : Record(std::move(record)) {}
    void Grant() override {}
    std::shared_ptr<Model::Shared::Rewards::IReward> Record;
};

class HoldingRewardConverter final : public Woodlands::Moments::IRewardConverter {
public:
    std::shared_ptr<RewardService::IReward>
    ToGame(const Model::Shared::Rewards::IReward& shared) const override {
        return std::make_shared<HeldReward>(
            Model::Shared::Rewards::RewardConverter().ReadJson(shared.WriteJson()));
    }
    std::shared_ptr<Model::Shared::Rewards::IReward>
    ToShared(const RewardService::IReward& game) const override {
        return dynamic_cast<const HeldReward&>(game).Record;
    }
};

class UnreadyConfig final : public Config::IContainer {
public:
    Platform::Async::Task<void> Initialize() override { return Platform::Async::Task<void>::CompletedTask(); }
    bool Ready() const override { return false; }
    const Config::ConfigRoot& Config() const override { return root; }
    void OnReadyOrNow(std::function<void()>) override {}
    void OnReadyOrNow(std::function<void(IContainer&)>) override {}
    Config::ConfigRoot root;
};

struct MomentConversion {
    std::shared_ptr<Platform::DI::Container> container = Platform::DI::Container::Create();
    std::shared_ptr<Woodlands::MomentConverter> converter;

    MomentConversion() {
        container->Bind<Woodlands::Moments::IRewardConverter>().FromInstance(
            std::make_shared<HoldingRewardConverter>());
        container->Bind<Woodlands::Moments::MomentConversionFactory, Woodlands::MomentConverter>()
            .To<Woodlands::Moments::MomentConversionFactory>();
        converter = container->Resolve<Woodlands::MomentConverter>();
    }
};

} // namespace Orvane::Tessary::Network::Moments::Testing
