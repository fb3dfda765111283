#pragma once
// Template: a named builder of a fresh object tree (the game's prefabs). The builder receives the new
// root object (a root, at the origin) and adds components and children to it; the values it gives
// the root's transform are the template's own world position and rotation.
// TemplateRegistry: templates by name.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Platform::Engine {

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Builder build)
        : data_(std::make_shared<Data>(Data{std::move(name), std::move(build)})) {}

    bool IsValid() const { return static_cast<bool>(data_); }
    const std::string& Name() const { return data_->name; }
    void Build(GameObject& root) const { data_->build(root); }

private:
    struct Data {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Data> data_;
};

class TemplateRegistry {
public:
    void Register(const std::string& name, Template::Builder build) {
        templates_[name] = Template(name, std::move(build));
    }
    bool Has(const std::string& name) const { return templates_.contains(name); }
    // Throws std::out_of_range naming the template when it was never registered.
    const Template& Get(const std::string& name) const {
        auto it = templates_.find(name);
        if (it == templates_.end())
            throw std::out_of_range("No template named '" + name + "'");
        return it->second;
    }

private:
    std::map<std::string, Template> templates_;
};

} // namespace Platform::Engine
