/*
 * Publishes the first gratitude controller to wake as the static instance through which the
 * close-up reaches the activity.
 */
#include "game/Plants/GratitudeDisplayManager.h"

#include "platform/Engine/GameObject.h"

Platform::Engine::Ref<GratitudeDisplayManager> GratitudeDisplayManager::instance;

void GratitudeDisplayManager::Awake() {
    // A controller that wakes while another is still referenced leaves it in place, so calls
    // already going to that one do not switch to the newcomer.
    if (!instance)
        instance = this;
}

void GratitudeDisplayManager::OpenGratitudeExplanationUI(Platform::Engine::GameObject&) {}
void GratitudeDisplayManager::OpenGratitudeTopUI(Platform::Engine::GameObject&) {}
void GratitudeDisplayManager::OpenGratitudeFinishWateringUI(Platform::Engine::GameObject&) {}
void GratitudeDisplayManager::OpenGratitudeCommunityMessageUI(Platform::Engine::GameObject&) {}
void GratitudeDisplayManager::OpenGratitudeCommunityTutorialUI(Platform::Engine::GameObject&,
                                                               Platform::Engine::GameObject&) {}
void GratitudeDisplayManager::SaveGratitudeMessage() {}
void GratitudeDisplayManager::DestroyAllGratitudeUI() {}
void GratitudeDisplayManager::DestroyTopGratitudeUI() {}
