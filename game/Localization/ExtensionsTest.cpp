/*
 * Checks how typed variables of a localized text are created, found again and refused when the
 * type differs, using one label whose string has two placeholders.
 */
#include "game/Localization/Extensions.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Orvane::Tessary::Localization {
namespace {

namespace Engine = Platform::Engine;

class LocalizationExtensions : public ::testing::Test {
protected:
    // The project context is left without string tables, so the label gets them by hand, and
    // before SetReference, so that the reference has tables to resolve against.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-localization-extensions";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
        // A project context without tables: the test hands its own to the component.
        app_->SetProjectContextBuilder([](Engine::ProjectContext&) {});
        app_->EnsureProjectContext();
        auto tables = std::make_shared<Platform::Localization::StringTables>();
        tables->Add("en", "UI", "Greeting", "Hello {name}, {count} new");
        Engine::GameObject& o = app_->CreateGameObject("Label");
        text_ = &o.AddComponent<Engine::UI::Text>();
        localized_ = &o.AddComponent<Engine::UI::LocalizedText>();
        localized_->SetStringTables(tables);
        localized_->SetReference("UI", "Greeting");
    }
    void TearDown() override {
        // The application goes first, so that it no longer exists when its directory is deleted.
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
    Engine::UI::Text* text_ = nullptr;
    Engine::UI::LocalizedText* localized_ = nullptr;
};

// Creating "count" must redraw the text by itself, with the int's initial 0; "{name}" has no
// variable and stays as written.
TEST_F(LocalizationExtensions, CreatesTheMissingVariableAndRefreshesTheText) {
    int& count = Extensions::GetOrCreateVariable<int>(*localized_, "count");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(text_->GetText(), "Hello {name}, 0 new");
    count = 3;
    // Equal addresses prove that the second call finds the stored variable instead of adding or
    // replacing one.
    EXPECT_EQ(&Extensions::GetOrCreateVariable<int>(*localized_, "count"), &count) << "the same variable";
}

// Asks for an existing int as a string. The message is compared whole, including the wire-style
// type names "int" and "text" rather than C++ ones, and the variable must survive the failed call
// with its value 0.
TEST_F(LocalizationExtensions, AVariableOfAnotherTypeIsAnInvalidCast) {
    Extensions::GetOrCreateVariable<int>(*localized_, "count");
    try {
        Extensions::GetOrCreateVariable<std::string>(*localized_, "count");
        FAIL() << "no error";
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(),
                     "Tried to get variable 'count' but it exists with the wrong type (int)! Correct the "
                     "type to text or delete the existing variable and try again");
    }
    EXPECT_EQ(std::get<int>(*localized_->StringReference().FindVariable("count")), 0) << "left as it was";
}

} // namespace
} // namespace Orvane::Tessary::Localization
