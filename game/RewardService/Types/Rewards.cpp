/*
 * Turns shared reward records into changes to the player's state and into display lines.
 * PopulateFrom casts the record and copies its ids; Grant then applies them to the inventory, the
 * building collection or the story beats, while GetRegularDisplayDetails builds entries whose
 * pictures load asynchronously. Item, pot and room definitions are looked up on first use and
 * cached until a setter replaces the ids. The coroutine helpers take their arguments by value, so
 * a pending display task does not depend on the reward that started it.
 */
#include "game/RewardService/Types/Rewards.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Item/Database.h"
#include "game/Item/ItemSO.h"
#include "game/PlayerState/IInventory.h"
#include "game/RewardService/ExplorationSections.h"
#include "game/StoryBeats/ISaveData.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"

#include <stdexcept>
#include <typeinfo>

namespace Orvane::Tessary::RewardService::Types {

namespace {

using Entry = IRegularDisplayableReward::Entry;
using Platform::Async::Task;
using ItemList = std::vector<std::shared_ptr<const ItemSO>>;

// The picture of a reference, or none: no reference or no loader gives none quietly, a failed load
// gives none with a warning.
Task<std::optional<Platform::Render::Sprite>>
LoadRewardPicture(std::shared_ptr<Platform::Assets::Loader> loader,
                  Platform::Assets::AssetReference reference, std::string owner) {
    if (!loader || !reference.IsSet())
        co_return std::nullopt;
    auto handle = loader->LoadAssetAsync(reference);
    std::shared_ptr<const Platform::Assets::Asset> asset;
    try {
        asset = co_await handle.Task();
    } catch (const std::exception& e) {
        Platform::Core::Console::Warning("The picture of the reward '" + owner +
                                         "' did not load: " + e.what());
        // The handle is released on both ways out of the await, here and after a successful load,
        // so each path releases it once.
        handle.Release();
        co_return std::nullopt;
    }
    handle.Release();
    // A load can finish without throwing and still yield no asset; that gives no picture and,
    // unlike the catch above, no warning.
    if (!asset)
        co_return std::nullopt;
    co_return Platform::Render::Sprite::FromKey(asset->Key);
}

// The item must not be null, since it is dereferenced at once. Resolve drops nulls and the room
// reward tests its pointer before listing it.
Task<Entry> ItemEntry(std::shared_ptr<Platform::Assets::Loader> loader, std::shared_ptr<const ItemSO> item) {
    Entry entry;
    entry.Image = co_await LoadRewardPicture(loader, item->ItemSpriteReference(), item->Title);
    entry.Title = item->Title;
    entry.Count = 1;
    entry.Description = item->Description;
    // The artist is filled in only when the item both implements IArtistItem and is a decoration
    // or a pot. An artist item of another kind still gets the empty string.
    if (auto* artist = dynamic_cast<const Item::IArtistItem*>(item.get());
        artist &&
        (dynamic_cast<const DecorationItemSO*>(item.get()) || dynamic_cast<const PotItemSO*>(item.get())))
        entry.SourceOrArtist = artist->ArtistDisplayName();
    else
        entry.SourceOrArtist = std::string();
    co_return entry;
}

// The lines of the items, all loading at once, in the items' order.
Task<Entries> ItemEntries(std::shared_ptr<Platform::Assets::Loader> loader, ItemList items) {
    // A task is made for every item before the first await, so one slow picture does not hold back
    // the start of the others.
    std::vector<Task<Entry>> loads;
    loads.reserve(items.size());
    for (const auto& item : items)
        loads.push_back(ItemEntry(loader, item));
    co_return co_await Platform::Async::WhenAll(std::move(loads));
}

// The cast is to a reference, so a mismatch throws instead of giving null. Callers evaluate it
// before they assign anything, so a failed PopulateFrom leaves the reward's ids and cache as they
// were.
template <typename Record>
const Record& RecordOf(const Shared::IReward& shared) {
    return dynamic_cast<const Record&>(shared); // another record class: std::bad_cast
}

// Keeps order and duplicates and leaves out ids whose lookup gives null. With ids 5, 9, 5 and 9
// unknown, the result holds the item of 5 twice, so the result can be shorter than the id list and
// positions in the two need not match.
template <typename Lookup>
ItemList Resolve(const std::vector<int32_t>& ids, Lookup lookup) {
    ItemList resolved;
    for (int32_t id : ids)
        if (auto item = lookup(id))
            resolved.push_back(std::move(item));
    return resolved;
}

// Every list element is a separate call with quantity 1, so an id listed three times adds three of
// that item.
void AddEach(PlayerState::IInventory& inventory, const ItemList& items) {
    for (const auto& item : items)
        inventory.AddItem(item, 1u);
}

// A listed section's one line: its title and picture, no count, description or source.
Task<Entries> SectionEntries(std::shared_ptr<Woodlands::ExplorationSections> sections,
                             std::shared_ptr<Platform::Assets::Loader> loader, int32_t sectionId) {
    if (!sections)
        co_return std::vector<Entry>{};
    const auto& listed = sections->Sections();
    auto it = listed.find(sectionId);
    if (it == listed.end())
        co_return std::vector<Entry>{};
    Entry entry;
    // The map entry is read only before the await suspends: the title is copied here, and the
    // reference and owner name are copied into the loader coroutine. Nothing touches the iterator
    // after resumption, so a change to the sections meanwhile cannot matter. Keep it that way when
    // adding fields.
    entry.Title = it->second.title;
    entry.Image = co_await LoadRewardPicture(loader, it->second.image, it->second.title);
    entry.Count = 0;
    co_return std::vector<Entry>{std::move(entry)};
}

} // namespace

// ---------------------------------------------------------------- ItemsReward

ItemsReward::ItemsReward(std::shared_ptr<Item::IDatabase> database,
                         std::shared_ptr<PlayerState::IInventory> inventory,
                         std::shared_ptr<Platform::Assets::Loader> loader)
    : database_(std::move(database)), inventory_(std::move(inventory)), loader_(std::move(loader)) {
    // Only the loader may be null; the lines are then built without pictures.
    if (!database_ || !inventory_)
        throw std::invalid_argument("ItemsReward needs the item database and the inventory");
}

// Change the ids through here once they may have been resolved. Writing the public field directly
// leaves the cached items of the old ids in use.
void ItemsReward::SetItemIds(std::vector<int32_t> ids) {
    ItemIds = std::move(ids);
    items_.reset();
}

const ItemList& ItemsReward::Items() {
    // The optional tells "not resolved yet" from "resolved to nothing". An empty result is cached
    // too, so unknown ids are not looked up again until the ids are set anew.
    if (!items_)
        items_ = Resolve(ItemIds, [this](int32_t id) { return database_->GetItemWithId(id); });
    return *items_;
}

// Nothing records that the reward was granted, so a second call adds the items again.
void ItemsReward::Grant() {
    AddEach(*inventory_, Items());
}

// The cached list is copied into the task, so setting new ids while pictures load does not disturb
// the lines under way.
Task<Entries> ItemsReward::GetRegularDisplayDetails() {
    return ItemEntries(loader_, Items());
}

void ItemsReward::PopulateFrom(const Shared::IReward& shared) {
    SetItemIds(RecordOf<Shared::ItemsReward>(shared).ItemIds);
}

// Writes back the ids as they were set, including those the database did not resolve.
std::shared_ptr<Shared::IReward> ItemsReward::ToShared() const {
    auto record = std::make_shared<Shared::ItemsReward>();
    record->ItemIds = ItemIds;
    return record;
}

// ---------------------------------------------------------------- PotsReward

PotsReward::PotsReward(std::shared_ptr<Item::IDatabase> database,
                       std::shared_ptr<PlayerState::IInventory> inventory,
                       std::shared_ptr<Platform::Assets::Loader> loader)
    : database_(std::move(database)), inventory_(std::move(inventory)), loader_(std::move(loader)) {
    if (!database_ || !inventory_)
        throw std::invalid_argument("PotsReward needs the item database and the inventory");
}

// As with items, the new ids and the dropped cache belong together; otherwise Grant would add the
// earlier pots.
void PotsReward::SetPotIds(std::vector<int32_t> ids) {
    PotIds = std::move(ids);
    pots_.reset();
}

const ItemList& PotsReward::Pots() {
    // The stated return type makes the lambda hand Resolve the common item pointer that its list
    // stores, whatever pointer type the pot lookup returns.
    if (!pots_)
        pots_ = Resolve(PotIds, [this](int32_t id) -> std::shared_ptr<const ItemSO> {
            return database_->GetPotItemWithId(id);
        });
    return *pots_;
}

void PotsReward::Grant() {
    AddEach(*inventory_, Pots());
}

Task<Entries> PotsReward::GetRegularDisplayDetails() {
    return ItemEntries(loader_, Pots());
}

void PotsReward::PopulateFrom(const Shared::IReward& shared) {
    SetPotIds(RecordOf<Shared::PotsReward>(shared).PotIds);
}

std::shared_ptr<Shared::IReward> PotsReward::ToShared() const {
    auto record = std::make_shared<Shared::PotsReward>();
    record->PotIds = PotIds;
    return record;
}

// ---------------------------------------------------------------- ItemPackReward

void ItemPackReward::Grant() {
    // Stopping here would lose the rest of a list whose claim is already stored.
    Platform::Core::Console::Warning("Granting item pack " + std::to_string(ItemPackId) +
                                     " is not supported; nothing is granted for it");
}

void ItemPackReward::PopulateFrom(const Shared::IReward& shared) {
    ItemPackId = RecordOf<Shared::ItemPackReward>(shared).ItemPackId;
}

std::shared_ptr<Shared::IReward> ItemPackReward::ToShared() const {
    auto record = std::make_shared<Shared::ItemPackReward>();
    record->ItemPackId = ItemPackId;
    return record;
}

// ---------------------------------------------------------------- DecorationBuildingReward

DecorationBuildingReward::DecorationBuildingReward(std::shared_ptr<BuildingCollectionSource> buildings)
    : buildings_(std::move(buildings)) {}

void DecorationBuildingReward::Grant() {
    // The collection is fetched anew for each grant and not kept, so the grant acts on whichever
    // one is current.
    auto buildings = buildings_ ? buildings_->Get() : nullptr;
    if (!buildings) {
        Platform::Core::Console::Warning("No building collection to unlock building " +
                                         std::to_string(BuildingId));
        return;
    }
    // The ownership test makes a repeated grant a no-op.
    if (!buildings->PlayerHasBuildingUnlocked(BuildingId))
        buildings->UnlockNewBuilding(BuildingId);
}

void DecorationBuildingReward::PopulateFrom(const Shared::IReward& shared) {
    BuildingId = RecordOf<Shared::DecorationBuildingReward>(shared).BuildingId;
}

std::shared_ptr<Shared::IReward> DecorationBuildingReward::ToShared() const {
    auto record = std::make_shared<Shared::DecorationBuildingReward>();
    record->BuildingId = BuildingId;
    return record;
}

// ---------------------------------------------------------------- DecorationRoomReward

DecorationRoomReward::DecorationRoomReward(std::shared_ptr<Item::IDatabase> database,
                                           std::shared_ptr<BuildingCollectionSource> buildings,
                                           std::shared_ptr<Platform::Assets::Loader> loader)
    : database_(std::move(database)), buildings_(std::move(buildings)), loader_(std::move(loader)) {
    // The building source is not required here: showing the room needs only the database, and
    // Grant handles a missing source itself.
    if (!database_)
        throw std::invalid_argument("DecorationRoomReward needs the item database");
}

void DecorationRoomReward::SetIds(int32_t buildingId, int32_t roomId) {
    BuildingId = buildingId;
    RoomId = roomId;
    // The lookup uses the room id alone, but both ids are set together, so the cached room is
    // dropped either way.
    room_.reset();
}

void DecorationRoomReward::Grant() {
    auto buildings = buildings_ ? buildings_->Get() : nullptr;
    if (!buildings) {
        Platform::Core::Console::Warning("No building collection to unlock room " + std::to_string(RoomId));
        return;
    }
    // The collection takes the room first and the building second, the reverse of SetIds. After
    // SetIds(3, 12) the call is HasRoomInBuilding(12, 3). Both are int32_t, so the compiler will
    // not catch a swap.
    if (!buildings->HasRoomInBuilding(RoomId, BuildingId))
        buildings->UnlockRoomInBuilding(RoomId, BuildingId);
}

Task<Entries> DecorationRoomReward::GetRegularDisplayDetails() {
    // Two levels of emptiness: an empty optional means not looked up yet, a null pointer inside it
    // means looked up and not found. The second gives an empty list of lines without asking the
    // database again.
    if (!room_)
        room_ = database_->GetDecorationRoomWithId(RoomId);
    ItemList items;
    if (*room_)
        items.push_back(*room_);
    return ItemEntries(loader_, std::move(items));
}

void DecorationRoomReward::PopulateFrom(const Shared::IReward& shared) {
    const auto& record = RecordOf<Shared::DecorationRoomReward>(shared);
    SetIds(record.BuildingId, record.RoomId);
}

std::shared_ptr<Shared::IReward> DecorationRoomReward::ToShared() const {
    auto record = std::make_shared<Shared::DecorationRoomReward>();
    record->BuildingId = BuildingId;
    record->RoomId = RoomId;
    return record;
}

// ---------------------------------------------------------------- StorylineEntitlement

StorylineEntitlement::StorylineEntitlement(std::shared_ptr<StoryBeats::ISaveData> storyBeats)
    : storyBeats_(std::move(storyBeats)) {}

void StorylineEntitlement::Grant() {
    if (!storyBeats_) {
        Platform::Core::Console::Warning("No story beats to entitle the storyline '" + Storyline + "'");
        return;
    }
    // No check for an earlier entitlement is made here; each grant passes the storyline on.
    storyBeats_->EnableStoryline(Storyline);
}

void StorylineEntitlement::PopulateFrom(const Shared::IReward& shared) {
    Storyline = RecordOf<Shared::StorylineEntitlement>(shared).Storyline;
}

std::shared_ptr<Shared::IReward> StorylineEntitlement::ToShared() const {
    auto record = std::make_shared<Shared::StorylineEntitlement>();
    record->Storyline = Storyline;
    return record;
}

// ---------------------------------------------------------------- WoodlandsExplorationReward

WoodlandsExplorationReward::WoodlandsExplorationReward(
    std::shared_ptr<Woodlands::ExplorationSections> sections,
    std::shared_ptr<Platform::Assets::Loader> loader)
    : sections_(std::move(sections)), loader_(std::move(loader)) {}

// The section is looked up on every call, so there is no cache to drop and PopulateFrom can assign
// the id directly. Missing sections or an unlisted id give an empty list.
Task<Entries> WoodlandsExplorationReward::GetRegularDisplayDetails() {
    return SectionEntries(sections_, loader_, SectionId);
}

void WoodlandsExplorationReward::PopulateFrom(const Shared::IReward& shared) {
    SectionId = RecordOf<Shared::WoodlandsExplorationReward>(shared).SectionId;
}

std::shared_ptr<Shared::IReward> WoodlandsExplorationReward::ToShared() const {
    auto record = std::make_shared<Shared::WoodlandsExplorationReward>();
    record->SectionId = SectionId;
    return record;
}

} // namespace Orvane::Tessary::RewardService::Types
