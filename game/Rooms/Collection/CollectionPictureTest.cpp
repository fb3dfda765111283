// Pictures of the collection and inventory screens, loaded by key through the game's asset loader.
#include "game/Rooms/Collection/CollectionPicture.h"

#include "game/UI/UiSceneTestSupport.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace {

namespace Engine = Platform::Engine;

// Binds the test's ready-made loader as an instance, so CollectionPicture resolves that very
// loader from the project container.
class CollectionPictureLoaderInstaller final : public Platform::DI::Installer {
public:
    explicit CollectionPictureLoaderInstaller(std::shared_ptr<Platform::Assets::Loader> loader)
        : loader_(std::move(loader)) {}
    void InstallBindings(Platform::DI::Container& container) override {
        container.Bind<Platform::Assets::Loader>().FromInstance(loader_);
    }

private:
    std::shared_ptr<Platform::Assets::Loader> loader_;
};

// The loader is given the test app's scheduler, and the tests let loads finish by calling Advance.
// Until then an image keeps what it had.
class CollectionPictures : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void ComposeProject(Engine::ProjectContext& context) override {
        loader_ = std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &app_->Scheduler());
        context.PlainInstallers.push_back(std::make_shared<CollectionPictureLoaderInstaller>(loader_));
    }
    Engine::UI::Image& NewImage() {
        // The project context must exist before Show is called: Load resolves its loader from the
        // project container and gives up without a word when there is none.
        app_->EnsureProjectContext();
        return app_->CreateGameObject("Picture").AddComponent<Engine::UI::Image>();
    }
    std::shared_ptr<Platform::Assets::Loader> loader_;
};

TEST_F(CollectionPictures, APictureShowsOnceLoadedAndTheLastKeyAskedWins) {
    struct Case {
        const char* name;
        std::vector<std::string> keys; // asked in this order, on one frame
        std::string shown;             // after the loads have finished
    };
    // "Before" stands for an untouched image. In the last case the first key takes serial 1 and
    // the second raises it to 2, so the first result is dropped; the second key then fails, and
    // the image stays at "Before" with no callback run.
    const std::vector<Case> cases = {
        {"a catalogued sprite", {"Sprites/Tutorial/EnvelopeClosed"}, "Sprites/Tutorial/EnvelopeClosed"},
        {"a key the catalogue lacks leaves the place as it was", {"Sprites/NoSuchPicture"}, "Before"},
        {"no key loads nothing", {""}, "Before"},
        {"a second key replaces the first still loading",
         {"Sprites/Tutorial/EnvelopeClosed", "Sprites/Room/AlertIcon"},
         "Sprites/Room/AlertIcon"},
        {"a failing second key still replaces the first",
         {"Sprites/Room/AlertIcon", "Sprites/NoSuchPicture"},
         "Before"},
    };
    // Each case gets a new image, and with it a new CollectionPicture, so no serial or handle
    // carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& image = NewImage();
        image.SetSprite("Before", {1, 1});
        int shown = 0;
        for (const auto& key : c.keys)
            CollectionPicture::Show(image, key, [&] { ++shown; });
        EXPECT_EQ(image.spriteKey, "Before") << "a load finishes on a later frame";
        Advance(0.2);
        EXPECT_EQ(image.spriteKey, c.shown);
        // Both keys of a case share one counter, so a count of 1 also shows that the replaced load
        // did not run its callback.
        EXPECT_EQ(shown, c.shown == "Before" ? 0 : 1);
        if (c.shown != "Before") {
            EXPECT_TRUE(image.preserveAspect);
        }
    }
}

TEST_F(CollectionPictures, AnImageGoneBeforeItsPictureLoadedIsLeftAlone) {
    auto& image = NewImage();
    bool shown = false;
    CollectionPicture::Show(image, "Sprites/Tutorial/EnvelopeClosed", [&] { shown = true; });
    // The load is still running here. Its callback finds the component gone or its object waiting
    // to be destroyed, and returns before it reaches `shown`.
    image.GetGameObject().Destroy();
    Advance(0.2);
    EXPECT_FALSE(shown);
}

} // namespace
