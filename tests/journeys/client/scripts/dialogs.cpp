/*
 * Checks popups and views in the running client in two ways. One journey opens a single
 * information dialog, reconfigures it for each kind, language and screen size, and measures the
 * laid-out text against its label and the dialog's panel. The other presses Escape over stacked
 * views and checks what closes at each press, and that the question about leaving waits until none
 * is left.
 */
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "journeys/client/journey.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "metagame_ui/leagues/league_viewer.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex::journey {
namespace {

// Screens as wide as the game is made for, and as narrow.
constexpr std::array<std::pair<int, int>, 2> kScreens{{{1440, 1080}, {2520, 1080}}};
// Tolerance at each edge, in the units of the rectangles compared: local ones for ink in its
// label, world ones for a label in the panel.
constexpr float kSlack = 1;

Ref<InformationModalUI> Dialog() { return Scenes::FindFirst<InformationModalUI>(); }

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.XMin() >= outer.XMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

/// The characters as laid out, in the label's own units.
Rect InkOf(const UiText& label) {
    // Measured from the characters rather than the label's box, as text can run over a box that
    // itself lies well inside the dialog. Spaces are skipped, so a trailing one can't count as
    // overflow.
    const Rect box = label.GetRect().LocalRect();
    const TextLayout& layout = label.LayoutIn(box);
    Vec2 min{kInfinity, kInfinity};
    Vec2 max{-kInfinity, -kInfinity};
    for (const TextLayout::Character& character : layout.Characters()) {
        if (character.code == U' ') continue;
        const float size = layout.FontSize() * character.scale;
        min = Min(min, character.pen);
        // Each character spans its advance in width and 0.7 of its scaled size in height. With
        // font size 20, scale 1 and advance 0.5, a pen at (10, 0) gives a corner at (20, 14).
        max = Max(max, character.pen + Vec2(character.advance * layout.FontSize(), 0.7f * size));
    }
    // With no visible character, min is still infinite and above max. An empty rectangle at the
    // box's centre is returned then, so a blank label passes.
    return min.x > max.x ? Rect(box.x + box.width / 2, box.y + box.height / 2, 0, 0) : Rect::FromMinMax(min, max);
}

void ExpectEveryTextInside(const std::string& shown) {
    const InformationModalUI& dialog = *Dialog();
    const Rect panel = UiRect::Of(dialog.GetObject())->WorldRect();
    // Takes active children only, so buttons that the present kind leaves hidden aren't measured.
    for (const Ref<UiText>& label : dialog.GetObject().GetComponents<UiText>(Reach::ActiveChildren)) {
        const std::string where = shown + ": \"" + label->Text() + "\" at " + label->GetObject().Path();
        Expect(Inside(InkOf(*label), label->GetRect().LocalRect()), where + " to fit its box");
        Expect(Inside(label->GetRect().WorldRect(), panel), where + " to lie inside the dialog");
    }
}

JOURNEY(EveryDialogKindShowsWholeInBothLanguagesOnNarrowAndWideScreens) {
    co_await StartInMenu();
    ShowInformationModal(InformationModalType::NoProfile);
    // The dialog object can be found before it has been configured, so both are waited for.
    co_await WaitFor("the dialog", [] { return Dialog() && Dialog()->Config(); });
    co_await Skip(0.6f);
    const auto configurer = Dialog()->GetComponent<InformationModalConfigurer>();
    // A copy of the list, so the loop doesn't depend on what Configure does to the component.
    const std::vector<InformationModalConfig> kinds = configurer->Configurations();
    const Ref<LocalizationManager> localization = Singletons::MainInstance().Get<LocalizationManager>();

    // A drawn run has the window it was given: run it once at each size to see them all.
    const std::vector<std::pair<int, int>> screens =
        Draws() ? std::vector{std::pair{Screen::Width(), Screen::Height()}}
                : std::vector<std::pair<int, int>>(kScreens.begin(), kScreens.end());
    for (const auto& [width, height] : screens) {
        if (!Draws()) Screen::Set(width, height);
        for (const std::string language : {"English", "German"}) {
            localization->SetCurrentLanguage(language);
            for (const InformationModalConfig& kind : kinds) {
                const std::string shown = EnumName(kind.ModalType) + " in " + language + " at " +
                                          std::to_string(width) + "x" + std::to_string(height);
                // Passes one empty callback for each option of the kind, as the test presses none
                // of the buttons. The sample values fill the dynamic placeholders, so the text is
                // measured with a number and a sprite in it.
                configurer->Configure(kind.ModalType, std::vector<Callback<>>(kind.Options.size()))
                    .LocalizeMessage(PlaceholderId::Dynamic, ConstantGetter(12345))
                    .LocalizeButtons(PlaceholderId::Dynamic, ConstantGetter(std::string("1,250 <sprite=1>")));
                // Gives the new text and layout time to settle before they are measured.
                co_await Skip(0.1f);
                ExpectEveryTextInside(shown);
                co_await Screenshot("dialog-" + language + "-" + EnumName(kind.ModalType), 0.05f);
            }
        }
    }
}

// The back key takes back the topmost popup or view first, and asks to leave only over the bare menu.
JOURNEY(EscapeClosesTheTopPopupBeforeAskingToLeave) {
    co_await StartInMenu();
    const auto leaveAsked = [] { return ShowsText("Leave Tarnex?"); };
    co_await Press("SettingsButton");
    co_await WaitUntilShown("Settings/Music/Button");
    co_await Skip(0.5f);
    co_await Screenshot("escape-over-settings", 0);
    co_await PressKey(KeyCode::Escape);
    co_await WaitUntilGone("Settings/Music/Button");
    Expect(!leaveAsked(), "no question yet");
    co_await Screenshot("escape-closed-settings");

    // So does a view with a back arrow of its own: a card's window over the planets first, then the planets.
    const auto backArrow = [] { return Find("Leagues/Back")->LocalScale().x; };
    // The arrow's horizontal scale tells whether the planets are shown: 1 when fully in, 0 when
    // gone.
    co_await Press("Foreground/League");
    co_await WaitFor("the planets", [=] { return backArrow() == 1; });
    co_await Press("Leagues/Cards/basic-turret-building");
    co_await WaitUntilShown("CardInfo/Window");
    co_await PressKey(KeyCode::Escape);
    co_await WaitUntilGone("CardInfo/Window");
    Expect(!leaveAsked() && backArrow() == 1, "the card's window closed, the planets still shown");
    co_await PressKey(KeyCode::Escape);
    // The view must be inactive as soon as the key press is done, while the arrow is given time to
    // shrink.
    Expect(!Scenes::FindFirst<LeagueViewTransitioner>()->Active, "the planets closed");
    co_await WaitFor("the back arrow gone", [=] { return backArrow() == 0; });
    Expect(!leaveAsked(), "no question over the planets");

    // Settings, card and planets are closed by now, so this press meets the bare menu. The next
    // one takes the question back instead of confirming it.
    co_await PressKey(KeyCode::Escape);
    co_await WaitFor("the question", leaveAsked);
    co_await Skip(0.5f);
    co_await PressKey(KeyCode::Escape);
    co_await WaitFor("the question gone", [=] { return !leaveAsked(); });
}

}  // namespace
}  // namespace tarnex::journey
