#include "game/Plants/Greenhouse/GreenhouseSlot.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/TransformTweens.h"

#include <utility>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Vector3;
using Platform::Tween::Ease;

void GreenhouseNamePlate::ShowName() {
    if (NameText)
        NameText->SetText(PlantData ? PlantData->Name : std::string());
}

std::string GreenhouseNamePlate::ShownName() const {
    return NameText ? NameText->GetText() : std::string();
}

void GreenhouseSlot::AdjustPlantPositionBasedOnIndex(bool animate) {
    Engine::GameObject* plant = PlantObject.Get();
    if (!plant)
        return;
    Engine::Transform& t = plant->GetTransform();
    const Vector3 local{Column() * SideX, PlantY, t.LocalPosition().z};
    if (!animate) {
        t.SetLocalPosition(local);
        return;
    }
    const Engine::Transform* parent = t.Parent();
    const Vector3 world = parent ? parent->TransformPoint(local) : local;
    Platform::Tween::MoveTo(plant->App().Tweens(), t, world, MoveSeconds).SetEase(Ease::OutSine);
}

void GreenhouseSlot::AdjustNamePlatePositionBasedOnIndex() {
    if (Engine::GameObject* plate = NamePlateObject.Get())
        if (auto* rect = plate->GetComponent<EngineUI::RectTransform>())
            rect->SetAnchoredPosition({Column() * NamePlateSideX, 0});
}

bool GreenhouseSlot::MovePlantToIndex(GreenhouseSlot& other) {
    std::swap(Index, other.Index);
    bool otherMoving = false;
    Engine::GameObject* dragged = PlantObject.Get();
    Engine::GameObject* resting = other.PlantObject.Get();
    if (resting) {
        // Each slot's plant takes the other's place; the plates stay and swap their texts and owners.
        if (dragged)
            if (auto* body = dragged->GetComponent<Engine::Rigidbody2D>())
                body->MovePosition(resting->GetTransform().Position().XY());
        if (dragged && other.PlantParentObject)
            dragged->GetTransform().SetParent(&other.PlantParentObject->GetTransform());
        // Index now holds the other slot's old index: the dragged plant's new place.
        AdjustPlantPositionBasedOnIndex(false);
        if (PlantParentObject)
            resting->GetTransform().SetParent(&PlantParentObject->GetTransform());
        other.AdjustPlantPositionBasedOnIndex(true);
        otherMoving = true;
        std::swap(NamePlateObject, other.NamePlateObject);
        for (GreenhouseSlot* slot : {this, &other})
            if (Engine::GameObject* plate = slot->NamePlateObject.Get())
                if (auto* p = plate->GetComponent<GreenhouseNamePlate>()) {
                    p->PlantData = slot->PlantData;
                    p->ShowName();
                }
    } else {
        if (dragged && other.PlantParentObject)
            dragged->GetTransform().SetParent(&other.PlantParentObject->GetTransform());
        AdjustPlantPositionBasedOnIndex(false);
        if (Engine::GameObject* plate = NamePlateObject.Get(); plate && other.NamePlateParentObject)
            plate->GetTransform().SetParent(&other.NamePlateParentObject->GetTransform(), false);
        AdjustNamePlatePositionBasedOnIndex();
    }
    std::swap(PlantParentObject, other.PlantParentObject);
    std::swap(NamePlateParentObject, other.NamePlateParentObject);
    return otherMoving;
}

void GreenhouseSlot::SetEmptyPlant() {
    PlantData = nullptr;
    PlantObject = nullptr;
    NamePlateObject = nullptr;
}
