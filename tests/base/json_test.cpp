/*
 * Pins down what Json promises its callers: text in and out, refusal of bad input, messages that
 * never quote the text, checked access and exact read-back. The cases share no state. Each feeds
 * literals to Parse, TryParse, ParseAuthored or the value constructors, then compares the dump,
 * the value or the message of the thrown JsonError. One case goes on through json_record to see
 * how a member's path is reported, and the last checks the key order of OrderedMap.
 */
#include "base/json.h"

#include <gmock/gmock.h>

#include "base/json_record.h"
#include "base/ordered_map.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

TEST(Json, TextSurvivesARoundTripWithItsOrderAndKinds) {
    // The literals are already spelled as Dump writes them, so bytes can be compared: "z" stays
    // ahead of "a", and 2.0 must not shrink to 2.
    for (const char* text :
         {R"({"z":1,"a":[true,null,2.0,-0.5,1e+100],"m":{}})", R"("é€😀\"\\\n\u0001")", "9223372036854775807", "[]"}) {
        EXPECT_EQ(Json::Parse(text).Dump(), text);
        // The indented dump has other whitespace, so it is parsed again and compared as a value.
        EXPECT_EQ(Json::Parse(Json::Parse(text).Dump(2)), Json::Parse(text));
    }
}

TEST(Json, RefusesMalformedAndHostileText) {
    const std::string cases[] = {"",
                                 "{",
                                 "[1,]",
                                 "1 2",
                                 "\"\xC3\x28\"",
                                 "\"\\ud800\"",
                                 "1e999",
                                 "// c\n1",
                                 std::string("1\0x", 3),
                                 std::string(100'000, '[')};
    for (const std::string& text : cases) EXPECT_FALSE(Json::TryParse(text).has_value()) << text.substr(0, 20);
}

TEST(Json, SaysWhatIsWrongWithoutQuotingTheText) {
    // The text may be huge, or hold a login ticket.
    const std::pair<std::string, std::string> cases[] = {{"0.4e0066999", "overflow"},
                                                         {R"({"Token": "s3cret" 0})", "syntax error"},
                                                         {"[\"s3cret\x01\"]", "syntax error"},
                                                         {"[s3cret]", "syntax error"}};
    // The first text has an exponent of 66999 where a double ends near 308, so "6699" in the
    // message would mean the number was quoted.
    for (const auto& [text, said] : cases) {
        EXPECT_THAT([&] { (void)Json::Parse(text); },
                    testing::ThrowsMessage<JsonError>(
                        testing::AllOf(HasSubstr(said), Not(HasSubstr("s3cret")), Not(HasSubstr("6699")))))
            << text;
    }
}

// Fields hands the visitor a member's JSON name and a reference to it; the name given here is the
// one that opens the error path checked below.
struct Labelled {
    OrderedMap<std::string, std::string> Labels;
    void Fields(auto&& field) { field("Labels", Labels); }
};

TEST(JsonRecord, SaysWhichMemberIsWrongWithoutQuotingALongName) {
    const std::string name(100'000, 'k');
    // The first text puts the long name on a label whose value is a number instead of a string,
    // the second on a top-level member that Labelled lacks, which Refuse turns into an error.
    for (const auto& [text, unknown] :
         {std::pair{R"({"Labels": {")" + name + R"(": 1}})", json_record::UnknownMembers::Ignore},
          std::pair{R"({")" + name + R"(": 1})", json_record::UnknownMembers::Refuse}}) {
        EXPECT_THAT([&] { (void)json_record::Read<Labelled>(Json::Parse(text), unknown); },
                    ThrowsMessage<JsonError>(testing::AllOf(HasSubstr("a long name"), Not(HasSubstr("kkk")))));
    }
    EXPECT_THAT([] { (void)json_record::Read<Labelled>(Json::Parse(R"({"Labels": {"short": 1}})")); },
                ThrowsMessage<JsonError>(HasSubstr("Labels: short: expected")));
}

TEST(Json, AuthoredTextMayHaveCommentsButNoRepeatedKey) {
    EXPECT_EQ(Json::ParseAuthored("// why\n{\"a\": 1}").GetInt("a"), 1);
    EXPECT_THROW(Json::ParseAuthored(R"({"a": 1, "a": 2})"), JsonError);
    // A repeated key takes the last value but keeps its first place, so "a" becomes 2 and still
    // precedes "b".
    EXPECT_EQ(Json::Parse(R"({"a": 1, "b": 0, "a": 2})").Dump(), R"({"a":2,"b":0})");

    // Large objects find their keys through an index.
    std::string large = "{";
    // The loop leaves a trailing comma, so the repeats of k3 and k39 can be appended; 42 entries
    // then collapse to 40 keys.
    for (int key = 0; key < 40; ++key) large += "\"k" + std::to_string(key) + "\": " + std::to_string(key) + ", ";
    large += R"("k3": "again", "k39": "last"})";
    const Json parsed = Json::Parse(large);
    EXPECT_EQ(parsed.Size(), 40u);
    EXPECT_EQ(parsed["k3"], "again");
    EXPECT_EQ(parsed["k39"], "last");
    EXPECT_EQ(parsed["k38"], 38);
    EXPECT_THROW(Json::ParseAuthored(large), JsonError);
}

TEST(Json, AlwaysWritesValidText) {
    // 0.1f must print as 0.1, not as the widened 0.10000000149. JSON has no NaN, so it becomes
    // null, and the stray byte becomes U+FFFD.
    EXPECT_EQ(Json::Array({0.1f, std::nan(""), "a\xFFz"}).Dump(), "[0.1,null,\"a\uFFFDz\"]");
}

TEST(Json, SaysWhetherItsTextReadsBackAsTheVeryValue) {
    const Json exact = Json::Object({{"f", 0.1f}, {"d", 1e-300}, {"whole", 3.0}, {"n", -7}, {"t", "é\uFFFD\"\u0001"}});
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(exact.DumpExactly().has_value());
    EXPECT_EQ(*exact.DumpExactly(), exact.Dump());
    const Json back = Json::Parse(*exact.DumpExactly());
    EXPECT_TRUE(back["whole"].IsDouble());
    // Holds only if a Json made from 0.1f reports the same double as the one parsed back from its
    // text.
    EXPECT_EQ(back["f"].AsDouble(), exact["f"].AsDouble());
    EXPECT_EQ(back["d"].AsDouble(), 1e-300);
    // Neither NaN nor infinity has a JSON spelling, and both strings are invalid UTF-8, the second
    // being an encoded surrogate. Dump would have to write something else for them, so no exact
    // text exists.
    for (const Json& lossy : {Json::Array({std::nan("")}), Json(std::numeric_limits<double>::infinity()),
                              Json("a\xFFz"), Json("\xED\xA0\x80")}) {
        EXPECT_FALSE(lossy.DumpExactly().has_value()) << lossy.Dump();
    }
}

TEST(Json, AccessIsCheckedAndNamesTheFault) {
    const Json json = Json::Parse(R"({"whole": 3.0, "half": 0.5, "big": 4294967296, "list": [1], "none": null})");
    EXPECT_EQ(json["whole"].AsInt(), 3);
    // A null member counts as absent and yields the default.
    EXPECT_EQ(json.GetInt("none", 7), 7);
    EXPECT_THAT([&] { json.GetInt("half"); }, ThrowsMessage<JsonError>(HasSubstr("\"half\": expected a whole")));
    EXPECT_THAT([&] { json["gone"]; }, ThrowsMessage<JsonError>(HasSubstr("\"gone\" is missing")));
    // 4294967296 is 2^32, too large for an int, though it is whole.
    EXPECT_THROW(json["big"].AsInt(), JsonError);
    EXPECT_THROW(json["list"][1], JsonError);
}

TEST(Json, CanBeReplacedByItsOwnChild) {
    Json json = Json::Parse(R"({"a": {"b": [1, 2]}})");
    // The source lives inside the value being replaced, so assignment must secure the child before
    // it lets go of the old tree.
    json = json["a"];
    json = std::move(json["b"]);
    // The parsed integer 2 equals the double 2.0: numbers compare by value, not by kind.
    EXPECT_EQ(json, Json::Array({1, 2.0}));
}

TEST(OrderedMap, KeepsInsertionOrderAndChecksKeys) {
    OrderedMap<std::string, int> map{{"z", 1}, {"a", 2}, {"m", 3}};
    // Set on a present key keeps its place, while "a", removed and added again, moves to the end.
    map.Set("z", 4);
    map.Remove("a");
    map["a"] = 5;
    EXPECT_THAT(map.Keys(), ElementsAre("z", "m", "a"));
    EXPECT_THAT(map.Values(), ElementsAre(4, 3, 5));
    EXPECT_THROW(map.Add("m", 0), Failure);
    EXPECT_THROW(map.At("q"), Failure);
}

}  // namespace
}  // namespace tarnex
