#include "core/ini_store.h"
#include "playlist/list_opener.h"
#include "playlist/track_list_model.h"
#include "settings/player_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A save of one of two versions of a file: version(0) or version(1), each written whole.
struct Saver {
    const char* name;
    QString file; // the file name inside the test folder
    // Writes what the folder needs before the first save (another program's keys, say).
    std::function<void(const QString& folder)> prepare;
    std::function<void(const QString& folder, int version)> save;
};

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A child process saves the two versions one after the other without end and is killed with
// SIGKILL at a random moment once its first save has landed, again and again: the file afterwards is
// always one whole version and nothing else is left in the folder.
void ExpectWholeFileAfterEveryKill(const Saver& saver) {
    using Clock = std::chrono::steady_clock;
    QTemporaryDir versions;
    saver.prepare(versions.path());
    saver.save(versions.path(), 0);
    const QByteArray first = Bytes(versions.filePath(saver.file));
    const Clock::time_point start = Clock::now();
    saver.save(versions.path(), 1);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const QByteArray second = Bytes(versions.filePath(saver.file));
    ASSERT_NE(first, second) << saver.name;

    std::mt19937 random(20261216);
    // Up to two saves long: the kill lands in every part of a save, and between two of them.
    std::uniform_int_distribution<long> delay(0, 2 * saveTime.count());
    for (int round = 0; round < 12; ++round) {
        QTemporaryDir dir;
        const QString path = dir.filePath(saver.file);
        saver.prepare(dir.path());
        saver.save(dir.path(), 0);
        const ino_t before = Inode(path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int version = 1;; version ^= 1)
                saver.save(dir.path(), version);
        }
        // Each save replaces the file with a new one: wait for the child's first.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (Inode(path) == before && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << saver.name;

        const QByteArray after = Bytes(path);
        EXPECT_TRUE(after == first || after == second)
            << saver.name << " round " << round << ": " << after.size() << " bytes";
        // A kill between the temporary file's creation and its rename can leave that temporary
        // beside the file (a named temporary; the tag saves' unnamed one cannot be left): never
        // anything else, and never in the file's place.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(name == saver.file || name.startsWith(saver.file + u'.'))
                << saver.name << " round " << round << ": " << name.toStdString();
    }
}

// Another program's section makes the settings file large enough that a save takes a while.
void WriteForeignSection(const QString& folder) {
    QByteArray text = "[Other]\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "key" + QByteArray::number(i) + "=a value another program keeps here\r\n";
    QFile file(folder + QStringLiteral("/vornel.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

PlayerOptions OptionsVersion(int version) {
    PlayerOptions o;
    o.DlPath = version ? QStringLiteral("/music/b/") : QStringLiteral("/music/a/");
    o.BufferSize = version ? 300 : 2000;
    o.AutoMin = version == 0;
    return o;
}

WindowSettings WindowsVersion(int version) {
    WindowSettings w;
    w.Main.volume = version ? 80 : 20;
    w.Main.Skin = version ? QStringLiteral("/skins/Тёмный.vnsk") : QString();
    w.EqPos.fill(version ? 3 : 27);
    return w;
}

} // namespace

TEST(KillDuringSave, SettingsAndListFilesAreAlwaysWhole) {
    const auto ini = [](const QString& folder) { return IniStore(folder + QStringLiteral("/vornel.ini")); };
    const Saver savers[] = {
        {"options save", QStringLiteral("vornel.ini"), WriteForeignSection,
         [&](const QString& folder, int version) { SaveOptions(ini(folder), OptionsVersion(version)); }},
        {"exit save", QStringLiteral("vornel.ini"), WriteForeignSection,
         [&](const QString& folder, int version) { SaveExitSettings(ini(folder), WindowsVersion(version)); }},
        {"one key", QStringLiteral("vornel.ini"), WriteForeignSection,
         [&](const QString& folder, int version) {
             IniStore store = ini(folder);
             store.WriteInteger(SettingsKeys::kMain, SettingsKeys::kVolume, version);
         }},
        {"current list", QStringLiteral("CurList.vnpl"), [](const QString&) {},
         [](const QString& folder, int version) {
             TPlayListModel list;
             for (int i = 0; i < 2000; ++i)
                 list.AddItem_(MakeFileTrack(
                     QStringLiteral("/music/Исполнитель - песня %1%2.mp3").arg(i).arg(version)));
             TvnPlayList header;
             TPlayListModel::FillHeader(header);
             list.VNPL_Save(folder + QStringLiteral("/CurList.vnpl"), header, TPlayListFormat::VNPL);
         }},
    };
    for (const Saver& saver : savers)
        ExpectWholeFileAfterEveryKill(saver);
}
