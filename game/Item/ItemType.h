#pragma once
// The kinds of item definitions. The numbers are written into save files and never change; the classic
// files store the value names ("Pot"), read without regard to case.
//   ItemType            what a definition is: a decoration, a pot, a pet, a room, ...
//   DecorationItemType  where a decoration goes: bench, wall, floor, windowsill, ..., pet bed

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

enum class ItemType : int32_t {
    DecorationItem = 0,
    Pot = 1,
    ConsumableItem = 2,
    Visitor = 3,
    Pet = 4,
    Room = 5,
    PlantCardTheme = 6,
    StoryPiece = 7,
    NPC = 8,
};

enum class DecorationItemType : int32_t {
    SceneItem = 0,
    BenchItem = 1,
    WallItem = 2,
    FloorItem = 3,
    Windowsill = 4,
    Stands = 5,
    Wallpaper = 6,
    Flooring = 7,
    GreenhousePlantBenchItem = 8,
    PetBed = 9,
};

constexpr auto ClassicEnumTable(ItemType) {
    return std::array<std::pair<ItemType, const char*>, 9>{{
        {ItemType::DecorationItem, "DecorationItem"},
        {ItemType::Pot, "Pot"},
        {ItemType::ConsumableItem, "ConsumableItem"},
        {ItemType::Visitor, "Visitor"},
        {ItemType::Pet, "Pet"},
        {ItemType::Room, "Room"},
        {ItemType::PlantCardTheme, "PlantCardTheme"},
        {ItemType::StoryPiece, "StoryPiece"},
        {ItemType::NPC, "NPC"},
    }};
}

constexpr auto ClassicEnumTable(DecorationItemType) {
    return std::array<std::pair<DecorationItemType, const char*>, 10>{{
        {DecorationItemType::SceneItem, "SceneItem"},
        {DecorationItemType::BenchItem, "BenchItem"},
        {DecorationItemType::WallItem, "WallItem"},
        {DecorationItemType::FloorItem, "FloorItem"},
        {DecorationItemType::Windowsill, "Windowsill"},
        {DecorationItemType::Stands, "Stands"},
        {DecorationItemType::Wallpaper, "Wallpaper"},
        {DecorationItemType::Flooring, "Flooring"},
        {DecorationItemType::GreenhousePlantBenchItem, "GreenhousePlantBenchItem"},
        {DecorationItemType::PetBed, "PetBed"},
    }};
}

// The value name, or none for a number outside the enumeration.
template <class E>
constexpr std::optional<std::string_view> NameOfItemKind(E value) {
    for (const auto& [v, name] : ClassicEnumTable(value))
        if (v == value)
            return name;
    return std::nullopt;
}

// The value of a name, exactly as written; none for any other text.
template <class E>
constexpr std::optional<E> ItemKindFromName(std::string_view name) {
    for (const auto& [v, n] : ClassicEnumTable(E{}))
        if (name == n)
            return v;
    return std::nullopt;
}
