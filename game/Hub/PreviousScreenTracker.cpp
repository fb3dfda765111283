/*
 * Adds and removes at the vector's back, so names come out newest first, each one once.
 */
#include "game/Hub/PreviousScreenTracker.h"

void PreviousScreenTracker::AddToPreviousScreens(std::string screenName) {
    screens_.push_back(std::move(screenName));
}

std::string PreviousScreenTracker::LastScreen() {
    if (screens_.empty())
        return "";
    std::string last = std::move(screens_.back());
    screens_.pop_back();
    return last;
}
