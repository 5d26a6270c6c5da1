// The developer menu's controls over the player's state. The rules accept their actions from developer accounts only.

#include "base/log.h"
#include "events/serializable_event.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/dev_actions.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

/// Shows its object to developer accounts only, in every build.
class EnableOnDev final : public ZBBehaviour {
    // Goes by the flag in the account's data, not by the kind of build. It is read once, at the
    // start, so a later change of the flag doesn't show on this object.
    void OnStart() override {
        GetObject().SetActive(Singletons().Get<MetagameSystem>()->Player()->UserReadOnlyData.DevOptions.Value.IsDev);
    }
};
TARNEX_REGISTER(EnableOnDev);

/// Sets one number of the player's, and tells the wired displays what it is afterwards.
class ModifyPlayerValue : public ZBBehaviour {
public:
    static void Describe(Type<ModifyPlayerValue>& type) {
        type.SingletonRef<&ModifyPlayerValue::meta>("meta")
            .Field<&ModifyPlayerValue::OnValueChange>("OnValueChange")
            .Field<&ModifyPlayerValue::OnValueChangeString>("OnValueChangeString");
    }

protected:
    [[nodiscard]] virtual int Current() const = 0;
    // Asks the rules for the new value. Callers read Current() again afterwards and don't assume
    // that the change went through.
    virtual void Change(int value) = 0;

    // Acts only on a difference, unless forceEvent asks for the events alone. From 100, Set(150,
    // false) calls Change and then reports what Current() gives, 150 if the change took effect;
    // Set(100, false) does nothing; Set(100, true) reports 100 without an action.
    void Set(int value, bool forceEvent) {
        const bool differs = value != Current();
        if (differs) Change(value);
        if (!differs && !forceEvent) return;
        OnValueChange.Invoke(Current());
        OnValueChangeString.Invoke(std::to_string(Current()));
    }
    // Text that isn't a number changes nothing but forces the events, so a display wired to them
    // goes back to the real value.
    void SetFromText(const std::string& text) {
        const std::optional<int> value = ParseInt(text);
        Set(value.value_or(Current()), !value);
    }
    // Adds as double, because an int sum could overflow: 2147483647 + 1 is exact in a double but
    // undefined in an int. A negative amount lowers the value.
    void Increase(int amount) { Set(TruncateToInt(static_cast<double>(Current()) + amount), false); }

    Ref<MetagameSystem> meta;

private:
    // Setting the current value runs no action, and the forced events give the displays their
    // first number.
    void OnStart() override { Set(Current(), true); }

    IntEvent OnValueChange;
    StringEvent OnValueChangeString;
};
TARNEX_REGISTER(ModifyPlayerValue);

class ModifyPlayerCurrency final : public ModifyPlayerValue {
public:
    // Two methods share the name "SetCurrency": one takes text, the other a number and the flag
    // that forces the events.
    static void Describe(Type<ModifyPlayerCurrency>& type) {
        type.Field<&ModifyPlayerCurrency::currencyKey>("currencyKey")
            .Method<&ModifyPlayerCurrency::SetFromText>("SetCurrency")
            .Method<&ModifyPlayerCurrency::Set>("SetCurrency")
            .Method<&ModifyPlayerCurrency::Increase>("IncreaseCurrency");
    }

private:
    [[nodiscard]] int Current() const override { return meta->Player()->UserVirtualCurrency.Get(currencyKey).Value(); }
    void Change(int value) override {
        meta->ExecuteAction(std::make_shared<TarnexMetagame::CurrencyChangeAction>(currencyKey, value));
        // Reads the value back after the action, so the log shows the actual balance and not the
        // one asked for.
        EngineLog::Info("Currency changed, new value: " + std::to_string(Current()));
    }

    std::string currencyKey;
};
TARNEX_REGISTER(ModifyPlayerCurrency);

class ModifyPlayerStatistics final : public ModifyPlayerValue {
public:
    static void Describe(Type<ModifyPlayerStatistics>& type) {
        type.Field<&ModifyPlayerStatistics::statisticsKey>("statisticsKey")
            .Method<&ModifyPlayerStatistics::SetFromText>("SetStatistics")
            .Method<&ModifyPlayerStatistics::Set>("SetStatistic")
            .Method<&ModifyPlayerStatistics::Increase>("IncreaseStatistic");
    }

private:
    // Read from the player's data on each call and not cached, which lets Set compare before the
    // action and report after it.
    [[nodiscard]] int Current() const override { return meta->Player()->Statistic(statisticsKey).Value(); }
    void Change(int value) override {
        meta->ExecuteAction(std::make_shared<TarnexMetagame::StatisticsChangeAction>(statisticsKey, value));
    }

    std::string statisticsKey;
};
TARNEX_REGISTER(ModifyPlayerStatistics);

// Passes a ResetCampaignAction to the metagame system, which is looked up at the call, so nothing
// has to be wired but the button.
class ResetCampaign final : public ZBBehaviour {
public:
    static void Describe(Type<ResetCampaign>& type) { type.Method<&ResetCampaign::DoReset>("DoReset"); }

private:
    void DoReset() {
        Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::ResetCampaignAction>());
    }
};
TARNEX_REGISTER(ResetCampaign);

}  // namespace tarnex
