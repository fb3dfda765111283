// A pet bed over the shipped catalogue: its pet comes with the room's viewing and goes for decorating.
#include "game/Decoration/ItemTypes/PetBedItemType.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/DecorationItemTemplates.h"
#include "game/Item/ItemReaders.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using Platform::Engine::GameObject;

// Builds a fresh application for each test, with the real asset catalogue and a loader that runs
// on the application's scheduler. A test makes a bed with Bed, sends it mode changes by hand and
// steps the frames that let its load finish.
class PetBedPets : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder, so two tests do not share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-petbed-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{dir_, 1});
        loader_ = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_->Scheduler());
        Orvane::Tessary::Item::RegisterReaders(*loader_);
        RegisterDecorationItemTemplates(app_->Templates());
        // The hook is set before the scene context is created below, so that the context can bind
        // this loader for the components that ask for one.
        Platform::Engine::SceneContext::ExtraBindingsInstallMethod = [this](Platform::DI::Container& c) {
            c.Bind<Platform::Assets::Loader>().FromInstance(loader_);
        };
        app_->CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
    }
    void TearDown() override {
        // The application is dropped before the fixture's hold on the loader, so its objects go
        // while the loader still exists. The hook captures this fixture and must be cleared before
        // the fixture ends.
        app_.reset();
        loader_.reset();
        Platform::Engine::SceneContext::ClearStaticHooks();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The cat basket (its pet Pip) on the given display layer.
    PetBedItemType& Bed(const char* layer) {
        GameObject& bed = app_->Instantiate(
            app_->Templates().Get(DecorationDisplayManager::PrefabPathFor(DecorationItemType::PetBed)));
        bed.SetLayer(Platform::Engine::Layers::NameToLayer(layer));
        // No room supplies the record here, so it is made by hand; the ID leads the bed to the key
        // "Data/Inventory/Item31001".
        auto info = std::make_shared<DecorationItemInfo>();
        info->ItemID = 31001;
        info->Type = DecorationItemType::PetBed;
        bed.GetComponent<DecorationItem>()->SetItemInfo(info);
        return *bed.GetComponent<PetBedItemType>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_->Tick(1.0 / 60);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Platform::Engine::Application> app_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
};

TEST_F(PetBedPets, ThePetSitsOnTheBedsSideAndGoesWhileDecorating) {
    struct Case {
        const char* name;
        const char* bedLayer;
        const char* petLayer;
        int petOrder;
    };
    const Case cases[] = {
        {"a bed in the back layer", "FloorItemBack", "FloorItemBack", 3},
        {"a bed in the front layer", "FloorItemFront", "FloorItemFront", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PetBedItemType& bed = Bed(c.bedLayer);
        bed.OnNotifyDecorationModeChange(false);
        Frames(5);
        GameObject* pet = bed.PetObject();
        ASSERT_NE(pet, nullptr) << "the assigned pet is shown while the room is viewed";
        EXPECT_TRUE(pet->CompareTag("Pet"));
        EXPECT_EQ(pet->Parent(), &bed.GetGameObject());
        EXPECT_EQ(Platform::Engine::Layers::LayerToName(pet->Layer()), c.petLayer);
        EXPECT_EQ(pet->GetComponent<Platform::Render::SortingGroup>()->SortingOrder(), c.petOrder);
        EXPECT_NEAR(pet->GetTransform().LocalPosition().y, 0.2f, 1e-5) << "the pet's offset";

        // The check after the frame goes through a Ref, because the raw pointer may no longer
        // point to a living object by then.
        Platform::Engine::Ref<GameObject> shown(pet);
        bed.OnNotifyDecorationModeChange(true);
        Frames(1);
        EXPECT_FALSE(shown) << "decorating takes the pet away";
        EXPECT_EQ(bed.PetObject(), nullptr);

        bed.OnNotifyDecorationModeChange(false);
        Frames(5);
        EXPECT_NE(bed.PetObject(), nullptr) << "back to viewing, the pet is loaded again";
        // A count of one shows that the first pet did not stay beside the second.
        EXPECT_EQ(bed.GetTransform().ChildCount(), 1u);
    }
}

TEST_F(PetBedPets, APetStillLoadingWhenDecoratingStartsNeverAppears) {
    PetBedItemType& bed = Bed("FloorItemFront");
    // No frame runs between the two calls. The first starts a load with request 1, the second
    // raises petRequest_ to 2, and the load finds the mismatch when it wakes.
    bed.OnNotifyDecorationModeChange(false);
    bed.OnNotifyDecorationModeChange(true);
    Frames(5);
    EXPECT_EQ(bed.PetObject(), nullptr);
    // PetObject alone would miss a pet that was created but not remembered, so the children are
    // counted too.
    EXPECT_EQ(bed.GetTransform().ChildCount(), 0u);
}

} // namespace
