#include "dev/DevScenes.h"

#include "dev/AccountScreensGallery.h"
#include "dev/BackendTestPanels.h"
#include "dev/DialogueGallery.h"
#include "dev/ErrorsGallery.h"
#include "dev/GratitudeGallery.h"
#include "dev/PanZoomGallery.h"
#include "dev/RewardsGallery.h"
#include "dev/RuntimePlantGallery.h"
#include "dev/ScreensGallery.h"
#include "dev/ShareGallery.h"
#include "dev/StoreGallery.h"
#include "dev/StoryGallery.h"
#include "dev/TutorialPiecesGallery.h"
#include "dev/WidgetGallery.h"
#include "platform/Engine/Application.h"

namespace Orvane::Tessary::Dev {

void RegisterDevScenes(Platform::Engine::Application& app) {
    RegisterWidgetGallery(app.Scenes());
    RegisterPanZoomGallery(app.Scenes());
    RegisterScreensGallery(app.Scenes());
    RegisterRewardsGallery(app.Scenes());
    RegisterErrorsGallery(app.Scenes());
    RegisterGratitudeGallery(app.Scenes());
    RegisterShareGallery(app.Scenes());
    RegisterTutorialPiecesGallery(app.Scenes());
    RegisterRuntimePlantGallery(app.Scenes());
    RegisterDialogueGallery(app.Scenes());
    RegisterStoryGallery(app.Scenes());
    RegisterStoreGallery(app.Scenes());
    RegisterBackendTestPanels(app.Scenes());
    RegisterAccountScreensGallery(app.Scenes());
}

} // namespace Orvane::Tessary::Dev
