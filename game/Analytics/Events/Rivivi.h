/*
 * Describes entering the letter feature, reading, receiving and sending letters, and changing the
 * chosen categories. Records about a read or sent letter keep the whole message and pick out what
 * to report only when a recorder calls PopulateData. AddLetterSelection writes the letter's four
 * choices for a sent letter and also serves the share record, so both report them under the same
 * keys.
 */
#pragma once
// Letter events.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/Types.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::Analytics::Events::Rivivi {

using Letter = Model::Rivivi::Shared::Message;
using MessageCategory = Model::Rivivi::Shared::MessageCategory;

// "MessageCategory" (the category's number), then the seal, envelope and paper ids.
void AddLetterSelection(Data& data, const Letter& message);

class RiviviEntered final : public Event<RiviviEntered> {
public:
    explicit RiviviEntered(std::string navigatedFrom) : NavigatedFrom(std::move(navigatedFrom)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("NavigatedFrom", NavigatedFrom); }
    std::string NavigatedFrom; // the previous scene's name, or "Unknown"
};

class RiviviLetterRead final : public Event<RiviviLetterRead> {
public:
    explicit RiviviLetterRead(Letter message) : Message(message) {}
    void PopulateData(Data& data, Destination) const override {
        // A read letter reports its category alone; the seal, envelope and paper ids stay in
        // Message and aren't sent.
        data.Set("MessageCategory", static_cast<int32_t>(Message.Category));
    }
    Letter Message;
};

class RiviviLetterReceived final : public Event<RiviviLetterReceived> {};

class RiviviLetterSent final : public Event<RiviviLetterSent> {
public:
    explicit RiviviLetterSent(Letter message) : Message(message) {}
    void PopulateData(Data& data, Destination) const override { AddLetterSelection(data, Message); }
    Letter Message;
};

class RiviviReceiverCategoriesChanged final : public Event<RiviviReceiverCategoriesChanged> {
public:
    // The order given here is kept in the names that are sent; an empty list is accepted.
    explicit RiviviReceiverCategoriesChanged(std::vector<MessageCategory> categories)
        : Categories(std::move(categories)) {}
    void PopulateData(Data& data, Destination) const override;
    std::vector<MessageCategory> Categories;
};

} // namespace Orvane::Tessary::Analytics::Events::Rivivi
