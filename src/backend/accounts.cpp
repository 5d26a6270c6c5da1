/*
 * Answers the calls about a player's account, such as login, user data, display name and linked
 * ids, and checks the ticket that later calls bring. A login hands out a ticket but stores only
 * its hash; Authenticate hashes the ticket it is shown, finds the session and returns a Caller,
 * whose player and session ids the other handlers work with. OncePerLogin and OncePerRequest keep
 * answers under the session, so that a repeated call gets the first answer again. A handler
 * refuses by throwing, sometimes after it has written, and undoes nothing itself.
 */
#include "backend/calls.h"
#include "backend/display_names.h"
#include "backend/leaderboards.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

using enum PlayFabErrorCode;

constexpr std::size_t kPlayerIdBytes = 8;
// Counted from the login: Authenticate doesn't extend a session, so a ticket ends after 604800
// seconds however often it is used.
constexpr std::int64_t kSessionSeconds = 7 * 24 * 3600;
constexpr std::size_t kMaxIdBytes = 256;
constexpr std::size_t kMaxPushTokenBytes = 4096;
constexpr std::size_t kMaxUserDataValueBytes = 32U << 10;
constexpr int kMaxUserDataKeys = 64;

// Counts bytes, not characters, so text outside ASCII reaches the limit sooner. A text of exactly
// maxBytes still passes; an empty one doesn't.
void RequireSize(const std::string& text, std::size_t maxBytes, const std::string& name) {
    Require(!text.empty() && text.size() <= maxBytes, InvalidParams, name + " is missing or too long");
}

// An empty list of keys means that the caller wants them all, not none.
bool IsWanted(const std::vector<std::string>& keys, std::string_view key) {
    return keys.empty() || std::ranges::find(keys, key) != keys.end();
}

OrderedMap<std::string, UserDataRecord> ReadUserData(World& world, const std::string& playerId,
                                                     const std::vector<std::string>& keys, bool publicOnly) {
    OrderedMap<std::string, UserDataRecord> data;
    // The flag is compared as a number: with publicOnly false, public >= 0 lets private and public
    // records through, and with true, public >= 1 leaves the public ones.
    Rows rows = world.database.Query(
        "SELECT key, value, updated, public FROM user_data WHERE player = ? AND public >= ?", playerId, publicOnly);
    while (rows.Next()) {
        if (!IsWanted(keys, rows.Text(0))) continue;
        // The update handler stores 1 for Public and 0 for anything else, so the enum's numbers
        // have to agree with that for this cast.
        data.Add(rows.Text(0), {rows.Text(1), IsoTime(rows.Long(2)), static_cast<UserDataPermission>(rows.Int(3))});
    }
    return data;
}

// Also serves as the check that a player exists: ReadUserData gives an empty map for an unknown
// id, and it is this refusal that tells the two cases apart.
int DataVersion(World& world, const std::string& playerId) {
    const auto version = world.database.FindLong("SELECT data_version FROM players WHERE id = ?", playerId);
    Require(version, AccountNotFound, "There is no such player");
    return static_cast<int>(*version);
}

OrderedMap<std::string, std::string> ReadTitleData(const World& world, const std::vector<std::string>& keys) {
    Json stored = world.Title().ToStored();
    // These two come from the settings rather than the stored title, and are set before the filter
    // so that a client can ask for them by key like the rest. Values go out as text, hence the
    // flag as a word.
    stored.Set("Versions", world.content.settings.versions.Dump());
    stored.Set("GlobalVerboseLogs", world.content.settings.globalVerboseLogs ? "true" : "false");

    OrderedMap<std::string, std::string> data;
    for (const auto& [key, text] : stored.Members()) {
        if (IsWanted(keys, key)) data.Add(key, text.AsString());
    }
    return data;
}

// Fills in only the parts whose flag is set and leaves the others at their defaults. The user data
// includes private records, so the account must be the caller's own.
GetPlayerCombinedInfoResultPayload Describe(World& world, const Account& account,
                                            const GetPlayerCombinedInfoRequestParams& wanted) {
    GetPlayerCombinedInfoResultPayload info;
    if (wanted.GetTitleData) info.TitleData = ReadTitleData(world, wanted.TitleDataKeys);
    if (wanted.GetUserData) info.UserData = ReadUserData(world, account.Id(), wanted.UserDataKeys, false);
    if (wanted.GetPlayerProfile) info.PlayerProfile = ReadProfile(world, account.Id(), wanted.ProfileConstraints);
    if (wanted.GetUserAccountInfo) {
        // Read apart from the profile above, with its own constraints, so that the account info
        // has the name even when the request's ProfileConstraints leave it out.
        const auto name = ReadProfile(world, account.Id(), {.ShowDisplayName = true}).DisplayName;
        info.AccountInfo = {account.Id(), account->AccountInfo.Created, {name}};
    }
    if (wanted.GetUserVirtualCurrency) {
        for (const auto& [code, balance] : account->UserVirtualCurrency.GetAll()) {
            info.UserVirtualCurrency.Add(code, balance->Value());
        }
    }
    if (wanted.GetUserReadOnlyData) {
        const Json records = account->UserReadOnlyData.Write(rules::Form::Stored);
        for (const auto& [key, record] : records.Members()) {
            if (IsWanted(wanted.UserReadOnlyDataKeys, key)) info.UserReadOnlyData.Add(key, {record.GetString("Value")});
        }
    }
    return info;
}

/// Looks through the name's key, so that the word list also catches its words in look-alike letters such as the
/// full-width ones.
bool IsProfane(const std::string& name, const std::vector<std::string>& blockedWords) {
    std::string squeezed = NameKey(name);
    // Dropping the separators joins a word that was split up: b.a_d is compared as bad.
    std::erase_if(squeezed,
                  [](char character) { return std::string_view(" ._-").find(character) != std::string::npos; });
    return std::ranges::any_of(blockedWords, [&](const std::string& word) { return ContainsText(squeezed, word); });
}

}  // namespace

// A session that expires at this very second is already refused, which matches the login's
// clean-up of expires <= now. An empty request id is allowed and means that OncePerRequest won't
// remember the answer.
Caller Authenticate(World& world, std::string_view ticket, std::string_view requestId) {
    Rows session = world.database.Query("SELECT player, id FROM sessions WHERE ticket_hash = ? AND expires > ?",
                                        HashSecret(ticket), world.Now());
    Require(session.Next(), NotAuthenticated, "The login ticket is missing, unknown or has expired");
    Require(requestId.size() <= kMaxIdBytes, InvalidParams, "X-Request-Id is too long");
    return {session.Text(0), session.Long(1), std::string(requestId)};
}

// The answer is stored only after the work has returned, so work that throws leaves nothing behind
// and a repeat runs it again. A new login has a new session, for which the same key starts afresh.
Json OncePerLogin(World& world, const Caller& caller, const std::string& key, const std::function<Json()>& work) {
    const auto first =
        world.database.FindText("SELECT answer FROM answers WHERE session = ? AND request = ?", caller.session, key);
    if (first) return Json::Parse(*first);

    Json answer = work();
    world.database.Run("INSERT INTO answers VALUES (?, ?, ?)", caller.session, key, answer.Dump());
    return answer;
}

Json OncePerRequest(World& world, const Caller& caller, const std::string& kind, const std::function<Json()>& work) {
    // The kind is part of the key, so that one request id used for two kinds of call doesn't give
    // the second the answer of the first.
    return caller.requestId.empty() ? work() : OncePerLogin(world, caller, kind + " " + caller.requestId, work);
}

LoginResult Handle(World& world, const LoginWithAndroidDeviceIDRequest& request) {
    RequireSize(request.AndroidDeviceId, kMaxIdBytes, "AndroidDeviceId");
    Database& database = world.database;
    const std::string deviceHash = HashSecret(request.AndroidDeviceId);

    LoginResult result{.SessionTicket = NewSecret()};
    if (const auto known = database.FindText("SELECT id FROM players WHERE device_hash = ?", deviceHash)) {
        result.PlayFabId = *known;
        database.Run("UPDATE players SET last_login = ? WHERE id = ?", world.Now(), *known);
    } else {
        Require(request.CreateAccount, AccountNotFound, "This device has no account");
        result.PlayFabId = ToUpper(NewSecret(kPlayerIdBytes));
        result.NewlyCreated = true;
        // The third parameter is used twice, so a new account starts with equal creation and login
        // times.
        database.Run("INSERT INTO players (id, device_hash, created, last_login) VALUES (?1, ?2, ?3, ?3)",
                     result.PlayFabId, deviceHash, world.Now());
    }
    // Clears expired sessions of all players, not just this one. The player's other sessions that
    // still run are kept, so a login doesn't end an earlier one.
    database.Run("DELETE FROM sessions WHERE expires <= ?", world.Now());
    database.Run("INSERT INTO sessions (ticket_hash, player, expires) VALUES (?, ?, ?)",
                 HashSecret(result.SessionTicket), result.PlayFabId, world.Now() + kSessionSeconds);

    Account account = world.Load(result.PlayFabId);
    world.Save(account);
    result.InfoResultPayload = Describe(world, account, request.InfoRequestParameters);
    return result;
}

LoginResult Handle(World& /*world*/, const LoginWithGoogleAccountRequest& /*request*/) {
    throw Refusal(LoginNotSupported, "This backend can't verify a games-service login");
}

GetPlayerCombinedInfoResult Handle(World& world, const Caller& caller, const GetPlayerCombinedInfoRequest& request) {
    return {.PlayFabId = caller.playerId,
            .InfoResultPayload = Describe(world, world.Load(caller.playerId), request.InfoRequestParameters)};
}

GetUserDataResult Handle(World& world, const Caller& caller, const GetUserDataRequest& request) {
    // Ids are compared, not whether the field was filled in: a caller who names their own id still
    // sees their private records, while for another player only public ones are read.
    const std::string& owner = request.PlayFabId.empty() ? caller.playerId : request.PlayFabId;
    return {.Data = ReadUserData(world, owner, request.Keys, owner != caller.playerId),
            .DataVersion = DataVersion(world, owner)};
}

// Removals run before writes, so a key named in both ends up with its new value. The version goes
// up by one for each successful call, even one that changes no key.
UpdateUserDataResult Handle(World& world, const Caller& caller, const UpdateUserDataRequest& request) {
    Database& database = world.database;
    for (const std::string& key : request.KeysToRemove) {
        database.Run("DELETE FROM user_data WHERE player = ? AND key = ?", caller.playerId, key);
    }
    for (const auto& [key, value] : request.Data) {
        RequireSize(key, kMaxIdBytes, "A key");
        // Unlike a key, a value may be empty, so RequireSize doesn't fit here.
        Require(value.size() <= kMaxUserDataValueBytes, InvalidParams, "A value is too long");
        // The call's one permission goes to every key it writes, and replaces the permission that
        // an existing key had.
        database.Run("INSERT OR REPLACE INTO user_data VALUES (?, ?, ?, ?, ?)", caller.playerId, key, value,
                     request.Permission == UserDataPermission::Public, world.Now());
    }
    // Counted after the changes, so a player with 64 keys can swap one for another in a single
    // call, and overwriting a key doesn't count as adding one.
    Require(database.FindLong("SELECT count(*) FROM user_data WHERE player = ?", caller.playerId) <= kMaxUserDataKeys,
            InvalidParams, "There are too many keys");
    database.Run("UPDATE players SET data_version = data_version + 1 WHERE id = ?", caller.playerId);
    return {.DataVersion = DataVersion(world, caller.playerId)};
}

UpdateUserTitleDisplayNameResult Handle(World& world, const Caller& caller,
                                        const UpdateUserTitleDisplayNameRequest& request) {
    const std::string& name = request.DisplayName;
    Require(IsValidName(name), InvalidParams,
            "A name has 3 to 16 characters, one of them visible, no space at either end, and no brackets, line "
            "breaks, control, format, private or unassigned characters");
    Require(!IsProfane(name, world.content.settings.blockedNameWords), ProfaneDisplayName, "That name is not allowed");
    Database& database = world.database;
    // A name chosen before name keys may share its key with an older look-alike; asked for again, it stays as it is.
    if (database.FindText("SELECT display_name FROM players WHERE id = ?", caller.playerId) == name) {
        return {.DisplayName = name};
    }
    const std::string key = NameKey(name);
    // Leaving out the caller's own row lets players move to a look-alike of their own name. The
    // comparison with display_name also finds a holder whose key columns are NULL, which no key
    // would match.
    const auto holder = database.FindText(
        "SELECT id FROM players WHERE id != ?1 AND (name_key = ?2 OR shared_name_key = ?2 OR display_name = ?3)",
        caller.playerId, key, name);
    Require(!holder, NameNotAvailable, "That name is taken");
    database.Run("UPDATE players SET display_name = ?, name_key = ?, shared_name_key = NULL WHERE id = ?", name, key,
                 caller.playerId);
    return {.DisplayName = name};
}

PlayFabResultCommon Handle(World& world, const Caller& caller, const LinkCustomIDRequest& request) {
    RequireSize(request.CustomId, kMaxIdBytes, "CustomId");
    // The table holds a keyed signature instead of the id itself. The prefix keeps it apart from
    // signatures made with the same keys for other texts.
    const std::string hash = world.keys.Sign("custom id " + request.CustomId);
    const auto holder = world.database.FindText("SELECT player FROM custom_ids WHERE hash = ?", hash);
    Require(!holder || holder == caller.playerId || request.ForceLink, AlreadyLinked, "Another account has this id");
    // With ForceLink the replaced row moves the id to the caller, and the earlier holder loses it.
    // Linking an id again to its own holder changes nothing.
    world.database.Run("INSERT OR REPLACE INTO custom_ids VALUES (?, ?)", hash, caller.playerId);
    return {};
}

PlayFabResultCommon Handle(World& world, const Caller& caller,
                           const AndroidDevicePushNotificationRegistrationRequest& request) {
    RequireSize(request.DeviceToken, kMaxPushTokenBytes, "DeviceToken");
    // One token is kept for each player, so the device registered last replaces the one before.
    world.database.Run("UPDATE players SET push_token = ? WHERE id = ?", request.DeviceToken, caller.playerId);
    return {};
}

}  // namespace tarnex::backend
