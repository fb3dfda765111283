#pragma once
// What the classic dialog's tests share: the interface scene fixture with string tables ("en" and
// "fr" of a table "T") and a fake inventory in the project context, two scenes with canvases, and the
// project's classic manager.

#include "game/Hub/ItemSO.h"
#include "game/PlayerState/IInventory.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/ModalClassic/DefaultManager.h"
#include "game/UI/ModalClassic/Settings.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Localization/StringTables.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::UI::ModalClassic::Testing {

using UI::Testing::FindNamed;

class FakeInventory final : public PlayerState::IInventory {
public:
    RecentItems items;
    const RecentItems& RecentlyAddedItems() const override { return items; }
};

class ClassicDialogTest : public UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        strings->Add("en", "T", "Message", "Hello there");
        strings->Add("fr", "T", "Message", "Bonjour");
        strings->SetLocale("en");
        RegisterScene("A");
        RegisterScene("B");
        Load("A");
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            ClassicDialogTest& t;
            explicit Bindings(ClassicDialogTest& test) : t(test) {}
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<Platform::Localization::StringTables>().FromInstance(t.strings);
                c.Bind<PlayerState::IInventory>().FromInstance(t.inventory);
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }

    DefaultManager& Manager() {
        app_->EnsureProjectContext();
        return *app_->ProjectContainer()->Resolve<DefaultManager>();
    }
    const Settings& ShippedSettings() { return *Settings::Shipped(); }

    std::shared_ptr<Platform::Localization::StringTables> strings =
        std::make_shared<Platform::Localization::StringTables>();
    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
};

} // namespace Orvane::Tessary::UI::ModalClassic::Testing
