#pragma once
// Woodlands::ExplorationSections: the woodlands map's sections by id, each with its title and picture,
// used to show a woodlands exploration reward. The shipped sections (assets/woodlands/Sections.json)
// bind themselves in the project context ahead of the reward service, which binds an empty list only
// when none is bound.

#include "platform/Assets/Loader.h"
#include "platform/DI/Interfaces.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::Woodlands {

class ExplorationSections final : public Platform::DI::Installer,
                                  public std::enable_shared_from_this<ExplorationSections> {
public:
    struct Section {
        int32_t sectionId = 0;
        std::string title;
        Platform::Assets::AssetReference image;
    };

    ExplorationSections() = default;
    explicit ExplorationSections(std::vector<Section> sections) : sections_(std::move(sections)) {}

    // {"sections": [{"sectionId", "title", "image"}, ...]}; throws std::runtime_error naming the fault.
    static std::shared_ptr<ExplorationSections> Parse(std::string_view text);
    // The shipped sections; a file that does not read is logged and gives none.
    static std::shared_ptr<ExplorationSections> Shipped();

    // By id, built on first use; of two sections with one id the first is kept.
    const std::map<int32_t, Section>& Sections() const {
        if (!byId_) {
            byId_.emplace();
            for (const auto& section : sections_)
                byId_->emplace(section.sectionId, section);
        }
        return *byId_;
    }

    void InstallBindings(Platform::DI::Container& container) override;

private:
    std::vector<Section> sections_;
    mutable std::optional<std::map<int32_t, Section>> byId_;
};

} // namespace Orvane::Tessary::Woodlands
