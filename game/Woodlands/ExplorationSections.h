#pragma once
// Woodlands::ExplorationSections: the woodlands map's sections by id, each with its title and picture,
// used to show a woodlands exploration reward. Bound empty in the project context until the woodlands
// scene gives it its sections.

#include "platform/Assets/Loader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Woodlands {

class ExplorationSections {
public:
    struct Section {
        int32_t sectionId = 0;
        std::string title;
        Platform::Assets::AssetReference image;
    };

    ExplorationSections() = default;
    explicit ExplorationSections(std::vector<Section> sections) : sections_(std::move(sections)) {}

    // By id, built on first use; of two sections with one id the first is kept.
    const std::map<int32_t, Section>& Sections() const {
        if (!byId_) {
            byId_.emplace();
            for (const auto& section : sections_)
                byId_->emplace(section.sectionId, section);
        }
        return *byId_;
    }

private:
    std::vector<Section> sections_;
    mutable std::optional<std::map<int32_t, Section>> byId_;
};

} // namespace Orvane::Tessary::Woodlands
