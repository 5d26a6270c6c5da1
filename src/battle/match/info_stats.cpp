/*
 * Stores named counters for the players and mirrors them in a table of text rows. Increment and
 * Decrement come down to Set, which writes the number and its text together, and Get builds
 * whatever column or row is still lacking.
 */
#include "battle/match/info_stats.h"

#include "engine/canvas/ui_text.h"
#include "engine/net/net_server.h"

namespace tarnex {

TARNEX_REGISTER(InfoStatDisplay);
TARNEX_REGISTER(InfoStats);

void InfoStatDisplay::Describe(Type<InfoStatDisplay>& type) {
    type.Field<&InfoStatDisplay::nameDisplay>("nameDisplay").Field<&InfoStatDisplay::valueDisplay>("valueDisplay");
}

void InfoStatDisplay::SetName(const std::string& name) {
    nameDisplay->SetText(name);
    GetObject().SetName(name);
}

// The cast drops the fraction, so 2.9 shows as 2 and -0.5 as 0, while the counter keeps the exact
// value.
void InfoStatDisplay::SetValue(float value) { valueDisplay->SetText(std::to_string(static_cast<int>(value))); }

void InfoStats::Describe(Type<InfoStats>& type) {
    type.Field<&InfoStats::displayPrefab>("displayPrefab").Field<&InfoStats::playerColumnPrefab>("playerColumnPrefab");
}

void InfoStats::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void InfoStats::OnDestroy() { Singletons().Remove<InfoStats>(); }

void InfoStats::Increment(const std::string& player, const std::string& stat, float amount) {
    // The check runs before Get, so a client's call makes no column or row.
    if (NetServer::Active()) Set(player, stat, Get(player, stat).Value + amount);
}

void InfoStats::Decrement(const std::string& player, const std::string& stat, int amount) {
    Increment(player, stat, -static_cast<float>(amount));
}

void InfoStats::Set(const std::string& player, const std::string& stat, float value) {
    if (!NetServer::Active()) return;
    InfoStat& counter = Get(player, stat);
    counter.Value = value;
    counter.display->SetValue(value);
}

InfoStats::InfoStat& InfoStats::Get(const std::string& player, const std::string& stat) {
    InfoPlayer& column = stats[player];
    if (!column.Column) column.Column = Instantiate(playerColumnPrefab, &GetObject());

    InfoStat& counter = column.Stats[stat];
    if (!counter.display) {
        counter.display = Instantiate(displayPrefab, column.Column);
        counter.display->SetName(stat);
        // The map iterates in name order, so sending the rows to the end one after another leaves
        // them sorted by name, wherever the new row first stood.
        for (const auto& [name, row] : column.Stats) row.display->GetObject().SetAsLastSibling();
    }
    return counter;
}

}  // namespace tarnex
