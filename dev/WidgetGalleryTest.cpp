#include "dev/WidgetGallery.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Orvane::Tessary::Dev::WidgetGallery;
using Platform::Core::Vector2;

namespace {

class StringsInstaller : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Platform::Localization::StringTables>().FromInstance(
            std::make_shared<Platform::Localization::StringTables>(Platform::Localization::StringTables::Load(
                std::filesystem::path(TESSARY_ASSETS_DIR) / "strings")));
    }
};

class WidgetGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-widget-gallery";
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
        app_->SetExceptionReporter(
            [this](std::exception_ptr, const std::string& where) { reported_.push_back(where); });
        app_->SetProjectContextBuilder(
            [](ProjectContext& p) { p.PlainInstallers.push_back(std::make_shared<StringsInstaller>()); });
        Orvane::Tessary::Dev::RegisterWidgetGallery(app_->Scenes());
        app_->Scenes().LoadScene(Orvane::Tessary::Dev::WidgetGallerySceneName);
        for (int i = 0; i < 3; ++i)
            app_->Tick(Gestures::FrameSeconds);
        Scene* scene = app_->Scenes().GetScene(Orvane::Tessary::Dev::WidgetGallerySceneName);
        ASSERT_NE(scene, nullptr);
        gallery_ = scene->RootObjects().at(0)->GetComponent<WidgetGallery>();
        ASSERT_NE(gallery_, nullptr);
    }
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The screen centre of a widget (the gallery's canvas is at scale 1 on the headless screen).
    static Vector2 Centre(const Component& c) {
        auto corners = c.GetComponent<RectTransform>()->GetWorldCorners();
        return (corners[0].XY() + corners[2].XY()) / 2;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
    WidgetGallery* gallery_ = nullptr;
    std::vector<std::string> reported_;
};

TEST_F(WidgetGalleryTest, EveryWidgetIsLaidOutInAColumnOnScreen) {
    EXPECT_EQ(gallery_->title->CurrentString(), "Widget gallery");
    const Component* column[] = {gallery_->button.Get(), gallery_->toggleA.Get(), gallery_->slider.Get(),
                                 gallery_->fill.Get(),   gallery_->input.Get(),   gallery_->scroll.Get(),
                                 gallery_->status.Get()};
    float previousTop = 2340;
    for (const Component* c : column) {
        ASSERT_NE(c, nullptr);
        auto corners = c->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_GE(corners[0].x, 0);
        EXPECT_LE(corners[2].x, 1080);
        EXPECT_GE(corners[0].y, 0) << c->GetGameObject().Name();
        EXPECT_LE(corners[2].y, previousTop) << c->GetGameObject().Name();
        previousTop = corners[0].y;
    }
    EXPECT_TRUE(reported_.empty());
}

TEST_F(WidgetGalleryTest, TapsADragAndTyping) {
    Gestures::Tap(*app_, Centre(*gallery_->button));
    Gestures::Tap(*app_, Centre(*gallery_->button));
    EXPECT_EQ(gallery_->presses, 2);
    EXPECT_EQ(gallery_->status->GetText(), "Pressed 2");

    Gestures::Tap(*app_, Centre(*gallery_->toggleB));
    EXPECT_TRUE(gallery_->toggleB->IsOn());
    EXPECT_FALSE(gallery_->toggleA->IsOn());

    auto corners = gallery_->slider->GetComponent<RectTransform>()->GetWorldCorners();
    float y = (corners[0].y + corners[1].y) / 2;
    float x0 = corners[0].x, width = corners[3].x - corners[0].x;
    Gestures::Drag(*app_, {x0 + width * 0.3f, y}, {x0 + width * 0.8f, y});
    EXPECT_FLOAT_EQ(gallery_->slider->Value(), 80);
    EXPECT_FLOAT_EQ(gallery_->fill->FillAmount(), 0.8f);

    auto* content = gallery_->scroll->content.Get();
    Vector2 inScroll = Centre(*gallery_->scroll);
    Gestures::Drag(*app_, inScroll, inScroll + Vector2{0, 300});
    EXPECT_GE(content->AnchoredPosition().y, 300); // and it glides on a little

    Gestures::Tap(*app_, Centre(*gallery_->input));
    Gestures::Type(*app_, "h\xC3\xA9llo\n");
    EXPECT_EQ(gallery_->input->GetText(), "h\xC3\xA9llo");
    EXPECT_EQ(gallery_->status->GetText(), "Typed h\xC3\xA9llo");
    EXPECT_TRUE(reported_.empty());
}

} // namespace
