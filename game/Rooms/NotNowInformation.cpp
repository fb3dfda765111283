#include "game/Rooms/NotNowInformation.h"

#include "game/UI/ClassicTemplates.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/UI/MessageDialogues.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

namespace Orvane::Tessary::Rooms {

Platform::Engine::Template NotNowInformationTemplate() {
    const Platform::Engine::Template information = UI::ClassicTemplates::Shipped().InformationDialogue;
    return Platform::Engine::Template("NotNowInformation", [information](Platform::Engine::GameObject& root) {
        information.Build(root);
        if (auto* dialogue = root.GetComponent<LoadInformationDialoguePopUp>();
            dialogue && dialogue->DescriptionText)
            dialogue->DescriptionText->GetGameObject()
                .AddComponent<Platform::Engine::UI::LocalizedText>()
                .SetReference("Account", "PromptNotNowInformation");
    });
}

} // namespace Orvane::Tessary::Rooms
