/*
 * Pins down how a flat list of room records becomes top-level elements with children, without a
 * scene, view or model: both functions under test are static and work on the records alone. The
 * tests build their records by hand, run them through and compare child names in list order.
 */
#include "game/Decoration/DecorationDisplayController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

DecorationItemPtr RoomRecord(const std::string& name, const std::string& prefab, bool piece,
                             DecorationItemPtr parent = nullptr) {
    auto r = std::make_shared<DecorationItemInfo>(std::move(parent));
    r->ItemName = name;
    r->PrefabPath = prefab;
    r->SceneItem = piece;
    return r;
}

std::vector<std::string> ChildNames(const DecorationDisplayController::Element& e) {
    std::vector<std::string> names;
    for (const auto& c : e.children)
        names.push_back(c->ItemName);
    return names;
}

// Desk is listed before Desk Lamp and its name begins the other's, so matching by prefix would
// also put Cup under Desk.
TEST(DecorationRoomRecords, AChildStandsUnderTheRecordThatIsItsParentNeverUnderANamePrefix) {
    auto desk = RoomRecord("Desk", "Prefabs/Rooms/Desk", true);
    auto deskLamp = RoomRecord("Desk Lamp", "Prefabs/Rooms/Desk Lamp", true);
    auto onLamp = RoomRecord("Cup", "Prefabs/Decoration/Items/BenchItem", false, deskLamp);
    // A parent read back as its own copy (not the shared record) is found by its exact name.
    auto deskCopy = std::make_shared<DecorationItemInfo>(*desk);
    auto onDesk = RoomRecord("Book", "Prefabs/Decoration/Items/BenchItem", false, deskCopy);
    // The parent Gone is not in the list, so neither identity nor name finds a place for Lost and
    // it shows up under no element.
    auto nowhere =
        RoomRecord("Lost", "Prefabs/Decoration/Items/BenchItem", false, RoomRecord("Gone", "", true));

    const auto elements =
        DecorationDisplayController::ElementsToDisplay({desk, deskLamp, onLamp, onDesk, nowhere});
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].record, desk);
    EXPECT_EQ(ChildNames(elements[0]), (std::vector<std::string>{"Book"}));
    EXPECT_EQ(elements[1].record, deskLamp);
    EXPECT_EQ(ChildNames(elements[1]), (std::vector<std::string>{"Cup"})) << "shown once, not under both";
}

TEST(DecorationRoomRecords, RecordsWithoutATemplatePathAreNotShownAndPlacedParentsGiveWayToTheirPiece) {
    auto sill = RoomRecord("Windowsill", "Prefabs/Rooms/Windowsill", true);
    auto vase = RoomRecord("Vase", "Prefabs/Decoration/Items/BenchItem", false, sill);
    auto flower = RoomRecord("Flower", "Prefabs/Decoration/Items/BenchItem", false, vase);
    // Two spaces make a path that is not empty(), so this record covers a different case from the
    // one below.
    auto blank = RoomRecord("Blank", "  ", true);
    auto empty = RoomRecord("Empty", "", true);

    const std::vector<DecorationItemPtr> records{sill, vase, flower, blank, empty};
    // Rewrites ParentItem in place and has to run first: Flower points at Vase, which is no
    // top-level record, until this moves it to Windowsill.
    DecorationDisplayController::CheckParentValidity(records);
    EXPECT_EQ(flower->ParentItem, sill) << "a record on a placed item stands on that item's piece";
    EXPECT_EQ(vase->ParentItem, sill);

    const auto elements = DecorationDisplayController::ElementsToDisplay(records);
    ASSERT_EQ(elements.size(), 1u) << "blank and empty template paths are never shown";
    EXPECT_EQ(ChildNames(elements[0]), (std::vector<std::string>{"Vase", "Flower"}));
}

} // namespace
