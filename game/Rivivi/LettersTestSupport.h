/*
 * Lets a test drive the letters code by hand, with no backend, save file or dialog on screen. The
 * code under test is given these objects as its services; it calls them, they note the call in
 * public fields, and the test then reads those fields or completes the waiting call itself. The
 * client is the only one with an order to keep: a call has to be made before its answer can be
 * given, and answers go to the oldest waiting call of their kind. The catalogue helpers work on
 * the shipped data, so categories in tests have their real definitions.
 */
#pragma once
// What the letters' tests share: a recording analytics service, application events, the letter state in
// memory, a letters client whose calls wait until the test answers them, a letter and the shipped
// catalogue.

#include "game/Analytics/IService.h"
#include "game/DependencyInjection/IApplicationEventProvider.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Rivivi/ISaveData.h"
#include "game/Rivivi/RiviviDataOverview.h"
#include "game/UI/ModalClassic/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Core/Console.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Tessary::Rivivi::Testing {

using Model::Rivivi::Shared::ClientPlayerStatus;
using Model::Rivivi::Shared::Configuration;
using Model::Rivivi::Shared::Message;
using Model::Rivivi::Shared::MessageCategory;
using Platform::Core::DateTime;

// Keeps what was recorded in two parallel lists: names[i] is the simple type name of the i-th
// event and data[i] holds its values.
class LettersAnalytics final : public Analytics::IService {
public:
    void Record(const Analytics::IEvent& event) override {
        names.push_back(event.Type().simpleName);
        // The empty entry is added first so that the event can fill it in place. Both lists grow
        // by one per event, which keeps their indexes in step.
        data.emplace_back();
        event.PopulateData(data.back(), typeid(LettersAnalytics));
    }
    void RecordUserProperty(const Analytics::IUserProperty&) override {}
    void InitializeBackends() override {}
    // Counts exact, case-sensitive matches, and gives 0 for a name that was not recorded.
    size_t Count(const std::string& name) const { return std::count(names.begin(), names.end(), name); }
    std::vector<std::string> names;
    std::vector<Analytics::Data> data;
};

// The events are public members, so a test raises them directly, for example pause with false to
// make a Manager see the application come back. Routines are not run: StartRoutine drops the
// routine and returns an empty handle.
class LettersAppEvents final : public IApplicationEventProvider {
public:
    Platform::Event<bool>& PauseChanged() override { return pause; }
    Platform::Event<bool>& FocusChanged() override { return focus; }
    Platform::Event<>& Quitting() override { return quitting; }
    RoutineHandle StartRoutine(Routine) override { return {}; }
    void StopRoutine(RoutineHandle) override {}
    Platform::Event<bool> pause, focus;
    Platform::Event<> quitting;
};

// The letter state in memory, counting the writes.
class LettersState final : public ISaveData {
public:
    DateTime LastReceivedLetterAt() const override { return last; }
    // Counts as a write even when the value is the same as before, so a test can tell a skipped
    // save from a repeated one.
    void SetLastReceivedLetterAt(DateTime value) override {
        last = value;
        ++writes;
    }
    const std::vector<int32_t>& CategoriesToReceive() const override { return categories; }
    void SetCategoriesToReceive(std::vector<int32_t> value) override {
        categories = std::move(value);
        ++writes;
    }
    const std::optional<Message>& CachedLetter() const override { return letter; }
    void SetCachedLetter(std::optional<Message> value) override {
        letter = std::move(value);
        ++writes;
    }
    bool IntroductionPlayed() const override { return introduction; }
    // Leaves the writes counter alone; the counter covers the time, the categories and the cached
    // letter.
    void SetIntroductionPlayed(bool value) override { introduction = value; }

    DateTime last = DateTime::MinValue();
    std::vector<int32_t> categories;
    std::optional<Message> letter;
    bool introduction = false;
    int writes = 0;
};

// Each call waits until the test completes it.
class LettersClient final : public Network::Rivivi::IManager {
public:
    // The source stays in the queue until it is answered, so the size of statuses is the number of
    // status calls still waiting. The time argument is ignored.
    Platform::Async::Task<std::optional<ClientPlayerStatus>> GetStatus(DateTime) override {
        statuses.emplace_back();
        return statuses.back().Task();
    }
    Platform::Async::Task<void> SendMessage(Message message, DateTime) override {
        // The message stays in sent after the answer, whereas sends holds only the calls still
        // waiting. After two sends and one answer, sent has 2 entries and sends has 1.
        sent.push_back(std::move(message));
        sends.emplace_back();
        return sends.back().Task();
    }
    // Completes the oldest send: accepted, or failed with the error.
    void AnswerSend(std::exception_ptr error = nullptr) {
        auto next = Next(sends);
        if (error)
            next.SetException(error);
        else
            next.SetResult();
    }
    Platform::Async::Task<std::optional<Message>> GetMessage(std::vector<MessageCategory> wanted,
                                                             DateTime) override {
        // Notes the categories of each request in call order; answering or dropping the call does
        // not remove them.
        asked.push_back(wanted);
        letters.emplace_back();
        return letters.back().Task();
    }
    // Builds a reply that has a configuration, so a Manager waiting on it ends as Ready or
    // RiviviClosed, not LoadingFailed. With the default limit of 0 that Manager keeps the
    // character limit it had; passing 200 would replace it.
    void AnswerStatus(bool enabled, int32_t characterLimit = 0) {
        ClientPlayerStatus status;
        status.RiviviConfiguration = Configuration{};
        status.RiviviConfiguration->Enabled = enabled;
        status.RiviviConfiguration->CharacterLimit = characterLimit;
        Next(statuses).SetResult(std::optional<ClientPlayerStatus>(status));
    }
    // An empty optional is a successful reply without a letter, not a failure.
    void AnswerLetter(std::optional<Message> letter) { Next(letters).SetResult(std::move(letter)); }
    // Calls never answered: dropping their sources ends the coroutines waiting on them (which hold
    // this client).
    void Drop() {
        // Only the waiting calls go; the records in asked and sent stay readable afterwards.
        statuses.clear();
        letters.clear();
        sends.clear();
    }

    std::deque<Platform::Async::CompletionSource<std::optional<ClientPlayerStatus>>> statuses;
    std::deque<Platform::Async::CompletionSource<std::optional<Message>>> letters;
    std::deque<Platform::Async::CompletionSource<void>> sends;
    std::vector<std::vector<MessageCategory>> asked;
    std::vector<Message> sent;

private:
    // Takes the oldest waiting call off its queue. At least one must be waiting, since front() on
    // an empty deque is undefined. The source is moved out before the caller completes it, so a
    // call made in response to the answer joins the queue as a new entry and cannot be mistaken
    // for the one being answered.
    template <typename T>
    static Platform::Async::CompletionSource<T> Next(std::deque<Platform::Async::CompletionSource<T>>& q) {
        auto next = std::move(q.front());
        q.pop_front();
        return next;
    }
};

// A letter with fixed ids, so two letters made here share the same Id; a test that needs distinct
// letters has to change it.
inline Message ALettersLetter(MessageCategory category = MessageCategory::Comfort,
                              std::string text = "You are doing well.") {
    Message m;
    m.Id = Platform::Core::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    m.PaperId = 1;
    m.EnvelopeId = 1;
    m.SealId = 2;
    m.Category = category;
    m.Text = std::move(text);
    return m;
}

// Changes the limit on a copy, so the shipped catalogue keeps its own value for other tests in the
// same process.
inline std::shared_ptr<RiviviDataOverview> LettersCatalogueCopy(int max = 3) {
    auto catalogue = RiviviDataOverview::Shipped();
    auto copy = std::make_shared<RiviviDataOverview>(*catalogue);
    copy->maxCategoriesSelectable = max;
    return copy;
}

// Silences the console only around the lookup. Afterwards quiet mode is off, whatever it was
// before the call.
inline std::shared_ptr<const LetterCategoryObject> LettersCategoryOf(const RiviviDataOverview& c,
                                                                     MessageCategory m) {
    Platform::Core::Console::SetQuiet(true);
    auto found = c.GetCategoryObject(m);
    Platform::Core::Console::SetQuiet(false);
    return found;
}

// The classic dialogs as calls: which was shown with what texts, and what was hidden.
class LettersDialogs final : public UI::ModalClassic::IManager {
public:
    struct Shown {
        std::string kind;        // "waiting" or "error"
        std::string title, text; // the keys of the localized texts
    };
    class Dialog final : public UI::ModalClassic::IDialog {
    public:
        explicit Dialog(LettersDialogs& owner) : owner_(owner) {}
        Platform::Engine::GameObject& RootObject() override { throw std::logic_error("no object"); }
        void Hide() override {
            // The count comes first because reset() destroys this very dialog, and owner_ with it;
            // no member may be used after that line.
            ++owner_.hides;
            owner_.current.reset();
        }
        std::shared_ptr<UI::ModalClassic::IModalData> ModalData() const override { return nullptr; }

    private:
        LettersDialogs& owner_;
    };

    // Null when nothing is shown. The pointer is valid only until the dialog is hidden, cleaned up
    // or replaced by the next one.
    UI::ModalClassic::IDialog* CurrentModal() const override { return current.get(); }
    std::shared_ptr<UI::ModalClassic::IModalData> CurrentModalData() const override { return nullptr; }
    const UI::ModalClassic::ModalDataKey& GenericErrorTitleKey() const override { return titleKey; }
    const UI::ModalClassic::ModalDataKey& GenericSimpleMessageKey() const override { return simpleKey; }
    const UI::ModalClassic::ModalDataKey& GenericErrorMessageKey() const override { return messageKey; }
    const UI::ModalClassic::ModalDataKey& WaitingModalMessageKey() const override { return waitingKey; }
    Platform::Event<>& ModalHidden() override { return hidden; }
    // A waiting dialog is noted with an empty title; only its message key is looked up.
    void ShowWaitingModal(std::shared_ptr<UI::ModalClassic::IModalData> data) override {
        Show("waiting", "", KeyOf(*data, waitingKey));
    }
    void ShowGenericError(std::shared_ptr<UI::ModalClassic::IModalData> data) override {
        Show("error", KeyOf(*data, titleKey), KeyOf(*data, messageKey));
    }
    void ShowGenericSimple(const Platform::Localization::LocalizedString&) override {}
    void ShowGenericSimple(std::shared_ptr<UI::ModalClassic::IModalData>) override {}
    void ShowModal(const Platform::Engine::Template&,
                   std::shared_ptr<UI::ModalClassic::IModalData>) override {}
    void HideModal(UI::ModalClassic::IDialog&) override {}
    // Removes the dialog without adding to hides, so hides counts only calls to Hide on a dialog.
    void CleanUpCurrentModal() override { current.reset(); }

    std::vector<Shown> shown;
    std::unique_ptr<Dialog> current;
    int hides = 0;
    UI::ModalClassic::ModalDataKey titleKey{"title", ""}, simpleKey{"simple", ""}, messageKey{"message", ""},
        waitingKey{"waiting", ""};
    Platform::Event<> hidden;

private:
    // Gives the key of the localized text rather than the text, so checks do not depend on a
    // language. A text the data does not have gives an empty string.
    static std::string KeyOf(const UI::ModalClassic::IModalData& data,
                             const UI::ModalClassic::ModalDataKey& key) {
        auto text = data.GetLocalizedStringForKey(key);
        return text ? text->Key() : "";
    }
    // Adds to the history, then replaces the current dialog, which destroys the previous one
    // without counting it as hidden.
    void Show(std::string kind, std::string title, std::string text) {
        shown.push_back({std::move(kind), std::move(title), std::move(text)});
        current = std::make_unique<Dialog>(*this);
    }
};

} // namespace Orvane::Tessary::Rivivi::Testing
