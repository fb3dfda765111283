#pragma once
// Scene: a loaded set of root objects, with the scene's DI context once its SceneContext has run.
// Scenes are made by the SceneManager; unloading one destroys every object in it.

#include <memory>
#include <string>
#include <vector>

namespace Platform::DI {
class Container;
}

namespace Platform::Engine {

class Application;
class GameObject;
class SceneContext;

class Scene {
public:
    Scene(Application& app, std::string name) : app_(&app), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Application& App() const { return *app_; }
    bool IsLoaded() const { return loaded_; }

    // A new root object of this scene.
    GameObject& CreateGameObject(std::string name);
    const std::vector<GameObject*>& RootObjects() const { return roots_; }

    // The scene's context (null until its SceneContext has been built, or when it has none).
    SceneContext* Context() const { return context_; }
    std::shared_ptr<DI::Container> Container() const;

private:
    friend class Application;
    friend class SceneManager;
    friend class Transform;
    friend class SceneContext;
    Application* app_;
    std::string name_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
    SceneContext* context_ = nullptr;
};

} // namespace Platform::Engine
