#pragma once
// SandJarModel (`GameManager::JarModel`): the emotion vocabulary, the player's jar (saved to
// "SandJar.dat" whenever it changes) and the community jars of a visit to the jar viewer.
//
// Community jars: the lines of the community text that hold 14 fields, in order; up to three
// different ones are drawn for a visit (every jar there is when there are fewer). The current
// position starts at 0 and moves within the drawn ones.

#include "game/Hub/ISandJarModel.h"
#include "game/Kindness/EmotionWordFactory.h"
#include "game/Kindness/SandJar.h"

#include <memory>
#include <string>
#include <vector>

class SandJarModel final : public ISandJarModel {
public:
    static constexpr int CommunityJarsShown = 3;

    // Builds the vocabulary, then the player's jar (which saves its text at once). `saver` takes the
    // jar text; the classic "SandJar.dat" when not given.
    SandJarModel(const std::string& categoryText, const std::string& detailText, const std::string& jarText,
                 SandJar::Saver saver = {});

    EmotionWordFactory Factory;
    std::unique_ptr<SandJar> PlayerJar;
    std::vector<CommunityJar> CommunityJars;

    int AddWordToPlayerJar(const std::shared_ptr<EmotionWord>& word);
    void ResetPlayerJar(const std::string& jarText);

    void AddCommunityJarContent(const std::string& communityText);
    // The jar at the current position; null when there are no community jars.
    const CommunityJar* GetCurrentCommunityJar() const;
    void MoveToNextOrPreviousCommunityJar(int step);
    // False when the position is already at the end in that direction.
    bool NextMoveBoundaryReached(int step) const;
    int CurrentPosition() const { return position_; }
    // The jars drawn for the visit, as indexes into CommunityJars.
    const std::vector<int>& ChosenPositions() const { return chosen_; }

private:
    SandJar::Saver saver_;
    std::vector<int> chosen_;
    int position_ = 0;
};
