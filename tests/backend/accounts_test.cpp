/*
 * Drives the accounts side of the backend with JSON requests, and checks both the answers and what
 * stays stored. Tests usually log in, then use Call or Function with the session's ticket; these
 * go through Post, which also compares the kept players with the database. Start(world->content)
 * builds a new world over the same folder, so it stands for a restart, and what is read after it
 * comes from disk. Groups go straight to ServeTogether and so miss the checks in Post. Time moves
 * only when a test advances the clock.
 */
#include "backend_test.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

using enum PlayFabErrorCode;
using Accounts = BackendTest;

TEST_F(Accounts, OneDeviceIsOneAccountWithOneState) {
    const Json request = R"({"AndroidDeviceId": "a", "CreateAccount": true})"_json;
    const Json first = Post("/Client/LoginWithAndroidDeviceID", request);
    EXPECT_EQ(first["code"], 200);
    EXPECT_EQ(first["status"], "OK");
    EXPECT_EQ(first["data"]["NewlyCreated"], true);
    // Marks the account between its two logins, so that the state read later can be told from a
    // new player's.
    Admin({"credit", first["data"].GetString("PlayFabId"), "SO", "1000"});

    const Json second = Post("/Client/LoginWithAndroidDeviceID", request)["data"];
    EXPECT_EQ(second["NewlyCreated"], false);
    EXPECT_EQ(second["PlayFabId"], first["data"]["PlayFabId"]);
    EXPECT_NE(Login("b").id, second["PlayFabId"]);

    const Session who = Login("a");
    const Json state = Function(who, "getPlayerData", R"({"SetupPlayerData": true})"_json)["FunctionResult"];
    // Device b is a new player and gives the starting amount, so the test needs no number of its
    // own for it: a must have exactly the credited 1000 more.
    EXPECT_EQ(rules::Player::FromWire(state)->SoftCurrency().Value(),
              PlayerOf(Login("b"))->SoftCurrency().Value() + 1000);
}

TEST_F(Accounts, LoginBringsWhatStartUpAsksFor) {
    // Two keys are written and one is asked for below, so a size of 1 shows that UserDataKeys
    // filters.
    Call(Login(), "UpdateUserData", R"({"Data": {"MetaGameCompleted": "done", "Other": "x"}})"_json);
    const Json info =
        Post("/Client/LoginWithAndroidDeviceID", R"({"AndroidDeviceId": "device", "InfoRequestParameters": {
        "GetTitleData": true, "TitleDataKeys": ["EntityStats", "Versions", "GlobalVerboseLogs"],
        "GetUserAccountInfo": true, "GetUserData": true, "UserDataKeys": ["MetaGameCompleted"],
        "GetUserReadOnlyData": true, "UserReadOnlyDataKeys": ["VerboseLogs", "CampaignLevel"],
        "GetPlayerProfile": true, "ProfileConstraints": {"ShowLocations": true}}})"_json)["data"]["InfoResultPayload"];

    EXPECT_EQ(info["TitleData"].Size(), 3U);
    // Title data values are text. Versions holds JSON inside that text, hence the second parse.
    EXPECT_TRUE(Json::Parse(info["TitleData"].GetString("Versions"))["entries"][0].Has("platform"));
    EXPECT_EQ(info["UserData"].Size(), 1U);
    EXPECT_EQ(info["UserData"]["MetaGameCompleted"]["Value"], "done");
    EXPECT_EQ(info["UserReadOnlyData"]["CampaignLevel"]["Value"], "0");
    // Login() uses the device id "device" unless told otherwise, the same as in the request above,
    // so both are one account.
    EXPECT_EQ(info["AccountInfo"]["PlayFabId"], Login().id);
    EXPECT_TRUE(info["PlayerProfile"]["Locations"][0].Has("ContinentCode"));
}

TEST_F(Accounts, RefusalsCarryCodesThatAreNotRetried) {
    const Session who = Login();
    // Without CreateAccount, an unknown device is refused and not given an account.
    EXPECT_EQ(CodeOf(Post("/Client/LoginWithAndroidDeviceID", R"({"AndroidDeviceId": "new"})"_json)), AccountNotFound);
    EXPECT_EQ(CodeOf(Post("/Client/LoginWithAndroidDeviceID", R"({"CreateAccount": true})"_json)), InvalidParams);
    EXPECT_EQ(CodeOf(Post("/Client/LoginWithGoogleAccount", R"({"ServerAuthCode": "x"})"_json)), LoginNotSupported);
    EXPECT_EQ(CodeOf(Post("/Client/GetUserData", {})), NotAuthenticated);
    // A session with the player's id in place of the ticket: knowing an id must not be enough to
    // act for it.
    EXPECT_EQ(CodeOf(Call({who.id, who.id}, "GetUserData", {})), NotAuthenticated);
    EXPECT_EQ(CodeOf(Call(who, "GetUserData", R"({"Keys": 5})"_json)), InvalidParams);
    EXPECT_EQ(CodeOf(Call(who, "AddUserVirtualCurrency", {})), UnknownCall);
    EXPECT_EQ(Call(who, "ExecuteCloudScript", R"({"FunctionName": "nothing"})"_json)["errorCode"], 1136);
    // A name that the caller sent isn't sent back whole.
    const Json longKey =
        Call(who, "UpdateUserData", Json::Object({{"Data", Json::Object({{std::string(100'000, 'k'), 1}})}}));
    EXPECT_EQ(CodeOf(longKey), InvalidParams);
    EXPECT_LT(longKey.Dump().size(), 1000U);

    EXPECT_EQ(CodeOf(Call(who, "GetGameServerRegions", {})), Success);
    // The same call succeeded just before, so the refusal after eight days can only come from the
    // age of the ticket.
    clock.Advance(8 * kDay);
    const Json expired = Call(who, "GetGameServerRegions", {});
    EXPECT_EQ(CodeOf(expired), NotAuthenticated);
    // Post has already checked that the HTTP status is 200. The code inside the body is a separate
    // one, and must not say 200 for a refusal.
    EXPECT_NE(expired["code"], 200);
    EXPECT_TRUE(expired.Has("status") && expired.Has("errorMessage"));
}

TEST_F(Accounts, OthersSeeOnlyPublicDataAndWriteNone) {
    const Session owner = Login("owner");
    const Session other = Login("other");
    // No Permission is given, so these keys are private.
    const Json first = Call(owner, "UpdateUserData", R"({"Data": {"Secret": "s", "Gone": "g"}})"_json)["data"];
    // The permission covers the keys of this call only: Shown becomes public while Secret stays as
    // it was. With Gone removed, the owner is left with two keys, of which others see one.
    const Json second = Call(owner, "UpdateUserData",
                             R"({"Data": {"Shown": "p"}, "KeysToRemove": ["Gone"], "Permission": 1})"_json)["data"];
    EXPECT_NE(first["DataVersion"], second["DataVersion"]);

    // The ticket is other's and the id in the body is the owner's. The ticket decides whose data
    // is written, so the owner's value must still be "p" below.
    Call(other, "UpdateUserData", R"({"Data": {"Shown": "forged"}})"_json.Set("PlayFabId", owner.id));
    const Json seen = Call(other, "GetUserData", Json::Object({{"PlayFabId", owner.id}}))["data"];
    EXPECT_EQ(seen["Data"].Size(), 1U);
    EXPECT_EQ(seen["Data"]["Shown"]["Value"], "p");
    // The owner's version hasn't moved either, so the forged write didn't touch the owner's data
    // at all.
    EXPECT_EQ(seen["DataVersion"], second["DataVersion"]);
    EXPECT_EQ(Call(owner, "GetUserData", {})["data"]["Data"].Size(), 2U);
    // Here the id of another player is passed over, and the answer is about the caller.
    EXPECT_EQ(Call(other, "GetPlayerCombinedInfo", Json::Object({{"PlayFabId", owner.id}}))["data"]["PlayFabId"],
              other.id);
}

TEST_F(Accounts, EnumerationsAreReadByNameOrNumberAndSentAsNumbers) {
    const Session owner = Login("owner");
    ASSERT_EQ(CodeOf(Call(owner, "UpdateUserData", R"({"Data": {"Shown": "p"}, "Permission": "Public"})"_json)),
              Success);
    EXPECT_EQ(Call(Login("other"), "GetUserData", Json::Object({{"PlayFabId", owner.id}}))["data"]["Data"].Size(), 1U);
    // Written as the name "Public", read back as the number 1.
    EXPECT_EQ(Call(owner, "GetUserData", {})["data"]["Data"]["Shown"]["Permission"], 1);

    const Json unknown = Call(owner, "UpdateUserData", R"({"Data": {"a": "b"}, "Permission": "Everyone"})"_json);
    EXPECT_EQ(CodeOf(unknown), InvalidParams);
    EXPECT_THAT(unknown["errorMessage"].AsString(), testing::Not(testing::HasSubstr("Everyone")));

    // Each entry is raw JSON, spliced into the request: the first keeps its quotes and is a
    // string, the second is a number.
    for (const char* revision : {R"("Latest")", "1"}) {
        const Json asked =
            Json::Parse(R"({"FunctionName": "getPlayerData", "RevisionSelection": )" + std::string(revision) + "}");
        EXPECT_EQ(CodeOf(Call(owner, "ExecuteCloudScript", asked)), Success) << revision;
    }
}

TEST_F(Accounts, RefusedWriteLeavesNothingBehind) {
    const Session who = Login();
    Json data = Json::Object();
    // A hundred keys are more than one update may carry.
    for (int key = 0; key < 100; ++key) data.Set(std::to_string(key), "x");
    EXPECT_EQ(CodeOf(Call(who, "UpdateUserData", Json::Object({{"Data", data}}))), InvalidParams);
    // Compares the whole answer, so that neither some of the keys nor a raised version can slip
    // by.
    EXPECT_EQ(Call(who, "GetUserData", {})["data"], R"({"Data": {}, "DataVersion": 0})"_json);
}

TEST_F(Accounts, RequestsServedTogetherAreEachKeptOrUndoneOnTheirOwn) {
    const Session who = Login();
    const int gold = PlayerOf(who)->SoftCurrency().Value();
    // Only builds the request, with the player's ticket. Nothing is served until the whole group
    // is handed over.
    const auto request = [&](const std::string& call, const Json& body) {
        return ServedRequest{
            .path = "/Client/" + call, .headers = {{"X-Authorization", who.ticket}}, .body = body.Dump()};
    };
    Json tooMany = Json::Object();
    for (int key = 0; key < 100; ++key) tooMany.Set(std::to_string(key), "x");
    const Json buyGold = R"({"Type": "ConversionAction", "CurrencyCode": "SO", "RequiredNumberOfCurrency": 10})"_json;
    // Built once and put in the group twice, so both copies have the same ID and the same time
    // stamp, as a resent request would.
    const Json batch = Json::Object(
        {{"FunctionName", "applyActions"},
         {"FunctionParameter",
          Json::Object({{"ID", 7}, {"Actions", Json::Array({Json(buyGold).Set("TimeStamp", Clock::UtcSeconds())})}})}});
    const ServedRequest group[] = {
        request("UpdateUserData", R"({"Data": {"Kept": "k"}})"_json),
        request("UpdateUserData", Json::Object({{"Data", tooMany}})),
        request("ExecuteCloudScript", batch),
        request("ExecuteCloudScript", batch),  // the transport's retry, come before the first was answered
        request("UpdateUserData", R"({"Data": {"Next": "n"}})"_json),
        {.path = "/Client/Nothing"},
    };
    // ServeTogether takes pointers, so `group` has to live until it returns.
    std::vector<const ServedRequest*> requests;
    for (const ServedRequest& each : group) requests.push_back(&each);

    std::vector<Json> answers;
    for (const Served& served : ServeTogether(*world, requests)) {
        // A refusal is still a reply. `failure` must be empty even for the requests that are
        // refused below.
        EXPECT_FALSE(served.failure);
        answers.push_back(Json::Parse(served.reply.body));
    }
    ASSERT_EQ(answers.size(), std::size(group));
    EXPECT_EQ(CodeOf(answers[1]), InvalidParams);
    // The repeated batch gets the first one's answer and isn't run again: the gold at the end is
    // up by 10, not by 20.
    EXPECT_EQ(answers[2], answers[3]);
    EXPECT_EQ(CodeOf(answers[5]), UnknownCall);

    Start(world->content);  // what was answered is on disk
    const Json data = Call(who, "GetUserData", {})["data"]["Data"];
    // Kept came before the refused update and Next after it. Undoing the one between them must
    // take neither along.
    EXPECT_EQ(data.Size(), 2U);
    EXPECT_EQ(data["Kept"]["Value"], "k");
    EXPECT_EQ(data["Next"]["Value"], "n");
    EXPECT_EQ(PlayerOf(who)->SoftCurrency().Value(), gold + 10);
}

/// An "applyActions" request, to serve in a group.
ServedRequest Batch(const std::string& ticket, int id, Json actions) {
    // `actions` was passed by value, so the stamps go into this function's own copy. Any time
    // stamp already there is replaced.
    for (Json& action : actions.Items()) action.Set("TimeStamp", Clock::UtcSeconds());
    const Json call =
        Json::Object({{"FunctionName", "applyActions"},
                      {"FunctionParameter", Json::Object({{"ID", id}, {"Actions", std::move(actions)}})}});
    return {.path = "/Client/ExecuteCloudScript", .headers = {{"X-Authorization", ticket}}, .body = call.Dump()};
}

// The amounts the tests add up rely on this: one such action, when applied, raises SoftCurrency by
// exactly `gold`.
Json BuyGold(int gold) {
    return Json::Object({{"Type", "ConversionAction"}, {"CurrencyCode", "SO"}, {"RequiredNumberOfCurrency", gold}});
}

TEST_F(Accounts, TheRulesOfDifferentPlayersRunSideBySideAndEachPlayersInTheOrderTheyCame) {
    const Session a = Login("a");
    const Session b = Login("b");
    const Session c = Login("c");
    // All three are new players who start with the same amount, so a's serves as the base for b
    // and c too.
    const int gold = PlayerOf(a)->SoftCurrency().Value();
    // By index, a has requests 0, 2 and 4, b has 1, 5 and 6, and c has 3 and 7. Request 8 carries
    // a ticket that belongs to no session. The checks below use these indexes, so a request added
    // in the middle shifts them.
    const ServedRequest group[] = {
        Batch(a.ticket, 1, Json::Array({BuyGold(10)})),
        Batch(b.ticket, 1, Json::Array({BuyGold(10)})),
        Batch(a.ticket, 2, Json::Array({BuyGold(5)})),
        Batch(c.ticket, 1, Json::Array({BuyGold(3), R"({"Type": "NoSuchAction"})"_json, BuyGold(100)})),
        Batch(a.ticket, 1, Json::Array({BuyGold(10)})),  // the transport's retry, come before the first was answered
        // Served on its own, between the others: it sees b's first batch and not b's second.
        {.path = "/Client/ExecuteCloudScript",
         .headers = {{"X-Authorization", b.ticket}},
         .body = R"({"FunctionName": "getPlayerData"})"},
        Batch(b.ticket, 2, Json::Array({BuyGold(1'000'000'000), BuyGold(1)})),
        Batch(c.ticket, 2, Json::Array({BuyGold(2)})),
        Batch("unknown", 1, Json::Array({BuyGold(1)})),
    };
    std::vector<const ServedRequest*> requests;
    for (const ServedRequest& each : group) requests.push_back(&each);

    // With threads given, unlike in the group test above, the rules of the three players can
    // overlap.
    RulesThreads threads(3);
    std::vector<Json> answers;
    for (const Served& served : ServeTogether(*world, requests, &threads)) {
        EXPECT_FALSE(served.failure);
        answers.push_back(Json::Parse(served.reply.body));
    }
    ASSERT_EQ(answers.size(), std::size(group));
    // Post makes this check after each request, but this group didn't pass through it.
    ExpectKeptAsStored();
    const auto result = [&](std::size_t index) { return answers[index]["data"]["FunctionResult"]; };
    EXPECT_EQ(result(0), R"({"Applied": 1})"_json);
    EXPECT_EQ(result(2), R"({"Applied": 1})"_json);
    // Actions are counted from 0, so this is the second of the three. The 3 gold before it stay
    // and the 100 after it are never bought, which is why c ends at 3 + 2 = 5.
    EXPECT_THAT(answers[3]["data"]["Error"].GetString("Message"), testing::HasSubstr("Action 1 was refused"));
    EXPECT_EQ(answers[4], answers[0]);
    // b's first batch brought 10. The later one hasn't run yet at this point in b's order.
    EXPECT_EQ(rules::Player::FromWire(result(5))->SoftCurrency().Value(), gold + 10);
    // The first action asks for too much and is refused, and the batch stops there: the 1 gold
    // behind it isn't bought either, and b stays at 10.
    EXPECT_EQ(result(6), R"({"Applied": 0})"_json);
    // What the rules said of a batch is in its own answer only.
    EXPECT_FALSE(answers[6]["data"]["Logs"].Items().empty());
    EXPECT_TRUE(answers[7]["data"]["Logs"].Items().empty());
    EXPECT_EQ(result(7), R"({"Applied": 1})"_json);
    EXPECT_EQ(CodeOf(answers[8]), NotAuthenticated);

    Start(world->content);  // what was answered is on disk
    // 10 from batch 1 and 5 from batch 2. The repeat of batch 1 adds nothing.
    EXPECT_EQ(PlayerOf(a)->SoftCurrency().Value(), gold + 15);
    EXPECT_EQ(PlayerOf(b)->SoftCurrency().Value(), gold + 10);
    EXPECT_EQ(PlayerOf(c)->SoftCurrency().Value(), gold + 5);
}

TEST_F(Accounts, ABatchWhoseWritingFailsBesideOthersIsUndoneAndItsPlayersLaterOnesServedAfresh) {
    const Session a = Login("a");
    const Session b = Login("b");
    const int gold = PlayerOf(a)->SoftCurrency().Value();
    // The answer of a's second batch can't be stored, after its rules ran and its part was written.
    world->database.RunScript(
        "CREATE TRIGGER refuse AFTER INSERT ON answers WHEN NEW.request = 'batch 2' BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    // b's batches are numbered 11 and 12 because the trigger looks at the number alone: a batch 2
    // of b's would be refused as well.
    const ServedRequest group[] = {
        Batch(a.ticket, 1, Json::Array({BuyGold(10)})), Batch(b.ticket, 11, Json::Array({BuyGold(10)})),
        Batch(a.ticket, 2, Json::Array({BuyGold(5)})),  Batch(b.ticket, 12, Json::Array({BuyGold(2)})),
        Batch(a.ticket, 3, Json::Array({BuyGold(1)})),
    };
    std::vector<const ServedRequest*> requests;
    for (const ServedRequest& each : group) requests.push_back(&each);

    RulesThreads threads(3);
    const std::vector<Served> served = ServeTogether(*world, requests, &threads);
    ASSERT_EQ(served.size(), std::size(group));
    for (std::size_t i = 0; i < served.size(); ++i) {
        // Only a's batch 2, at index 2, may fail. It has no answer to parse, so the next check
        // leaves it out.
        EXPECT_EQ(served[i].failure != nullptr, i == 2) << i;
        if (i != 2) EXPECT_EQ(Json::Parse(served[i].reply.body)["data"]["FunctionResult"], R"({"Applied": 1})"_json);
    }
    ExpectKeptAsStored();
    // 10 + 1: the 5 of the failed batch are gone, and batch 3 ran on a state without them. Had the
    // kept player not been put back, this would be 16.
    EXPECT_EQ(PlayerOf(a)->SoftCurrency().Value(), gold + 11);
    EXPECT_EQ(PlayerOf(b)->SoftCurrency().Value(), gold + 12);

    world->database.RunScript("DROP TRIGGER refuse");
    // No answer was stored for batch 2, so the same number runs now that the trigger is gone.
    EXPECT_EQ(Apply(a, Json::Array({BuyGold(5)}), 2)["FunctionResult"], R"({"Applied": 1})"_json);
    // This time the answer is stored, so the batch is answered from it and not run again. The
    // total goes from 11 to 16, not to 21.
    EXPECT_EQ(Apply(a, Json::Array({BuyGold(5)}), 2)["FunctionResult"], R"({"Applied": 1})"_json);
    Start(world->content);
    EXPECT_EQ(PlayerOf(a)->SoftCurrency().Value(), gold + 16);
}

TEST_F(Accounts, StateIsReadAfreshWhenAnotherProcessWroteItOrAChangeWasUndone) {
    const Session who = Login();
    const int gold = PlayerOf(who)->SoftCurrency().Value();

    // The world is used directly here and not through a request, so it is brought up to date
    // first, as the fixture's Edit does.
    world->CatchUp();
    {
        // Nothing commits this transaction, so it is rolled back at the end of the block. The
        // player that was changed and saved inside it must not live on in memory with the 5 extra.
        const Transaction undone(world->database);
        Account account = world->Load(who.id);
        account->SoftCurrency().Add(5, "Test");
        world->Save(account);
    }
    EXPECT_EQ(PlayerOf(who)->SoftCurrency().Value(), gold);

    // A second connection to the same file stands in for the other process.
    Database other(folder.Path() / World::kDatabaseFile);
    const char* const currencies = "SELECT value FROM state_parts WHERE player = ? AND part = 'UserVirtualCurrency'";
    Json held = Json::Parse(other.FindText(currencies, who.id).value());
    // Changes the stored part behind the world's back. The amount of 7 differs from the 5 above,
    // so the two cases can't be mistaken for each other.
    held["SO"] = gold + 7;
    other.Run("UPDATE state_parts SET value = ? WHERE player = ? AND part = 'UserVirtualCurrency'", held.Dump(),
              who.id);
    EXPECT_EQ(PlayerOf(who)->SoftCurrency().Value(), gold + 7);
}

TEST_F(Accounts, NamesAreChecked) {
    // Gives the error code of the attempt, with 0 for a name that was accepted.
    const auto name = [&](const Session& who, const std::string& text) {
        return Call(who, "UpdateUserTitleDisplayName", Json::Object({{"DisplayName", text}})).GetInt("errorCode");
    };
    const Session who = Login();
    // Other players hold these two names beforehand, so that the look-alikes below have something
    // to clash with.
    ASSERT_EQ(name(Login("other"), "Taken"), 0);
    ASSERT_EQ(name(Login("third"), "No\u00EBl"), 0);
    const std::pair<std::string, int> cases[] = {
        {"ab", 1000},
        {std::string(17, 'a'), 1000},
        {"😀😀😀😀😀😀😀😀a", 1000},
        {"<b>big", 1000},
        {"a\nb", 1000},
        {"a\u0085b", 1000},
        {" pad ", 1000},
        // Nothing visible, or characters that change how the rest is drawn.
        {"\u00A0\u00A0\u00A0", 1000},
        {"\u200B\u200B\u200B", 1000},
        {"\u3164\u3164\u3164", 1000},
        {"\u2800\u2800\u2800", 1000},
        {"Ada\u200B", 1000},
        {"ab\u202Ecd", 1000},
        {"\u2066abc", 1000},
        // Space at either end, of any kind, and what no screen can draw: line breaks, private and unassigned points.
        {"Ada\u00A0", 1000},
        {"\u3000Ada", 1000},
        {"Ada\u2029", 1000},
        {"Ada\u2800", 1000},
        {"a\u2028b", 1000},
        {"ab\uE000", 1000},
        {"ab\U000F0000", 1000},
        {"ab\u0378", 1000},
        {"ab\uFDD0", 1000},
        {"Sh.i t", 1234},
        {"\uFF33\uFF28\uFF0E\uFF29\uFF54", 1234},
        // Names that look like one already taken.
        {"tAKEN", 1058},
        {"\uFF34\uFF41\uFF4B\uFF45\uFF4E", 1058},
        {"Tak\u3164en", 1058},
        {"Noe\u0308l", 1058},
        {"Jo\u00A0Ann", 0},
        {std::string(16, 'a'), 0},
        {"Zoë'; DROP", 0},
        {"Zoë'; DROP", 0},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(name(who, text), code) << text;
    // The last case is the name that stays, with its quote and semicolon stored as plain text.
    EXPECT_EQ(PlayerOf(who)->AccountInfo.TitleInfo.DisplayName, "Zoë'; DROP");
}

TEST_F(Accounts, CustomIdMovesOnlyByForce) {
    EXPECT_EQ(CodeOf(Call(Login("a"), "LinkCustomID", R"({"CustomId": "0badcafe"})"_json)), Success);
    EXPECT_EQ(CodeOf(Call(Login("b"), "LinkCustomID", R"({"CustomId": "0badcafe"})"_json)), AlreadyLinked);
    // Takes the link away from a and gives it to b.
    EXPECT_EQ(CodeOf(Call(Login("b"), "LinkCustomID", R"({"CustomId": "0badcafe", "ForceLink": true})"_json)), Success);
    // Being refused now shows that a really lost the link and that b holds it.
    EXPECT_EQ(CodeOf(Call(Login("a"), "LinkCustomID", R"({"CustomId": "0badcafe"})"_json)), AlreadyLinked);
}

TEST_F(Accounts, FilesArePrivateAndHoldNoCredential) {
    const Session who = Login("my-device-id");
    Call(who, "LinkCustomID", R"({"CustomId": "my-link-token"})"_json);
    // Goes by what is in the folder and not by a list of names, so that a file the backend adds
    // later is checked too.
    for (const auto& file : ListFiles(folder.Path())) {
        using std::filesystem::perms;
        // Masks out the owner's bits. Whatever is left would be access for the group or for
        // others.
        EXPECT_EQ(std::filesystem::status(file).permissions() & ~perms::owner_all, perms::none) << file;
        // The ticket is passed as a C string because the elements of a braced list in a range-for
        // must have one type.
        for (const std::string secret : {"my-device-id", "my-link-token", who.ticket.c_str()}) {
            EXPECT_FALSE(ContainsText(ReadFileOrFail(file), secret)) << file;
        }
    }
}

TEST_F(Accounts, NamesFromBeforeNameKeysStayTakenByTheirLookalikesAndNoneIsShared) {
    const auto name = [&](const Session& who, const std::string& text) {
        return Call(who, "UpdateUserTitleDisplayName", Json::Object({{"DisplayName", text}})).GetInt("errorCode");
    };
    // A data folder from before name keys, whose players chose names that look alike, in this order.
    const Session first = Login("first");
    // Makes first's account a day older than the others. The key that two names share goes to
    // first below.
    clock.Advance(kDay);
    const Session twin = Login("twin");
    const Session padded = Login("padded");
    const Session other = Login("other");
    for (const auto& [who, text] :
         {std::pair{first, "Taken"}, {twin, "\uFF34\uFF41\uFF4B\uFF45\uFF4E"}, {padded, "Ada\u00A0"}}) {
        // Written straight to the table, since the request would refuse both the look-alike and
        // the space at the end.
        world->database.Run("UPDATE players SET display_name = ? WHERE id = ?", text, who.id);
    }
    world->database.RunScript(kStatesInOneRow);
    // Takes the players table back to version 1, so that the next Start has to upgrade it. Each
    // index goes before its column, because SQLite won't drop a column that an index uses.
    world->database.RunScript(
        "DROP INDEX players_by_shared_name_key; ALTER TABLE players DROP COLUMN shared_name_key;"
        "DROP INDEX players_by_name_key; ALTER TABLE players DROP COLUMN name_key; PRAGMA user_version = 1");
    Start(world->content);

    // Read from the table at each call, so it can be compared before and after a change. Players
    // without a key are left out.
    const auto keys = [&] {
        std::map<std::string, std::string> keys;
        for (Rows rows = world->database.Query("SELECT id, name_key FROM players WHERE name_key IS NOT NULL");
             rows.Next();) {
            keys[rows.Text(0)] = rows.Text(1);
        }
        return keys;
    };
    // twin's name has the same key as first's, so twin is left without one. padded is keyed
    // without the space at its end.
    EXPECT_EQ(keys(), (std::map<std::string, std::string>{{first.id, "taken"}, {padded.id, "ada"}}));

    EXPECT_EQ(name(other, "ADA"), 1058);
    EXPECT_EQ(name(other, "\uFF54aken"), 1058);
    // While first holds the key, twin can't move to another spelling of it. Only the very name it
    // already has is accepted.
    EXPECT_EQ(name(twin, "\uFF54aken"), 1058);
    EXPECT_EQ(name(twin, "\uFF34\uFF41\uFF4B\uFF45\uFF4E"), 0);  // the name it has, kept as it is
    EXPECT_EQ(PlayerOf(twin)->AccountInfo.TitleInfo.DisplayName, "\uFF34\uFF41\uFF4B\uFF45\uFF4E");

    // When the first lets the name go, the look-alike still holds it, and takes its key with a name of the same key.
    ASSERT_EQ(name(first, "Someone"), 0);
    EXPECT_EQ(name(other, "Taken"), 1058);
    EXPECT_EQ(name(twin, "Taken"), 0);
    EXPECT_EQ(name(other, "TAKEN"), 1058);
    // Having let the name go, first is now refused like anyone else.
    EXPECT_EQ(name(first, "\uFF34\uFF41\uFF4B\uFF45\uFF4E"), 1058);
    EXPECT_EQ(keys().at(twin.id), "taken");
    // twin, padded, and first under its new name. other was refused each time and has none.
    EXPECT_EQ(keys().size(), 3U);
}

TEST_F(Accounts, NamesKeyedWithSpaceAtTheEndAreKeyedAgain) {
    const Session padded = Login("padded");
    world->database.RunScript(kStatesInOneRow);
    // Version 2 already had name_key, so that column stays and only the later one is taken out.
    world->database.RunScript(
        "DROP INDEX players_by_shared_name_key; ALTER TABLE players DROP COLUMN shared_name_key; PRAGMA user_version = "
        "2");
    // The old key ends in a space. "ADA" gives "ada", which wouldn't match it, so the refusal
    // below depends on Start having worked the key out again.
    world->database.Run("UPDATE players SET display_name = 'Ada\u3000', name_key = 'ada ' WHERE id = ?", padded.id);
    Start(world->content);
    EXPECT_EQ(Call(Login("other"), "UpdateUserTitleDisplayName", R"({"DisplayName": "ADA"})"_json)["errorCode"], 1058);
}

TEST_F(Accounts, StatesKeptWholeInOneRowReadAsTheyWere) {
    const Session who = Login();
    Admin({"credit", who.id, "PR", "1000"});
    // The purchases and the match fill the state with more than a new player has, so that a part
    // lost in the move would show.
    for (int i = 0; i < 3; ++i) {
        Call(who, "PurchaseItem", R"({"ItemId": "SilverCrate", "VirtualCurrency": "PR", "Price": 15})"_json);
    }
    ASSERT_EQ(AsServer("ReportMatch", Win(who, "match"))["data"]["Applied"], true);
    const Session other = Login("other");
    Json before = world->Load(who.id)->Write(rules::Form::Stored);
    // These two aren't among the state's stored parts, and ExpectKeptAsStored skips them as well.
    // They are taken out on both sides of the comparison.
    before.Remove("AccountInfo");
    before.Remove("UserDataVersion");
    // Three crates and at least one other item, so the move has a real list to carry over.
    ASSERT_GE(before["UserInventory"].Size(), 4U);

    // As a backend that kept each state in one row wrote it; the other player has none yet.
    world->database.RunScript(kStatesInOneRow);
    world->database.RunScript("PRAGMA user_version = 3");
    world->database.Run("INSERT INTO states VALUES (?, ?)", who.id, before.Dump());
    Start(world->content);
    // Load is called directly below, outside any request, so the world has to catch up first.
    world->CatchUp();

    Json after = world->Load(who.id)->Write(rules::Form::Stored);
    after.Remove("AccountInfo");
    after.Remove("UserDataVersion");
    EXPECT_EQ(after, before);
    EXPECT_EQ(world->database.FindText("PRAGMA integrity_check"), "ok");
    // Lists the item ids in inventory order, so the comparison below covers order and repeats as
    // well.
    const auto cards = [&](const Session& player) {
        std::vector<std::string> ids;
        const auto state = PlayerOf(player);
        for (const auto& item : state->UserInventory.GetAll()) ids.push_back(item->ItemId);
        return ids;
    };
    EXPECT_EQ(cards(other), cards(Login("third")));  // a new player's

    // What was moved takes changes: the crates leave the inventory, and what they held joins it.
    ASSERT_TRUE(world->Load(who.id)->FindItem("SilverCrate"));
    Function(who, "openCrates");
    // Restarts before reading, so that the opened crates are checked as they were saved and not as
    // they were in memory.
    Start(world->content);
    const auto opened = PlayerOf(who);
    EXPECT_FALSE(opened->FindItem("SilverCrate"));
    // Taking out three crates alone would leave exactly the old count less 3. More than that means
    // their contents came in.
    EXPECT_GT(opened->UserInventory.Count(), static_cast<int>(before["UserInventory"].Size()) - 3);
}

TEST_F(Accounts, DatabaseOfANewerBackendIsRefused) {
    world->database.RunScript("PRAGMA user_version = 1000");
    // Start lets go of the old world before it builds the new one, so `world` is null after the
    // throw and mustn't be used in this test any more.
    EXPECT_THROW(Start(world->content), Failure);
}

TEST_F(Accounts, ProfileShowsDeckCardsAndASoundHistoryOnly) {
    const Session owner = Login("owner");
    // Stores the history as public data, then asks for the profile as another player, so the
    // result is what a stranger sees.
    const auto profileWith = [&](const std::string& history) {
        Call(owner, "UpdateUserData",
             R"({"Permission": 1})"_json.Set("Data", Json::Object({{"CardHistory", history}})));
        return Function(Login(), "getPlayerProfile", Json::Object({{"PlayfabId", owner.id}})).At("FunctionResult");
    };
    const Json profile = profileWith(R"({"matches": [{"age": 1, "entries":
        [{"name": "ship-building", "count": 2}, {"name": "made-up", "count": 9}]}]})");
    // Only the entry that names a real card is passed on. The made-up one is dropped, and the
    // match around it stays.
    EXPECT_EQ(profile["CardHistory"]["matches"][0]["entries"], R"([{"name": "ship-building", "count": 2}])"_json);
    EXPECT_EQ(profile["CurrentDeck"][0], PlayerOf(owner)->UserReadOnlyData.Decks.Value.Get(0).All()[0]->Value());
    // As the player's own profile lists it: the lantern that every deck brings, and not the ship.
    EXPECT_THAT(profile["CurrentDeck"].Items(), testing::Contains(Json("lantern-building")));
    EXPECT_THAT(profile["CurrentDeck"].Items(), testing::Not(testing::Contains(Json("ship-building"))));
    EXPECT_THAT(profile["PlayerInventory"].Items(), testing::Contains(R"({"Name": "ship-building", "Level": 1})"_json));
    // A history of the wrong shape comes out as null, and the rest of the profile is still
    // answered.
    EXPECT_TRUE(profileWith(R"({"matches": 5})")["CardHistory"].IsNull());

    const Json unknown = Function(owner, "getPlayerProfile", R"({"PlayfabId": "nobody"})"_json);
    EXPECT_TRUE(unknown.Has("Error") && !unknown.Has("FunctionResult"));
}

TEST_F(Accounts, MatchTicketNamesItsPlayerUntilItExpires) {
    const Session who = Login();
    const Json ticket = Function(who, "getSecurePacket")["FunctionResult"];
    const Json others = Function(Login("other"), "getSecurePacket")["FunctionResult"];
    // Asking for another ticket and restarting must both leave the first one valid.
    Function(who, "getSecurePacket");
    Start(world->content);
    EXPECT_EQ(AsServer("CheckTicket", ticket)["data"]["PlayFabId"], who.id);

    // Both tickets are genuine. Each round puts one member of the other player's into a fresh copy
    // of the first, so a ticket pieced together from two must fail whichever member was swapped.
    for (const auto& [member, text] : others.Members()) {
        EXPECT_EQ(CodeOf(AsServer("CheckTicket", Json(ticket).Set(member, text))), InvalidTicket) << member;
    }
    EXPECT_EQ(CodeOf(AsServer("CheckTicket", {})), InvalidTicket);
    // Goes exactly to the limit and not past it: a ticket of that age is already refused.
    clock.Advance(Keys::kMatchTicketSeconds);
    EXPECT_EQ(CodeOf(AsServer("CheckTicket", ticket)), InvalidTicket);
}

}  // namespace
}  // namespace tarnex::backend
