#pragma once
// The client's body serializer. Every request body is written through SerializeObject and every
// reply read through DeserializeObject, so the installed plug-in fixes the wire form of all
// traffic. One plug-in is installed per process (an empty instance name is the default one).

#include "platform/Backend/Types.h"
#include "platform/Core/JsonInput.h"

#include <memory>
#include <string>

namespace Platform::Backend {

class ISerializerPlugin {
public:
    virtual ~ISerializerPlugin() = default;
    virtual std::string SerializeObject(const Json& value) = 0;
    virtual Json DeserializeObject(const std::string& text) = 0;
};

// Compact text, members in the order given, nothing left out.
class PlainSerializerPlugin final : public ISerializerPlugin {
public:
    std::string SerializeObject(const Json& value) override { return value.dump(); }
    Json DeserializeObject(const std::string& text) override { return JsonInput::ParseOrdered(text); }
};

class PluginManager {
public:
    // Installs `plugin` as the serializer; nullptr returns to the plain one.
    static void SetSerializerPlugin(std::shared_ptr<ISerializerPlugin> plugin,
                                    const std::string& instanceName = "");
    static std::shared_ptr<ISerializerPlugin> GetSerializerPlugin(const std::string& instanceName = "");
};

} // namespace Platform::Backend
