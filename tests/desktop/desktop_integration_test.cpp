/*
 * Tests registering, unregistering and reading back file-type defaults and autostart entries
 * through XDG files under a temporary config and data home. Each test starts from empty folders
 * set up in SetUp. The functions under test write the user desktop entry, the MIME package and
 * mimeapps.list there, and the tests look for the indexes of the desktop database tools when those
 * tools are on PATH. kProgram holds a space, a dollar sign, a quote and Cyrillic letters, which
 * exercises the Exec quoting.
 */
#include "desktop/desktop_integration.h"

#include <gtest/gtest.h>

#include "support/file_io.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// XDG_CONFIG_HOME and XDG_DATA_HOME in a temporary folder for one test.
class DesktopIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        config_ = dir_.path() + "/config";
        data_ = dir_.path() + "/data";
        ASSERT_TRUE(QDir().mkpath(config_));
        qputenv("XDG_CONFIG_HOME", config_.toUtf8());
        qputenv("XDG_DATA_HOME", data_.toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    QString MimeApps() const { return config_ + "/mimeapps.list"; }

    QTemporaryDir dir_;
    QString config_;
    QString data_;
};

const QString kProgram = QString::fromUtf8("/opt/My Player $1/вор\"нел");

} // namespace

TEST_F(DesktopIntegrationTest, RegisteringMakesOurEntryTheDefault) {
    // Extension matching ignores case, so MP3 and mp3 give the same type.
    const QString mp3 = MimeTypeForExtension("mp3", kAudioFileTypeName);
    EXPECT_EQ(mp3, "audio/mpeg");
    EXPECT_EQ(MimeTypeForExtension("MP3", kAudioFileTypeName), mp3);
    EXPECT_FALSE(IsFileTypeRegistered("mp3", kAudioFileTypeName));

    // Registering writes the default under [Default Applications] as the entry's file name
    // followed by a semicolon.
    ASSERT_TRUE(RegisterFileType("MP3", kAudioFileTypeName, "vornel-audio-file", kProgram));
    EXPECT_TRUE(IsFileTypeRegistered("mp3", kAudioFileTypeName));
    EXPECT_TRUE(ReadAll(MimeApps()).contains("[Default Applications]\naudio/mpeg=vornel.desktop;\n"));
    // The desktop was told: the database tool indexed our entry.
    if (!QStandardPaths::findExecutable("update-desktop-database").isEmpty()) {
        EXPECT_TRUE(ReadAll(data_ + "/applications/mimeinfo.cache").contains("audio/mpeg=vornel.desktop;"));
    }

    const QString entry = QString::fromUtf8(ReadAll(data_ + "/applications/vornel.desktop"));
    EXPECT_TRUE(entry.contains("MimeType=audio/mpeg;\n"));
    // The entry names the program's icon by its theme name, never a file path.
    EXPECT_TRUE(entry.contains("Icon=vornel\n"));
    // Before the dollar sign and before the quote the file shows two backslashes. One escapes the
    // character inside the quoted argument, and the desktop file's string escaping doubles that
    // backslash.
    EXPECT_TRUE(entry.contains(QString::fromUtf8("Exec=\"/opt/My Player \\\\$1/вор\\\\\"нел\" %F\n")))
        << entry.toStdString();

    // A second registration adds its MIME type to the same entry and keeps the first.
    ASSERT_TRUE(RegisterFileType("ogg", kAudioFileTypeName, "", kProgram));
    const QString both = QString::fromUtf8(ReadAll(data_ + "/applications/vornel.desktop"));
    EXPECT_TRUE(both.contains("audio/mpeg;")) << both.toStdString();
    EXPECT_TRUE(both.contains(MimeTypeForExtension("ogg", kAudioFileTypeName) + ';'));
    EXPECT_TRUE(both.contains("Icon=vornel\n"));

    // Unregistering one extension leaves the others registered.
    ASSERT_TRUE(UnregisterFileType("mp3", kAudioFileTypeName));
    EXPECT_FALSE(IsFileTypeRegistered("mp3", kAudioFileTypeName));
    EXPECT_TRUE(IsFileTypeRegistered("ogg", kAudioFileTypeName));
}

TEST_F(DesktopIntegrationTest, UnregisteringLeavesAnotherProgramsDefaultAlone) {
    // Another program already holds audio/mpeg both as default and as an added association. The
    // comment line and the unrelated text/plain default must survive too.
    WriteAll(MimeApps(), "# mine\n[Added Associations]\naudio/mpeg=other.desktop;\n\n"
                         "[Default Applications]\naudio/mpeg=other.desktop;\ntext/plain=editor.desktop;\n");
    ASSERT_TRUE(RegisterFileType("mp3", kAudioFileTypeName, "", kProgram));
    // Unregistering that is not ours changes nothing.
    ASSERT_TRUE(UnregisterFileType("wav", kAudioFileTypeName));
    EXPECT_TRUE(IsFileTypeRegistered("mp3", kAudioFileTypeName));
    // Registering puts the entry first in the default list and keeps the other program after it.
    EXPECT_TRUE(ReadAll(MimeApps()).contains("audio/mpeg=vornel.desktop;other.desktop;\n"));

    ASSERT_TRUE(UnregisterFileType("mp3", kAudioFileTypeName));
    // Unregistering takes the entry out and returns the file byte for byte to its earlier state.
    EXPECT_EQ(ReadAll(MimeApps()), QByteArray("# mine\n[Added Associations]\naudio/mpeg=other.desktop;\n\n"
                                              "[Default Applications]\naudio/mpeg=other.desktop;\n"
                                              "text/plain=editor.desktop;\n"));
    // A second unregister still succeeds and changes nothing.
    ASSERT_TRUE(UnregisterFileType("mp3", kAudioFileTypeName));
    EXPECT_TRUE(ReadAll(MimeApps()).contains("audio/mpeg=other.desktop;\n"));
    EXPECT_FALSE(IsFileTypeRegistered("mp3", kAudioFileTypeName));
}

TEST_F(DesktopIntegrationTest, PlaylistTypeIsDefinedByUs) {
    // The playlist suffix gets its own MIME type, defined in the user MIME package with a comment
    // and a glob pattern. The check with VNPL shows the extension matches regardless of case.
    ASSERT_TRUE(RegisterFileType("vnpl", kListFileTypeName, "", kProgram));
    EXPECT_TRUE(IsFileTypeRegistered("VNPL", kListFileTypeName));
    const QByteArray package = ReadAll(data_ + "/mime/packages/vornel.xml");
    EXPECT_TRUE(package.contains("type=\"application/x-vornel-playlist\"")) << package.toStdString();
    EXPECT_TRUE(package.contains("<comment>Vornel beta List</comment>"));
    EXPECT_TRUE(package.contains("pattern=\"*.vnpl\""));
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        EXPECT_TRUE(ReadAll(data_ + "/mime/globs2").contains("application/x-vornel-playlist:*.vnpl"));
    }
    EXPECT_TRUE(ReadAll(MimeApps()).contains("application/x-vornel-playlist=vornel.desktop;"));
}

TEST_F(DesktopIntegrationTest, BatchRegistersEveryTypeWithOneValidEntry) {
    const QList<FileTypeRegistration> types{{"mp3", kAudioFileTypeName, "vornel-audio-file"},
                                            {"UMX", kAudioFileTypeName, "vornel-audio-file"},
                                            {"vnpl", kListFileTypeName, "vornel-list"},
                                            {"m3u", kListFileTypeName, "/not/an/icon name"}};
    ASSERT_TRUE(RegisterFileTypes(types, kProgram));
    for (const FileTypeRegistration& type : types)
        EXPECT_TRUE(IsFileTypeRegistered(type.ext, type.typeName)) << type.ext.toStdString();
    const QByteArray package = ReadAll(data_ + "/mime/packages/vornel.xml");
    EXPECT_TRUE(package.contains("<icon name=\"vornel-list\"/>")) << package.toStdString();
    EXPECT_FALSE(package.contains("/not/an/icon"));
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validate.isEmpty()) {
        QProcess process;
        process.start(validate, {data_ + "/applications/vornel.desktop"});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().trimmed().isEmpty());
    }

    ASSERT_TRUE(UnregisterFileTypes(types));
    for (const FileTypeRegistration& type : types)
        EXPECT_FALSE(IsFileTypeRegistered(type.ext, type.typeName)) << type.ext.toStdString();
    // One extension containing a slash makes the whole batch fail.
    EXPECT_FALSE(
        RegisterFileTypes({{"mp3", kAudioFileTypeName, {}}, {"a/b", kAudioFileTypeName, {}}}, kProgram));
}

TEST_F(DesktopIntegrationTest, UnusableExtensionsAreRefused) {
    // Empty, path-like, spaced and newline-carrying extensions are refused before anything is
    // written, so mimeapps.list is never created.
    for (const char* ext : {"", "../x", "a b", "mp3\n[Default Applications]"})
        EXPECT_FALSE(RegisterFileType(ext, kAudioFileTypeName, "", kProgram)) << ext;
    EXPECT_FALSE(QFile::exists(MimeApps()));
}

TEST_F(DesktopIntegrationTest, ExecArgumentsReadBackUnchanged) {
    for (const QString& path : {QString("/usr/bin/vornel"), kProgram, QString("/a\\b/100% `x`"),
                                QString::fromUtf8("/音楽/\xF0\x9F\x8E\xB5 x")}) {
        // DesktopExecProgram must undo DesktopExecArgument exactly, even with a field code
        // appended, for paths holding backslashes, percent signs, backquotes and characters
        // outside the BMP.
        EXPECT_EQ(DesktopExecProgram(DesktopExecArgument(path) + " %F"), path) << path.toStdString();
    }
    // A backslash becomes four: it is doubled inside the quoted argument and doubled again by the
    // file's string escaping. A percent sign is doubled so that it is not read as a field code.
    EXPECT_EQ(DesktopExecArgument("/a\\b"), "\"/a\\\\\\\\b\"");
    EXPECT_EQ(DesktopExecArgument("50%"), "\"50%%\"");
    // An unquoted program is taken up to the first space, which drops the field code.
    EXPECT_EQ(DesktopExecProgram("vornel %U"), "vornel");
}

TEST_F(DesktopIntegrationTest, AutorunEntryStartsTheProgram) {
    // Autostart is checked by entry name and program. A program in another folder with the same
    // file name still counts, while a different file name or entry name does not.
    EXPECT_FALSE(IsAutorun(kAutorunName, kProgram));
    ASSERT_TRUE(AddAutorun(kAutorunName, kProgram));
    const QString path = config_ + "/autostart/vornel.desktop";
    EXPECT_TRUE(QString::fromUtf8(ReadAll(path)).contains("Name=Vornel beta\n"));
    EXPECT_TRUE(IsAutorun(kAutorunName, kProgram));
    EXPECT_TRUE(IsAutorun(kAutorunName, QString::fromUtf8("/elsewhere/вор\"нел")));
    EXPECT_FALSE(IsAutorun(kAutorunName, "/usr/bin/other"));
    EXPECT_FALSE(IsAutorun("Another", kProgram));
    // Removing under a name that has no entry fails and leaves ours alone. Removing ours succeeds,
    // and so does removing it again once it is gone.
    EXPECT_FALSE(RemoveAutorun("Another"));
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_TRUE(RemoveAutorun(kAutorunName));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(IsAutorun(kAutorunName, kProgram));
    EXPECT_TRUE(RemoveAutorun(kAutorunName));
}

TEST_F(DesktopIntegrationTest, DisabledAutorunEntryDoesNotCount) {
    ASSERT_TRUE(QDir().mkpath(config_ + "/autostart"));
    // An entry marked Hidden=true does not count as autostart, even though its Exec matches.
    WriteAll(config_ + "/autostart/vornel.desktop",
             "[Desktop Entry]\nType=Application\nName=Vornel beta\nExec=/usr/bin/vornel\nHidden=true\n");
    EXPECT_FALSE(IsAutorun(kAutorunName, "/usr/bin/vornel"));
}

TEST_F(DesktopIntegrationTest, BatchRefreshesEachDesktopDatabaseOnce) {
    // Stand-ins for the two database tools, first on PATH, count their runs.
    const QString tools = dir_.path() + "/tools";
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString log = dir_.path() + "/runs.log";
    for (const char* name : {"update-desktop-database", "update-mime-database"}) {
        const QString path = tools + '/' + name;
        WriteAll(path, QByteArray("#!/bin/sh\necho ") + name + " >> '" + log.toUtf8() + "'\n");
        // Made owner-executable so that the scripts can run.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tools.toUtf8() + ':' + oldPath);
    QList<FileTypeRegistration> types;
    // Ten extensions: vnpl, cue and m3u take the list type, and the rest take the audio type.
    for (const char* ext : {"mp1", "mp3", "ogg", "UMX", "RMI", "cda", "alac", "vnpl", "cue", "m3u"})
        types.append({ext,
                      QString(ext) == "vnpl" || QString(ext) == "cue" || QString(ext) == "m3u"
                          ? kListFileTypeName
                          : kAudioFileTypeName,
                      {}});
    const bool registered = RegisterFileTypes(types, kProgram);
    const bool unregistered = UnregisterFileTypes(types);
    // PATH is restored before the asserts, because a failing ASSERT returns at once and would
    // leave the scripts on PATH.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(registered);
    ASSERT_TRUE(unregistered);
    // The log shows the MIME database refreshed once while registering, and the desktop database
    // refreshed once for registering and once for unregistering, whatever the number of types in
    // the batch.
    EXPECT_EQ(ReadAll(log),
              QByteArray("update-mime-database\nupdate-desktop-database\nupdate-desktop-database\n"));
}
