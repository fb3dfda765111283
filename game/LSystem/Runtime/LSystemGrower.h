#pragma once
// LSystemGrower: beside a runtime plant displayer, grows the shown plant one generation and redraws
// it; FinishedData once the new generation is drawn, FinishedAnimation 2 seconds later. With no plant
// shown (none loaded yet, or its load failed) or one whose species the overview lacks, Grow logs the
// error and raises neither event.
//   AddRuntimePlant  puts a runtime plant on an object: the displayer (its sorting layer and order
//                    from `sortingReference`), the grower, and the loader of the plant's text asset
//                    (a catalogue key); returns the grower. The object holds the plant's parts only:
//                    every drawing destroys all of its children first.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <string>

namespace Platform::Engine {
class GameObject;
}
namespace Platform::Render {
class SpriteRenderer;
}

namespace Orvane::Tessary::Runtime::LSystem {

class LSystemGrower final : public Platform::Engine::Component {
public:
    static constexpr double AnimationSeconds = 2;

    Platform::Event<> FinishedData;
    Platform::Event<> FinishedAnimation;

    void Grow();
};

LSystemGrower& AddRuntimePlant(Platform::Engine::GameObject& object, const std::string& plantAsset,
                               Platform::Engine::Ref<Platform::Render::SpriteRenderer> sortingReference);

} // namespace Orvane::Tessary::Runtime::LSystem
