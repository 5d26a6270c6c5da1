// The developer menu's controls over how the client connects and whom it plays.

#include "base/preferences.h"
#include "base/random.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/ui_text.h"
#include "foundation/logging/developer_option.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "startup/backend/playfab_data_source.h"
#include "startup/connection/server_joiner.h"
#include "startup/login/player_login.h"
#include "utilities/scene_components.h"

namespace tarnex {

/// Picks the computer's deck for the next match.
class AiSelect final : public ZBBehaviour {
public:
    static void Describe(Type<AiSelect>& type) {
        type.Field<&AiSelect::selectEntryPrefab>("selectEntryPrefab")
            .Field<&AiSelect::deckSelectParent>("deckSelectParent");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        // SelectedAiDeck is static and outlives this component, so it is cleared before the
        // development check: a pick from an earlier menu is dropped, and outside development no
        // deck is chosen here.
        PlayFabServerJoiner::SelectedAiDeck = PlayFabDataMessage::kNoDeck;
        if (!Engine::Flags().development) return;
        SpawnDeckEntry("None", PlayFabDataMessage::kNoDeck);
        // The id is the deck's position in AIDecks, counted from 0, so it has a meaning only for
        // that list in that order. "None" stands outside the count with kNoDeck.
        for (int id = 0; const TarnexMetagame::AIDeck& deck : ClientPlayerLoader::Player()->TitleData->AIDecks) {
            // The towers are joined first, then both replacements run over the whole text:
            // "archer-building" and "frost-spell" become "archer, frost-s".
            SpawnDeckEntry(ReplaceAll(ReplaceAll(Join(deck.Towers, ", "), "-building", ""), "-spell", "-s"), id++);
        }
    }

    void SpawnDeckEntry(const std::string& label, int id) {
        const Ref<SelectableButton> entry = deckButtons.emplace_back(Instantiate(selectEntryPrefab, deckSelectParent));
        entry->Text()->SetText(label);
        entry->Button()->onClick.Add(this, [this, entry, id] { OnClickDeck(entry, id); });
    }

    // Makes the choice exclusive: every entry is told whether it is the clicked one, so the former
    // pick need not be remembered.
    void OnClickDeck(const Ref<SelectableButton>& selected, int id) {
        PlayFabServerJoiner::SelectedAiDeck = id;
        for (const Ref<SelectableButton>& entry : deckButtons) entry->Select(entry == selected);
    }

    Ref<SelectableButton> selectEntryPrefab;
    Ref<Object> deckSelectParent;
    std::vector<Ref<SelectableButton>> deckButtons;
};
TARNEX_REGISTER(AiSelect);

/// Makes this device log in as a new player from the next start on.
class ResetPlayer final : public ZBBehaviour {
public:
    static void Describe(Type<ResetPlayer>& type) { type.Method<&ResetPlayer::Reset>("Reset"); }

private:
    void Reset() {
        if (!Engine::Flags().development) return;
        // Overwrites the suffix of an earlier reset instead of adding to it. Save comes before
        // Quit so that the new suffix is handed to storage while the program still runs.
        Preferences::SetString(PlayerLogin::DeviceIdSuffixKey, "-reset-" + NewUuid().substr(0, 10));
        Preferences::Save();
        Engine::Quit();
    }
};
TARNEX_REGISTER(ResetPlayer);

// The parts of one entry in a list of choices. It passes its button's clicks on through its own
// OnClick, so a listener such as PlayFabDataSourceSwitcher need not know the button underneath.
class DevButtonReference final : public ZBBehaviour {
public:
    static void Describe(Type<DevButtonReference>& type) {
        type.Field<&DevButtonReference::Button>("Button").Field<&DevButtonReference::Text>("Text");
    }

    Ref<UiButton> Button;
    Ref<UiText> Text;
    Signal<> OnClick;

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        Button->onClick.Add(this, [this] { OnClick.Fire(); });
    }
};
TARNEX_REGISTER(DevButtonReference);

/// Picks the backend title for the rest of the run.
class PlayFabDataSourceSwitcher final : public ZBBehaviour {
public:
    static void Describe(Type<PlayFabDataSourceSwitcher>& type) {
        type.SingletonRef<&PlayFabDataSourceSwitcher::setter>("setter")
            .Field<&PlayFabDataSourceSwitcher::sources>("sources")
            .Field<&PlayFabDataSourceSwitcher::radioPrefab>("radioPrefab");
    }

private:
    // Builds one entry per source, then goes through OnChanged as if the current one had been
    // clicked, which colours all entries. The setter thereby receives the source it already has.
    void OnStart() override {
        Ref<DevButtonReference> current;
        for (const Ref<PlayFabDataSource>& source : sources) {
            const Ref<DevButtonReference> entry = buttons.emplace_back(Instantiate(radioPrefab, &GetObject()));
            entry->Text->SetText(source->Name());
            entry->OnClick.Add(this, [this, entry, source] { OnChanged(entry, source); });
            if (source == setter->ClientDataSource()) current = entry;
        }
        // The sources set in content must include the setter's current one. They are compared by
        // reference, not by name, and without a match there is no entry to mark.
        Assert(current, "The current data source isn't among those to choose from.");
        OnChanged(current, setter->ClientDataSource());
    }

    void OnChanged(const Ref<DevButtonReference>& clicked, const Ref<PlayFabDataSource>& source) {
        for (const auto& entry : buttons) entry->Text->SetColor(Color::Black().WithAlpha(entry == clicked ? 1 : 0.2F));
        setter->SetClientDataSource(source);
    }

    Ref<PlayFabDataSourceSetter> setter;
    std::vector<Ref<PlayFabDataSource>> sources;
    Ref<DevButtonReference> radioPrefab;
    std::vector<Ref<DevButtonReference>> buttons;
};
TARNEX_REGISTER(PlayFabDataSourceSwitcher);

/// Keeps a game server's address in the preferences. Nothing connects to it.
class IpField final : public ZBBehaviour {
public:
    static void Describe(Type<IpField>& type) {
        type.Field<&IpField::toggle>("toggle").Field<&IpField::input>("input");
    }

private:
    static constexpr const char* IpKey = "ip-address-connection";
    static constexpr const char* UseIpOverrideKey = "use-ip-override";

    void OnCreate() override {
        ZBBehaviour::OnCreate();
        const std::string address = Preferences::GetString(IpKey);
        // Only a number above 0 means on. ToggleChanged stores 1 or -1, and a key that was never
        // written reads as -1, thus off.
        const bool used = Preferences::GetInt(UseIpOverrideKey, -1) > 0;
        // Both values are written back as read, so the keys exist from now on. The handlers are
        // attached last, so filling in the controls does not run them.
        TextChanged(address);
        ToggleChanged(used);
        input->SetText(address);
        toggle->SetOn(used);
        input->onValueChanged += &TextChanged;
        toggle->onValueChanged += &ToggleChanged;
    }
    static void TextChanged(const std::string& value) { Preferences::SetString(IpKey, value); }
    static void ToggleChanged(bool value) { Preferences::SetInt(UseIpOverrideKey, value ? 1 : -1); }

    Ref<UiToggle> toggle;
    Ref<InputField> input;
};
TARNEX_REGISTER(IpField);

/// Binds a toggle to a developer option.
class PlayFabMatchmakingSetter final : public ZBBehaviour {
public:
    static void Describe(Type<PlayFabMatchmakingSetter>& type) {
        type.Field<&PlayFabMatchmakingSetter::obj>("obj").Field<&PlayFabMatchmakingSetter::toggle>("toggle");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        // The toggle takes the option's value before the handler is bound, so showing it does not
        // write to the option. Afterwards a change goes straight to obj, without passing through
        // this component.
        toggle->SetOn(obj->Value());
        toggle->onValueChanged += {obj, &DeveloperOption::SetValue};
    }

    Ref<DeveloperOption> obj;
    Ref<UiToggle> toggle;
};
TARNEX_REGISTER(PlayFabMatchmakingSetter);

}  // namespace tarnex
