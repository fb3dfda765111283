/*
 * Builds the metadata records for the special cases and converts records to and from JSON text.
 * The two conversions mirror each other: ToJsonText leaves out absent optionals, and FromJsonText
 * takes a missing or null member as absent.
 */
#include "game/SaveSystem/Storage/Metadata.h"

#include "game/SaveSystem/Errors.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem::Storage {

// The negative version marks a state rather than a real data version; the context names "classic"
// and carries no Data.
Metadata Metadata::ForClassicDataExists() {
    return Metadata{ClassicDataExistsVersion,
                    Encryption::EncryptionContext{std::string("classic"), std::nullopt}};
}

Metadata Metadata::ForNoDataExists() {
    return Metadata{NoDataExistsVersion, std::nullopt};
}

Metadata Metadata::ForServerSyncedData(const IVersioned& data) {
    return Metadata{data.Version(), std::nullopt};
}

std::string Metadata::ToJsonText() const {
    // The ordered type keeps insertion order; plain nlohmann::json would sort the keys and put
    // Data before Version.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["DataVersion"] = DataVersion;
    if (EncryptionContext) {
        auto context = nlohmann::ordered_json::object();
        if (EncryptionContext->Version)
            context["Version"] = *EncryptionContext->Version;
        if (EncryptionContext->Data)
            context["Data"] = *EncryptionContext->Data;
        out["EncryptionContext"] = context;
    }
    return out.dump();
}

Metadata Metadata::FromJsonText(std::string_view text) {
    auto json = Platform::JsonInput::Parse(text);
    if (!json.is_object())
        throw JsonError("metadata is not a JSON object");
    Metadata out;
    // A missing or null version keeps the default, so "{}" reads as version 0 without an
    // encryption context.
    if (auto it = json.find("DataVersion"); it != json.end() && !it->is_null()) {
        // Asking for a whole number matters because get<int>() would quietly turn 1.5 into 1.
        auto version = Platform::JsonInput::WholeNumber<int>(*it);
        if (!version)
            throw JsonError("metadata DataVersion is not a whole number in the int range");
        out.DataVersion = *version;
    }
    if (auto it = json.find("EncryptionContext"); it != json.end() && !it->is_null()) {
        if (!it->is_object())
            throw JsonError("metadata EncryptionContext is not a JSON object");
        // An empty object still yields a present context with both members absent, which differs
        // from no context.
        Encryption::EncryptionContext context;
        if (auto v = it->find("Version"); v != it->end() && !v->is_null())
            context.Version = v->get<std::string>();
        if (auto d = it->find("Data"); d != it->end() && !d->is_null())
            context.Data = *d;
        out.EncryptionContext = std::move(context);
    }
    return out;
}

} // namespace Orvane::Tessary::SaveSystem::Storage
