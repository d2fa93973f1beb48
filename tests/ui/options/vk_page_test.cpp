/*
 * Drives the options window's VK page against a fake VK server, reached through the Netvora module
 * loaded from the build's Modules folder. SetUp starts the fake first, because its URLs feed the
 * endpoint environment variables. It then loads the module and builds the request, sign-in and
 * worker objects on top of that binding, and hands them to VkOptionsLogin through hooks that count
 * calls. Each test attaches that login to the fixture's window and works the page only through its
 * widgets. It then checks the login object, the hook counters, the fixture's message list and the
 * saved files.
 */
#include "ui/options/options_fixture.h"

#include "core/ini_store.h"
#include "fakes/vk_fake_server.h"
#include "support/loop_stall.h"
#include "ui/options/vk_options_login.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_user.h"
#include "vk/vk_worker.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

namespace {

// The VK page against the fake VK server through the built Netvora module.
class VkPageTest : public OptionsWindowTest {
protected:
    // Order matters: the fake must be running before its URLs are read, and the binding must be
    // loaded before the request and sign-in objects are built on it.
    void SetUp() override {
        OptionsWindowTest::SetUp();
        std::string error;
        ASSERT_TRUE(fake.Start(&error)) << error;
        // The third argument 1 overwrites any value already set. NoServerShowsTheConnectionMessage
        // changes these variables after SetUp and still gets the connection error, so the
        // endpoints are read when a request is made, not when the module loads.
        setenv("VORNEL_VK_API", fake.ApiUrl().c_str(), 1);
        setenv("VORNEL_VK_OAUTH", fake.OAuthUrl().c_str(), 1);
        // An unset or empty VORNEL_BIN_DIR falls back to the compile-time VORNEL_TEST_BIN_DIR.
        const char* bin = std::getenv("VORNEL_BIN_DIR");
        const QString modules =
            QString::fromUtf8(bin && *bin ? bin : VORNEL_TEST_BIN_DIR) + "/Modules/Netvora.so";
        QString loadError;
        ASSERT_TRUE(netvora.Load(modules, &loadError)) << loadError.toStdString();
        requests = std::make_unique<TVkRequests>(netvora);
        signIn = std::make_unique<TVkSignIn>(netvora);
        // The worker's cancel hook reaches into the binding, so the worker must be gone before the
        // binding is unloaded.
        worker = std::make_unique<TVkWorker>(&receiver, [this] { netvora.CancelCalls(false); });
        VkOptionsLogin::Hooks hooks;
        hooks.worker = worker.get();
        // Looks the name up with a direct request and returns an empty string when VK gives no
        // user.
        hooks.userName = [this](const QString& uid) {
            const auto user = requests->GetUser(uid, false);
            return user ? user->Name : QString();
        };
        // These two counters let tests check how often the page fired each hook, for example
        // exactly once after one good sign-in.
        hooks.signedIn = [this] { ++signedIn; };
        hooks.restoreStatus = [this] { ++restored; };
        login = std::make_unique<VkOptionsLogin>(*signIn, netvora, hooks);
    }
    // The window holds a raw pointer to login, so it is destroyed first. The worker goes before
    // Unload because its cancel hook calls into the binding.
    void TearDown() override {
        window.reset();
        login.reset();
        worker.reset();
        netvora.Unload();
        OptionsWindowTest::TearDown();
    }
    // Types the credentials, presses Enter in the password field and waits for the answer.
    void SignInWith(const QString& user, const QString& password) {
        // The spy is created before the key press so that a quick finish is still caught.
        QSignalSpy done(login.get(), &VkOptionsLogin::SignInFinished);
        Find<QLineEdit>("Login")->setText(user);
        Find<QLineEdit>("Password")->setText(password);
        QTest::keyClick(Find<QLineEdit>("Password"), Qt::Key_Return);
        // Checked straight after the key press: the button is already off while the spy has not
        // fired yet, which shows the key press returns before the sign-in ends.
        EXPECT_FALSE(Find<QPushButton>("SignIn")->isEnabled()); // disabled while it runs
        // wait runs the event loop for up to 20000 ms and fails the test if the signal never
        // comes.
        ASSERT_TRUE(done.wait(20000));
    }
    QByteArray AllFilesUnder(const QString& folder) {
        QByteArray all;
        // Recurses into subfolders and includes hidden files, so a password written to any file
        // under the folder shows up in the joined bytes. Files that cannot be opened are skipped.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    // The signed-in user's name comes from VK after the sign-in.
    bool WaitForState(const QString& text) {
        // Polls the label for up to 20000 ms while the loop turns, and returns false on timeout.
        return LoopStallMeter::RunUntil([&] { return Find<QLabel>("SignInState")->text() == text; }, 20000);
    }

    VkFakeServer fake;
    TNetvoraBinding netvora;
    QObject receiver;
    std::unique_ptr<TVkWorker> worker;
    std::unique_ptr<TVkRequests> requests;
    std::unique_ptr<TVkSignIn> signIn;
    std::unique_ptr<VkOptionsLogin> login;
    int signedIn = 0;
    int restored = 0;
};

} // namespace

// A good sign-in raises no message, fires the signedIn hook once, re-enables the button and clears
// the password box.
TEST_F(VkPageTest, SignInShowsTheUserAndKeepsNoPassword) {
    window->SetVkLogin(login.get());
    window->ShowOptions();
    SignInWith("ann@example.com", "s3cret pass");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(login->IsLoggedIn());
    EXPECT_EQ(signedIn, 1);
    EXPECT_TRUE(WaitForState("Вход выполнен: Ann Lee")) << Find<QLabel>("SignInState")->text().toStdString();
    EXPECT_TRUE(Find<QPushButton>("SignIn")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("Password")->text().isEmpty());
    window->close();
    // Saves the options to the ini file as a normal close would. The password must then be absent
    // from every file under the home folder, not only from the ini.
    SaveOptions(IniStore(IniPath()), model.Values());
    EXPECT_FALSE(AllFilesUnder(home.path()).contains("s3cret"));
}

TEST_F(VkPageTest, InteractionOffAndOnInitialisesTheComponentOnce) {
    window->SetVkLogin(login.get());
    window->ShowOptions();
    SignInWith("ann@example.com", "s3cret pass");
    ASSERT_TRUE(login->IsLoggedIn());
    auto* interaction = Find<QCheckBox>("VKLogin");
    // Switching interaction off clears the model flag, locks the button and empties both the login
    // box and the state label.
    interaction->click();
    EXPECT_FALSE(model.Values().VKLogin);
    EXPECT_FALSE(Find<QPushButton>("SignIn")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("Login")->text().isEmpty());
    EXPECT_TRUE(Find<QLabel>("SignInState")->text().isEmpty());
    interaction->click();
    // A second initialisation would have dropped the sign-in of this run.
    EXPECT_TRUE(login->IsLoggedIn());
    EXPECT_TRUE(Find<QPushButton>("SignIn")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("Login")->text(), "ann@example.com");
    EXPECT_TRUE(Find<QLineEdit>("Password")->text().isEmpty()); // never saved, never shown
}

TEST_F(VkPageTest, RefusedSignInIsReportedAndTheButtonComesBack) {
    window->SetVkLogin(login.get());
    window->ShowOptions();
    // The fake refuses this password: the page shows exactly one message, fires no signedIn hook
    // and leaves the state label empty.
    SignInWith("ann@example.com", "wrong");
    EXPECT_EQ(messages, QStringList{"Не верный логи или пароль"});
    EXPECT_FALSE(login->IsLoggedIn());
    EXPECT_EQ(signedIn, 0);
    EXPECT_TRUE(Find<QPushButton>("SignIn")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("SignInState")->text().isEmpty());
}

TEST_F(VkPageTest, SlowServerLeavesTheWindowUsable) {
    // The fake delays its answers, so the sign-in is still open when the next lines run.
    ASSERT_TRUE(fake.Setup({{"delay", 1}}));
    window->SetVkLogin(login.get());
    window->ShowOptions();
    QSignalSpy done(login.get(), &VkOptionsLogin::SignInFinished);
    Find<QLineEdit>("Login")->setText("ann@example.com");
    Find<QLineEdit>("Password")->setText("s3cret pass");
    Find<QPushButton>("SignIn")->click();
    // The event loop runs meanwhile: another control still acts on the model.
    Find<QCheckBox>("OutText")->click();
    EXPECT_TRUE(model.Values().OutText);
    EXPECT_TRUE(login->Busy());
    EXPECT_FALSE(Find<QPushButton>("SignIn")->isEnabled());
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(Find<QPushButton>("SignIn")->isEnabled());
}

// The sign-in and the name that follows it are both VK's to answer: the loop turns all along.
TEST_F(VkPageTest, NeitherTheSignInNorTheUsersNameHoldsTheLoop) {
    ASSERT_TRUE(fake.Setup({{"delay", 1}}));
    window->SetVkLogin(login.get());
    window->ShowOptions();
    // The meter records the longest gap between loop turns from here on; under 50 ms means neither
    // the sign-in nor the name lookup ran on the loop's thread.
    LoopStallMeter stall;
    Find<QLineEdit>("Login")->setText("ann@example.com");
    Find<QLineEdit>("Password")->setText("s3cret pass");
    Find<QPushButton>("SignIn")->click();
    EXPECT_TRUE(WaitForState("Вход выполнен: Ann Lee"));
    EXPECT_LT(stall.LongestMs(), 50);
}

TEST_F(VkPageTest, NoServerShowsTheConnectionMessage) {
    // Both endpoints now point away from the started fake, so the sign-in fails to connect and
    // exactly one connection message is expected.
    setenv("VORNEL_VK_OAUTH", "http://127.0.0.1:9/token", 1);
    setenv("VORNEL_VK_API", "http://127.0.0.1:9/method/", 1);
    window->SetVkLogin(login.get());
    window->ShowOptions();
    SignInWith("ann@example.com", "s3cret pass");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), "Отсутствует интернет соединение");
    EXPECT_TRUE(Find<QPushButton>("SignIn")->isEnabled());
}

TEST_F(VkPageTest, SwitchingBroadcastOffRestoresTheStatusWhenSignedIn) {
    window->SetVkLogin(login.get());
    window->ShowOptions();
    auto* broadcast = Find<QCheckBox>("TranslateName");
    // restoreStatus must fire only when broadcasting is switched off while signed in.
    broadcast->click(); // on
    broadcast->click(); // off, not signed in: nothing to restore
    EXPECT_EQ(restored, 0);
    SignInWith("ann@example.com", "s3cret pass");
    // After the sign-in, one on/off round trip fires restoreStatus once and leaves TranslateName
    // off in the model.
    broadcast->click();
    broadcast->click();
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(model.Values().TranslateName);
}

TEST_F(VkPageTest, InteractionLoadedOffAtStartEmptiesTheFields) {
    window->SetVkLogin(login.get());
    window->ShowOptions();
    Find<QLineEdit>("Login")->setText("ann@example.com");
    PlayerOptions loaded = model.Values();
    loaded.VKLogin = false;
    // A change that comes from the model, not a click, must also uncheck the box, empty the login
    // box and lock the button.
    model.Change(loaded);
    EXPECT_FALSE(Find<QCheckBox>("VKLogin")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>("Login")->text().isEmpty());
    EXPECT_FALSE(Find<QPushButton>("SignIn")->isEnabled());
}

// VK stops taking the session (error 5 to a request): the page shows the signed-out state, not the
// name of a sign-in that no longer works, until the user signs in again.
TEST_F(VkPageTest, SessionRefusedByVkShowsTheSignedOutState) {
    window->SetVkLogin(login.get());
    window->ShowOptions();
    SignInWith("ann@example.com", "s3cret pass");
    ASSERT_TRUE(WaitForState("Вход выполнен: Ann Lee")) << Find<QLabel>("SignInState")->text().toStdString();
    // The app hands VK's refusal of a request to the options' VK side.
    requests->SetAuthorizationLostHandler([this] { login->SessionRefused(); });
    // Emptying the fake's tokens makes the next request fail. GetUser then returns null, and the
    // handler set just above passes the refusal to login.
    ASSERT_TRUE(fake.Setup({{"tokens", nlohmann::json::object()}}));
    EXPECT_EQ(requests->GetUser(QStringLiteral("1"), false), nullptr);

    // Closing and reopening makes the page show login's state afresh. That state must now be
    // signed out with the button usable, and a new sign-in must work again.
    window->close();
    window->ShowOptions();
    EXPECT_FALSE(login->IsLoggedIn());
    EXPECT_TRUE(Find<QLabel>("SignInState")->text().isEmpty());
    EXPECT_TRUE(Find<QPushButton>("SignIn")->isEnabled());

    SignInWith("ann@example.com", "s3cret pass");
    EXPECT_TRUE(login->IsLoggedIn());
    EXPECT_TRUE(WaitForState("Вход выполнен: Ann Lee")) << Find<QLabel>("SignInState")->text().toStdString();
}
