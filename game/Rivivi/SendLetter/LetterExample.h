#pragma once
// The letter-example panel: for the category a writer is unsure of, its writer-side title, description
// and icon, a writing tip, and one example letter at a time to page through. Pictures of random papers,
// envelopes and seals decorate it and change with every turn of the page.
//   Data                     the examples per category (assets/rivivi/Examples.json); a later entry
//                            for a category replaces an earlier; a category without one gets the
//                            unknown-category tip and examples
//   Controller               installer of the panel's context and its per-frame tick: the category and
//                            the example on show; its events go out on the next tick, once each, in the
//                            order updated, index changed, randomize again
//   UI                       the panel's texts and the page buttons' interactable states
//   ExampleIncrementSelect   a page button: moves the example by its increment (wrapping round)
//   RandomizeDecoration      an image showing a random seal, paper or envelope face: once when it
//                            starts and on every OnRandomizeAgain of its context
//
// A category with no example at all shows its tip, no example, and both page buttons off.
//
// File: {"examples": [{"category": 1, "tips": key, "examples": [key, ...]}], "unknownCategoryTip": key,
// "unknownCategoryExamples": [key, ...]}; texts are keys of the string table "Rivivi".

#include "game/Rivivi/RiviviDataOverview.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Localization/StringTables.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine::UI {
class Button;
class Image;
class LocalizedText;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::Rivivi {

class ITriggerRandomizeDecoration {
public:
    virtual ~ITriggerRandomizeDecoration() = default;
    virtual Platform::Event<>& OnRandomizeAgain() = 0;
};

class RandomizeDecoration final : public Platform::Engine::Component {
public:
    enum class DecorationType : int32_t {
        Seal = 0,
        EnvelopeBack = 1,
        EnvelopeClosed = 2,
        EnvelopeOpen = 3,
        Paper = 4
    };

    Platform::Engine::Ref<Platform::Engine::UI::Image> decoration;
    DecorationType type = DecorationType::Seal;

    void InjectDependencies(std::shared_ptr<RiviviDataOverview> catalogue,
                            Platform::DI::Optional<ITriggerRandomizeDecoration> trigger);
    void Randomize();
    // How many times the picture was drawn.
    int RandomizeCount() const { return count_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<RiviviDataOverview> catalogue_;
    std::shared_ptr<ITriggerRandomizeDecoration> trigger_;
    Platform::Subscription again_;
    int count_ = 0;
};

} // namespace Orvane::Tessary::Rivivi

namespace Orvane::Tessary::Rivivi::LetterExample {

using Localized = Platform::Localization::LocalizedString;
using Category = std::shared_ptr<const LetterCategoryObject>;

class IData {
public:
    virtual ~IData() = default;
    virtual const Localized& TipForCategory(const LetterCategoryObject& category) const = 0;
    virtual const std::vector<Localized>& ExamplesForCategory(const LetterCategoryObject& category) const = 0;
};

class ExamplesForCategory {
public:
    Model::Rivivi::Shared::MessageCategory category = Model::Rivivi::Shared::MessageCategory::Unknown;
    Localized tips;
    std::vector<Localized> examples;

    Model::Rivivi::Shared::MessageCategory Category() const { return category; }
    const Localized& Tips() const { return tips; }
    const std::vector<Localized>& Examples() const { return examples; }
};

class Data final : public Platform::DI::Installer, public IData, public std::enable_shared_from_this<Data> {
public:
    std::vector<LetterExample::ExamplesForCategory> examples;
    Localized unknownCategoryTip;
    std::vector<Localized> unknownCategoryExamples;

    // Throws std::runtime_error naming what is wrong (not JSON, too deep, a category number out of
    // range, a text that is not a key).
    static std::shared_ptr<Data> FromJsonText(const std::string& text);
    static std::filesystem::path DefaultFile();
    // The shipped examples (read once per process); throws when they do not read.
    static std::shared_ptr<Data> Shipped();

    // Puts every entry under its category, in list order (a later entry replaces an earlier).
    void AfterLoad();
    void InstallBindings(Platform::DI::Container& container) override;

    const Localized& TipForCategory(const LetterCategoryObject& category) const override;
    const std::vector<Localized>& ExamplesForCategory(const LetterCategoryObject& category) const override;

private:
    std::map<int32_t, size_t> examplesByCategory_;
};

class IController {
public:
    virtual ~IController() = default;
    virtual const Category& Data() const = 0;
    virtual int ExampleIndex() const = 0;
    virtual Platform::Event<>& OnUpdated() = 0;
    virtual Platform::Event<int>& OnExampleIndexChanged() = 0;
    virtual void SetCategory(Category category) = 0;
    virtual void IncrementExampleIndex(int value) = 0;
};

class Controller final : public Platform::Engine::ComponentInstaller,
                         public IController,
                         public ITriggerRandomizeDecoration,
                         public Platform::DI::ITickable {
public:
    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<IData> data);

    const Category& Data() const override { return data_; }
    int ExampleIndex() const override { return exampleIndex_; }
    int CurrentExampleCount() const { return currentExampleCount_; }
    Platform::Event<>& OnUpdated() override { return onUpdated_; }
    Platform::Event<int>& OnExampleIndexChanged() override { return onExampleIndexChanged_; }
    Platform::Event<>& OnRandomizeAgain() override { return onRandomizeAgain_; }
    void SetCategory(Category category) override;
    void IncrementExampleIndex(int value) override;
    void Tick() override;

private:
    std::shared_ptr<IData> examples_;
    Category data_;
    int exampleIndex_ = 0;
    int currentExampleCount_ = 0;
    bool callOnUpdated_ = false, callOnExampleIndexChanged_ = false, callOnRandomizeAgain_ = false;
    Platform::Event<> onUpdated_, onRandomizeAgain_;
    Platform::Event<int> onExampleIndexChanged_;
};

class UI final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> categoryTitleDisplay,
        categoryDescriptionDisplay, tipDisplay, currentExampleDisplay;
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::Image>> categoryIcons;
    Platform::Engine::Ref<Platform::Engine::UI::Button> backButton, forwardButton;

    void InjectDependencies(std::shared_ptr<IController> controller, std::shared_ptr<IData> data);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUpdated();
    void HandleExampleIndexChanged(int index);

    std::shared_ptr<IController> controller_;
    std::shared_ptr<IData> data_;
    Platform::Subscription updated_, indexChanged_;
};

class ExampleIncrementSelect final : public OnButtonBase {
public:
    int incrementValue = 1;
    Platform::Engine::Ref<Platform::Engine::UI::Button> button;

    void InjectDependencies(std::shared_ptr<IController> controller);

protected:
    void OnPressed() override;

private:
    std::shared_ptr<IController> controller_;
};

} // namespace Orvane::Tessary::Rivivi::LetterExample
