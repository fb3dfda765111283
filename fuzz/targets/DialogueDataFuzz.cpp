// dialogue_data: the dialogue save object "DialogueData" as its data text reaches it (below the cipher).
// Text either fills the object or is refused with an error; a filled object saves and fills a new one
// equal, and the runner's variable updates keep it saveable.
#include "fuzz/FuzzTarget.h"

#include "game/Dialogue/SaveDataV1.h"
#include "game/SaveSystem/Storage/Serialization.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "dialogue_data";
using Orvane::Tessary::Dialogue::SaveDataV1;
namespace Storage = Orvane::Tessary::SaveSystem::Storage;

std::string SavedText(const SaveDataV1& object) {
    auto bytes = Storage::SerializeForSave(object);
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TESSARY_FUZZ_TARGET(DialogueData) {
    TessaryFuzz::Input in(data, size);
    const std::string text = in.RestText();
    SaveDataV1 object;
    try {
        Storage::PopulateFromText(object, text);
    } catch (const std::exception&) {
        return 0;
    }
    std::string saved;
    try {
        saved = SavedText(object);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a loaded object cannot be saved: ") + e.what());
    }
    SaveDataV1 again;
    try {
        Storage::PopulateFromText(again, saved);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, "a saved object does not load: " + saved + ": " + e.what());
    }
    TessaryFuzz::Check(SavedText(again) == saved, Name, "a saved object loads different: " + saved);

    // What the dialogue runner does with loaded variables: reads them by kind and sets new values.
    for (const auto& [name, value] : again.Variables()) {
        try {
            if (value.is_number())
                again.UpdateVariable(name, 1.5f);
            else if (value.is_boolean())
                again.UpdateVariable(name, !value.get<bool>());
            else
                again.UpdateVariable(name, std::string("x"));
        } catch (const std::exception&) {
            // a variable of another kind than the script's: the runner reports it
        }
        break;
    }
    again.MarkNodeSeen("Fuzz.Node");
    TessaryFuzz::Check(again.WasNodeSeen("Fuzz.Node"), Name, "a node marked seen is not seen");
    std::string updated;
    try {
        updated = SavedText(again);
        SaveDataV1 third;
        Storage::PopulateFromText(third, updated);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("an updated object does not save and load: ") + e.what());
    }
    return 0;
}
