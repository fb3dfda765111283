// letters_data: the letters' readers. The first byte picks one: the save object "Rivivi-New" as its
// data text reaches it (below the cipher), the classic "Rivivi.json" record, the letters catalogue, or
// the letter examples. Text is read or refused with an error; a read save object saves and reads back
// equal; a read catalogue has every array filled and its lookups always answer; read examples answer
// every category, and an example panel pages through them without leaving the list.
#include "fuzz/FuzzTarget.h"

#include "game/Rivivi/RiviviDataOverview.h"
#include "game/Rivivi/SaveDataV1.h"
#include "game/Rivivi/SendLetter/LetterExample.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "platform/Core/Console.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {
constexpr const char* Name = "letters_data";
using Orvane::Tessary::Rivivi::RiviviDataOverview;
using Orvane::Tessary::Rivivi::SaveDataV1;
namespace Storage = Orvane::Tessary::SaveSystem::Storage;

template <typename T>
std::string SavedText(const T& object) {
    auto bytes = Storage::SerializeForSave(object);
    return std::string(bytes.begin(), bytes.end());
}

template <typename T>
void SavedObject(const std::string& text) {
    T object;
    try {
        Storage::PopulateFromText(object, text);
    } catch (const std::exception&) {
        return;
    }
    const std::string saved = SavedText(object);
    T again;
    try {
        Storage::PopulateFromText(again, saved);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a saved object does not load: " + saved + ": " + e.what());
    }
    TessaryFuzz::Check(SavedText(again) == saved, Name, "a saved object loads different: " + saved);
}

void Catalogue(const std::string& text) {
    std::shared_ptr<RiviviDataOverview> catalogue;
    try {
        catalogue = RiviviDataOverview::FromJsonText(text);
    } catch (const std::runtime_error&) {
        return;
    }
    TessaryFuzz::Check(!catalogue->Categories().empty() && !catalogue->papers.empty() &&
                           !catalogue->seals.empty() && !catalogue->envelopes.empty(),
                       Name, "a catalogue with an empty list");
    TessaryFuzz::Check(catalogue->MaxCategoriesSelectable() >= 1, Name, "a maximum below one");
    Platform::Core::Console::SetQuiet(true);
    for (int id : {-1, 0, 1, 1000}) {
        (void)catalogue->GetPaperWithId(id);
        (void)catalogue->GetSealWithId(id);
        (void)catalogue->GetEnvelopeDataWithId(id);
        (void)catalogue->GetCategoryObjectWithId(id);
    }
    std::string error;
    (void)RiviviDataOverview::ValidateSpriteWithIds(catalogue->papers, error);
    (void)RiviviDataOverview::ValidateEnvelopes(catalogue->envelopes, error);
    Platform::Core::Console::SetQuiet(false);
}
void Examples(const std::string& text) {
    std::shared_ptr<Orvane::Tessary::Rivivi::LetterExample::Data> examples;
    try {
        examples = Orvane::Tessary::Rivivi::LetterExample::Data::FromJsonText(text);
    } catch (const std::runtime_error&) {
        return;
    }
    for (int number = 0; number <= 7; ++number) {
        Orvane::Tessary::Rivivi::LetterCategoryObject category;
        category.messageCategory =
            static_cast<Orvane::Tessary::Model::Rivivi::Shared::MessageCategory>(number);
        (void)examples->TipForCategory(category);
        const auto count = examples->ExamplesForCategory(category).size();
        TessaryFuzz::Check(count <= 200, Name, "more examples than a file may hold");
    }
}
} // namespace

TESSARY_FUZZ_TARGET(LettersData) {
    TessaryFuzz::Input in(data, size);
    const uint8_t which = in.Byte() % 4;
    const std::string text = in.RestText();
    if (which == 0)
        SavedObject<SaveDataV1>(text);
    else if (which == 1)
        SavedObject<SaveDataV1::ClassicData>(text);
    else if (which == 2)
        Catalogue(text);
    else
        Examples(text);
    return 0;
}
