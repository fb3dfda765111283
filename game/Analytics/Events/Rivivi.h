#pragma once
// Letter events.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/Types.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::Analytics::Events::Rivivi {

// "MessageCategory" (the category's number), then the seal, envelope and paper ids.
void AddLetterSelection(Data& data, const LetterSummary& message);

class RiviviEntered final : public Event<RiviviEntered> {
public:
    explicit RiviviEntered(std::string navigatedFrom) : NavigatedFrom(std::move(navigatedFrom)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("NavigatedFrom", NavigatedFrom); }
    std::string NavigatedFrom; // the previous scene's name, or "Unknown"
};

class RiviviLetterRead final : public Event<RiviviLetterRead> {
public:
    explicit RiviviLetterRead(LetterSummary message) : Message(message) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("MessageCategory", static_cast<int32_t>(Message.Category));
    }
    LetterSummary Message;
};

class RiviviLetterReceived final : public Event<RiviviLetterReceived> {};

class RiviviLetterSent final : public Event<RiviviLetterSent> {
public:
    explicit RiviviLetterSent(LetterSummary message) : Message(message) {}
    void PopulateData(Data& data, Destination) const override { AddLetterSelection(data, Message); }
    LetterSummary Message;
};

class RiviviReceiverCategoriesChanged final : public Event<RiviviReceiverCategoriesChanged> {
public:
    explicit RiviviReceiverCategoriesChanged(std::vector<LetterCategory> categories)
        : Categories(std::move(categories)) {}
    void PopulateData(Data& data, Destination) const override;
    std::vector<LetterCategory> Categories;
};

} // namespace Orvane::Tessary::Analytics::Events::Rivivi
