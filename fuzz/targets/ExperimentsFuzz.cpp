// experiments: "ExperimentSaveData.json" as the experiment groups read it when made, and the backend's
// treatment assignment ("Treatment" as the offline title keeps it) that the groups take once the
// player is logged in. The input is the file, a zero byte, then the assignment's JSON. The file either
// loads or is moved aside as it was (never written over); making the groups never throws; a group,
// once given, never changes, and the file written reads back to the same groups and sources.
#include "fuzz/FuzzTarget.h"
#include "game/Network/AccountManager/TitleAccountsTestSupport.h"

#include "game/Analytics/RecordingService.h"
#include "game/PlayerState/PlayFabExperiments.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Backend/LocalTitleTreatment.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>

namespace {
constexpr const char* Name = "experiments";
using Orvane::Tessary::PlayerState::PlayFabExperiments;
namespace Backend = Platform::Backend;
constexpr const char* CustomId = "fuzz-device";

// Every variable the groups know, with its group and where it came from.
using Groups = std::map<std::string, std::pair<uint32_t, int>>;
Groups GroupsOf(PlayFabExperiments& experiments) {
    Groups out;
    for (const auto& d : PlayFabExperiments::BackendDefaults())
        if (auto source = experiments.SourceOf(d.Variable))
            out[d.Variable] = {experiments.GroupForVariable(d.Variable), static_cast<int>(*source)};
    for (const auto& d : PlayFabExperiments::LocalDefaults())
        if (auto source = experiments.SourceOf(d.Variable))
            out[d.Variable] = {experiments.GroupForVariable(d.Variable), static_cast<int>(*source)};
    return out;
}
} // namespace

TESSARY_FUZZ_TARGET(Experiments) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    folder.Reset();
    TessaryFuzz::Input in(data, size);
    const std::string file = in.TakeUntil(std::string_view("\0", 1));
    const std::string treatment = in.RestText();
    folder.Write(PlayFabExperiments::FileName, file);
    const auto path = folder.File(PlayFabExperiments::FileName);
    auto aside = path;
    aside += ".unreadable";

    Platform::Async::Scheduler scheduler;
    auto title =
        std::make_shared<Backend::LocalTitle>(Backend::LocalTitle::Options{std::nullopt, false, nullptr});
    std::vector<std::string> variants;
    std::vector<Backend::TreatmentVariable> variables;
    bool assignment = false;
    try {
        Backend::Detail::TreatmentFromJson(Platform::JsonInput::ParseOrdered(treatment), variants, variables);
        title->SetTreatment(variants, variables);
        assignment = true;
    } catch (const std::exception&) {
    }
    auto accounts =
        std::make_shared<Orvane::Tessary::Network::AccountManager::Testing::TitleAccounts>(*title);
    auto analytics = std::make_shared<Orvane::Tessary::Analytics::RecordingService>();
    auto telemetry = std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();

    std::shared_ptr<PlayFabExperiments> experiments;
    try {
        experiments =
            std::make_shared<PlayFabExperiments>(folder.Path(), accounts, title, analytics, telemetry);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("the groups cannot be made: ") + e.what());
    }
    const bool movedAside = Platform::Files::Exists(aside);
    if (movedAside)
        TessaryFuzz::Check(Platform::Files::ReadAllText(aside).value_or("") == file, Name,
                           "the unreadable file was not kept as it was");
    const Groups before = GroupsOf(*experiments);

    if (assignment) {
        title->CreateAccount(CustomId);
        bool loggedIn = false;
        title->LoginWithCustomID(
            {CustomId, false, std::nullopt}, [&](const Backend::LoginResult&) { loggedIn = true; }, nullptr);
        for (int frame = 0; frame < 100 && !experiments->Ready(); ++frame) {
            scheduler.Tick(1.0 / 60, 1.0 / 60);
            experiments->Tick();
        }
        TessaryFuzz::Check(loggedIn && experiments->Ready(), Name,
                           "the assignment never made the groups ready");
    }
    const Groups after = GroupsOf(*experiments);
    for (const auto& [variable, group] : before)
        TessaryFuzz::Check(after.at(variable).first == group.first, Name,
                           "a group changed once given: " + variable);

    PlayFabExperiments again(folder.Path(), accounts, title, analytics, telemetry);
    auto asideAgain = aside;
    asideAgain += ".1";
    TessaryFuzz::Check(Platform::Files::Exists(aside) == movedAside && !Platform::Files::Exists(asideAgain),
                       Name, "a file the groups wrote themselves was moved aside");
    TessaryFuzz::Check(GroupsOf(again) == after, Name, "the groups read back differ from the ones written");
    return 0;
}
