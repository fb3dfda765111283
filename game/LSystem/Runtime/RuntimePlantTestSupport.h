#pragma once
// Shared by the runtime plant tests: a scene with a reference renderer (layer "Tutorial", order 20) and
// an object "RuntimePlant" carrying a displayer over the shipped species; part templates of the shipped
// names (lines whose points stand 0.1 and 0.2 above the branch's, and bare leaf skeletons); the shipped
// tutorial plant's text.

#include "game/LSystem/LeafAnimator.h"
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"
#include "game/LSystem/Runtime/PlantOverview.h"
#include "game/LSystem/StemAnimator.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/Transform.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/SpriteRenderer.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace RuntimePlantTestSupport {

inline constexpr double Frame = 1.0 / 60;
inline constexpr int ReferenceOrder = 20;
inline constexpr const char* TutorialPlantKey = "tutorial_plant";

// The shipped tutorial plant's text, read through the shipped catalogue.
inline std::string TutorialPlantText() {
    const auto catalogue = Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
    const auto* entry = catalogue.Find(TutorialPlantKey);
    if (!entry)
        return {};
    std::ifstream in(catalogue.PathOf(*entry), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RuntimePlantScene : public Platform::Engine::Testing::SceneTest {
protected:
    using Displayer = Orvane::Tessary::Runtime::LSystem::LSystemPlantDisplayer;

    void SetUp() override {
        SceneTest::SetUp();
        for (const char* name : {"Plants/RootVine", "Plants/Vine", "Plants/Stem"})
            app_->Templates().Register(name, [](Platform::Engine::GameObject& root) {
                root.AddComponent<Platform::Render::LineRenderer>().SetPositions(
                    {{0, 0.1f, 0}, {0, 0.2f, 0}});
            });
        app_->Templates().Register("Plants/Monstera/HangingLeaf", [](Platform::Engine::GameObject& root) {
            root.AddComponent<Platform::Media::SkeletonAnimation>();
        });
        LoadScene(
            [this](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
                auto& reference =
                    scene.CreateGameObject("Reference").AddComponent<Platform::Render::SpriteRenderer>();
                reference.SetSortingLayerName("Tutorial");
                reference.SetSortingOrder(ReferenceOrder);
                auto& object = scene.CreateGameObject("RuntimePlant");
                displayer = &object.AddComponent<Displayer>();
                displayer->plantOverview = Orvane::Tessary::Runtime::LSystem::PlantOverview::Shipped();
                displayer->sortingLayerReference = &reference;
                BuildMore(object);
            },
            Frame);
    }
    void TearDown() override {
        displayer = nullptr;
        SceneTest::TearDown();
    }
    // More components on the plant's object, made with the scene.
    virtual void BuildMore(Platform::Engine::GameObject&) {}

    Platform::Engine::GameObject& PlantObject() { return displayer->GetGameObject(); }
    // The parts drawn last, in drawing order (those of earlier draws are destroyed).
    std::vector<Platform::Engine::GameObject*> DrawnParts() {
        std::vector<Platform::Engine::GameObject*> parts;
        for (auto* child : PlantObject().GetTransform().Children())
            if (!child->GetGameObject().IsDestroyPending())
                parts.push_back(&child->GetGameObject());
        return parts;
    }
    // A part that grows into place: a line with a stem animator, or a leaf moving or scaling.
    bool IsAnimated(Platform::Engine::GameObject& part) {
        return part.GetComponent<StemAnimator>() != nullptr || app_->Tweens().IsTweening(&part);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            app_->Tick(Frame);
    }

    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    Displayer* displayer = nullptr;
};

} // namespace RuntimePlantTestSupport
