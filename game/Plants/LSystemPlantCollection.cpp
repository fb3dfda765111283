#include "game/Plants/LSystemPlantCollection.h"

#include "game/Hub/IPlantPotTransfer.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"

#include <algorithm>
#include <stdexcept>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("Plant collection: " + what);
}

int WholeOf(const json& node, const char* key, int absent) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null())
        return absent;
    auto value = Platform::JsonInput::WholeNumber<int>(*it);
    if (!value)
        Fail(std::string(key) + " is not a whole number in range");
    return *value;
}

std::string TextOf(const json& node, const char* key, std::string absent) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null())
        return absent;
    if (!it->is_string())
        Fail(std::string(key) + " is not text");
    return it->get<std::string>();
}

LSystemFullyGrownPlant PlantFromJson(const json& node) {
    if (!node.is_object())
        Fail("a stored plant is not an object");
    LSystemFullyGrownPlant plant;
    if (auto it = node.find("Id"); it != node.end() && !it->is_null())
        plant.Id = TextOf(node, "Id", "");
    plant.Name = TextOf(node, "Name", "");
    if (auto it = node.find("TypeOfPlant"); it != node.end() && !it->is_null()) {
        std::optional<PlantType> type;
        if (it->is_string())
            type = PlantTypes::FromName(it->get_ref<const std::string&>());
        else if (auto v = Platform::JsonInput::WholeNumber<int>(*it); v && *v >= 0 && *v < 7)
            type = static_cast<PlantType>(*v);
        if (!type)
            Fail("unknown plant type " + it->dump());
        plant.TypeOfPlant = *type;
    }
    if (auto it = node.find("PlantComponents"); it != node.end() && !it->is_null())
        plant.PlantComponents = LSystemPlantJson::ComponentListFromJson(*it);
    plant.GreenhouseDisplayIndex = WholeOf(node, "GreenhouseDisplayIndex", -1);
    plant.PotSpritePath = TextOf(node, "PotSpritePath", "Sprites/Pot_Selection_0");
    plant.EquippedPotID = WholeOf(node, "EquippedPotID", -1);
    return plant;
}

ordered_json PlantToJson(const LSystemFullyGrownPlant& plant) {
    ordered_json j = ordered_json::object();
    j["Id"] = plant.Id ? ordered_json(*plant.Id) : ordered_json(nullptr);
    j["Name"] = plant.Name;
    j["TypeOfPlant"] = PlantTypes::Name(plant.TypeOfPlant);
    j["PlantComponents"] =
        plant.PlantComponents
            ? ordered_json::parse(LSystemPlantJson::ComponentListToJson(*plant.PlantComponents).dump())
            : ordered_json(nullptr);
    j["GreenhouseDisplayIndex"] = plant.GreenhouseDisplayIndex;
    j["PotSpritePath"] = plant.PotSpritePath;
    j["EquippedPotID"] = plant.EquippedPotID;
    return j;
}

} // namespace

LSystemPlantCollection::LSystemPlantCollection(std::shared_ptr<IPlantPotTransfer> pots)
    : pots_(std::move(pots)) {}

int LSystemPlantCollection::FreeSlot() const {
    for (int slot = 0; slot < SlotCount; ++slot)
        if (!slots_.count(slot))
            return slot;
    return -1;
}

bool LSystemPlantCollection::AddFullyGrownPlant(const LSystemPlant& plantToAdd) {
    const int slot = FreeSlot();
    if (slot < 0)
        return false;
    if (!plantToAdd.FullyGrown) {
        // Its snapshot would be a record without `Id` or components.
        Log::Error("A plant that is not fully grown cannot be kept in the greenhouse");
        return false;
    }
    auto plant = std::make_shared<LSystemFullyGrownPlant>(plantToAdd.CleanupFullyGrownPlant());
    plant->GreenhouseDisplayIndex = slot;
    plants_.push_back(plant);
    slots_[slot] = plant;
    if (pots_)
        pots_->ChangePotFromCurrentPlantToGreenhouse(plant->EquippedPotID, *plant->Id);
    else if (plant->EquippedPotID >= 0)
        Log::Error("No pot records to move pot " + std::to_string(plant->EquippedPotID) + " to plant " +
                   *plant->Id);
    Save();
    return true;
}

void LSystemPlantCollection::RemoveGreenhousePlantForDecoration() {
    if (PlantToMoveGuid.empty())
        return;
    if (Plant plant = GetGreenhousePlantById(PlantToMoveGuid)) {
        slots_.erase(plant->GreenhouseDisplayIndex);
        plant->GreenhouseDisplayIndex = -1;
        Save();
    }
    PlantToMoveGuid.clear();
}

void LSystemPlantCollection::AddExistingPlantToGreenhouse(const std::string& plantId) {
    if (plantId.empty())
        return;
    const int slot = FreeSlot();
    if (Plant plant = GetGreenhousePlantById(plantId); plant && slot >= 0) {
        plant->GreenhouseDisplayIndex = slot;
        slots_[slot] = plant;
    }
    Save();
}

void LSystemPlantCollection::SwapGreenhousePlantPosition(int oldIndex, int newIndex) {
    Plant moved = GetGreenhousePlantByIndex(oldIndex);
    Plant target = GetGreenhousePlantByIndex(newIndex);
    if (target && moved) {
        moved->GreenhouseDisplayIndex = newIndex;
        target->GreenhouseDisplayIndex = oldIndex;
        slots_[newIndex] = moved;
        slots_[oldIndex] = target;
    } else if (target) {
        target->GreenhouseDisplayIndex = oldIndex;
        slots_[oldIndex] = target;
        slots_.erase(newIndex);
    } else if (moved) {
        moved->GreenhouseDisplayIndex = newIndex;
        slots_[newIndex] = moved;
        slots_.erase(oldIndex);
    }
    Save();
}

void LSystemPlantCollection::RemovePlant(const Plant& plantToRemove) {
    auto it = std::find(plants_.begin(), plants_.end(), plantToRemove);
    if (!plantToRemove || it == plants_.end())
        return;
    if (auto slot = slots_.find(plantToRemove->GreenhouseDisplayIndex);
        slot != slots_.end() && slot->second == plantToRemove)
        slots_.erase(slot);
    plants_.erase(it);
    Save();
}

bool LSystemPlantCollection::DoesFullyGrownplantExistByType(PlantType typeOfPlant) const {
    return std::any_of(plants_.begin(), plants_.end(),
                       [typeOfPlant](const Plant& p) { return p->TypeOfPlant == typeOfPlant; });
}

LSystemPlantCollection::Plant LSystemPlantCollection::GetGreenhousePlantByIndex(int index) const {
    auto it = slots_.find(index);
    return it == slots_.end() ? nullptr : it->second;
}

LSystemPlantCollection::Plant LSystemPlantCollection::GetGreenhousePlantById(const std::string& id) const {
    for (const auto& plant : plants_)
        if (plant->Id && *plant->Id == id)
            return plant;
    return nullptr;
}

LSystemPlantCollection::Plant
LSystemPlantCollection::GetGreenhousePlantByName(const std::string& name) const {
    for (const auto& plant : plants_)
        if (plant->Name == name)
            return plant;
    return nullptr;
}

void LSystemPlantCollection::SetEquippedPotToId(int potID, const std::string& plantID) {
    if (Plant plant = GetGreenhousePlantById(plantID)) {
        plant->EquippedPotID = potID;
        Save();
    }
}

void LSystemPlantCollection::Save() {
    ordered_json list = ordered_json::array();
    for (const auto& plant : plants_)
        list.push_back(PlantToJson(*plant));
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(FileName),
                                              Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(list));
}

void LSystemPlantCollection::ReadPlants(const json& stored, std::vector<Plant>& into) {
    if (!stored.is_array())
        Fail("the file does not hold a list");
    for (const auto& node : stored)
        into.push_back(std::make_shared<LSystemFullyGrownPlant>(PlantFromJson(node)));
}

void LSystemPlantCollection::Load() {
    plants_.clear();
    try {
        auto stored = SaveAndLoadData::ReadJsonFileAndLoadData(SaveAndLoadData::GetPathForFile(FileName));
        if (stored)
            ReadPlants(*stored, plants_);
    } catch (const std::exception&) {
        // The damaged file is set aside before anything saves; the start-up check offers the restore.
        SaveAndLoadData::ReportDamagedFile(FileName);
    }
    RebuildSlots();
}

void LSystemPlantCollection::RebuildSlots() {
    slots_.clear();
    std::vector<Plant> unplaced;
    for (const auto& plant : plants_) {
        const int index = plant->GreenhouseDisplayIndex;
        if (index == -1)
            continue;
        if (index >= 0 && index < SlotCount && !slots_.count(index))
            slots_[index] = plant;
        else
            unplaced.push_back(plant);
    }
    for (const auto& plant : unplaced) {
        const int was = plant->GreenhouseDisplayIndex;
        const int slot = FreeSlot();
        plant->GreenhouseDisplayIndex = slot;
        if (slot >= 0)
            slots_[slot] = plant;
        Log::Error("A stored greenhouse plant claimed slot " + std::to_string(was) +
                   ", which it cannot have; it " +
                   (slot >= 0 ? "moves to slot " + std::to_string(slot) : std::string("stands in no slot")));
    }
}

int LSystemPlantCollection::StoredPlantPotID(const std::string& plantId) const {
    auto plant = GetGreenhousePlantById(plantId);
    return plant ? plant->EquippedPotID : -1;
}
