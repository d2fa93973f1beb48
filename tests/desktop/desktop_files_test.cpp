// The player's files on the desktop: file-type rows and registration from every road, the package
// installed system-wide, the bundled skins, and what MPRIS shows of a file (tags, cover file).
#include "core/app_folders.h"
#include "desktop/cover_cache.h"
#include "desktop/desktop_icons.h"
#include "desktop/desktop_integration.h"
#include "desktop/file_type_choices.h"
#include "desktop/file_types.h"
#include "desktop/track_tags.h"

#include <gtest/gtest.h>

#include "support/file_io.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The user's and the system's XDG folders in a temporary folder for one test.
class DesktopFilesTest : public ::testing::Test {
protected:
    // Points the XDG config, data and data-dirs variables at folders under the test's temporary
    // folder, so registration never touches the real home. Only config and system are created
    // here; the data folder is left for the code under test to make.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        config_ = dir_.path() + "/config";
        data_ = dir_.path() + "/data";
        system_ = dir_.path() + "/system";
        ASSERT_TRUE(QDir().mkpath(config_));
        ASSERT_TRUE(QDir().mkpath(system_));
        qputenv("XDG_CONFIG_HOME", config_.toUtf8());
        qputenv("XDG_DATA_HOME", data_.toUtf8());
        // The system folders stay behind ours: the MIME database is read from them.
        qputenv("XDG_DATA_DIRS", (system_ + ":/usr/local/share:/usr/share").toUtf8());
    }
    // Unsets the variables rather than restoring any earlier values.
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }
    // mimeapps.list is where the default programs for each MIME type are recorded.
    QByteArray MimeApps() const { return ReadAll(config_ + "/mimeapps.list"); }
    QString UserEntry() const { return data_ + "/applications/vornel.desktop"; }

    // What a package puts under /usr/share, pointing at this very program.
    void InstallPackageFiles() {
        ASSERT_TRUE(QDir().mkpath(system_ + "/applications"));
        ASSERT_TRUE(QDir().mkpath(system_ + "/mime/packages"));
        // The real path of the running test binary, read from the proc link, so the package
        // entry's Exec names a program that exists.
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        // The entry lists all the player's MIME types, and the XML defines the player's own file
        // types, as a system package would.
        WriteAll(system_ + "/applications/vornel.desktop",
                 DesktopEntryText(DesktopExecArgument(self), PlayerMimeTypes()));
        WriteAll(system_ + "/mime/packages/vornel.xml", OwnMimePackage(PlayerFileTypeRegistrations()));
    }

    QTemporaryDir dir_;
    QString config_;
    QString data_;
    QString system_;
};

// Returns the index of the first row whose extensions include ext, or -1. The match is
// case-sensitive, as QStringList::contains is by default.
int RowOf(const FileTypeChoices& choices, const QString& ext) {
    for (int i = 0; i < choices.Count(); ++i)
        if (choices.Exts(i).contains(ext))
            return i;
    return -1;
}

// Every mark says what mimeapps.list says of every extension of its row.
void ExpectMarksMatchTheDefaults(const FileTypeChoices& choices) {
    // For every row and every extension in it, the row's mark must agree with what
    // IsFileTypeRegistered reads back.
    for (int i = 0; i < choices.Count(); ++i)
        for (const FileTypeRegistration& type : choices.Types(i))
            EXPECT_EQ(choices.Marked(i), IsFileTypeRegistered(type.ext, type.typeName))
                << type.ext.toStdString();
}

} // namespace

TEST_F(DesktopFilesTest, ExtensionsOfOneMimeTypeShareOneRow) {
    // Each extension's MIME type must equal its row's type, all 25 extensions must appear once,
    // and the row count must equal the number of player MIME types.
    FileTypeChoices choices(PlayerFileTypeRegistrations());
    QStringList all;
    for (int i = 0; i < choices.Count(); ++i) {
        all += choices.Exts(i);
        for (const FileTypeRegistration& type : choices.Types(i))
            EXPECT_EQ(MimeTypeForExtension(type.ext, type.typeName), choices.MimeType(i))
                << type.ext.toStdString();
    }
    EXPECT_EQ(all.size(), 25);
    // removeDuplicates returns how many entries it removed, so 0 means no extension sits in two
    // rows.
    EXPECT_EQ(all.removeDuplicates(), 0);
    EXPECT_EQ(choices.Count(), PlayerMimeTypes().size());
    // The shared-mime-info database gives MOD and MTM one type, and MID, MIDI and KAR another.
    if (MimeTypeForExtension("MOD", kAudioFileTypeName) == MimeTypeForExtension("MTM", kAudioFileTypeName)) {
        EXPECT_EQ(choices.Ext(RowOf(choices, "MTM")), "MTM, MOD");
    }
    if (MimeTypeForExtension("MID", kAudioFileTypeName) == MimeTypeForExtension("KAR", kAudioFileTypeName)) {
        EXPECT_EQ(choices.Ext(RowOf(choices, "MID")), "MID, MIDI, KAR");
    }
}

TEST_F(DesktopFilesTest, UnmarkingASharedTypeLeavesNoMarkTheDefaultsDoNotHold) {
    FileTypeChoices choices(PlayerFileTypeRegistrations());
    // After marking all rows, unmarking the MIDI row must drop the mark of every extension sharing
    // its MIME type, because one default in mimeapps.list serves all of them. Unrelated rows such
    // as mp3 stay marked.
    ASSERT_TRUE(choices.SetAll(true));
    const int midi = RowOf(choices, "MIDI");
    ASSERT_GE(midi, 0);
    ASSERT_TRUE(choices.SetMark(midi, false));
    EXPECT_FALSE(choices.Marked(midi));
    for (const char* ext : {"MID", "MIDI", "KAR"})
        EXPECT_FALSE(choices.Marked(RowOf(choices, ext))) << ext;
    EXPECT_TRUE(choices.Marked(RowOf(choices, "mp3")));
    ExpectMarksMatchTheDefaults(choices);

    // Read back by a fresh list (the options window opened again) the marks are the same.
    FileTypeChoices reread(PlayerFileTypeRegistrations());
    reread.ReadMarks();
    for (int i = 0; i < choices.Count(); ++i)
        EXPECT_EQ(reread.Marked(i), choices.Marked(i)) << choices.Ext(i).toStdString();
    // Marking the row again restores the default for all three extensions, which leaves every row
    // marked.
    ASSERT_TRUE(choices.SetMark(midi, true));
    ExpectMarksMatchTheDefaults(choices);
    EXPECT_TRUE(choices.AllMarked());
}

TEST_F(DesktopFilesTest, StartUpRegistrationInstallsTheIconsItNames) {
    // Registering everything at start-up writes the user desktop entry with the theme icon name.
    // Every icon named by the entry or by the MIME package must then exist at each size in
    // kDesktopIconSizes.
    ASSERT_TRUE(RegisterAllFileTypes());
    EXPECT_TRUE(AllFileTypesRegistered());
    const QString entry = QString::fromUtf8(ReadAll(UserEntry()));
    ASSERT_TRUE(entry.contains("\nIcon=vornel\n")) << entry.toStdString();
    QStringList named{"vornel"};
    const QString package = QString::fromUtf8(ReadAll(data_ + "/mime/packages/vornel.xml"));
    // Each piece after a split on the icon-name opening starts with one icon name, which is taken
    // up to the next quote.
    for (const QString& part : package.split("<icon name=\"").mid(1))
        named.append(part.section('"', 0, 0));
    EXPECT_GE(named.size(), 2) << package.toStdString();
    for (const QString& name : named) {
        // The program icon goes under apps and the file-type icons under mimetypes in the hicolor
        // theme, for example data/icons/hicolor/48x48/apps/<name>.png.
        const QString context = name == "vornel" ? "apps" : "mimetypes";
        for (int size : kDesktopIconSizes) {
            const QImage icon(
                QStringLiteral("%1/icons/hicolor/%2x%2/%3/%4.png").arg(data_).arg(size).arg(context, name));
            EXPECT_EQ(icon.size(), QSize(size, size)) << name.toStdString() << ' ' << size;
        }
    }
}

TEST_F(DesktopFilesTest, InstalledSystemWideTheDefaultsNameThePackageEntry) {
    // A user entry of ours left from a build-tree run would hide the package's one.
    ASSERT_TRUE(RegisterFileTypes({{"mp3", kAudioFileTypeName, {}}}, "/gone/build/bin/vornel"));
    ASSERT_TRUE(QFile::exists(UserEntry()));
    InstallPackageFiles();
    // Once the package entry points at this program, InstalledDesktopEntry finds it.
    ASSERT_FALSE(InstalledDesktopEntry().isEmpty());

    // Registering now removes the stale user entry and records the defaults under the package
    // entry's file name. It copies neither icons nor the MIME package into the user's data folder.
    ASSERT_TRUE(RegisterAllFileTypes());
    EXPECT_TRUE(AllFileTypesRegistered());
    EXPECT_FALSE(QFile::exists(UserEntry()));
    EXPECT_TRUE(MimeApps().contains("audio/midi=vornel.desktop;"));
    EXPECT_TRUE(MimeApps().contains("application/x-vornel-playlist=vornel.desktop;"));
    // The package brings the icons and defines our own types: nothing of that in the user's folders.
    EXPECT_FALSE(QFile::exists(data_ + "/icons/hicolor"));
    EXPECT_FALSE(QFile::exists(data_ + "/mime/packages/vornel.xml"));

    // Unregistering removes every default that names the entry.
    ASSERT_TRUE(UnregisterFileTypes(PlayerFileTypeRegistrations()));
    EXPECT_FALSE(MimeApps().contains("vornel.desktop"));
}

TEST_F(DesktopFilesTest, AnotherProgramsPackageEntryIsNotOurs) {
    ASSERT_TRUE(QDir().mkpath(system_ + "/applications"));
    // A system entry with the same file name but an Exec running another program is not taken as
    // the player's. Registration then falls back to a user entry and installs its own icons.
    WriteAll(system_ + "/applications/vornel.desktop", DesktopEntryText("/usr/bin/true", {"audio/mpeg"}));
    EXPECT_TRUE(InstalledDesktopEntry().isEmpty());
    ASSERT_TRUE(RegisterAllFileTypes());
    EXPECT_TRUE(QFile::exists(UserEntry()));
    EXPECT_TRUE(QFile::exists(data_ + "/icons/hicolor/48x48/apps/vornel.png"));
}

TEST_F(DesktopFilesTest, PackageFilesAreValidForTheDesktopTools) {
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString mime = QStandardPaths::findExecutable("update-mime-database");
    // Skipped when either tool is absent, because the files alone cannot show they pass the tools.
    if (validate.isEmpty() || mime.isEmpty())
        GTEST_SKIP() << "desktop-file-utils or shared-mime-info missing";
    InstallPackageFiles();
    const QByteArray entry = ReadAll(system_ + "/applications/vornel.desktop");
    // TryExec must be present, and each player MIME type must appear followed by a semicolon.
    EXPECT_TRUE(entry.contains("\nTryExec=")) << entry.toStdString();
    for (const QString& mimeType : PlayerMimeTypes())
        EXPECT_TRUE(entry.contains(mimeType.toUtf8() + ';')) << mimeType.toStdString();
    QProcess process;
    process.start(validate, {system_ + "/applications/vornel.desktop"});
    // Validation passes only with exit code 0 and no warnings printed.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().trimmed().isEmpty());
    // update-mime-database compiles the package into globs2 under the given mime folder, where the
    // player's own types must appear with their patterns.
    process.start(mime, {system_ + "/mime"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray globs = ReadAll(system_ + "/mime/globs2");
    for (const char* glob : {"application/x-vornel-playlist:*.vnpl", "audio/x-vornel-umx:*.umx"})
        EXPECT_TRUE(globs.contains(glob)) << glob;
}

TEST(BundledSkins, InstalledSkinsReachTheUserUnlessTheUserMadeTheirOwn) {
    QTemporaryDir dir;
    const QString bundled = dir.path() + "/lib/Skins", user = dir.path() + "/home/Skins";
    ASSERT_TRUE(QDir().mkpath(bundled));
    ASSERT_TRUE(QDir().mkpath(user));
    WriteAll(bundled + "/Default.vnsk", "default 1");
    WriteAll(bundled + "/Midnight.vnsk", "midnight 1");
    WriteAll(bundled + "/Notes.txt", "not a skin");
    WriteAll(user + "/Midnight.vnsk", "my own midnight");
    // Only .vnsk files are copied, and a user's file with the same name as a bundled one is not
    // replaced.
    SyncBundledSkins(bundled, user);
    EXPECT_EQ(ReadAll(user + "/Default.vnsk"), "default 1");
    EXPECT_EQ(ReadAll(user + "/Midnight.vnsk"), "my own midnight");
    EXPECT_FALSE(QFile::exists(user + "/Notes.txt"));

    // An upgrade: the copy made earlier follows, the user's skin stays.
    WriteAll(bundled + "/Default.vnsk", "default 2");
    WriteAll(bundled + "/Midnight.vnsk", "midnight 2");
    // Default came from an earlier sync, so it follows the new bundled version. Midnight was the
    // user's from the start and stays.
    SyncBundledSkins(bundled, user);
    EXPECT_EQ(ReadAll(user + "/Default.vnsk"), "default 2");
    EXPECT_EQ(ReadAll(user + "/Midnight.vnsk"), "my own midnight");

    // A copy the user changed is theirs from then on; one they deleted comes back.
    WriteAll(user + "/Default.vnsk", "default 2, retouched");
    WriteAll(bundled + "/Default.vnsk", "default 3");
    // A copy the user edited no longer matches what was copied, so it is kept. Once it is deleted,
    // the next sync copies the current bundled file again.
    SyncBundledSkins(bundled, user);
    EXPECT_EQ(ReadAll(user + "/Default.vnsk"), "default 2, retouched");
    ASSERT_TRUE(QFile::remove(user + "/Default.vnsk"));
    SyncBundledSkins(bundled, user);
    EXPECT_EQ(ReadAll(user + "/Default.vnsk"), "default 3");
}

// A skin and its copy unchanged since the last start are not read again: their sizes and times
// stand for them. A new time on the installed skin brings the hashing, and the upgrade, back.
TEST(BundledSkins, UnchangedSkinsAreKnownByTheirStamps) {
    QTemporaryDir dir;
    const QString bundled = dir.path() + "/lib/Skins", user = dir.path() + "/home/Skins";
    ASSERT_TRUE(QDir().mkpath(bundled));
    ASSERT_TRUE(QDir().mkpath(user));
    // Both files are set an hour back, so their times differ from the moment they were written.
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Sets a file's modification time. An ASSERT failing inside the lambda returns only from the
    // lambda.
    const auto age = [](const QString& path, const QDateTime& when) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    WriteAll(bundled + "/Default.vnsk", "default 1");
    SyncBundledSkins(bundled, user);
    age(bundled + "/Default.vnsk", hourAgo);
    age(user + "/Default.vnsk", hourAgo);
    SyncBundledSkins(bundled, user); // hashed once more, the stamps recorded

    // Same size, same time: taken as unchanged, so this start does not look inside.
    WriteAll(bundled + "/Default.vnsk", "default 2");
    // The new text is as long as the old, and the time is put back to the recorded one, so the
    // stamps still match.
    age(bundled + "/Default.vnsk", hourAgo);
    SyncBundledSkins(bundled, user);
    EXPECT_EQ(ReadAll(user + "/Default.vnsk"), "default 1");

    // A time one minute later no longer matches the recorded stamp, so the skin is hashed and the
    // copy upgraded.
    age(bundled + "/Default.vnsk", hourAgo.addSecs(60));
    SyncBundledSkins(bundled, user);
    EXPECT_EQ(ReadAll(user + "/Default.vnsk"), "default 2");
}

TEST(CoverCacheTest, EachPictureIsWrittenOnceAndRemovedWhenUnused) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/covers";
    // Short byte strings that begin with a PNG and a JPEG signature.
    const QByteArray png("\x89PNG\r\n\x1a\n-one", 12), jpeg("\xff\xd8\xff\xe0-two", 8);
    {
        CoverCache cache(folder);
        // Use writes the picture to a file in the folder and returns its path. Using the same
        // bytes again returns the same path without making a second file.
        const QString first = cache.Use(png, "image/png");
        ASSERT_TRUE(first.endsWith(".png")) << first.toStdString();
        EXPECT_EQ(ReadAll(first), png);
        EXPECT_EQ(cache.Use(png, "image/png"), first);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

        const QString second = cache.Use(jpeg, "image/png"); // the bytes decide the suffix
        EXPECT_TRUE(second.endsWith(".jpg"));
        // A different picture removes the previous file, so only the current cover is kept. Empty
        // bytes remove the current file and return an empty path.
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_TRUE(QFile::exists(second));
        EXPECT_TRUE(cache.Use({}, {}).isEmpty());
        EXPECT_FALSE(QFile::exists(second));
        cache.Use(png, "image/png");
    }
    // Once the cache goes out of scope, the file it still held is gone.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST(TrackTagsTest, AlbumAlbumArtistTrackAndCoverComeFromTheTags) {
    // Needs ffmpeg to make short tone files and python3 with mutagen to tag them; the test skips
    // when either is missing.
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty() || !QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "ffmpeg or python3 missing";
    QTemporaryDir dir;
    const QByteArray cover("\xff\xd8\xff\xe0 cover bytes", 17);
    WriteAll(dir.path() + "/cover.jpg", cover);
    // Tagged by an independent writer (mutagen), as another program would leave the files.
    const char* script = R"(
import sys
from mutagen.id3 import ID3, TALB, TPE2, TRCK, APIC
from mutagen.flac import FLAC, Picture
d = sys.argv[1]
data = open(d + '/cover.jpg', 'rb').read()
t = ID3()
t.add(TALB(encoding=3, text='Альбом'))
t.add(TPE2(encoding=1, text='Various Artists'))
t.add(TRCK(encoding=0, text='7/12'))
t.add(APIC(encoding=0, mime='image/jpeg', type=0, desc='back', data=b'\x89PNG\r\n\x1a\n back'))
t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='front', data=data))
t.save(d + '/a.mp3')
f = FLAC(d + '/a.flac')
f['ALBUM'] = 'Flac album'
f['ALBUMARTIST'] = 'Flac band'
f['TRACKNUMBER'] = '3'
p = Picture(); p.type = 3; p.mime = 'image/jpeg'; p.data = data
f.add_picture(p)
f.save()
)";
    QProcess process;
    // Each ffmpeg run writes 0.2 s of a generated tone, with the container chosen from the file
    // suffix.
    for (const QStringList& args :
         {QStringList{"-v", "quiet", "-f", "lavfi", "-i", "sine=d=0.2", dir.path() + "/a.mp3"},
          QStringList{"-v", "quiet", "-f", "lavfi", "-i", "sine=d=0.2", dir.path() + "/a.flac"}}) {
        process.start(ffmpeg, args);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0);
    }
    // Runs the script with the temporary folder as its only argument.
    process.start("/usr/bin/python3", {"-c", script, dir.path()});
    ASSERT_TRUE(process.waitForFinished(60000));
    if (process.exitCode() != 0)
        GTEST_SKIP() << "mutagen missing: " << process.readAllStandardError().toStdString();

    const TrackTags mp3 = ReadTrackTags(dir.path() + "/a.mp3");
    EXPECT_EQ(mp3.album, QString::fromUtf8("Альбом"));
    EXPECT_EQ(mp3.albumArtist, "Various Artists");
    // The track field 7/12 gives 7.
    EXPECT_EQ(mp3.trackNumber, 7);
    EXPECT_EQ(mp3.cover, cover); // the front cover, not the first picture
    const TrackTags flac = ReadTrackTags(dir.path() + "/a.flac");
    EXPECT_EQ(flac.album, "Flac album");
    EXPECT_EQ(flac.albumArtist, "Flac band");
    EXPECT_EQ(flac.trackNumber, 3);
    EXPECT_EQ(flac.cover, cover);

    // A missing file, a URL and a folder must all give empty tags and track number 0.
    for (const QString& none :
         {dir.path() + "/missing.mp3", QString("https://example.org/a.mp3"), dir.path()}) {
        const TrackTags empty = ReadTrackTags(none);
        EXPECT_TRUE(empty.album.isEmpty() && empty.cover.isEmpty() && empty.trackNumber == 0)
            << none.toStdString();
    }
}
