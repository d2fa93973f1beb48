/*
 * Tests the playlist's small dialogs by pressing their buttons and keys from inside their own
 * modal loops. The dialogs covered are the header editor, the CUE tag dialog, the open-mode
 * question and the URL dialog. WhenModal queues the action before the blocking ShowModal or Ask
 * call, and the action runs once that call's loop begins. The action checks the boxes, edits them
 * and then closes the dialog, and the test checks what the dialog returned and copied back.
 */
#include "ui/playlist/cue_info.h"
#include "ui/playlist/genre_names.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/net_open_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs action once the next modal loop has started.
void WhenModal(std::function<void()> action) {
    // A zero-delay timer fires only when an event loop runs. Here that is the dialog's modal loop,
    // so this must be called before ShowModal or Ask, which block.
    QTimer::singleShot(0, std::move(action));
}

// Seven header fields in TvnPlayList's field order. The last one, "12", is the track count that
// the editor's count label shows.
TvnPlayList SampleHeader() {
    return {QStringLiteral("Mix"),  QStringLiteral("VA"),   QStringLiteral("2024"), QStringLiteral("n/a"),
            QStringLiteral("Best"), QStringLiteral("Rock"), QStringLiteral("12")};
}

} // namespace

TEST(HeaderEditor, SaveCopiesTheBoxesBackAndKeepsTracks) {
    TList_TEG editor;
    editor.List_Header = SampleHeader();
    editor.FileName = QStringLiteral("текущий список");
    WhenModal([&] {
        // The label text is built from the header's Tracks field, "12".
        EXPECT_EQ(editor.CountLabel()->text(), QStringLiteral("Количество файлов: 12"));
        EXPECT_FALSE(editor.NameEdit()->isReadOnly());
        editor.NameEdit()->setText(QStringLiteral("Road"));
        editor.FileNameEdit()->setText(QStringLiteral("road trip"));
        editor.GenreBox()->setEditText(QStringLiteral("Свой жанр"));
        editor.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    });
    // Save copies only what the boxes hold: the edited name, genre and file name change, while
    // Album and Tracks keep their sample values.
    EXPECT_EQ(editor.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(editor.List_Header.Name, QStringLiteral("Road"));
    EXPECT_EQ(editor.List_Header.Genre, QStringLiteral("Свой жанр"));
    EXPECT_EQ(editor.List_Header.Album, QStringLiteral("Best"));
    EXPECT_EQ(editor.List_Header.Tracks, QStringLiteral("12"));
    EXPECT_EQ(editor.FileName, QStringLiteral("road trip"));
}

TEST(HeaderEditor, CancelCopiesNothing) {
    TList_TEG editor;
    editor.List_Header = SampleHeader();
    editor.FileName = QStringLiteral("Mix");
    WhenModal([&] {
        editor.NameEdit()->setText(QStringLiteral("Changed"));
        editor.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    // Cancel leaves both the header and FileName as they were, even though the name box was
    // edited.
    EXPECT_EQ(editor.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(editor.List_Header.Name, QStringLiteral("Mix"));
    EXPECT_EQ(editor.FileName, QStringLiteral("Mix"));
}

TEST(HeaderEditor, ReadModeLocksTheBoxesAndGenreListHoldsTheId3Names) {
    TList_TEG editor;
    // LTG_Read makes the name box read-only and disables the genre box.
    editor.OpenParams = LTG_Read;
    editor.List_Header = SampleHeader();
    WhenModal([&] {
        EXPECT_TRUE(editor.NameEdit()->isReadOnly());
        EXPECT_FALSE(editor.GenreBox()->isEnabled());
        editor.reject();
    });
    editor.ShowModal();
    // The genre box is filled from GenreNames, so both hold 148 entries. The spot checks pin the
    // list's text at fixed indices exactly as the list holds it.
    ASSERT_EQ(GenreNames().size(), 148);
    EXPECT_EQ(editor.GenreBox()->count(), 148);
    EXPECT_EQ(GenreNames().at(0), QStringLiteral("Blues"));
    EXPECT_EQ(GenreNames().at(67), QStringLiteral("Psychadelic"));
    EXPECT_EQ(GenreNames().at(92), QStringLiteral("Progessive Rock"));
    EXPECT_EQ(GenreNames().at(144), QStringLiteral("Trash Metal"));
    EXPECT_EQ(GenreNames().at(147), QStringLiteral("Synthpop"));
}

TEST(CueDialog, SplitsTheNameAtTheFirstDashAndAsksForTheImageTags) {
    TTrackData track;
    track.OrigName = QStringLiteral("Band-Song");
    track.filename = QStringLiteral("/discs/image.flac");
    track.CUEFlag = track.OneFile = true;
    QString asked;
    // The third argument is called with the track's file name when the image-info button is
    // pressed.
    auto* dialog = new TCUE_Info(nullptr, track, [&](const QString& file) { asked = file; });
    QPointer<TCUE_Info> guard(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("CUE tag"));
    // The file box shows OrigName, and artist and title come from splitting it at the dash.
    EXPECT_EQ(dialog->FileBox()->text(), QStringLiteral("Band-Song"));
    EXPECT_EQ(dialog->ArtistBox()->text(), QStringLiteral("Band"));
    EXPECT_EQ(dialog->TitleBox()->text(), QStringLiteral("Song"));
    EXPECT_EQ(dialog->ReadFromBox()->text(), QStringLiteral("/discs/image.flac"));
    dialog->findChild<QPushButton*>(QStringLiteral("ImageInfoButton"))->click();
    EXPECT_EQ(asked, QStringLiteral("/discs/image.flac"));
    dialog->show();
    dialog->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    // Runs the pending deferred deletes, so a deleteLater issued by closing takes effect before
    // the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the dialog frees itself when closed";
}

TEST(CueDialog, NameParts) {
    EXPECT_EQ(SplitCueName(QStringLiteral("NoDash")).Title, QStringLiteral("NoDash"));
    EXPECT_TRUE(SplitCueName(QStringLiteral("NoDash")).Artist.isEmpty());
    // Only the first dash splits the name, so the rest of the name, dash included, stays in the
    // title. With no dash, the whole name is the title and the artist is empty.
    EXPECT_EQ(SplitCueName(QStringLiteral("A-B-C")).Title, QStringLiteral("B-C"));
}

TEST(OpenModeQuestion, PresetToNewOnEveryShowAndOnlyOkCloses) {
    TList_Open dialog;
    WhenModal([&] {
        EXPECT_TRUE(dialog.NewButton()->isChecked());
        dialog.AppendButton()->setChecked(true);
        // Neither close() nor Escape ends the dialog; only the OK button does.
        dialog.close(); // refused
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape); // refused too
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    EXPECT_EQ(dialog.Ask(), TListOpenChoice::locAppend);
    WhenModal([&] {
        // The choice is reset to New on each Ask, even though Append was picked and confirmed in
        // the previous one.
        EXPECT_TRUE(dialog.NewButton()->isChecked());
        dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    EXPECT_EQ(dialog.Ask(), TListOpenChoice::locNew);
}

TEST(UrlDialog, AddsOnlyWebLinks) {
    TNet_OpenDLG dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Добавить URL ссылку"));
    QSignalSpy added(&dialog, &TNet_OpenDLG::LinkAdded);
    dialog.show();
    // Typed key by key so the box's text-change handling runs: an ftp link keeps Add disabled.
    QTest::keyClicks(dialog.LinkBox(), QStringLiteral("ftp://host/a.mp3"));
    EXPECT_FALSE(dialog.AddButton()->isEnabled());
    dialog.LinkBox()->setText(QStringLiteral("http://127.0.0.1:8000/live.ogg"));
    ASSERT_TRUE(dialog.AddButton()->isEnabled());
    // Add emits LinkAdded once with the box's text and hides the dialog.
    dialog.AddButton()->click();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), QStringLiteral("http://127.0.0.1:8000/live.ogg"));
    EXPECT_FALSE(dialog.isVisible());
}
