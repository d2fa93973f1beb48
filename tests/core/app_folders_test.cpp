/*
 * Checks the folders the program uses: the user's settings folder and its subfolders, the
 * program's own folders and the VK music folder. The fixture saves HOME, XDG_CONFIG_HOME and
 * VORNEL_HOME. It then points HOME at a fresh temporary folder and unsets the other two, and
 * TearDown restores all three. Several tests also check that the functions create the folders they
 * return.
 */
#include "core/app_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Points HOME, XDG_CONFIG_HOME and VORNEL_HOME into a temporary folder for one test.
class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // qgetenv gives an empty value both for an unset and an empty variable, so wasSet is
        // stored to restore the right state.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "VORNEL_HOME"})
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", dir_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("VORNEL_HOME");
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    QString Root() const { return dir_.path(); }

    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir dir_;
    QList<Saved> saved_;
};

} // namespace

TEST_F(AppFoldersTest, VornelHomeWinsOverXdgConfigHome) {
    qputenv("XDG_CONFIG_HOME", (Root() + "/config").toUtf8());
    // The result ends with a slash, and the folder is created (checked next).
    EXPECT_EQ(AppFolder(), Root() + "/config/vornel/");
    EXPECT_TRUE(QFileInfo(Root() + "/config/vornel").isDir());
    qputenv("VORNEL_HOME", (Root() + "/own").toUtf8());
    // VORNEL_HOME is used as the folder itself, with no "vornel" appended.
    EXPECT_EQ(AppFolder(), Root() + "/own/");
    EXPECT_EQ(SettingsFilePath(), Root() + "/own/vornel.ini");
}

TEST_F(AppFoldersTest, WithoutXdgConfigHomeTheHomeConfigIsUsed) {
    EXPECT_EQ(AppFolder(), Root() + "/.config/vornel/");
}

TEST_F(AppFoldersTest, UserSubfoldersAreCreated) {
    qputenv("VORNEL_HOME", (Root() + "/home").toUtf8());
    const QString app = Root() + "/home/";
    EXPECT_EQ(SkinsFolder(), app + "Skins/");
    EXPECT_EQ(SkinIconsFolder(), app + "Skins/Icons/");
    EXPECT_EQ(EQStylesFolder(), app + "EQStyles/");
    EXPECT_EQ(CacheFolder(), app + "Cache/");
    EXPECT_EQ(PlayListsFolder(), app + "PlayLists/");
    for (const char* sub : {"Skins", "Skins/Icons", "EQStyles", "Cache", "PlayLists"})
        EXPECT_TRUE(QFileInfo(app + sub).isDir()) << sub;
}

TEST_F(AppFoldersTest, ProgramFoldersComeFromTheExecutable) {
    // The expected folder is the folder of the running test binary, found through the Linux
    // /proc/self/exe link.
    const QString program = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath() + u'/';
    EXPECT_EQ(ProgramFolder(), program);
    EXPECT_EQ(ModulesFolder(), program + "Modules/");
    EXPECT_TRUE(TempFolder().endsWith(u'/'));
}

TEST_F(AppFoldersTest, VkMusicFolderFollowsUserDirs) {
    // With no user-dirs.dirs file, the folder lies under HOME/Music.
    EXPECT_EQ(VKMusicFolder(), Root() + "/Music/VK Music");
    qputenv("XDG_CONFIG_HOME", (Root() + "/cfg").toUtf8());
    ASSERT_TRUE(QDir().mkpath(Root() + "/cfg"));
    ASSERT_TRUE(QDir().mkpath(Root() + QString::fromUtf8("/Музыка")));
    // The file is placed in XDG_CONFIG_HOME. The comment line and the desktop entry are skipped,
    // and "$HOME" in the music entry is expected to be replaced by HOME. The Cyrillic folder was
    // created above, and "VK Music" is created inside it.
    QFile dirs(Root() + "/cfg/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(
        QString::fromUtf8("# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Музыка\"\n")
            .toUtf8());
    dirs.close();
    const QString folder = VKMusicFolder();
    EXPECT_EQ(folder, Root() + QString::fromUtf8("/Музыка/VK Music"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
