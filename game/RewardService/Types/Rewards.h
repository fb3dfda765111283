#pragma once
// RewardService::Types: the seven game rewards. Each is made through the container (so its services
// are injected), fills itself from its wire record (PopulateFrom: another record class is a
// std::bad_cast; the ids are copied and the cached definitions dropped) and gives a new record back
// (ToShared).
//
//   ItemsReward                 adds each resolved item to the inventory once, in id order; a line per item
//   PotsReward                  the same with pots
//   ItemPackReward              granting a pack is not supported: it logs a warning with the pack id and
//                               grants nothing, so the rest of its list is still granted
//   DecorationBuildingReward    unlocks the building unless the player owns it; shows nothing
//   DecorationRoomReward        unlocks the room in its building unless it is there (the building must be
//                               owned: a list unlocks the building first); a line for the room
//   StorylineEntitlement        entitles the player to the storyline; shows nothing
//   WoodlandsExplorationReward  grants nothing (the map opens its section); a line for a listed section
//
// An item's line: its title, description (the artist for decorations and pots), count 1 and its picture
// loaded by reference; no reference, or a picture that fails to load (one warning), gives no picture.
// The lines of several items are loaded together and keep the id order. An id the database does not
// know is skipped (the database logs it).
//
// BuildingCollectionSource gives the player's building collection at the time of a grant (the game
// manager's model keeps it); null while there is none, and the grant then does nothing.

// The injected types whole: the container that makes the rewards needs them complete.
#include "game/Item/Database.h"
#include "game/Model/Shared/Rewards/Rewards.h"
#include "game/Network/ConversionFactories/ConversionFactory.h"
#include "game/PlayerState/IInventory.h"
#include "game/RewardService/ExplorationSections.h"
#include "game/RewardService/IReward.h"
#include "game/StoryBeats/ISaveData.h"
#include "platform/DI/Interfaces.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BuildingCollection;
class ItemSO;
class PotItemSO;
class RoomSO;
namespace Platform::Assets {
class Loader;
}

namespace Orvane::Tessary::RewardService::Types {

namespace Shared = Model::Shared::Rewards;
using Convertible = Network::ConversionFactories::IConvertible<Shared::IReward>;
using Entries = IRegularDisplayableReward::Entries;

class BuildingCollectionSource {
public:
    explicit BuildingCollectionSource(std::function<std::shared_ptr<BuildingCollection>()> get)
        : get_(std::move(get)) {}
    std::shared_ptr<BuildingCollection> Get() const { return get_ ? get_() : nullptr; }

private:
    std::function<std::shared_ptr<BuildingCollection>()> get_;
};

class ItemsReward final : public IRegularDisplayableReward, public Convertible {
public:
    using Dependencies = Platform::DI::Deps<Item::IDatabase, PlayerState::IInventory,
                                            Platform::DI::Optional<Platform::Assets::Loader>>;
    ItemsReward(std::shared_ptr<Item::IDatabase> database, std::shared_ptr<PlayerState::IInventory> inventory,
                std::shared_ptr<Platform::Assets::Loader> loader = nullptr);

    std::vector<int32_t> ItemIds;
    void SetItemIds(std::vector<int32_t> ids);

    void Grant() override;
    Platform::Async::Task<Entries> GetRegularDisplayDetails() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;

private:
    const std::vector<std::shared_ptr<const ItemSO>>& Items();

    std::shared_ptr<Item::IDatabase> database_;
    std::shared_ptr<PlayerState::IInventory> inventory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::optional<std::vector<std::shared_ptr<const ItemSO>>> items_;
};

class PotsReward final : public IRegularDisplayableReward, public Convertible {
public:
    using Dependencies = Platform::DI::Deps<Item::IDatabase, PlayerState::IInventory,
                                            Platform::DI::Optional<Platform::Assets::Loader>>;
    PotsReward(std::shared_ptr<Item::IDatabase> database, std::shared_ptr<PlayerState::IInventory> inventory,
               std::shared_ptr<Platform::Assets::Loader> loader = nullptr);

    std::vector<int32_t> PotIds;
    void SetPotIds(std::vector<int32_t> ids);

    void Grant() override;
    Platform::Async::Task<Entries> GetRegularDisplayDetails() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;

private:
    const std::vector<std::shared_ptr<const ItemSO>>& Pots();

    std::shared_ptr<Item::IDatabase> database_;
    std::shared_ptr<PlayerState::IInventory> inventory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::optional<std::vector<std::shared_ptr<const ItemSO>>> pots_;
};

class ItemPackReward final : public IReward, public Convertible {
public:
    int32_t ItemPackId = 0;

    void Grant() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;
};

class DecorationBuildingReward final : public IReward, public Convertible {
public:
    using Dependencies = Platform::DI::Deps<BuildingCollectionSource>;
    explicit DecorationBuildingReward(std::shared_ptr<BuildingCollectionSource> buildings);

    int32_t BuildingId = 0;

    void Grant() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;

private:
    std::shared_ptr<BuildingCollectionSource> buildings_;
};

class DecorationRoomReward final : public IRegularDisplayableReward, public Convertible {
public:
    using Dependencies = Platform::DI::Deps<Item::IDatabase, BuildingCollectionSource,
                                            Platform::DI::Optional<Platform::Assets::Loader>>;
    DecorationRoomReward(std::shared_ptr<Item::IDatabase> database,
                         std::shared_ptr<BuildingCollectionSource> buildings,
                         std::shared_ptr<Platform::Assets::Loader> loader = nullptr);

    int32_t BuildingId = 0;
    int32_t RoomId = 0;
    void SetIds(int32_t buildingId, int32_t roomId);

    void Grant() override;
    Platform::Async::Task<Entries> GetRegularDisplayDetails() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;

private:
    std::shared_ptr<Item::IDatabase> database_;
    std::shared_ptr<BuildingCollectionSource> buildings_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::optional<std::shared_ptr<const RoomSO>> room_;
};

class StorylineEntitlement final : public IReward, public Convertible {
public:
    // Without the story beats a grant entitles nothing and says so.
    using Dependencies = Platform::DI::Deps<Platform::DI::Optional<StoryBeats::ISaveData>>;
    explicit StorylineEntitlement(std::shared_ptr<StoryBeats::ISaveData> storyBeats = nullptr);

    std::string Storyline;

    void Grant() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;

private:
    std::shared_ptr<StoryBeats::ISaveData> storyBeats_;
};

class WoodlandsExplorationReward final : public IRegularDisplayableReward, public Convertible {
public:
    using Dependencies =
        Platform::DI::Deps<Woodlands::ExplorationSections, Platform::DI::Optional<Platform::Assets::Loader>>;
    explicit WoodlandsExplorationReward(std::shared_ptr<Woodlands::ExplorationSections> sections,
                                        std::shared_ptr<Platform::Assets::Loader> loader = nullptr);

    int32_t SectionId = 0;

    void Grant() override {}
    Platform::Async::Task<Entries> GetRegularDisplayDetails() override;
    void PopulateFrom(const Shared::IReward& shared) override;
    std::shared_ptr<Shared::IReward> ToShared() const override;

private:
    std::shared_ptr<Woodlands::ExplorationSections> sections_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
};

// The game's reward types, as the reward conversion factory takes them.
struct RewardTypes {
    using IReward = RewardService::IReward;
    using DecorationBuildingReward = Types::DecorationBuildingReward;
    using DecorationRoomReward = Types::DecorationRoomReward;
    using ItemPackReward = Types::ItemPackReward;
    using ItemsReward = Types::ItemsReward;
    using PotsReward = Types::PotsReward;
    using StorylineEntitlement = Types::StorylineEntitlement;
    using WoodlandsExplorationReward = Types::WoodlandsExplorationReward;
};

using RewardConversionFactory = Network::ConversionFactories::RewardConversionFactory<RewardTypes>;

} // namespace Orvane::Tessary::RewardService::Types
