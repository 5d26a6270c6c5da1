/*
 * Carries out the operator's text commands on the database. A command is recognised by its name
 * and exact number of arguments; the listing only reads, while the others load one player, change
 * it in memory, save it and commit. The helpers check their text before they change the player,
 * and a failed check throws past the save and the commit.
 */
#include "backend/admin.h"

#include "base/strings.h"

namespace tarnex::backend {

const char* const kAdminHelp =
    R"(The operator's commands, which also work while the backend runs. PLAYER is an id or a display name.
  tarnex-backend admin players                       list the players who logged in last
  tarnex-backend admin developer PLAYER true|false   allow or forbid the cheats
  tarnex-backend admin membership PLAYER ID          grant a membership, such as vip
  tarnex-backend admin credit PLAYER CODE AMOUNT     add gems (PR) or gold (SO)
  tarnex-backend admin campaign PLAYER LEVEL         set how many campaign battles are won)";

namespace {

std::string ListPlayers(Database& database) {
    std::vector<std::string> lines;
    Rows rows = database.Query("SELECT id, last_login, display_name FROM players ORDER BY last_login DESC LIMIT 50");
    while (rows.Next()) lines.push_back(rows.Text(0) + "  " + IsoTime(rows.Long(1)) + "  " + rows.Text(2));
    return lines.empty() ? "Nobody has logged in yet." : Join(lines, "\n");
}

std::string FindPlayer(Database& database, const std::string& idOrName) {
    // The id is tried first, so a player whose display name equals another's id can't draw the
    // command to themselves.
    auto id = database.FindText("SELECT id FROM players WHERE id = ?", idOrName);
    if (!id) id = database.FindText("SELECT id FROM players WHERE display_name = ?", idOrName);
    Check(id, "There is no player " + idOrName);
    return *id;
}

void MarkDeveloper(rules::Player& player, const std::string& flag) {
    const auto isDeveloper = ParseBool(flag);
    // Tests whether the text could be read, not its value, so false passes.
    Check(isDeveloper, "Say true or false, not " + flag);
    player.UserReadOnlyData.DevOptions.Value.IsDev = *isDeveloper;
}

void GrantMembership(rules::Player& player, const std::string& id) {
    const auto& ranks = player.TitleData->Config.RankConfiguration.Ranks;
    Check(std::ranges::count(ranks, id, &rules::RankTier::MembershipId) > 0, "There is no membership " + id);
    auto& held = player.PlayerProfile.Memberships;
    // Ends a repeat before the time below is set back to 0, so that granting the same membership
    // twice doesn't reset it again.
    if (std::ranges::count(held, id, &rules::MembershipModel::MembershipId) > 0) return;
    held.push_back({id});
    // Without a membership this lies far in the future.
    player.UserReadOnlyData.RankStatus.Value.NextCrateRedeem.Set(0);
}

void Credit(rules::Player& player, const std::string& code, const std::string& amountText) {
    const auto amount = ParseInt(amountText);
    // Text that isn't a number gives an empty optional, which compares as less than any number, so
    // this one check refuses abc, 0 and -5 alike.
    Check(amount > 0, "The amount must be a whole number above 0");
    Check(player.UserVirtualCurrency.Contains(code), "There is no currency " + code);
    player.UserVirtualCurrency.Get(code).Add(*amount, "OperatorCredit");
}

void SetCampaignLevel(rules::Player& player, const std::string& levelText) {
    const auto level = ParseInt(levelText);
    // Here 0 passes, which sets the campaign back to its start, while -1 and unreadable text are
    // refused.
    Check(level >= 0, "The level must be a whole number from 0");
    player.UserReadOnlyData.CampaignLevel.Value.Set(*level);
}

}  // namespace

std::string RunAdminCommand(World& world, std::span<const std::string> words) {
    const auto is = [&](std::string_view command, std::size_t arguments) {
        // The command's own word counts too: credit with 3 arguments needs 4 words. The size is
        // compared first, so words[0] isn't read from an empty list.
        return words.size() == arguments + 1 && words[0] == command;
    };
    if (is("players", 0)) return ListPlayers(world.database);
    Check(is("developer", 2) || is("membership", 2) || is("credit", 3) || is("campaign", 2),
          "No such admin command; see --help");

    world.CatchUp();
    Transaction transaction(world.database);
    // Each command that gets this far has at least two arguments, the first being the player, so
    // words[1] exists.
    Account account = world.Load(FindPlayer(world.database, words[1]));
    if (is("developer", 2)) MarkDeveloper(*account.player, words[2]);
    if (is("membership", 2)) GrantMembership(*account.player, words[2]);
    if (is("credit", 3)) Credit(*account.player, words[2], words[3]);
    if (is("campaign", 2)) SetCampaignLevel(*account.player, words[2]);
    world.Save(account);
    transaction.Commit();
    return "Done. " + account.Id() + " has it from the game's next start at the latest.";
}

}  // namespace tarnex::backend
