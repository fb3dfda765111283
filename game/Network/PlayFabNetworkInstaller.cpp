/*
 * Registers the network services, their JSON handling and the remote configuration in a dependency
 * container. InstallBindings is the entry point: it sets the serializer plug-in, renews the shared
 * serializer and then binds the services. The plug-in is set through a static manager and not
 * through the container, so it outlives the container and each installation replaces it. JSON
 * passes through WithoutNullMembers in both directions.
 */
#include "game/Network/PlayFabNetworkInstaller.h"

#include "game/Analytics/IService.h"
#include "game/Config/DefaultDiskStore.h"
#include "game/Network/AccountManager/PlayFabManager.h"
#include "game/Network/BlossomBoosts/PlayFabAzureManager.h"
#include "game/Network/CachedRequestService/CachedRequestService.h"
#include "game/Network/PlayFabContainer.h"
#include "game/Network/PlayFabServices/KeyFetchers.h"
#include "game/Network/PlayFabWrappers/DataWrappers.h"
#include "game/Network/Rivivi/PlayFabAzureManager.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "game/Network/Voucher/PlayFabAzureManager.h"
#include "game/SaveSystem/Encryption/ICipher.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Network {

// Drops null members of objects at every depth, but keeps null array elements so that positions do
// not shift. For example {"a":null,"b":[null,{"c":null}]} becomes {"b":[null,{}]}: an object left
// empty stays.
Model::Json::Value WithoutNullMembers(Model::Json::Value value) {
    // Members are moved, never copied: each level is handed down once.
    if (value.is_object()) {
        Model::Json::Value out = Model::Json::Value::object();
        for (auto& [key, member] : value.items())
            if (!member.is_null())
                out[key] = WithoutNullMembers(std::move(member));
        return out;
    }
    if (value.is_array())
        for (auto& element : value)
            element = WithoutNullMembers(std::move(element));
    return value;
}

std::string PlayFabSerializerPlugin::SerializeObject(const Platform::Backend::Json& value) {
    // The parameter is taken by value, so the caller's object is copied once here and stays whole
    // while the copy is taken apart.
    auto text = WithoutNullMembers(value).dump();
    if (logEnabled_)
        Platform::Core::Console::Log("Serialized: " + text);
    return text;
}

// After this a null member and an absent one look the same to readers. JSON carried inside a
// string value, as the configuration keys are, is just text here and keeps its nulls.
Platform::Backend::Json PlayFabSerializerPlugin::DeserializeObject(const std::string& text) {
    if (logEnabled_)
        Platform::Core::Console::Log("Deserializing: " + text);
    return WithoutNullMembers(Platform::JsonInput::ParseOrdered(text));
}

// Makes a serializer at once, so the pointer is set even before InstallBindings runs.
PlayFabNetworkInstaller::PlayFabNetworkInstaller() : jsonSerializer_(std::make_shared<JsonSerializer>()) {}

void PlayFabNetworkInstaller::InstallPlayFabPlugins() {
    Platform::Backend::PluginManager::SetSerializerPlugin(std::make_shared<PlayFabSerializerPlugin>(), "");
}

void PlayFabNetworkInstaller::SetupSerializer() {
    // The shared serializer's settings are fixed by its type; a fresh one per installation.
    jsonSerializer_ = std::make_shared<JsonSerializer>();
}

void PlayFabNetworkInstaller::InstallBindings(Platform::DI::Container& c) {
    namespace DI = Platform::DI;
    InstallPlayFabPlugins();
    // Must come before the binding below, which would otherwise hand out the constructor's
    // serializer while this object holds a newer one.
    SetupSerializer();
    c.Bind<JsonSerializer>().FromInstance(jsonSerializer_);
    // Bound as a tickable too, so that the container's Tick drives it; the two key fetchers below
    // need the same.
    c.Bind<AccountManager::IManager, DI::ITickable>().To<AccountManager::PlayFabManager>();
    c.Bind<PlayFabWrappers::IGetTitleData>().To<PlayFabWrappers::GetTitleData>();
    c.Bind<PlayFabWrappers::IGetUserData>().To<PlayFabWrappers::GetUserData>();
    c.Bind<PlayFabServices::ITitleKeyFetcher, DI::ITickable>()
        .To<PlayFabServices::DefaultTitleKeyFetcher>()
        .WithArguments(keyFetchDelay);
    c.Bind<PlayFabServices::IUserKeyFetcher, DI::ITickable>()
        .To<PlayFabServices::DefaultUserKeyFetcher>()
        .WithArguments(keyFetchDelay);
    c.Bind<CachedRequestService::IManager>().To<CachedRequestService::DefaultManager>();
    // The feature clients; the blossom-boost client takes the friends client as its own class.
    c.Bind<Social::IManager, Social::PlayFabAzureManager>().To<Social::PlayFabAzureManager>();
    c.Bind<Rivivi::IManager>().To<Rivivi::PlayFabAzureManager>();
    c.Bind<BlossomBoosts::IManager>().To<BlossomBoosts::PlayFabAzureManager>();
    c.Bind<Voucher::IManager>().To<Voucher::PlayFabAzureManager>();
    BindSocialFacade(c);
    c.Bind<Config::IDiskStore>().To<Config::DefaultDiskStore>();
    // These fill the constructor's first five parameters by position, and the rest are resolved
    // from its Dependencies list. Three of them are strings, so a swapped pair would still
    // compile.
    c.Bind<Config::IContainer>().To<Config::PlayFabContainer>().WithArguments(
        loginTimeout, configTitleKey, configUserKey, experimentTitleKeyPrefix, experimentTitleKeyNumber);
}

} // namespace Orvane::Tessary::Network
