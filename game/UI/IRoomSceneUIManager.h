#pragma once
// IRoomSceneUIManager: the room scene's interface controller, as the message dialogues reach it.
//   CloseAllPopUps   removes every object over the room scene's interface canvas from the third child
//                    on (the dialogues among them), keeping the first two

class IRoomSceneUIManager {
public:
    virtual ~IRoomSceneUIManager() = default;
    virtual void CloseAllPopUps() = 0;
};
