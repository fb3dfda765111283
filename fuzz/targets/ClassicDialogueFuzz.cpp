// classic_dialogue: the classic "DialogueSaveData.dat" as the dialogue data's migration reads it. The
// first byte says whether the rest is the file's bytes (raw) or its text below the classic cipher. A
// file either gives the seen node names or raises; the names migrate into a dialogue object that saves
// and loads again with the same nodes.
#include "fuzz/FuzzTarget.h"

#include "game/Dialogue/ClassicDialogueReader.h"
#include "game/Dialogue/SaveDataV1.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Storage/Serialization.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "classic_dialogue";
using namespace Orvane::Tessary;
} // namespace

TESSARY_FUZZ_TARGET(ClassicDialogue) {
    static const TessaryFuzz::ScratchFolder folder("classic-dialogue");
    SaveSystem::Constants::Init(folder.Path()); // every input: other code of a test run may move it
    folder.Reset();

    TessaryFuzz::Input in(data, size);
    const bool belowCipher = in.Byte() & 1;
    const auto path = Dialogue::SaveDataV1::ClassicPath();
    if (belowCipher) {
        if (in.Rest().empty())
            return 0;
        SaveSystem::Classic::ClassicCipher::EncryptBytesToFile(path, in.Rest());
    } else {
        folder.Write(path.filename().string(), in.Rest());
    }

    std::vector<std::string> nodes;
    try {
        nodes = Dialogue::ClassicDialogueReader().LoadSeenNodes(path);
    } catch (const std::exception&) {
        return 0;
    }
    Dialogue::SaveDataV1 object;
    TessaryFuzz::Check(object.DoesClassicDataExist(), Name, "the classic file is not found");
    object.MigrateFromClassicData();
    for (const auto& node : nodes)
        TessaryFuzz::Check(object.WasNodeSeen(node), Name, "a migrated node is not seen: " + node);
    std::string saved;
    Dialogue::SaveDataV1 again;
    try {
        auto bytes = SaveSystem::Storage::SerializeForSave(object);
        saved.assign(bytes.begin(), bytes.end());
        SaveSystem::Storage::PopulateFromText(again, saved);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("migrated nodes do not save and load: ") + e.what());
    }
    TessaryFuzz::Check(again.SeenNodes() == object.SeenNodes(), Name,
                       "migrated nodes load different: " + saved);
    return 0;
}
