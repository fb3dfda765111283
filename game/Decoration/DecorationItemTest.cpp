/*
 * Drives one dragged bench item through real contacts, without pointer events. Each test moves the
 * cup with DragTo or drops it, ticks the application so that contacts are delivered, and then
 * reads the colour, the state flags or the saved record. A move shows no result until a frame has
 * run.
 */
#include "game/Decoration/DecorationItem.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/ItemTypes/BenchItemType.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Engine::GameObject;

// A room with a bench (x -2..2, y -0.5..0.5), a wall above it and a placed bench item on the bench,
// and a new 1 x 1 bench item being dragged.
class DraggedDecoration : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests running at the same time do not
        // share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-dragged-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{dir_, 1});
        app_->CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
        GameObject& scene = app_->CreateGameObject("Scene");
        manager = &scene.AddComponent<DecorationDisplayManager>();
        screen = &scene.AddComponent<DecorationUIManager>();
        manager->DecorationScreen = screen;
        // Drags begin only in decoration mode, so the screen enters it before any test starts one.
        screen->PrepareForDecorationMode();
        bench = &Surface("Bench", "Bench", {0, 0}, {4, 1});
        // The bench needs a record of its own; the cup's record is later expected to point to it
        // as its parent.
        manager->Remember(*bench, std::make_shared<DecorationItemInfo>());
        Surface("Wall", "Wall", {0, 5}, {8, 8});
        Surface("Vase", "BenchItem", {1.5f, 0.5f}, {1, 1});

        GameObject& o = app_->CreateGameObject("Cup");
        // Far from all three surfaces, so the cup starts without contacts.
        o.GetTransform().SetPosition({-10, -10, 0});
        o.AddComponent<Platform::Engine::BoxCollider2D>().isTrigger = true;
        o.AddComponent<Platform::Engine::Rigidbody2D>();
        sprite = &o.AddComponent<Platform::Render::SpriteRenderer>();
        o.AddComponent<BenchItemType>();
        item = &o.AddComponent<DecorationItem>();
        info = std::make_shared<DecorationItemInfo>();
        info->Type = DecorationItemType::BenchItem;
        info->ItemID = 30001;
        // This uses up the one assignment that counts; the last test relies on it.
        item->SetItemInfo(info);
        Frame();
    }
    // The application goes first, while its folder still exists. The error code overload keeps a
    // failed removal from throwing out of the test.
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The size is the full width and height around the centre: the wall at y 5 with height 8
    // reaches from 1 to 9.
    GameObject& Surface(const std::string& name, const std::string& tag, Vector2 centre, Vector2 size) {
        GameObject& o = app_->CreateGameObject(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition({centre.x, centre.y, 0});
        o.AddComponent<Platform::Engine::BoxCollider2D>().size = size;
        return o;
    }
    // One tick is a sixtieth of a second, so 30 frames make half a second.
    void Frame() { app_->Tick(1.0 / 60); }
    // Moves the item's centre to the point and lets contacts begin and go on.
    void DragCentreTo(Vector2 centre) {
        // DragTo lifts the item 0.6 above the pointer, so the offset is taken off first: for a
        // centre at y 0.2 the pointer goes to -0.4.
        item->DragTo({centre.x, centre.y - DecorationItem::DragHeightAbovePointer});
        // Leaving a collider turns the item grey in the first frame; the second lets a collider it
        // still touches set the colour again.
        Frame();
        Frame();
    }
    Color Look() const { return sprite->Material().GetColor("_Color").value_or(Color{}); }

    std::filesystem::path dir_;
    // Owns the scene; the raw pointers below are valid only until TearDown resets it.
    std::unique_ptr<Platform::Engine::Application> app_;
    DecorationDisplayManager* manager = nullptr;
    DecorationUIManager* screen = nullptr;
    GameObject* bench = nullptr;
    DecorationItem* item = nullptr;
    Platform::Render::SpriteRenderer* sprite = nullptr;
    DecorationItemPtr info;
};

// Compared exactly, so these must match the colours DecorationItem sets to the last digit.
constexpr Color GreyLook{0.43f, 0.43f, 0.43f, 1};
constexpr Color GreenLook{0.24f, 1, 0.56f, 1};
constexpr Color OrangeLook{1, 0.52f, 0, 1};

TEST_F(DraggedDecoration, ContactsShowLegalIllegalAndOverlappingSpotsByColour) {
    item->OnBeginDrag(true);
    // Starting from grey makes the later green proof that a contact changed the look.
    item->SetIllegalState();
    EXPECT_TRUE(item->IsBeingDragged());
    EXPECT_EQ(Look(), GreyLook);

    DragCentreTo({-1, 0.2f}); // bottom 0.2 above the bench's bottom
    EXPECT_EQ(Look(), GreenLook);
    EXPECT_FLOAT_EQ(sprite->Material().GetFloat("_Thickness"), 3);
    EXPECT_TRUE(item->LegalState());
    EXPECT_FALSE(item->CollisionState());

    // The cup now spans x 0.3 to 1.3 and the vase begins at 1, while the bench reaches to 2: both
    // are touched.
    DragCentreTo({0.8f, 0.2f}); // also against the vase
    EXPECT_EQ(Look(), OrangeLook);
    EXPECT_TRUE(item->CollisionState());

    DragCentreTo({-1, 0.2f}); // leaving the vase: grey, then the bench alone again
    EXPECT_EQ(Look(), GreenLook);

    // The centre goes to y 3.2, clear of the bench and inside the wall. A single frame follows,
    // because DragCentreTo would run past the moment of leaving.
    item->DragTo({-1, 0.2f - DecorationItem::DragHeightAbovePointer + 3});
    Frame();
    EXPECT_EQ(Look(), GreyLook) << "leaving any collider turns the item grey";
    Frame();
    EXPECT_EQ(Look(), GreyLook) << "the wall is no place for a bench item";
    EXPECT_FALSE(item->LegalState());
}

TEST_F(DraggedDecoration, ALegalDropOpensTheMenuAndOnlyTheConfirmationRecordsTheItem) {
    item->OnBeginDrag(true);
    DragCentreTo({-1, 0.2f});
    item->OnEndDrag();
    EXPECT_FALSE(item->IsBeingDragged());
    EXPECT_EQ(screen->CurrentDecorItemForContextMenu(), item) << "the context menu is the cup's";
    EXPECT_EQ(manager->RecordOf(item->GetGameObject()), nullptr)
        << "nothing recorded before the confirmation";

    item->SetNormalState();
    // Called directly in place of the menu's confirmation.
    item->SaveToRoom();
    EXPECT_EQ(Look(), Color::White());
    // The same shared object, not an equal copy: later changes to info are changes to the room's
    // record.
    EXPECT_EQ(manager->RecordOf(item->GetGameObject()), info);
    EXPECT_EQ(item->GetGameObject().Parent(), bench) << "it stands on the bench it touched";
    EXPECT_EQ(info->ParentItem, manager->RecordOf(*bench));
    EXPECT_EQ(info->PrefabPath, "Prefabs/Decoration/Items/BenchItem");
    // The bench stands at the origin, so the height is 0.2 whether measured from the bench or from
    // the world.
    EXPECT_NEAR(info->Position.y, 0.2f, 1e-5);
}

TEST_F(DraggedDecoration, AnIllegalDropOfANewItemDestroysItAndRecordsNothing) {
    int confirmations = 0;
    item->ItemPlacementConfirmedCallback = [&] { ++confirmations; };
    item->OnBeginDrag(true);
    // The cup spans y 3.5 to 4.5 here and touches only the wall.
    DragCentreTo({-1, 4});
    item->OnEndDrag();
    // The callback also runs when the drop ends in removal, and just once.
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(item->ToBeDestroyed());
    EXPECT_EQ(screen->CurrentDecorItemForContextMenu(), nullptr) << "no context menu for it";
    // The reference turns false once the object is destroyed, whereas the item pointer must not be
    // used after that.
    Platform::Engine::Ref<GameObject> cup(&item->GetGameObject());
    // Half a second, enough for the shrink of 0.25 s to end.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(cup) << "shrunk and destroyed";
}

TEST_F(DraggedDecoration, TheRecordIsSetOnlyOnceAndDragsNeedDecorationMode) {
    item->SetItemInfo(std::make_shared<DecorationItemInfo>());
    EXPECT_EQ(item->ItemInfo(), info);
    screen->CloseButtonPressed();
    // Without this check a drag refused for another reason could pass for one refused by the mode.
    ASSERT_FALSE(screen->IsDecorationMode());
    item->OnBeginDrag(true);
    EXPECT_FALSE(item->IsBeingDragged());
}

} // namespace
