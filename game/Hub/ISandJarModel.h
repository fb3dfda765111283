#pragma once
// ISandJarModel: the emotion words and the player's sand jar (`GameManager::JarModel`), made from the
// category text, the word-detail text and the jar text, in that order. Its operations land with the
// emotion-words activity.

class ISandJarModel {
public:
    virtual ~ISandJarModel() = default;
};
