/*
 * Tests StartupSequence, which runs the player's start-up through a StartupSteps object and shows
 * its boxes through user prompts. FakeSteps logs each step in `ran` and answers from its fields.
 * Tests can therefore check the exact order and steer each branch: skin load, window completion,
 * module failures, file-type registration, VK sign-in and VK fill. With deferVk set, the VK
 * callbacks are stored in `answer` instead of running. A test can then check that Run returns
 * before VK replies and that later steps run only when the test fires them. The fixture sets a
 * skin path and turns VKLogin off, so a default run skips VK.
 */
#include "app/startup_sequence.h"
#include "netvora/netvora_api.h"
#include "support/fake_user_prompts.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Records the steps in the order run and answers them from fields.
struct FakeSteps : StartupSteps {
    QStringList ran;
    EarlySettings early;
    bool skinLoads = true;
    bool windowsComplete = true;
    QStringList moduleFailures;
    bool registered = false;
    VkSettings vk;
    bool savedLogin = true;
    int signInResult = NETVORA_LOGIN_OK;
    bool signedIn = false;
    bool vkFills = true;
    PlayerOptions options;

    // Same comma pattern as the other fakes: log the step, then return the field.
    EarlySettings LoadEarly() override { return ran << "early", early; }
    bool LoadSkin(const QString& path) override { return ran << "skin " + path, skinLoads; }
    void ShowMainWindow() override { ran << "show"; }
    bool CompleteWindows() override { return ran << "companions", windowsComplete; }
    void HideMainWindow() override { ran << "hide"; }
    QStringList LoadModules() override { return ran << "modules", moduleFailures; }
    bool FileTypesRegistered() override { return ran << "types?", registered; }
    void RegisterFileTypes() override { ran << "register"; }
    void SwitchOffFileTypeCheck() override { ran << "check off"; }
    VkSettings LoadVkSettings() override { return ran << "vk settings", vk; }
    // This step is not logged. The case without a saved login checks for the absence of "sign in"
    // instead.
    bool CanSignInAtStart() override { return savedLogin; }
    // With deferVk, the VK steps answer only when the test calls answer().
    bool deferVk = false;
    std::function<void()> answer;
    // Either runs the step now or stores it, replacing any step stored before. With deferral, a
    // test must fire each stored step before the next one is stored.
    void Later(std::function<void()> step) {
        if (deferVk)
            answer = std::move(step);
        else
            step();
    }
    void SignIn(std::function<void(int)> done) override {
        ran << "sign in";
        Later([this, done] {
            // signedIn is set before done runs, so IsSignedIn already matches the result inside
            // the callback.
            signedIn = signInResult == NETVORA_LOGIN_OK;
            done(signInResult);
        });
    }
    void SignedIn(std::function<void()> done) override {
        ran << "signed in";
        Later(done);
    }
    bool IsSignedIn() override { return signedIn; }
    void ShowBusy() override { ran << "busy"; }
    void CloseBusy() override { ran << "busy closed"; }
    void FillFromVk(std::function<void(bool)> done) override {
        ran << "fill vk";
        Later([this, done] { done(vkFills); });
    }
    void FillFromCurrentList() override { ran << "fill list"; }
    void LoadWindows() override { ran << "windows"; }
    PlayerOptions LoadOptions() override { return ran << "options", options; }
    void Resume() override { ran << "resume"; }
    void OpenArguments(const QStringList& arguments) override { ran << "open " + arguments.join(u','); }
    void OpenPendingNames() override { ran << "pending"; }
};

struct StartupTest : ::testing::Test {
    FakeSteps steps;
    FakeUserPrompts prompts;
    // Declared after the fields it is given, so steps and prompts are constructed before the
    // sequence.
    StartupSequence sequence{steps, prompts};

    StartupTest() {
        steps.early.Skin = QStringLiteral("/skins/A.vnsk");
        steps.vk.VKLogin = false;
    }
};

} // namespace

// Marking the types as registered keeps the file-type question from appearing, so no prompt is
// expected.
TEST_F(StartupTest, RunsEveryStepInOrderAndResumesWithoutArguments) {
    steps.registered = true;
    ASSERT_TRUE(sequence.Run({}));
    // Without VK, the list fill sits between "busy" and "busy closed", and resume comes before the
    // pending names.
    EXPECT_EQ(steps.ran, QStringList({"early", "skin /skins/A.vnsk", "show", "companions", "modules",
                                      "types?", "vk settings", "busy", "fill list", "busy closed", "windows",
                                      "options", "resume", "pending"}));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(StartupTest, ArgumentsThatStartPlaybackWinOverTheResume) {
    steps.registered = true;
    // With OpenFromParams on, the arguments are opened instead of resuming. The fake joins them
    // with a comma.
    steps.options.OpenFromParams = true;
    ASSERT_TRUE(sequence.Run({"a.mp3", "b.mp3"}));
    EXPECT_FALSE(steps.ran.contains("resume"));
    EXPECT_EQ(steps.ran.mid(steps.ran.indexOf("options") + 1), QStringList({"open a.mp3,b.mp3", "pending"}));

    // A fresh fake is needed because `steps` already holds a finished run. With OpenFromParams
    // off, even an argument leaves the resume in place.
    FakeSteps quiet;
    quiet.registered = true;
    quiet.options.OpenFromParams = false;
    StartupSequence other(quiet, prompts);
    ASSERT_TRUE(other.Run({"a.mp3"}));
    EXPECT_TRUE(quiet.ran.contains("resume"));
}

TEST_F(StartupTest, AMissingSkinWarnsThenEndsWithTheCriticalBoxBeforeAnyModuleLoads) {
    // A skin failure comes before the main window is shown, so the run ends with a warning
    // followed by the critical box, and no modules are loaded.
    steps.skinLoads = false;
    EXPECT_FALSE(sequence.Run({}));
    EXPECT_FALSE(steps.ran.contains("modules"));
    EXPECT_FALSE(steps.ran.contains("show")); // nothing to draw it with
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0], "warning: " + StartupSequence::kSkinMissingText);
    EXPECT_TRUE(prompts.shown[1].startsWith("critical: Critical error at application loading"));
}

TEST_F(StartupTest, ASkinThatFailsPastTheMainWindowHidesItAndEndsAsAMissingSkin) {
    steps.windowsComplete = false;
    EXPECT_FALSE(sequence.Run({}));
    // A failure while completing the windows hides the main window right away, so no modules load
    // after it.
    EXPECT_EQ(steps.ran.mid(steps.ran.indexOf("show")), QStringList({"show", "companions", "hide"}));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0], "warning: " + StartupSequence::kSkinMissingText);
    EXPECT_TRUE(prompts.shown[1].startsWith("critical: Critical error at application loading"));
}

TEST_F(StartupTest, AMissingModuleEndsWithTheCriticalBoxNamingTheReason) {
    steps.moduleFailures = {"Lorvane.so: no such file"};
    // The failure reason is also written to stderr, which is captured and checked here.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sequence.Run({}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Lorvane.so: no such file"), std::string::npos) << err;
    // The shown main window goes before the box that ends the program.
    EXPECT_EQ(steps.ran.mid(steps.ran.indexOf("show")),
              QStringList({"show", "companions", "modules", "hide"}));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].startsWith("critical: Critical error at application loading"));
    EXPECT_TRUE(prompts.shown[0].endsWith("Lorvane.so: no such file"));
}

TEST_F(StartupTest, TheFileTypeQuestionIsAskedOnlyWhenCheckedAndItsAnswerTakesEffect) {
    const struct {
        bool checkExt;
        bool registered;
        UserPrompts::Answer answer;
        bool asked;
        const char* effect;
    } cases[] = {
        {true, false, UserPrompts::Answer::Yes, true, "register"},
        {true, false, UserPrompts::Answer::No, true, "check off"},
        {true, false, UserPrompts::Answer::Cancel, true, nullptr},
        {true, true, UserPrompts::Answer::Yes, false, nullptr},
        {false, false, UserPrompts::Answer::Yes, false, nullptr},
    };
    // Each case builds its own fake and prompts so nothing carries over between cases, with
    // VKLogin off as the fixture would set it.
    for (const auto& c : cases) {
        FakeSteps s;
        s.vk.VKLogin = false;
        s.early.CheckExt = c.checkExt;
        s.registered = c.registered;
        FakeUserPrompts p;
        p.answer = c.answer;
        // Run succeeds in every case, including Cancel.
        ASSERT_TRUE(StartupSequence(s, p).Run({}));
        EXPECT_EQ(p.shown.size(), c.asked ? 1 : 0);
        // A null effect means neither registration nor switching off the check happened.
        EXPECT_EQ(s.ran.contains("register"), c.effect && QLatin1String(c.effect) == "register");
        EXPECT_EQ(s.ran.contains("check off"), c.effect && QLatin1String(c.effect) == "check off");
    }
}

TEST_F(StartupTest, SigningInAtStartShowsARefusalAndFillsFromVkOnlyWhenSignedIn) {
    steps.registered = true;
    steps.vk.VKLogin = true;
    steps.vk.DefVkLoad = true;
    ASSERT_TRUE(sequence.Run({}));
    EXPECT_TRUE(steps.ran.contains("signed in"));
    EXPECT_TRUE(steps.ran.contains("fill vk"));
    // DefVkLoad with a successful sign-in fills the list from VK, so nothing is resumed.
    EXPECT_FALSE(steps.ran.contains("resume")); // the list came from VK
    EXPECT_TRUE(sequence.FilledFromVk());

    FakeSteps refused;
    refused.registered = true;
    refused.vk.VKLogin = true;
    refused.vk.DefVkLoad = true;
    // A wrong password shows exactly one box and skips "signed in". Start-up then falls back to
    // the current list and the resume.
    refused.signInResult = NETVORA_LOGIN_WRONG_PASSWORD;
    FakeUserPrompts p;
    ASSERT_TRUE(StartupSequence(refused, p).Run({}));
    EXPECT_EQ(p.shown.size(), 1);
    EXPECT_FALSE(refused.ran.contains("signed in"));
    EXPECT_TRUE(refused.ran.contains("fill list"));
    EXPECT_TRUE(refused.ran.contains("resume"));

    FakeSteps never;
    never.registered = true;
    never.vk.VKLogin = true;
    // Without a saved login, CanSignInAtStart is false and no sign-in is tried. `p` is reused
    // here, but its boxes are not checked again.
    never.savedLogin = false;
    ASSERT_TRUE(StartupSequence(never, p).Run({}));
    EXPECT_FALSE(never.ran.contains("sign in"));
}

// VK answers later than start-up would wait: the sequence returns at once and the steps that depend
// on the list (windows, options, resume, arguments, forwarded names) run once it came.
TEST_F(StartupTest, TheStepsAfterAnUnansweredVkFillRunOnlyOnceItCame) {
    steps.registered = true;
    steps.vk.VKLogin = true;
    steps.vk.DefVkLoad = true;
    steps.deferVk = true;
    int finished = 0;
    // Run returns true even though VK has not answered. `finished` counts calls of the completion
    // callback.
    ASSERT_TRUE(sequence.Run({"a.mp3"}, [&] { ++finished; }));
    // The run stops right after the sign-in request, waiting for its answer.
    EXPECT_EQ(steps.ran.mid(steps.ran.indexOf("vk settings")),
              QStringList({"vk settings", "busy", "sign in"}));
    for (const char* next : {"signed in", "fill vk"}) {
        ASSERT_TRUE(steps.answer);
        EXPECT_FALSE(sequence.Finished());
        // std::exchange empties `answer` before the call. The stored step can then store its
        // successor without overwriting the function that is running.
        std::exchange(steps.answer, {})();
        EXPECT_TRUE(steps.ran.contains(next));
    }
    EXPECT_FALSE(steps.ran.contains("windows"));
    EXPECT_EQ(finished, 0);
    // The third answer completes the VK fill, and only then do the steps that need the list run
    // and the completion callback fire once.
    std::exchange(steps.answer, {})();
    EXPECT_EQ(steps.ran.mid(steps.ran.indexOf("fill vk")),
              QStringList({"fill vk", "busy closed", "windows", "options", "open a.mp3", "pending"}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(sequence.Finished());
    EXPECT_TRUE(sequence.FilledFromVk());
}
