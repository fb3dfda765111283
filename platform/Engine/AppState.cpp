#include "platform/Engine/AppState.h"

#include <map>

namespace Platform::Engine::Detail {

namespace {
// The Ref reads as empty once the holder is destroyed with its application, so an application made
// later at the same address gets a fresh holder.
std::map<const Application*, Ref<AppStateHolder>>& Holders() {
    static std::map<const Application*, Ref<AppStateHolder>> holders;
    return holders;
}
} // namespace

AppStateHolder* FindHolder(const Application& app) {
    auto it = Holders().find(&app);
    if (it == Holders().end() || !it->second || it->second->IsDestroyPending())
        return nullptr;
    return it->second.Get();
}

AppStateHolder& HolderOf(Application& app) {
    auto& ref = Holders()[&app];
    if (!ref) {
        GameObject& o = app.NewObject(app.Scenes().PersistentScene(), "AppState", nullptr);
        ref = Ref<AppStateHolder>(&o.AddComponent<AppStateHolder>());
    }
    return *ref;
}

} // namespace Platform::Engine::Detail
