#include "app/session_end.h"
#include "core/widgets/user_prompts.h"
#include "ui/playlist/list_open.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool AnyBoxOnScreen() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            return true;
    return false;
}

// Runs question while, once it is up, the open questions are answered for the user. A question that
// never showed, or did not go away, fails the test instead of hanging it.
template <typename Result> Result AnsweredForUser(const std::function<Result()>& question) {
    bool sawDialog = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            sawDialog |= qobject_cast<QDialog*>(widget) && widget->isVisible();
        if (sawDialog)
            AnswerOpenQuestions();
    });
    poll.start();
    const Result result = question();
    EXPECT_TRUE(sawDialog);
    return result;
}

} // namespace

// Each question's safe default: Cancel, No, nothing chosen; the list question opens nothing.
TEST(SessionEnd, OpenQuestionsGetTheirSafeDefault) {
    DialogUserPrompts prompts;
    EXPECT_EQ(AnsweredForUser<UserPrompts::Answer>(
                  [&] { return prompts.Ask(nullptr, QStringLiteral("WARNING"), QStringLiteral("?")); }),
              UserPrompts::Answer::Cancel);
    EXPECT_FALSE(AnsweredForUser<bool>(
        [&] { return prompts.Confirm(nullptr, UserPrompts::Confirmation::OkCancel, QStringLiteral("?")); }));
    EXPECT_FALSE(AnsweredForUser<bool>([&] {
        return prompts.Confirm(nullptr, UserPrompts::Confirmation::YesNoWarning, QStringLiteral("?"));
    }));
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(AnsweredForUser<bool>(
        [&] { return prompts.InputText(nullptr, QStringLiteral("id"), QStringLiteral("id:"), value); }));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(AnsweredForUser<bool>([&] {
        prompts.Warning(nullptr, QStringLiteral("!"));
        return true;
    }));
    // "Что сделать ?" has only "OK" and refuses to close; still it gives way, and with nothing chosen.
    TList_Open question;
    EXPECT_EQ(AnsweredForUser<TListOpenChoice>([&] { return question.Ask(); }), TListOpenChoice::locCancel);
}

// SIGTERM with a question up: the question goes, the event loop ends although a window refuses to
// close, and what follows shows no box but reports it.
TEST(SessionEnd, EndingLeavesTheLoopAndLaterBoxesAreOnlyReported) {
    DialogUserPrompts prompts;
    TList_Open question;
    TListOpenChoice choice = TListOpenChoice::locNew;
    QTimer::singleShot(0, [&] { choice = question.Ask(); });
    QTimer::singleShot(50, [&] { EndWithoutQuestions(prompts); });
    QTimer hangGuard;
    hangGuard.setSingleShot(true);
    QObject::connect(&hangGuard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    hangGuard.start(5000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(choice, TListOpenChoice::locCancel);

    EXPECT_TRUE(prompts.AnsweringForUser());
    QStringList reported;
    prompts.AnswerForUser([&](UserPrompts::Icon, const QString& text) { reported << text; });
    bool boxShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (AnyBoxOnScreen()) {
            boxShown = true;
            AnswerOpenQuestions();
        }
    });
    poll.start(10);
    prompts.Warning(nullptr, QStringLiteral("Не удалось сохранить:\n/home/CurList.vnpl"));
    EXPECT_EQ(prompts.Ask(nullptr, QStringLiteral("WARNING"), QStringLiteral("?")),
              UserPrompts::Answer::Cancel);
    EXPECT_FALSE(prompts.Confirm(nullptr, UserPrompts::Confirmation::OkCancel, QStringLiteral("?")));
    EXPECT_TRUE(prompts.OpenFiles(nullptr, QString(), true).isEmpty());
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(reported, QStringList{"Не удалось сохранить:\n/home/CurList.vnpl"});
}
