/*
 * Asks the object at run time which serializer interface it implements and uses the first match.
 * Saving and loading test the interfaces in the same order, so an object with several is read back
 * in the form it was written in; change both chains together.
 */
#include "game/SaveSystem/Storage/Serialization.h"

#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "platform/Core/JsonInput.h"

#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Storage {

std::vector<uint8_t> SerializeForSave(const IVersioned& object) {
    std::string text;
    if (auto* general = dynamic_cast<const IGeneralJsonSerializer*>(&object))
        text = general->ToJson().dump();
    else if (auto* classic = dynamic_cast<const IClassicLayoutSerializer*>(&object))
        text = classic->ToClassicJson();
    else if (auto* custom = dynamic_cast<const ICustomSerializer*>(&object))
        return custom->Serialize();
    else
        throw std::invalid_argument("Unknown save type!");
    // The JSON forms are copied byte for byte without a terminator; the custom form has returned
    // its own bytes already.
    return std::vector<uint8_t>(text.begin(), text.end());
}

void PopulateFromText(IVersioned& object, std::string_view text) {
    if (auto* general = dynamic_cast<IGeneralJsonSerializer*>(&object))
        general->FillFromJson(Platform::JsonInput::Parse(text));
    else if (auto* classic = dynamic_cast<IClassicLayoutSerializer*>(&object))
        classic->FillFromClassicJson(text);
    else if (auto* custom = dynamic_cast<ICustomSerializer*>(&object))
        custom->Deserialize(text);
}

} // namespace Orvane::Tessary::SaveSystem::Storage
