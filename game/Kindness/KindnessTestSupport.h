/*
 * Lets kindness components run in a test scene without a game manager. The fixture and the
 * container share one fake host, so whatever a component changes through IKindnessHost can be read
 * directly from the fixture's host. This works because ResolveKindnessHost tries a bound
 * IKindnessHost first. Load a scene before using Make or RootCanvas, as both need its root canvas.
 */
#pragma once
// What the kindness tests share: a host over a game state and a previous-screen stack that records
// the game events, and a fixture whose project-wide context binds that host and holds an animation
// helper with a black panel.

#include "game/Hub/PreviousScreenTracker.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/SandJarModel.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace KindnessTesting {

class FakeKindnessHost final : public IKindnessHost {
public:
    GameStateNew& GameState() override { return state; }
    // Saving writes nothing; the count lets a test check that a save was asked for.
    void SaveGameState() override { ++saves; }
    void NotifyObservers(GameEventType type) override { events.push_back(type); }
    PreviousScreenTracker& PreviousScreens() override { return screens; }
    // Null until a test assigns a jar, as with a game manager that has not built one yet.
    SandJarModel* JarModel() override { return jar.get(); }
    Platform::Audio::AudioSource* ClipPlayer() override { return clipPlayer.Get(); }

    // Every name on the stack, first pushed first (the stack is emptied).
    std::vector<std::string> TakeScreens() {
        std::vector<std::string> names;
        // LastScreen also removes the name it returns, which is what ends the loop. Inserting at
        // the front restores the push order: after pushing A and then B, it yields B and then A,
        // and the result is {A, B}.
        while (screens.Count() > 0)
            names.insert(names.begin(), screens.LastScreen());
        return names;
    }

    GameStateNew state;
    std::shared_ptr<SandJarModel> jar;
    Platform::Engine::Ref<Platform::Audio::AudioSource> clipPlayer;
    PreviousScreenTracker screens;
    std::vector<GameEventType> events;
    int saves = 0;
};

// Opaque black stretched over its parent, used wherever a screen has no valid panel of its own.
inline Platform::Engine::Template TestBlackPanel() {
    return Platform::Engine::Template("BlackPanel", [](Platform::Engine::GameObject& root) {
        root.AddComponent<Platform::Engine::UI::RectTransform>().Stretch();
        root.AddComponent<Platform::Engine::UI::Image>().SetColor({0, 0, 0, 1});
    });
}

class KindnessSceneTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    // Runs while the project context is put together, so the host must exist by then; the member
    // initialiser at the end of the class sees to that.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            explicit Bindings(std::shared_ptr<FakeKindnessHost> h) : host(std::move(h)) {}
            void InstallBindings(Platform::DI::Container& c) override {
                // The cast binds the host under the interface type that components resolve, not
                // under the fake's own type.
                c.Bind<IKindnessHost>().FromInstance(std::static_pointer_cast<IKindnessHost>(host));
            }
            std::shared_ptr<FakeKindnessHost> host;
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(host));
        // CreateBlackPanel reaches this panel through AnimationHelper::instance.
        context.GetGameObject().AddComponent<AnimationHelper>().genericBlackPanel = TestBlackPanel();
    }

    // A copy of the template under the active scene's root canvas.
    template <typename T>
    T& Make(const Platform::Engine::Template& original) {
        // The copy is made by the canvas's own factory, the same kind of factory the screens use
        // for their panels.
        auto canvas = CanvasManager()->TryGetCanvas(Orvane::Tessary::UI::CanvasType::SceneRoot);
        return canvas->SceneObjectFactory->Instantiate<T>(original,
                                                          canvas->Canvas->GetGameObject().GetTransform());
    }
    Platform::Engine::GameObject& RootCanvas() {
        return CanvasManager()
            ->TryGetCanvas(Orvane::Tessary::UI::CanvasType::SceneRoot)
            ->Canvas->GetGameObject();
    }

    // GoogleTest constructs a new fixture for each test, so state, events and the screen stack
    // start fresh every time.
    std::shared_ptr<FakeKindnessHost> host = std::make_shared<FakeKindnessHost>();
};

} // namespace KindnessTesting
