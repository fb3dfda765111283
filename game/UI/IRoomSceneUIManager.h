#pragma once
// IRoomSceneUIManager: the room scene's interface controller, as the screens over the room reach it.
//   CloseAllPopUps             removes every object over the room scene's interface canvas from the
//                              third child on (the dialogues among them), keeping the first two
//   DisplayPegStatus           shows the filled or the empty snapshot peg
//   DisplayFirstSnapDialogue   the dialogue after the first snapshot
//   SwitchToSettingsScene      loads "SettingsScene" (the account prompt's make-account button)
//   DisplayNotNowInformationDialogue   the information for a player who declines the account prompt
//   OpenRoom                   the open room's controller, or null when no room is open (set by the
//                              room's controller when it starts)

class IRoomSceneUIManager {
public:
    virtual ~IRoomSceneUIManager() = default;
    virtual void CloseAllPopUps() = 0;
    virtual void DisplayPegStatus() = 0;
    virtual void DisplayFirstSnapDialogue() = 0;
    virtual void SwitchToSettingsScene() = 0;
    virtual void DisplayNotNowInformationDialogue() = 0;

    static inline IRoomSceneUIManager* (*OpenRoom)() = nullptr;
    static IRoomSceneUIManager* Current() { return OpenRoom ? OpenRoom() : nullptr; }
};
