/*
 * Builds the object trees of the garden's friend screens in code. Most screen functions wrap a
 * callback in a Template, and the callback fills the root it is given; a follow-up screen is made
 * inside the callback of the screen that leads to it. Removing a friend runs from confirmation to
 * block-or-remove to blocked-and-reported, and a request row leads to rejecting and then to
 * reported. Buttons reach their controller by type on the screen's root, so the controller has to
 * be on the object passed to Calls. BuildRequestsCorner works directly on the scene's canvas
 * instead.
 */
#include "game/Multiplayer/FriendshipGarden/Requests/RequestScreens.h"

#include "game/Analytics/IService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/FriendControls.h"
#include "game/Multiplayer/FriendshipGarden/GardenContent.h"
#include "game/Multiplayer/FriendshipGarden/Requests/GardenButtons.h"
#include "game/Notification/ActionDot.h"
#include "game/Notification/HasIncomingFriendRequest.h"
#include "game/PlayerState/SimpleData.h"
#include "game/PlayerState/SimpleDataBinders.h"
#include "game/Social/IManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/SceneKit.h"
#include "platform/DI/SignalBus.h"
#include "platform/Device/Clipboard.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <functional>
#include <string>

namespace Orvane::Tessary::FriendshipGarden::RequestScreens {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr const char* Strings = GardenContent::StringTable;

namespace Kit = UI::SceneKit;
// A short name for the placing helper, called as object, anchor, position, size.
constexpr auto At = &Kit::Place;

// A plain text (never markup); localized when a key is given.
Text& Line(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
           Color colour, const char* key) {
    return Kit::Words(parent, name, position, size, fontSize, colour, Strings, key, Kit::Markup::Plain);
}

// A text showing one of the screen's keyed strings.
Text& Bound(GameObject& parent, const std::string& key, Vector2 position, Vector2 size, float fontSize,
            Color colour) {
    // The key names both the object and the value to show: "Nickname" gives an object called
    // "NicknameText". The null string key leaves the text unlocalized, so StringToUIText alone
    // supplies its content.
    Text& text = Line(parent, key + "Text", position, size, fontSize, colour, nullptr);
    text.GetGameObject().AddComponent<PlayerState::StringToUIText>(key);
    return text;
}

// Makes a button in the garden's look. Without onTap the caller is expected to add a component
// that handles the tap, as the copy, cancel and invite buttons do.
Button& Pill(GameObject& parent, const Look& look, const std::string& name, const char* key, Vector2 anchor,
             Vector2 position, Vector2 size, std::function<void()> onTap = {}) {
    Button& button = Kit::PillButton(parent, {look.button, look.textSize, Strings, Kit::Markup::Plain}, name,
                                     key, anchor, position, size);
    // An empty function is never registered. Nothing here keeps the handle that Add returns, hence
    // the Detach.
    if (onTap)
        button.OnClick.Add(std::move(onTap)).Detach();
    return button;
}

// A tap on the button calls the method of the component T found on the screen's root.
template <typename T>
std::function<void()> Calls(GameObject& root, void (T::*method)()) {
    // The root is held as a Ref and the component is looked up at each tap. A button can therefore
    // be wired before its controller is added, and a tap does nothing once either of them is gone.
    Ref<GameObject> at(&root);
    return [at, method] {
        if (auto* o = at.Get())
            if (auto* target = o->GetComponent<T>())
                (target->*method)();
    };
}

// A card of the garden's chain: the screen root, a backdrop that takes the garden's taps (none when
// the garden stays tappable), the panel and its close button.
GameObject& Card(GameObject& root, const Look& look, Vector2 size, const char* titleKey,
                 bool blocksGarden = true) {
    UI::DisplayableScreen::MakeScreenRoot(root);
    if (blocksGarden) {
        // Created before the panel, so it lies behind it and the panel's own buttons still get
        // their taps. An alpha of 0.01 leaves the garden visible.
        GameObject& shade = root.CreateChild("Shade");
        shade.AddComponent<RectTransform>().Stretch();
        shade.AddComponent<Image>().SetColor(Color{0, 0, 0, 0.01f});
    }
    GameObject& panel = root.CreateChild("Panel");
    // Anchored to the bottom centre and raised by half the height plus 80, so the lower edge stays
    // 80 above the bottom whatever the size: a height of 640 gives y = 400, one of 700 gives 430.
    At(panel, {0.5f, 0}, {0, size.y / 2 + 80}, size);
    auto& image = panel.AddComponent<Image>();
    image.SetColor(look.panel);
    image.cornerRadius = 48;
    if (titleKey)
        Line(panel, "Title", {0, size.y / 2 - 80}, {size.x - 200, 90}, look.titleSize, look.ink, titleKey)
            .SetBold(true);
    // AcceptScreen finds this button by the name "CloseButton" to leave planting mode as well. If
    // the name changes in one place only, closing that popup still hides it but no longer calls
    // Close on its controller.
    Button& close = Pill(panel, look, "CloseButton", "Close", {1, 1}, {-90, -70}, {120, 90});
    close.GetGameObject().AddComponent<UI::DisplayableScreen::HideScreen>();
    return panel;
}

// The common 980 by 640 card with title and body. The callback more adds what is special to a
// screen and runs last, so it can rely on the screen root, the panel and the close button being
// there.
GardenScreen Message(const Look& look, const char* name, const char* titleKey, const char* bodyKey,
                     std::function<void(GameObject& root, GameObject& panel)> more,
                     bool blocksGarden = true) {
    // Everything is captured by value because the template can run this after Message has
    // returned. The keys are kept as bare pointers, so callers must pass strings that live on,
    // such as literals.
    return GardenScreen(Template(name, [look, titleKey, bodyKey, more, blocksGarden](GameObject& root) {
        GameObject& panel = Card(root, look, {980, 640}, titleKey, blocksGarden);
        Line(panel, "Body", {0, 40}, {820, 200}, look.textSize, look.ink, bodyKey);
        if (more)
            more(root, panel);
    }));
}

// The reject and report popups of an incoming request.
GardenScreen ReportedScreen(const Look& look) {
    return Message(look, "RequestReportedScreen", "ReportedTitle", "ReportedBody",
                   [look](GameObject&, GameObject& panel) {
                       Bound(panel, "Nickname", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
                   });
}

// Offers plain rejection or rejection with a report. The controller sits on the root, where both
// buttons look for it, and it holds the screen shown once a report is made.
GardenScreen RejectScreen(const Look& look) {
    return Message(look, "RejectRequestScreen", "RejectTitle", "RejectBody",
                   [look](GameObject& root, GameObject& panel) {
                       Bound(panel, "FriendName", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
                       auto& reject = root.AddComponent<BlockRejectModalController>();
                       reject.blockConfirmedPopup = ReportedScreen(look);
                       // The two buttons share the lower edge: centres at -230 and 230 with a
                       // width of 420 cover -440 to -20 and 20 to 440, leaving a gap of 40 inside
                       // the 980 wide panel.
                       Pill(panel, look, "RejectOnlyButton", "RejectOnly", {0.5f, 0}, {-230, 110}, {420, 120},
                            Calls(root, &BlockRejectModalController::ProceedWithNormalRejection));
                       Pill(panel, look, "RejectAndReportButton", "RejectAndReport", {0.5f, 0}, {230, 110},
                            {420, 120}, Calls(root, &BlockRejectModalController::ReportBlockRequest));
                   });
}

// One entry of the request list. The row is its own root for Calls, so each pair of buttons acts
// on the FriendRequestDisplay of its own row.
Template RequestRow(const Look& look) {
    return Template("FriendRequestRow", [look](GameObject& row) {
        row.AddComponent<RectTransform>().SetSizeDelta({900, 150});
        // Repeats the height of the size delta for the list's vertical layout, which works from
        // preferred heights; change both together.
        row.AddComponent<LayoutElement>().preferredHeight = 150;
        auto& image = row.AddComponent<Image>();
        image.SetColor(Color{1, 1, 1, 0.7f});
        image.cornerRadius = 36;
        Text& name = Line(row, "RequesterName", {-200, 0}, {440, 120}, look.nameSize, look.ink, nullptr);
        name.SetBold(true);
        auto& display = row.AddComponent<FriendRequestDisplay>();
        // The name starts without a string key, and the display is given the text to write the
        // requester's name into.
        display.friendNameField = &name;
        display.confirmDenyPopup = RejectScreen(look);
        Pill(row, look, "AcceptButton", "AcceptRequest", {0.5f, 0.5f}, {145, 0}, {200, 110},
             Calls(row, &FriendRequestDisplay::AcceptRequest));
        Pill(row, look, "RejectButton", "RejectRequest", {0.5f, 0.5f}, {355, 0}, {200, 110},
             Calls(row, &FriendRequestDisplay::RejectRequest));
    });
}

// Last step of the removal chain. It opens no further screen: one button contacts support, the
// other confirms.
GardenScreen BlockedAndReportedScreen(const Look& look) {
    return Message(look, "BlockedAndReportedScreen", "BlockedTitle", "BlockedBody",
                   [look](GameObject& root, GameObject& panel) {
                       Bound(panel, "Nickname", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
                       root.AddComponent<FriendBlockedAndReportedConfirmation>();
                       Pill(panel, look, "ContactSupportButton", "ContactSupport", {0.5f, 0}, {-230, 110},
                            {420, 120}, Calls(root, &FriendBlockedAndReportedConfirmation::ContactSupport));
                       Pill(panel, look, "BlockedOkButton", "Ok", {0.5f, 0}, {230, 110}, {420, 120},
                            Calls(root, &FriendBlockedAndReportedConfirmation::Confirmed));
                   });
}

// Second step of the removal chain: drop the friend only, or block and report as well. The
// follow-up screen is handed to the controller, which both buttons call.
GardenScreen BlockOrRemoveScreen(const Look& look) {
    return Message(look, "BlockOrRemoveScreen", "BlockOrRemoveTitle", "BlockOrRemoveBody",
                   [look](GameObject& root, GameObject& panel) {
                       Bound(panel, "Nickname", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
                       root.AddComponent<FriendBlockConfirmation>().blockedAndReported =
                           BlockedAndReportedScreen(look);
                       Pill(panel, look, "RemoveOnlyButton", "RemoveOnly", {0.5f, 0}, {-230, 110}, {420, 120},
                            Calls(root, &FriendBlockConfirmation::OnDoRemoveDontBlock));
                       Pill(panel, look, "BlockAndReportButton", "BlockAndReport", {0.5f, 0}, {230, 110},
                            {420, 120}, Calls(root, &FriendBlockConfirmation::OnBlockAndReport));
                   });
}

// First step of the removal chain. Its only action button calls OnRemove, and the controller there
// holds the block-or-remove screen as the next one.
GardenScreen RemoveConfirmationScreen(const Look& look) {
    return Message(
        look, "RemoveFriendScreen", "RemoveTitle", "RemoveBody", [look](GameObject& root, GameObject& panel) {
            Bound(panel, "Nickname", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
            root.AddComponent<FriendRemoveConfirmation>().blockOrRemove = BlockOrRemoveScreen(look);
            Pill(panel, look, "ConfirmRemoveButton", "RemoveFriend", {0.5f, 0}, {0, 110}, {520, 120},
                 Calls(root, &FriendRemoveConfirmation::OnRemove));
        });
}

GardenScreen InviteScreen(const Look& look) {
    return Message(
        look, "InviteFriendScreen", "InviteTitle", "InviteBody", [look](GameObject&, GameObject& panel) {
            Text& code = Line(panel, "OwnFriendCode", {0, 170}, {800, 80}, look.nameSize, look.ink, nullptr);
            code.SetBold(true);
            // The text is wired explicitly, so SetFriendCodeToText doesn't have to search its own
            // object. It fills the text in its Start, which is why the line above passes no string
            // key.
            code.GetGameObject().AddComponent<SetFriendCodeToText>().text = &code;
            // No onTap is given, since CopyFriendCodeButton is itself a click listener on the
            // button's object.
            Pill(panel, look, "CopyCodeButton", "CopyCode", {0.5f, 0}, {0, 110}, {520, 120})
                .GetGameObject()
                .AddComponent<CopyFriendCodeButton>();
        });
}

} // namespace

// Has its own template instead of using Message, because it needs a taller card and an input field
// between the body and the button.
GardenScreen FindFriendScreen(const Look& look) {
    return GardenScreen(Template("FriendRequestScreen", [look](GameObject& root) {
        GameObject& panel = Card(root, look, {980, 700}, "FindFriendTitle");
        Line(panel, "Body", {0, 110}, {820, 140}, look.textSize, look.ink, "FindFriendBody");
        GameObject& field = panel.CreateChild("FriendCodeField");
        At(field, {0.5f, 0.5f}, {0, -40}, {700, 120});
        // The grey image is the field's border; the white face drawn over it leaves only the rim
        // visible.
        auto& frame = field.AddComponent<Image>();
        frame.SetColor(Color{0.55f, 0.55f, 0.55f, 1});
        frame.cornerRadius = 24;
        auto& input = field.AddComponent<InputField>();
        GameObject& face = field.CreateChild("FieldFace");
        auto& faceRect = face.AddComponent<RectTransform>();
        faceRect.Stretch();
        // With stretched anchors the size delta is added to the parent's size: 700 by 120 becomes
        // 692 by 112, a rim of 4 on each side.
        faceRect.SetSizeDelta({-8, -8});
        auto& faceImage = face.AddComponent<Image>();
        faceImage.SetColor(Color::White());
        faceImage.cornerRadius = 20;
        // The face and the typed text ignore taps, so a tap anywhere in the field reaches the
        // object that carries the InputField.
        faceImage.raycastTarget = false;
        GameObject& typed = field.CreateChild("Text");
        typed.AddComponent<RectTransform>().Stretch();
        auto& typedText = typed.AddComponent<Text>();
        typedText.raycastTarget = false;
        // A typed code is shown literally, even if it contains characters that look like markup
        // tags.
        typedText.SetRichText(false);
        typedText.SetFontSize(look.titleSize);
        typedText.SetColor(look.ink);
        typedText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        input.textComponent = &typedText;
        input.SetCharacterLimit(FriendCodeFieldLimit);
        Button& send = Pill(panel, look, "SendRequestButton", "SendRequest", {0.5f, 0}, {0, 110}, {520, 120});
        // The button is handed the input field itself, so the two must belong to the same screen
        // instance; both are created in this callback.
        send.GetGameObject().AddComponent<FindFriendButton>().friendCodeField = &input;
    }));
}

// Shows the friend code of a request still waiting for an answer. Cancelling is handled by the
// component on the button, so the root needs no controller.
GardenScreen PendingScreen(const Look& look) {
    return Message(
        look, "PendingRequestScreen", "PendingTitle", "PendingBody", [look](GameObject&, GameObject& panel) {
            Bound(panel, "FriendCode", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
            Pill(panel, look, "CancelRequestButton", "CancelRequest", {0.5f, 0}, {0, 110}, {520, 120})
                .GetGameObject()
                .AddComponent<CancelFriendRequestButton>();
        });
}

// Lets the player choose a bed for an accepted friend. The final false leaves out the backdrop,
// because the plots behind the popup must stay tappable while choosing.
GardenScreen AcceptScreen(const Look& look) {
    return Message(
        look, "AcceptRequestScreen", "AcceptTitle", "AcceptBody",
        [look](GameObject& root, GameObject& panel) {
            Bound(panel, "FriendName", {0, 170}, {800, 80}, look.nameSize, look.ink).SetBold(true);
            // The controller is added through the screen's ObjectContext as an installer, not as a
            // plain component. That context must already be on the root when this runs, and Calls
            // must be able to find the controller on the root afterwards.
            auto& choose = root.GetComponent<ObjectContext>()->AddInstaller<ChoosePlotPopupController>();
            Button& plant = Pill(panel, look, "PlantButton", "PlantFriend", {0.5f, 0}, {0, 110}, {520, 120},
                                 Calls(root, &ChoosePlotPopupController::Submit));
            // The controller gets the button as well as its taps, so it can act on the button
            // itself.
            choose.submitButton = &plant;
            // Closing the popup leaves planting mode.
            if (auto* close = panel.GetTransform().Find("CloseButton"))
                close->GetGameObject()
                    .GetComponent<Button>()
                    ->OnClick.Add(Calls(root, &ChoosePlotPopupController::Close))
                    .Detach();
        },
        false);
}

// Adds the entry point of the removal chain to a friend's panel at the place the caller chooses.
// The component on the button holds the first confirmation screen.
void AddRemoveButton(GameObject& panel, const Look& look, Vector2 at) {
    Pill(panel, look, "RemoveFriendButton", "RemoveFriend", {0.5f, 0}, at, {420, 100})
        .GetGameObject()
        .AddComponent<RemoveFriendButton>()
        .removeConfirmation = RemoveConfirmationScreen(look);
}

// Builds the requests panel on the canvas, then the requests and invite buttons among the actions,
// and returns the button that opens the panel. The panel comes first because the open button needs
// its controller.
Button& BuildRequestsCorner(GameObject& actions, GameObject& canvas, SceneContext& context,
                            const Look& look) {
    // The requests panel over the garden, hidden until the requests button opens it.
    GameObject& panel = canvas.CreateChild("FriendRequestsPanel");
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<CanvasGroup>();
    auto& fade = panel.AddComponent<UI::CanvasGroupDisplay>();
    fade.fadeDuration = 0.25f;
    fade.hideOnCreate = true;
    auto& requests = panel.AddComponent<FriendRequestsController>();
    // The controller joins the scene's own context, unlike the accept popup, whose installer
    // belongs to that popup's context.
    context.Installers.emplace_back(&requests);
    GameObject& sheet = panel.CreateChild("Sheet");
    At(sheet, {0.5f, 0.5f}, {0, 0}, {980, 1500});
    auto& sheetImage = sheet.AddComponent<Image>();
    sheetImage.SetColor(look.panel);
    sheetImage.cornerRadius = 48;
    Line(sheet, "Title", {0, 650}, {760, 100}, look.titleSize, look.ink, "RequestsTitle").SetBold(true);
    // Both the close and the open button capture this Ref, so a tap after the controller is gone
    // does nothing.
    Ref<FriendRequestsController> controller(&requests);
    Pill(sheet, look, "CloseRequestsButton", "Close", {1, 1}, {-90, -70}, {120, 90}, [controller] {
        if (auto* c = controller.Get())
            c->Close();
    });
    // The empty notice and the list are separate children of the sheet, so the controller can
    // treat them independently. Rows belong in the inner content object, which carries the layout.
    GameObject& empty = sheet.CreateChild("NoRequests");
    At(empty, {0.5f, 0.5f}, {0, 0}, {820, 300});
    Line(empty, "NoRequestsText", {0, 0}, {820, 300}, look.textSize, look.ink, "NoRequests");
    GameObject& list = sheet.CreateChild("RequestList");
    // Measured from the centre, the list covers y from -710 to 530: below the title, whose lower
    // edge is at 600, and inside the sheet's 750 either way.
    At(list, {0.5f, 0.5f}, {0, -90}, {920, 1240});
    GameObject& content = list.CreateChild("Content");
    content.AddComponent<RectTransform>().Stretch();
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 20;
    layout.childAlignment = TextAnchor::UpperCenter;
    requests.emptyRoot = &empty;
    requests.listRoot = &list;
    requests.listContent = &content;
    requests.friendRequestDisplay = RequestRow(look);

    // The requests button: the mailbox says whether someone waits, the dot follows the requests.
    Button& open = Pill(actions, look, "FriendRequestsButton", "Requests", {1, 0}, {-210, 110}, {340, 110},
                        [controller] {
                            if (auto* c = controller.Get())
                                c->Open();
                        });
    GameObject& button = open.GetGameObject();
    auto& mailbox = button.AddComponent<MailboxNotificationController>();
    // Both icons get the same place above the button, and the name decides which mailbox field
    // receives each. It is compared as a std::string because comparing the bare pointers would
    // test addresses, not text.
    for (auto [name, sprite] : {std::pair{"MailboxIcon", "Sprites/Garden/MailboxEmpty"},
                                {"MailboxNewIcon", "Sprites/Garden/MailboxNew"}}) {
        GameObject& icon = button.CreateChild(name);
        At(icon, {0.5f, 1}, {0, 40}, {100, 100});
        auto& image = icon.AddComponent<Image>();
        image.SetSprite(sprite, {100, 100});
        image.preserveAspect = true;
        // The icon stands partly outside the button and leaves taps to whatever lies beneath it.
        image.raycastTarget = false;
        (std::string(name) == "MailboxIcon" ? mailbox.defaultIcon : mailbox.newFriendRequestIcon) = &icon;
    }
    GameObject& dot = button.CreateChild("RequestDot");
    At(dot, {1, 1}, {-14, -14}, {40, 40});
    auto& dotImage = dot.AddComponent<Image>();
    dotImage.SetColor(Color{0.86f, 0.2f, 0.2f, 1});
    dotImage.cornerRadius = Image::Pill;
    dotImage.raycastTarget = false;
    // The condition and the badge both sit on the button, while the image they control is the
    // child dot. The badge takes a list of conditions, here with this single entry.
    auto& condition = button.AddComponent<Notification::Events::HasIncomingFriendRequest>();
    auto& badge = button.AddComponent<Notification::ActionDot>();
    badge.imageComponent = &dotImage;
    badge.actionDotEvents.emplace_back(&condition);

    // The invite button carries its own tap handler and holds the invite screen as a template.
    Pill(actions, look, "InviteFriendButton", "Invite", {0.5f, 0}, {0, 110}, {260, 110})
        .GetGameObject()
        .AddComponent<ShowInviteFriendModal>()
        .inviteTemplate = InviteScreen(look);
    return open;
}

} // namespace Orvane::Tessary::FriendshipGarden::RequestScreens
