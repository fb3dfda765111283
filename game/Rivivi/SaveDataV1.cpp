/*
 * Keeps the state of the letters feature and turns it to and from JSON, including the older
 * classic record. Reading and migration meet here: FillFromJson restores the current format, while
 * MigrateFromClassicData loads a classic record and maps it onto the same four members. The two
 * formats treat null differently, so their readers share only the small type-checking helpers.
 * Changes made through the setters or the migration call MarkDirty; filling and cloning do not.
 */
#include "game/Rivivi/SaveDataV1.h"

#include "game/Model/Json/WireJson.h"
#include "game/SaveSystem/Classic/ILoader.h"
#include "game/SaveSystem/Constants.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace Orvane::Tessary::Rivivi {

using Model::Rivivi::Shared::Message;
using Platform::Core::DateTime;

namespace {

// The key serves only to name the member in the error text; the caller has already looked the
// value up.
DateTime DateOf(const nlohmann::json& value, const char* key) {
    if (!value.is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not a date text");
    auto date = DateTime::TryParseIso(value.get<std::string>());
    if (!date)
        throw std::runtime_error(std::string("\"") + key + "\" is not an ISO-8601 date");
    return *date;
}

// One bad entry rejects the whole list, so no shortened list is ever returned. For example, [1,
// "2"] throws instead of giving [1].
std::vector<int32_t> NumbersOf(const nlohmann::json& value, const char* key) {
    if (!value.is_array())
        throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    std::vector<int32_t> numbers;
    for (const auto& entry : value) {
        auto number = Platform::JsonInput::WholeNumber<int32_t>(entry);
        if (!number)
            throw std::runtime_error(std::string("\"") + key +
                                     "\" holds something other than a 32-bit number");
        numbers.push_back(*number);
    }
    return numbers;
}

bool BoolOf(const nlohmann::json& value, const char* key) {
    if (!value.is_boolean())
        throw std::runtime_error(std::string("\"") + key + "\" is not true or false");
    return value.get<bool>();
}

} // namespace

// ------------------------------------------------------------------ the classic record

nlohmann::ordered_json SaveDataV1::ClassicData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["receivedLetterDateTime"] = receivedLetterDateTime.ToIsoString();
    // A list that was never set is written as null and an empty one as [], so the two stay
    // distinct in the record.
    json["requestedCategories"] =
        requestedCategories ? nlohmann::ordered_json(*requestedCategories) : nullptr;
    json["letterData"] = letterData;
    json["hadIntroduction"] = hadIntroduction;
    return json;
}

// Null counts as absent here, so either one leaves the member as it was. Values are assigned as
// they are read: a throw at "letterData" comes after the date and the categories were already
// replaced.
void SaveDataV1::ClassicData::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error("the classic letters file is not an object");
    if (auto it = json.find("receivedLetterDateTime"); it != json.end() && !it->is_null())
        receivedLetterDateTime = DateOf(*it, "receivedLetterDateTime");
    if (auto it = json.find("requestedCategories"); it != json.end() && !it->is_null())
        requestedCategories = NumbersOf(*it, "requestedCategories");
    if (auto it = json.find("letterData"); it != json.end() && !it->is_null()) {
        if (!it->is_string())
            throw std::runtime_error("\"letterData\" is not a text");
        // Kept as raw text; only MigrateFromClassicData parses it, so a broken letter does not
        // stop the record from loading.
        letterData = it->get<std::string>();
    }
    if (auto it = json.find("hadIntroduction"); it != json.end() && !it->is_null())
        hadIntroduction = BoolOf(*it, "hadIntroduction");
}

// ------------------------------------------------------------------ the save object

SaveDataV1::SaveDataV1(std::shared_ptr<SaveSystem::Classic::ILoader> classicLoader)
    : classicLoader_(std::move(classicLoader)) {}

// The ordered JSON type keeps members in the order they are assigned here, so moving a line
// changes the written text.
nlohmann::ordered_json SaveDataV1::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["lastReceivedLetterAt"] = lastReceivedLetterAt_.ToIsoString();
    json["categoriesToReceive"] = categoriesToReceive_;
    json["cachedLetter"] =
        cachedLetter_ ? Model::Json::Write(*cachedLetter_) : nlohmann::ordered_json(nullptr);
    json["introductionPlayed"] = introductionPlayed_;
    return json;
}

void SaveDataV1::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error("the letters state is not an object");
    // Everything is read into copies first. Absent members thus keep their present values, and a
    // throw on a later member leaves the whole object as it was: with a good date but
    // "introductionPlayed": 1, not even the date changes.
    DateTime lastReceived = lastReceivedLetterAt_;
    std::vector<int32_t> categories = categoriesToReceive_;
    std::optional<Message> letter = cachedLetter_;
    bool introduction = introductionPlayed_;
    // A null date is not skipped as in the classic record: DateOf rejects it. The same holds for
    // "introductionPlayed".
    if (auto it = json.find("lastReceivedLetterAt"); it != json.end())
        lastReceived = DateOf(*it, "lastReceivedLetterAt");
    // Null means an empty list, while an absent member keeps the current list.
    if (auto it = json.find("categoriesToReceive"); it != json.end())
        categories = it->is_null() ? std::vector<int32_t>{} : NumbersOf(*it, "categoriesToReceive");
    if (auto it = json.find("cachedLetter"); it != json.end()) {
        // An explicit null removes the letter; only a missing member keeps it.
        if (it->is_null()) {
            letter.reset();
        } else {
            try {
                letter = Model::Json::Read<Message>(Model::Json::Value(*it));
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string("\"cachedLetter\" is not a letter: ") + e.what());
            }
        }
    }
    if (auto it = json.find("introductionPlayed"); it != json.end())
        introduction = BoolOf(*it, "introductionPlayed");
    // Reached only once every member present has been read, so the four values change together.
    lastReceivedLetterAt_ = lastReceived;
    categoriesToReceive_ = std::move(categories);
    cachedLetter_ = std::move(letter);
    introductionPlayed_ = introduction;
}

// Copies the four saved values only. The destination keeps its own classic loader and is not
// marked dirty here.
void SaveDataV1::CloneTo(SaveDataV1& destination) const {
    destination.lastReceivedLetterAt_ = lastReceivedLetterAt_;
    destination.categoriesToReceive_ = std::vector<int32_t>(categoriesToReceive_);
    destination.cachedLetter_ = cachedLetter_;
    destination.introductionPlayed_ = introductionPlayed_;
}

// The kind is compared as well, so a date that equals the stored one but has another kind is still
// stored and marked.
void SaveDataV1::SetLastReceivedLetterAt(DateTime value) {
    if (value == lastReceivedLetterAt_ && value.Kind() == lastReceivedLetterAt_.Kind())
        return;
    lastReceivedLetterAt_ = value;
    MarkDirty();
}

// Taken by value, so passing in the list that CategoriesToReceive returns by reference is fine: it
// is copied before the member is replaced.
void SaveDataV1::SetCategoriesToReceive(std::vector<int32_t> value) {
    categoriesToReceive_ = std::move(value);
    MarkDirty();
}

void SaveDataV1::SetCachedLetter(std::optional<Message> value) {
    // Setting none over none is no change; any letter counts as a new one.
    if (!value && !cachedLetter_)
        return;
    cachedLetter_ = std::move(value);
    MarkDirty();
}

void SaveDataV1::SetIntroductionPlayed(bool value) {
    if (value == introductionPlayed_)
        return;
    introductionPlayed_ = value;
    MarkDirty();
}

std::filesystem::path SaveDataV1::ClassicPath() {
    return SaveSystem::Constants::PersistentDataPath() / ClassicData::FileName;
}

bool SaveDataV1::DoesClassicDataExist() {
    return Platform::Files::Exists(ClassicPath());
}

void SaveDataV1::MigrateFromClassicData() {
    // The constructor's loader defaults to null, which suits an object that never migrates; only
    // this method needs one.
    if (!classicLoader_)
        throw std::logic_error("Rivivi-New has no classic loader for the migration");
    // Loading into a local record means that an exception from Load leaves this object's values
    // untouched.
    ClassicData classic;
    classicLoader_->Load(classic);
    lastReceivedLetterAt_ = classic.receivedLetterDateTime;
    // A list that was null or missing in the classic record becomes an empty one, as this format
    // has no "never set" state.
    categoriesToReceive_ = classic.requestedCategories.value_or(std::vector<int32_t>{});
    // Cleared first, so that an empty or unreadable text cannot leave an earlier letter in place.
    cachedLetter_.reset();
    if (!classic.letterData.empty()) {
        // A letter text that is not a letter (not JSON, not a letter's record, or nothing a player could
        // read) leaves no letter; the other values migrate all the same.
        try {
            auto letter =
                Model::Json::Read<Message>(Platform::JsonInput::ParseOrdered(classic.letterData, 8));
            // The letter is stored only after this check; one that fails it is dropped without an
            // exception, with the same result as a text that does not parse.
            if (letter.IsValidLooking())
                cachedLetter_ = std::move(letter);
        } catch (const std::exception&) {
        }
    }
    introductionPlayed_ = classic.hadIntroduction;
    // Unconditional, so even a classic record holding nothing but default values marks the object
    // as changed.
    MarkDirty();
}

void SaveDataV1::CleanUpPostMigration() {
    const auto path = ClassicPath();
    // With the check above, a second call finds no file and does nothing.
    if (Platform::Files::Exists(path))
        Platform::Files::Delete(path);
}

} // namespace Orvane::Tessary::Rivivi
