// The friendship garden through the program: garden.play on a player "Ana" past the tutorial whose
// friend Ben grows a tulip at spot 2, on the offline title with its friends and watering functions,
// at 14:37 local time. Afterwards the watering is on the device's record and the title's, and the
// card offers the next one at 03:00 PM.
#include "game/Bootstrap/DeviceClock.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/Network/BlossomBoosts/PlayFabAzureManager.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "platform/Core/Clock.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
namespace Net = Orvane::Tessary::Network;

class GardenPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // One account of the title file with its friend code, nickname and flower.
    struct GardenAccount {
        std::shared_ptr<Platform::Backend::LocalTitle> client;
        std::shared_ptr<Net::AccountManager::PlayFabManager> login;
        std::shared_ptr<Net::Social::PlayFabAzureManager> social;
        std::string code;
    };

    template <typename T>
    T Pump(Platform::Async::Task<T> task) {
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i)
            scheduler_.Tick(1.0 / 60, 1.0 / 60);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.GetResult();
    }

    GardenAccount Join(std::shared_ptr<Platform::Backend::LocalTitle> client, const std::string& customId,
                       const std::string& nickname, const std::string& flower) {
        GardenAccount a;
        a.client = client;
        a.login = std::make_shared<Net::AccountManager::PlayFabManager>(
            client, std::make_shared<Net::Testing::FakeAccountSource>(customId), telemetry_,
            std::make_shared<Net::Testing::FakeDeviceIds>());
        a.social = std::make_shared<Net::Social::PlayFabAzureManager>(
            client, a.login, serializer_,
            std::make_shared<Orvane::Tessary::CachedRequestService::DefaultManager>());
        client->CreateAccount(customId);
        auto settings = Pump(a.social->GenerateFriendCode());
        a.code = settings ? settings->FriendCode.value_or("") : "";
        EXPECT_EQ(a.code.size(), 8u);
        EXPECT_TRUE(Pump(a.social->ChangeNickname(nickname)));
        Orvane::Tessary::Model::Social::Shared::SocialSettings wanted;
        wanted.ClippingType = flower;
        wanted.AllowReceiveFriendRequests = true;
        EXPECT_TRUE(Pump(a.social->SetSettings(wanted)));
        return a;
    }

    // The folder's title file with the title's functions (the serializer stays set until it is saved).
    std::shared_ptr<Platform::Backend::LocalTitle> OpenTitle() {
        Platform::Backend::PluginManager::SetSerializerPlugin(
            std::make_shared<Net::PlayFabSerializerPlugin>(), "");
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        options.Clock = std::make_shared<Platform::Core::ManualClock>(
            DateTime(2024, 5, 2, 14, 0, 0, 0, DateTimeKind::Local));
        auto title = std::make_shared<Platform::Backend::LocalTitle>(options);
        if (!Net::LocalFunctions::Install(*title, std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" /
                                                      "TitleSeed.json"))
            return nullptr;
        return title;
    }
    // The title file of the folder: the device's account without a garden name yet, in that group of
    // the reduced first-time flow when one is given.
    void WriteNewcomer(const std::string& reducedGroup = "") {
        auto title = OpenTitle();
        ASSERT_TRUE(title);
        title->CreateAccount(Orvane::Tessary::Bootstrap::Testing::TestCustomId);
        if (!reducedGroup.empty())
            title->SetTreatment({}, {{"E23_11_ReducedFriendshipGardenFtue", reducedGroup}});
        title->Save();
        Platform::Backend::PluginManager::SetSerializerPlugin(nullptr);
    }
    // The title file of the folder: Ana (the device's account) and her friend Ben at her spot 2; when
    // an effect is named, Ben has watered Ana with it and the sticker.
    void WriteFriendship(const std::string& benWatersWith = "",
                         std::optional<int32_t> sticker = std::nullopt) {
        auto title = OpenTitle();
        ASSERT_TRUE(title);
        auto ana = Join(title, Orvane::Tessary::Bootstrap::Testing::TestCustomId, "Ana", "rose");
        auto ben = Join(std::shared_ptr<Platform::Backend::LocalTitle>(title->OpenClient()),
                        "ben-garden-device", "Ben", "tulip");
        ASSERT_TRUE(Pump(ben.social->CreateFriendRequest(ana.code, 5)));
        ASSERT_TRUE(Pump(ana.social->AcceptFriendRequest(ben.code, 2)));
        if (!benWatersWith.empty()) {
            Net::BlossomBoosts::PlayFabAzureManager boosts(ben.social);
            auto watering = boosts.ApplyBlossomBoost(ana.code, benWatersWith, sticker);
            for (int i = 0; i < 600 && !watering.IsCompleted(); ++i)
                scheduler_.Tick(1.0 / 60, 1.0 / 60);
            ASSERT_TRUE(watering.IsCompletedSuccessfully());
        }
        benCode_ = ben.code;
        title->Save();
        Platform::Backend::PluginManager::SetSerializerPlugin(nullptr);
    }

    // Runs the shipped play script from the folder's "play" (its pictures land there) to its end.
    void RunShippedScript(const std::string& name, std::optional<DateTime> now = std::nullopt) {
        const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name;
        auto text = Platform::Files::ReadAllText(shipped);
        ASSERT_TRUE(text) << shipped;
        const auto scripts = folder_ / "play";
        std::filesystem::create_directories(scripts);
        Platform::Files::WriteAllText(scripts / name, *text);
        const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();
        HeadlessOptions options;
        options.dataDir = folder_;
        options.play = scripts / name;
        options.now = now;
        std::ostringstream out, err;
        ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
        EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    }

    Platform::Async::Scheduler scheduler_;
    std::shared_ptr<Orvane::Tessary::Telemetry::RecordingBackend> telemetry_ =
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();
    std::shared_ptr<Net::JsonSerializer> serializer_ = std::make_shared<Net::JsonSerializer>();
    std::string benCode_;
};

TEST_F(GardenPlay, AFriendsFlowerIsWateredWithAStickerOncePerHour) {
#ifndef TESSARY_DEV_TOOLS
    GTEST_SKIP() << "the clock of --now is a development tool";
#else
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteFriendship();
    ASSERT_FALSE(benCode_.empty());
    const auto scripts = folder_ / "play";
    RunShippedScript("garden.play", DateTime(2024, 5, 2, 14, 37, 0, 0, DateTimeKind::Local));
    for (const char* picture : {"garden.png", "garden-card.png", "garden-watered.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    // The card after the watering: its button is off and names the next hour.
    const std::string dump = Platform::Files::ReadAllText(scripts / "garden-watered.txt").value_or("");
    const auto button = dump.find("/WaterButton Image");
    ASSERT_NE(button, std::string::npos) << dump;
    EXPECT_NE(dump.find("interactable=false", button), std::string::npos) << dump.substr(button, 200);
    EXPECT_NE(dump.find("03:00 PM"), std::string::npos);

    // The device's record holds the watering of Ben at the moved clock's time.
    const std::string record = Platform::Files::ReadAllText(folder_ / "BlossomBoost.json").value_or("");
    EXPECT_NE(record.find("\"" + benCode_ + "\":\"2024-05-02T14:3"), std::string::npos) << record;
#endif
}

TEST_F(GardenPlay, AFriendsWateringPlaysOnTheNextVisitWithTheStickerOnTheirBed) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteFriendship("sparkles", 3);
    ASSERT_FALSE(benCode_.empty());
    const auto scripts = folder_ / "play";
    RunShippedScript("garden-boosts.play");
    for (const char* picture : {"garden-boosts-effect.png", "garden-boosts-bubble.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;
    const std::string bubble =
        Platform::Files::ReadAllText(scripts / "garden-boosts-bubble.txt").value_or("");
    EXPECT_NE(bubble.find("StickerImage"), std::string::npos) << bubble;
}

struct NewcomerRow {
    const char* name;
    const char* script;
    const char* reducedGroup;
    const char* picture;
    const char* typed;
};

class GardenNewcomer : public GardenPlay, public ::testing::WithParamInterface<NewcomerRow> {};

TEST_P(GardenNewcomer, TheFirstVisitAsksForANameAndTheTitleKeepsItAsTyped) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteNewcomer(GetParam().reducedGroup);
    RunShippedScript(GetParam().script);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "play" / GetParam().picture)) << GetParam().picture;
    const std::string title =
        Platform::Files::ReadAllText(folder_ / Platform::Backend::LocalTitle::DefaultFileName).value_or("");
    EXPECT_NE(title.find(std::string("\"") + GetParam().typed + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rows, GardenNewcomer,
                         ::testing::Values(NewcomerRow{"FirstTime", "garden-first-time.play", "",
                                                       "garden-first-time.png", "<b>Ana</b>"},
                                           NewcomerRow{"Reduced", "garden-first-time-reduced.play", "1",
                                                       "garden-first-time-reduced.png", "Ana"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
