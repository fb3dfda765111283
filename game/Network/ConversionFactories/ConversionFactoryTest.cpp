#include "game/Network/ConversionFactories/ConversionFactory.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Network::ConversionFactories {
namespace {

namespace R = Model::Shared::Rewards;

// Stand-ins of the game's reward objects, one injected service among their dependencies.
struct Inventory {
    int granted = 0;
};
struct GameReward {
    virtual ~GameReward() = default;
};
template <typename TShared>
struct Convertible : GameReward, IConvertible<R::IReward> {
    void PopulateFrom(const R::IReward& shared) override { record = dynamic_cast<const TShared&>(shared); }
    std::shared_ptr<R::IReward> ToShared() const override { return std::make_shared<TShared>(record); }
    TShared record;
};
struct Pots final : Convertible<R::PotsReward> {
    using Dependencies = Platform::DI::Deps<Inventory>;
    explicit Pots(std::shared_ptr<Inventory> inv) : inventory(std::move(inv)) {}
    std::shared_ptr<Inventory> inventory;
};
struct Items final : Convertible<R::ItemsReward> {};
struct NotConvertible final : GameReward {};
struct Types {
    using IReward = GameReward;
    using PotsReward = Pots;
    using ItemsReward = Items;
    using DecorationBuildingReward = NotConvertible;
    using DecorationRoomReward = NotConvertible;
    using ItemPackReward = NotConvertible;
    using StorylineEntitlement = NotConvertible;
    using WoodlandsExplorationReward = NotConvertible;
};

struct UnmappedReward final : R::RewardRecord<UnmappedReward, R::RewardType::Unknown> {
    static auto WireFields() { return std::tuple<>(); }
};

TEST(ConversionFactoryTest, MakesTheMappedGameTypeThroughTheContainerAndFillsIt) {
    auto container = Platform::DI::Container::Create();
    container->Bind<Inventory>().AsSingle();
    auto factory = container->Instantiate<RewardConversionFactory<Types>>();

    R::PotsReward shared;
    shared.PotIds = {20001, 20002};
    auto made = factory->Convert(static_cast<const R::IReward&>(shared));
    auto* pots = dynamic_cast<Pots*>(made.get());
    ASSERT_NE(pots, nullptr);
    EXPECT_EQ(pots->record.PotIds, shared.PotIds);
    EXPECT_EQ(pots->inventory, container->Resolve<Inventory>()) << "dependencies are injected";

    auto back = factory->Convert(*made);
    EXPECT_EQ(back->WriteJson().dump(), R"({"type":3,"pot_ids":[20001,20002]})");
}

TEST(ConversionFactoryTest, UnmappedOrUnconvertibleTypesFail) {
    auto container = Platform::DI::Container::Create();
    auto factory = container->Instantiate<RewardConversionFactory<Types>>();
    EXPECT_THROW(factory->Convert(static_cast<const R::IReward&>(UnmappedReward())), std::out_of_range);
    EXPECT_THROW(factory->Convert(static_cast<const R::IReward&>(R::StorylineEntitlement())), std::bad_cast);
}

} // namespace
} // namespace Orvane::Tessary::Network::ConversionFactories
