/*
 * Runs the letter-example panel, from reading its texts to paging through them. Data parses and
 * checks the examples and indexes them by category; Controller holds the chosen category and the
 * index of the example on show. Its methods only set flags, and Tick turns those into events, to
 * which UI and RandomizeDecoration subscribe while enabled. A page button closes the loop by
 * calling back into the controller. Dependencies have to be injected before OnEnable, since that
 * is where the subscriptions are made.
 */
#include "game/Rivivi/SendLetter/LetterExample.h"

#include "game/Rivivi/LetterPictures.h"
#include "platform/Core/JsonInput.h"
#include "platform/Core/Random.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::Rivivi {

// ------------------------------------------------------------------ random decorations

void RandomizeDecoration::InjectDependencies(std::shared_ptr<RiviviDataOverview> catalogue,
                                             Platform::DI::Optional<ITriggerRandomizeDecoration> trigger) {
    // The trigger is optional: without it the component subscribes to nothing and still draws once
    // from Start.
    catalogue_ = std::move(catalogue);
    trigger_ = trigger.Ptr();
}

void RandomizeDecoration::Start() {
    Randomize();
}

void RandomizeDecoration::OnEnable() {
    if (trigger_)
        again_ = trigger_->OnRandomizeAgain().Add([this] { Randomize(); });
}

void RandomizeDecoration::OnDisable() {
    // The subscribed lambda holds this, so the handle is given up on disable and taken anew in
    // OnEnable.
    again_ = {};
}

void RandomizeDecoration::Randomize() {
    auto* image = decoration.Get();
    if (!image || !catalogue_)
        return;
    // Counts each pass that has both an image and a catalogue, before it is known whether a sprite
    // was found.
    ++count_;
    // The list must not be empty, since a reference to one of its elements is returned; each case
    // below checks that first.
    const auto pick = [](const auto& list) -> const auto& {
        return list[static_cast<size_t>(Platform::Core::Random::Range(0, static_cast<int>(list.size())))];
    };
    std::string sprite;
    switch (type) {
    case DecorationType::Seal:
        if (!catalogue_->seals.empty())
            sprite = pick(catalogue_->seals).sprite;
        break;
    case DecorationType::Paper:
        if (!catalogue_->papers.empty())
            sprite = pick(catalogue_->papers).sprite;
        break;
    case DecorationType::EnvelopeBack:
    case DecorationType::EnvelopeClosed:
    case DecorationType::EnvelopeOpen:
        if (!catalogue_->envelopes.empty()) {
            // One envelope is picked, then the type selects which of its three faces to show.
            const auto& faces = pick(catalogue_->envelopes).spriteData;
            sprite = type == DecorationType::EnvelopeBack     ? faces.back
                     : type == DecorationType::EnvelopeClosed ? faces.closed
                                                              : faces.open;
        }
        break;
    }
    // An empty list or an entry without a sprite name leaves the present picture in place.
    if (sprite.empty())
        return;
    SetLetterPicture(*image, sprite);
}

} // namespace Orvane::Tessary::Rivivi

namespace Orvane::Tessary::Rivivi::LetterExample {

using Model::Rivivi::Shared::MessageCategory;

namespace {

// The object, its lists, their entries and the entries' example lists.
constexpr int LetterExamplesDepth = 5;
// More examples than a panel could ever page through are a damaged file.
constexpr size_t MaxLetterExamples = 200;

// An absent, non-text or empty value is refused alike; "what" opens the error message, so it must
// read as its subject.
Localized ExampleKeyOf(const nlohmann::json& value, const std::string& what) {
    if (!value.is_string() || value.get<std::string>().empty())
        throw std::runtime_error(what + " is not a text key");
    return {StringTable, value.get<std::string>()};
}

// The list must be present but may be empty. The limit applies to each list on its own: 200
// entries pass, 201 throw.
std::vector<Localized> ExampleKeysOf(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    if (it->size() > MaxLetterExamples)
        throw std::runtime_error(std::string("\"") + key + "\" has more than 200 entries");
    std::vector<Localized> keys;
    for (const auto& entry : *it)
        keys.push_back(ExampleKeyOf(entry, std::string("an entry of \"") + key + "\""));
    return keys;
}

} // namespace

// Any defect throws before the object is returned, so a caller gets either a complete, indexed
// Data or none.
std::shared_ptr<Data> Data::FromJsonText(const std::string& text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text, LetterExamplesDepth);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the letter examples are not JSON: ") + e.what());
    }
    if (!json.is_object())
        throw std::runtime_error("the letter examples are not an object");
    auto data = std::make_shared<Data>();
    auto list = json.find("examples");
    if (list == json.end() || !list->is_array())
        throw std::runtime_error("\"examples\" is not a list");
    for (const auto& entry : *list) {
        if (!entry.is_object())
            throw std::runtime_error("an entry of \"examples\" is not an object");
        const auto number = Platform::JsonInput::WholeNumberField<int32_t>(entry, "category");
        // Tested as a plain number before the cast, so the enum only receives values from Comfort
        // to Celebration. A category added outside these bounds would be refused until they are
        // widened.
        if (!number || *number < static_cast<int32_t>(MessageCategory::Comfort) ||
            *number > static_cast<int32_t>(MessageCategory::Celebration))
            throw std::runtime_error("an entry's \"category\" is not one of 1 to 6");
        // The qualified name is needed: inside Data, the plain name means the member function
        // ExamplesForCategory, not the class.
        LetterExample::ExamplesForCategory examples;
        examples.category = static_cast<MessageCategory>(*number);
        // A missing member yields a null value, which ExampleKeyOf refuses with the same message
        // as a wrong type.
        examples.tips = ExampleKeyOf(entry.value("tips", nlohmann::json()), "an entry's \"tips\"");
        examples.examples = ExampleKeysOf(entry, "examples");
        data->examples.push_back(std::move(examples));
    }
    data->unknownCategoryTip =
        ExampleKeyOf(json.value("unknownCategoryTip", nlohmann::json()), "\"unknownCategoryTip\"");
    data->unknownCategoryExamples = ExampleKeysOf(json, "unknownCategoryExamples");
    // The lookups go through the index built here; without it, each category would get the
    // unknown-category texts.
    data->AfterLoad();
    return data;
}

std::filesystem::path Data::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "rivivi" / "Examples.json";
}

std::shared_ptr<Data> Data::Shipped() {
    // All callers share this one instance. If reading throws, the static stays uninitialised and
    // the next call tries again.
    static const std::shared_ptr<Data> shipped = ReadShippedLettersFile<Data>(DefaultFile());
    return shipped;
}

// Stores positions, not pointers. Entries for categories 2, 5 and 2 give 2 -> 2 and 5 -> 1, so the
// first entry is no longer reachable. Run it again after changing the examples list, or the
// positions may point at the wrong entry or past the end.
void Data::AfterLoad() {
    examplesByCategory_.clear();
    for (size_t i = 0; i < examples.size(); ++i)
        examplesByCategory_[static_cast<int32_t>(examples[i].category)] = i;
}

void Data::InstallBindings(Platform::DI::Container& container) {
    // shared_from_this needs an object already owned by a shared_ptr, as those made by
    // FromJsonText are; on a plain local Data it throws.
    container.Bind<IData, Data>().FromInstance(shared_from_this());
}

const Localized& Data::TipForCategory(const LetterCategoryObject& category) const {
    auto it = examplesByCategory_.find(category.ID());
    return it == examplesByCategory_.end() ? unknownCategoryTip : examples[it->second].tips;
}

// The fallback is for categories without an entry. An entry whose own list is empty returns that
// empty list. The reference points into this object and is valid only while its lists stay
// unchanged.
const std::vector<Localized>& Data::ExamplesForCategory(const LetterCategoryObject& category) const {
    auto it = examplesByCategory_.find(category.ID());
    return it == examplesByCategory_.end() ? unknownCategoryExamples : examples[it->second].examples;
}

// ------------------------------------------------------------------ the panel

void Controller::InstallBindings(Platform::DI::Container& container) {
    // One component stands behind all four types, so the flags set through IController are the
    // ones that Tick reads.
    container.Bind<IController, ITriggerRandomizeDecoration, Platform::DI::ITickable, Controller>()
        .FromInstance(Platform::Engine::NonOwning(*this));
}

void Controller::InjectDependencies(std::shared_ptr<IData> data) {
    examples_ = std::move(data);
}

// Restarts the panel on a random example of the new category. A null category or missing data
// counts as having no examples. The decorations are not asked to change here; only paging does
// that.
void Controller::SetCategory(Category category) {
    data_ = std::move(category);
    currentExampleCount_ =
        data_ && examples_ ? static_cast<int>(examples_->ExamplesForCategory(*data_).size()) : 0;
    exampleIndex_ = Platform::Core::Random::Range(0, currentExampleCount_);
    callOnUpdated_ = true;
    callOnExampleIndexChanged_ = true;
}

// With 5 examples, stepping +1 from 4 gives 5 % 5 = 0, and -1 from 0 gives the last, 4. Any step
// below zero lands on the last example, however far below it goes.
void Controller::IncrementExampleIndex(int value) {
    // Without examples the index stays 0: there is nothing to step through (and nothing to divide by).
    if (currentExampleCount_ <= 0) {
        exampleIndex_ = 0;
    } else {
        // Widened before adding, so a large increment cannot overflow int.
        const long long next = static_cast<long long>(exampleIndex_) + value;
        if (next < 0)
            exampleIndex_ = currentExampleCount_ - 1;
        else
            exampleIndex_ = static_cast<int>(next % currentExampleCount_);
    }
    callOnExampleIndexChanged_ = true;
    callOnRandomizeAgain_ = true;
}

// Several calls between two ticks merge into one event carrying the latest index. Each flag is
// cleared before its event goes out, so a request made by a handler is kept: an index change asked
// for during the updated event still goes out in this tick, another update in the next.
void Controller::Tick() {
    if (callOnUpdated_) {
        callOnUpdated_ = false;
        onUpdated_.Invoke();
    }
    if (callOnExampleIndexChanged_) {
        callOnExampleIndexChanged_ = false;
        onExampleIndexChanged_.Invoke(exampleIndex_);
    }
    if (callOnRandomizeAgain_) {
        callOnRandomizeAgain_ = false;
        onRandomizeAgain_.Invoke();
    }
}

void UI::InjectDependencies(std::shared_ptr<IController> controller, std::shared_ptr<IData> data) {
    controller_ = std::move(controller);
    data_ = std::move(data);
}

void UI::OnEnable() {
    // The handlers use the controller without a check; that holds because they are subscribed only
    // when there is one.
    if (!controller_)
        return;
    updated_ = controller_->OnUpdated().Add([this] { HandleUpdated(); });
    indexChanged_ =
        controller_->OnExampleIndexChanged().Add([this](int index) { HandleExampleIndexChanged(index); });
}

void UI::OnDisable() {
    updated_ = {};
    indexChanged_ = {};
}

void UI::HandleUpdated() {
    const auto& category = controller_->Data();
    // Without a category the texts and icons stay as they were.
    if (!category)
        return;
    if (auto* title = categoryTitleDisplay.Get())
        title->SetStringReference(category->senderTitle);
    if (auto* description = categoryDescriptionDisplay.Get())
        description->SetStringReference(category->senderDescription);
    for (auto& icon : categoryIcons)
        if (auto* image = icon.Get())
            ShowCategoryIcon(*image, *category);
    // The title and description come from the category itself, but the tip needs the example data.
    if (auto* tip = tipDisplay.Get(); tip && data_)
        tip->SetStringReference(data_->TipForCategory(*category));
}

// Works out the count from the data again and checks the index against it, so a missing category,
// missing data or an empty list all end as "not shown".
void UI::HandleExampleIndexChanged(int index) {
    const auto& category = controller_->Data();
    const std::vector<Localized>* examples =
        category && data_ ? &data_->ExamplesForCategory(*category) : nullptr;
    const int count = examples ? static_cast<int>(examples->size()) : 0;
    const bool shown = index >= 0 && index < count;
    if (auto* example = currentExampleDisplay.Get()) {
        if (shown)
            example->SetStringReference((*examples)[static_cast<size_t>(index)]);
        else
            example->SetStringReference({});
    }
    // The buttons stop at the ends although the controller would wrap. With 3 examples, index 0
    // allows only forward, 1 allows both and 2 only back; a single example turns both off.
    if (auto* back = backButton.Get())
        back->SetInteractable(shown && index > 0);
    if (auto* forward = forwardButton.Get())
        forward->SetInteractable(shown && index < count - 1);
}

void ExampleIncrementSelect::InjectDependencies(std::shared_ptr<IController> controller) {
    controller_ = std::move(controller);
}

void ExampleIncrementSelect::OnPressed() {
    auto* target = button.Get();
    // A press counts when no button is assigned; an assigned one must be interactable, so a page
    // button turned off at an end does not step.
    if (controller_ && (!target || target->Interactable()))
        controller_->IncrementExampleIndex(incrementValue);
}

} // namespace Orvane::Tessary::Rivivi::LetterExample
