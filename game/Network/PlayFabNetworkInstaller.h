#pragma once
// The backend side of the game in the project-wide context.
//
//   PlayFabSerializerPlugin   the client's body serializer: no indentation, null members left out
//                             (when writing and when reading); dates and enumerations are written by
//                             the records themselves (ISO-8601 text, integers)
//   JsonSerializer            the one serializer the friends and letters clients share (same settings);
//                             it refuses replies nested too deep
//   PlayFabNetworkInstaller   installs the plug-in and binds the account service, the data wrappers
//                             and key fetchers, the request cache, and the remote configuration
//                             (Config::IContainer, with its disk cache Config::IDiskStore), and the
//                             friends, letters, blossom-boost and voucher clients (Social::IManager
//                             and its own class, Rivivi::IManager, BlossomBoosts::IManager,
//                             Voucher::IManager), each a single
//                             made on first use, and the social façade over them
//                             (Orvane::Tessary::Social::IManager, under that interface only)
// The app binds the backend client (IClient), the classic account record's source and the telemetry
// sink; the configuration also needs analytics and the save system's ciphers.

#include "game/Model/Json/WireJson.h"
#include "platform/Backend/Serializer.h"
#include "platform/DI/Interfaces.h"

#include <memory>
#include <string>

namespace Orvane::Tessary::Network {

// Removes members whose value is null, at every depth (array elements stay).
Model::Json::Value WithoutNullMembers(Model::Json::Value value);

class PlayFabSerializerPlugin final : public Platform::Backend::ISerializerPlugin {
public:
    std::string SerializeObject(const Platform::Backend::Json& value) override;
    std::string SerializeObject(const Platform::Backend::Json& value, int /*strategy*/) {
        return SerializeObject(value);
    }
    Platform::Backend::Json DeserializeObject(const std::string& text) override;
    Platform::Backend::Json DeserializeObject(const std::string& text, int /*strategy*/) {
        return DeserializeObject(text);
    }

private:
    bool logEnabled_ = false; // debug switch: logs each body as "Serialized: " / "Deserializing: "
};

class JsonSerializer {
public:
    std::string Serialize(const Model::Json::Value& value) const { return WithoutNullMembers(value).dump(); }
    template <typename T>
    std::string Serialize(const T& record) const {
        return Serialize(Model::Json::Write(record));
    }
    // Reads a reply from the backend as T; a value nested deeper than JsonInput allows is refused
    // before anything walks it (Model::Json::ReadError).
    template <typename T>
    T Deserialize(const Model::Json::Value& value) const {
        if (Platform::JsonInput::IsDeeperThan(value))
            throw Model::Json::ReadError("the reply is nested too deep");
        return Model::Json::Read<T>(WithoutNullMembers(value));
    }
    // As Deserialize, for a function result that must be a JSON object.
    template <typename T>
    T DeserializeObject(const Model::Json::Value& value) const {
        if (!value.is_object())
            throw Model::Json::ReadError("the function result is not a JSON object");
        return Deserialize<T>(value);
    }
};

// Binds the social façade (Orvane::Tessary::Social::IManager): single, made on first use, under its
// interface only. Defined beside the façade (game/Social), which builds on this folder.
void BindSocialFacade(Platform::DI::Container& container);

class PlayFabNetworkInstaller : public Platform::DI::Installer {
public:
    PlayFabNetworkInstaller();

    // Settings the context's data may change.
    float loginTimeout = 5;
    float keyFetchDelay = 0.034f;
    std::string configTitleKey = "gameConfig";
    std::string configUserKey = "gameConfig";
    std::string experimentTitleKeyPrefix = "experimentConfig";
    unsigned experimentTitleKeyNumber = 10;

    void InstallBindings(Platform::DI::Container& container) override;

    const std::shared_ptr<JsonSerializer>& Serializer() const { return jsonSerializer_; }

private:
    void InstallPlayFabPlugins();
    void SetupSerializer();

    std::shared_ptr<JsonSerializer> jsonSerializer_;
};

} // namespace Orvane::Tessary::Network
