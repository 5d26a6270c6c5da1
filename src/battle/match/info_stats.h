#pragma once

#include <map>
#include <string>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class UiText;

/// One row of the `InfoStats` table.
class InfoStatDisplay : public ZBBehaviour {
public:
    static void Describe(Type<InfoStatDisplay>& type);

    void SetName(const std::string& name);
    void SetValue(float value);

private:
    Ref<UiText> nameDisplay;
    Ref<UiText> valueDisplay;
};

/// Named counters for each player, kept as a table with a column per player. Only the server counts.
class InfoStats : public ZBBehaviour, public Singleton {
public:
    struct InfoStat {
        float Value = 0;
        Ref<InfoStatDisplay> display;
    };

    static void Describe(Type<InfoStats>& type);

    void Increment(const std::string& player, const std::string& stat, float amount = 1);
    void Decrement(const std::string& player, const std::string& stat, int amount = 1);
    void Set(const std::string& player, const std::string& stat, float value);
    /// Makes the counter, with its column and row, on first use.
    InfoStat& Get(const std::string& player, const std::string& stat);

private:
    struct InfoPlayer {
        std::map<std::string, InfoStat> Stats;
        Ref<Object> Column;
    };

    void OnCreate() override;
    void OnDestroy() override;

    Ref<InfoStatDisplay> displayPrefab;
    Ref<Object> playerColumnPrefab;
    std::map<std::string, InfoPlayer> stats;
};

}  // namespace tarnex
