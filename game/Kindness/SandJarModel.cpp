/*
 * Holds the jars behind the view and decides which community jars a visit shows. Pours and resets
 * go to PlayerJar, which saves through the shared saver. Community text is parsed into
 * CommunityJars, a few indexes are drawn into chosen_, and position_ moves along chosen_, not
 * along the full list.
 */
#include "game/Kindness/SandJarModel.h"

#include "game/Kindness/EmotionText.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Core/Random.h"

#include <algorithm>

SandJarModel::SandJarModel(const std::string& categoryText, const std::string& detailText,
                           const std::string& jarText, SandJar::Saver saver)
    : Factory(categoryText, detailText), saver_(std::move(saver)) {
    // Has to be settled before the jar is built, since building it saves at once.
    if (!saver_)
        saver_ = [](const std::string& text) { SaveAndLoadData::SaveSandJar(text); };
    PlayerJar = std::make_unique<SandJar>(jarText, Factory, saver_);
}

int SandJarModel::AddWordToPlayerJar(const std::shared_ptr<EmotionWord>& word) {
    return PlayerJar->AddWordToJar(word);
}

void SandJarModel::ResetPlayerJar(const std::string& jarText) {
    // The old jar is destroyed, so references to it end here.
    PlayerJar = std::make_unique<SandJar>(jarText, Factory, saver_);
}

void SandJarModel::AddCommunityJarContent(const std::string& communityText) {
    CommunityJars.clear();
    for (const std::string& line : Kindness::SplitText(communityText, '\n')) {
        if (Kindness::TrimText(line).empty())
            continue;
        if (auto jar = CommunityJar::FromLine(line))
            CommunityJars.push_back(std::move(*jar));
    }
    // Up to three different jars, each drawn from the ones not chosen yet.
    std::vector<int> left;
    for (int i = 0; i < static_cast<int>(CommunityJars.size()); ++i)
        left.push_back(i);
    chosen_.clear();
    while (!left.empty() && static_cast<int>(chosen_.size()) < CommunityJarsShown) {
        // From {0, 1, 2, 3} a pick of 1 chooses jar 1 and leaves {0, 2, 3}, so no jar comes twice.
        const int pick = Platform::Core::Random::Range(0, static_cast<int>(left.size()));
        chosen_.push_back(left[pick]);
        left.erase(left.begin() + pick);
    }
    position_ = 0;
}

const CommunityJar* SandJarModel::GetCurrentCommunityJar() const {
    if (chosen_.empty())
        return nullptr;
    // The pointer is good until the community text is set again.
    return &CommunityJars[chosen_[position_]];
}

void SandJarModel::MoveToNextOrPreviousCommunityJar(int step) {
    // With nothing drawn, last is 0, which keeps the clamp range valid.
    const int last = std::max(0, static_cast<int>(chosen_.size()) - 1);
    position_ = std::clamp(position_ + step, 0, last);
}

bool SandJarModel::NextMoveBoundaryReached(int step) const {
    if (chosen_.empty())
        return false;
    if (step < 0)
        return position_ > 0;
    return position_ < static_cast<int>(chosen_.size()) - 1;
}
