// reply_body: a reply's body as the backend client deserializes it (the game's serializer plug-in,
// and the plain one). A body either reads or is refused with a parse error; what the game's plug-in
// reads holds no null member at any depth, and it serializes and deserializes again to the same tree.
#include "fuzz/FuzzTarget.h"

#include "game/Network/PlayFabNetworkInstaller.h"
#include "platform/Backend/Serializer.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {
constexpr const char* Name = "reply_body";
using Platform::Backend::Json;

bool HasNullMember(const Json& root) {
    std::vector<const Json*> pending{&root};
    while (!pending.empty()) {
        const Json* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            for (const auto& [key, member] : node->items()) {
                if (member.is_null())
                    return true;
                pending.push_back(&member);
            }
        } else if (node->is_array()) {
            for (const auto& element : *node)
                pending.push_back(&element);
        }
    }
    return false;
}
} // namespace

TESSARY_FUZZ_TARGET(ReplyBody) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Orvane::Tessary::Network::PlayFabSerializerPlugin plugin;
    Json read;
    try {
        read = plugin.DeserializeObject(body);
    } catch (const nlohmann::json::exception&) {
        try {
            Platform::Backend::PlainSerializerPlugin().DeserializeObject(body);
        } catch (const nlohmann::json::exception&) {
            return 0;
        }
        TessaryFuzz::Fail(Name, "the plain serializer reads a body the game's refuses");
    }
    TessaryFuzz::Check(!HasNullMember(read), Name, "a null member survived deserializing");
    const std::string written = plugin.SerializeObject(read);
    Json again;
    try {
        again = plugin.DeserializeObject(written);
    } catch (const nlohmann::json::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a body it serialized itself does not read: ") + e.what());
    }
    TessaryFuzz::Check(again == read, Name, "a body reads back different: " + written);
    return 0;
}
