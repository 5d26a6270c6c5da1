/*
 * Drives the developer tools by fed keys, typed text and HTTP requests, against a small component
 * that records what was called on it. The fixture sets the development flag before it instantiates
 * the tools, because that flag decides whether they get created. Most tests then press a key or
 * send a request, run frames so that the tools can react, and read the result from the console's
 * history, the reply or the scene.
 */
#include "devtools/console/console.h"

#include <future>

#include "base/http_client.h"
#include "devtools/console/remote_console.h"
#include "engine/input/input.h"
#include "support/ui_test.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

using testing::HasSubstr;

class Guinea : public Component {
public:
    // Commands find members by the names given here, so the typed lines in the tests depend on
    // these strings.
    static void Describe(Type<Guinea>& type) {
        type.Field<&Guinea::heard>("heard").Method<&Guinea::Feed>("Feed").Method<&Guinea::Say>("Say");
    }
    // Stores the arguments after their conversion from text, so reading the field back shows which
    // value each parameter received.
    void Feed(int count, float weight, bool fresh) { heard = LogFormatter::LogAll(count, weight, fresh); }
    void Say(const std::string& text) { heard = text; }
    std::string heard;
};
TARNEX_REGISTER(Guinea);

class DevTools : public UiTest {
protected:
    // Spawns the cage with its inactive child, then the tools. Port 0 lets the system choose a
    // free port, so that tests running side by side don't collide; a test that needs the number
    // asks the console for it.
    Ref<Object> Start(bool development = true) {
        Engine::Flags().development = development;
        Spawn(R"({"components": {"Guinea": {}}, "children": {"Hidden": {"active": false}}})", "Cage");
        const Ref<Object> tools = Instantiate(Templates::Load("Dev/Tools"), {.prepare = [](Object& root) {
                                                  root.GetComponent<RemoteConsole>()->GetType().FindField("port")->Set(
                                                      *root.GetComponent<RemoteConsole>(), 0);
                                              }});
        RunFrames();
        return tools;
    }
    static void Hit(KeyCode key) {
        Input::FeedKeyDown(key);
        Input::FeedKeyUp(key);
        RunFrames(2);
    }
};

TEST_F(DevTools, TheConsoleRunsTypedCommandsAndKeepsWhatTheyLog) {
    const Ref<WexaConsole> console = Start()->GetComponent<WexaConsole>(Reach::Children);
    Hit(KeyCode::F1);
    // The first two rows succeed, with the options in different orders, and the others each fail
    // in another way. The recall after the loop depends on the order of the last two rows.
    const struct {
        const char* command;
        const char* output;
    } cases[] = {
        {R"(-g "Cage" -c Guinea -f heard -m Feed 1 2.5 true)", "The value of Guinea.heard is <1> <2.5> <True>"},
        {R"(-f heard -m Say "a \"b\" -c d" -g "Cage")", R"(Guinea.heard is a "b" -c d)"},
        {R"(-g "Cage" -m Feed 1 2.5)", "You gave 2 parameters and the method 'Feed' wants 3."},
        {R"(-g "Cage" -m Say 1)", "Wanted: (String), got: (Int32)."},
        {R"(-g "Cage" -m Say -f heard)", "'-f' doesn't start with a quotation mark."},
        {R"(-g "Cage" -f heard)", "You must specify a component"},
        {R"(-g "Cage/Hidden")", "GameObject 'Cage/Hidden' could not be found."},
        {"", "You must either specify a GameObject"},
    };
    for (const auto& row : cases) {
        Input::FeedText(row.command);
        Hit(KeyCode::Return);
        EXPECT_EQ(console->History().back().Command, row.command);
        EXPECT_THAT(console->History().back().Output, HasSubstr(row.output));
    }
    // The empty command counts as history too: the first Up recalls it, and the second reaches the
    // row before it, which Return runs again.
    Hit(KeyCode::Up);
    Hit(KeyCode::Up);
    Hit(KeyCode::Return);
    EXPECT_EQ(console->History().back().Command, R"(-g "Cage/Hidden")");
    TakeErrors();
}

TEST_F(DevTools, EscapeClosesTheConsoleWithoutAskingToLeave) {
    Start();
    Spawn(R"({"components": {"ExitGamePopup": {"title": "Exit_Title", "message": "Exit_Message"}}})");
    const auto asked = [] { return static_cast<bool>(Scenes::FindFirst<InformationModalUI>()); };
    Hit(KeyCode::F1);
    Hit(KeyCode::Escape);
    RunFor(1);
    EXPECT_FALSE(asked());
    // The console took the first Escape. With it closed, the same key now reaches the popup, which
    // shows that the popup was working all along.
    Hit(KeyCode::Escape);
    RunFor(1);
    EXPECT_TRUE(asked());
}

TEST_F(DevTools, ABrowserReachesAnInactiveChildButOtherOriginsAreRefused) {
    const std::string origin = HttpOrigin("127.0.0.1", Start()->GetComponent<RemoteConsole>()->Port());
    // The request waits on another thread while this one keeps running frames, since the console
    // may need a frame to answer. Blocking on the reply at once could wait for ever. The captures
    // by reference hold because the lambda returns only after the request has finished.
    const auto post = [&](const std::string& line, HttpHeaders headers) {
        auto reply =
            std::async([&] { return SendAndWait({.url = origin + "/run", .headers = headers, .body = line}); });
        while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) RunFrames();
        return reply.get();
    };
    const std::string command = "setactive Cage/Hidden true";
    EXPECT_EQ(post(command, {{"Origin", "http://elsewhere.example"}}).status, 403);
    EXPECT_EQ(post(command, {{"Host", "elsewhere.example"}}).status, 403);
    // Finding nothing shows that the child is still inactive, so the two refused requests didn't
    // run their command.
    EXPECT_FALSE(Object::Find("Hidden"));
    EXPECT_EQ(post(command, {{"Origin", origin}}).body, "Set Hidden to True\n");
    // A request without an Origin header is accepted as well, and the reply proves that the
    // command before it took effect.
    EXPECT_EQ(post(command, {}).body, "Hidden already set to True\n");
    EXPECT_EQ(post("setenabled Cage.Guinea false", {}).body, "Set Cage to False\n");
}

TEST_F(DevTools, AReleaseBuildCreatesNoneOfThem) {
    // With the flag off, the one component that may be created is the one that switches the rest
    // off.
    for (const Ref<Component>& tool : Start(false)->GetComponents<Component>(Reach::Children)) {
        EXPECT_EQ(tool->IsCreated(), tool->GetType().name == "DisableIfNotDebug") << tool->ToString();
    }
}

TEST_F(DevTools, DisplaysToggleTogetherAndARejectedDuplicateLeavesTheFirst) {
    const Ref<Object> fps = Start()->FindChild("Displays/Fps");
    // The copy asks for a key that the first display already holds, so it logs an error.
    // Destroying it must not release the first one's key or display, which the rest of the test
    // goes on using.
    DestroyNow(Instantiate(fps));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Already Mapped the KeyCode : Digit1"));
    Hit(KeyCode::F3);
    RunFor(1.5);
    // A frame lasts 1/60 of a second, which is 16.667 ms.
    EXPECT_EQ(TextIn(fps), "60FPS (16.667ms)");
    EXPECT_TRUE(Object::Find("Backing"));
    Hit(KeyCode::F3);
    EXPECT_FALSE(Object::Find("Backing"));
}

}  // namespace
}  // namespace tarnex
