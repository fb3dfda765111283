// One frame's contact update in a decorated room: 300 placed items (trigger boxes whose bodies sleep
// until they are dragged) on a wall, a floor and a bench, and one dragged item moving over them.
//   DecorationContacts/Dragged    the frame with the dragged item's body awake, its contacts reported
//   DecorationContacts/Baseline   the same room in the same run with nothing dragged

#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/ItemTypes/BenchItemType.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Platform::Engine;

constexpr int PlacedItems = 300;

struct DecoratedRoom {
    std::unique_ptr<Application> app;
    DecorationItem* dragged = nullptr;

    DecoratedRoom() {
        app = std::make_unique<Application>(
            ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-decoration-bench", 1});
        for (const char* surface : {"Wall", "Floor", "Bench"}) {
            GameObject& o = app->CreateGameObject(surface);
            o.SetTag(surface);
            o.AddComponent<BoxCollider2D>().size = {8, 3};
        }
        for (int i = 0; i < PlacedItems; ++i) {
            GameObject& o = app->CreateGameObject("Placed" + std::to_string(i));
            o.SetTag("BenchItem");
            o.GetTransform().SetPosition({-4 + 0.027f * static_cast<float>(i), -1 + 0.007f * (i % 40), 0});
            auto& box = o.AddComponent<BoxCollider2D>();
            box.size = {0.6f, 0.6f};
            box.isTrigger = true;
            o.AddComponent<Rigidbody2D>().SetEnabled(false);
            o.AddComponent<BenchItemType>();
            o.AddComponent<DecorationItem>();
        }
        GameObject& cup = app->CreateGameObject("Dragged");
        auto& box = cup.AddComponent<BoxCollider2D>();
        box.size = {0.6f, 0.6f};
        box.isTrigger = true;
        cup.AddComponent<Rigidbody2D>().SetEnabled(false);
        cup.AddComponent<BenchItemType>();
        dragged = &cup.AddComponent<DecorationItem>();
        app->Tick(0.016);
    }
};

void BM_DecorationContactsDragged(benchmark::State& state) {
    DecoratedRoom room;
    room.dragged->SetTrigger(true);
    float x = -3;
    for (auto _ : state) {
        room.dragged->GetGameObject().GetTransform().SetPosition({x, -0.8f, 0});
        x = x > 3 ? -3 : x + 0.05f;
        room.app->Tick(0.016);
    }
    state.counters["placed"] = PlacedItems;
}

void BM_DecorationContactsBaseline(benchmark::State& state) {
    DecoratedRoom room;
    for (auto _ : state)
        room.app->Tick(0.016);
    state.counters["placed"] = PlacedItems;
}

} // namespace

BENCHMARK(BM_DecorationContactsDragged);
BENCHMARK(BM_DecorationContactsBaseline);
