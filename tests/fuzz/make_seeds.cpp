// Writes the seed corpus of every fuzz target: DIR/<target>/<name>. Small inputs of each kind, made by
// the program's own writers where it has them, so the seeds follow the formats as they change.
#include "core/code_list.h"
#include "skin/skin_package.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

// Writes bytes to root/target/name, creating the target folder; false when the folder or file
// cannot be made or not every byte was written.
bool Seed(const QString& root, const QString& target, const QString& name, const QByteArray& bytes) {
    if (!QDir().mkpath(root + u'/' + target))
        return false;
    QFile file(root + u'/' + target + u'/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 4x3 RGB image saved by Qt's own BMP encoder, its colour varied by index so the parts differ.
QByteArray TinyBmp(int index) {
    QImage image(4, 3, QImage::Format_RGB888);
    image.fill(qRgb(index * 11, 0x80, 255 - index * 9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A whole package made by BuildSkinPackage: every control place filled from its index, each font
// part a small [main] ini and every other part a tiny BMP.
QByteArray TinySkin() {
    TSkinPackage package;
    package.Header.SkinName = QStringLiteral("Семя");
    for (int i = 0; i < SkinControlCount; ++i)
        package.Header.Places[i] = {true, i, i, 3, 2, i % 2 == 0, i, 0, 2, 2};
    for (int i = 0; i < SkinPartCount; ++i)
        package.Parts[i] =
            IsFontPart(i) ? QByteArray("[main]\r\nRsFontN=DejaVu Sans\r\nRsFontS=9\r\nRsFontF=fsBold\r\n")
                          : TinyBmp(i);
    return BuildSkinPackage(package);
}

} // namespace

// A font part in UTF-16 with its byte-order mark.
const char kUtf16Ini[] = "\xff\xfe[\0m\0a\0i\0n\0]\0\r\0\n\0";

// Takes one argument, the corpus root; later seeds are still written after a failure, and the exit
// status is 1 if any failed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // A local file, a VK link with its ids, and a CUE track with Index01 and Index00 times.
    ok &= Seed(root, "vnpl", "list.vnpl",
               "VnPlayListHeader{Name=Seed*Artist=VA*Year=2024*Label=n/a*Album=n/a*Genre=n/a*Tracks=3}\r\n"
               "Tracklist{\r\n"
               "<File=/music/a.mp3*Name=A - B*OrgName=a*Time=181*Format=MP3*BitRate=320*Freq=44100*"
               "BestFlag=1*UpdateFlag=0*VKFlag=0*CUEFlag=0>\r\n"
               "<File=https://vk.example/x.mp3*Name=VK*OrgName=v*Time=60*Format=MP3*BitRate=0*Freq=0*"
               "BestFlag=0*UpdateFlag=1*VKFlag=1*aid=5*owner_id=-7*Uploader_id=7*lyrics_id=0*CUEFlag=0>\r\n"
               "<File=/music/disc.flac*Name=Two*OrgName=t*Time=0*Format=FLAC*BitRate=0*Freq=0*"
               "BestFlag=0*UpdateFlag=1*VKFlag=0*CUEFlag=1*OneFile=1*Index01=03:10:20*Index00=03:08:00>\r\n"
               "}\r\n");
    ok &= Seed(root, "m3u", "ext.m3u",
               "#EXTM3U\r\n#EXTINF:181,A - B\r\n/music/a.mp3\r\n#EXTINF:-1,Radio\r\nhttp://127.0.0.1/live\r\n"
               "sub\\b.ogg\r\nfile:///music/c%20d.flac\r\n");
    // A file name whose bytes are not valid UTF-8.
    ok &= Seed(root, "m3u", "cp1251.m3u", "\xcf\xe5\xf1\xed\xff.mp3\n");
    // Two FILE entries, a track with its own PERFORMER, and a track with INDEX 00 before INDEX 01.
    ok &=
        Seed(root, "cue", "disc.cue",
             "REM GENRE Rock\r\nREM DATE 1999\r\nPERFORMER \"Band\"\r\nTITLE \"Album\"\r\n"
             "FILE \"disc.flac\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
             "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    PERFORMER \"Guest\"\r\n    INDEX 00 03:08:00\r\n"
             "    INDEX 01 03:10:20\r\nFILE \"b.wav\" WAVE\r\n  TRACK 03 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    ok &= Seed(root, "vnsk", "tiny.vnsk", TinySkin());
    // Zero-ended messages in the order the forwarding target splits them: a non-ASCII name, an
    // empty name, and two '!' command words.
    ok &= Seed(root, "forwarding", "names",
               EncodeCodeList(QStringLiteral("/music/Жук.mp3")) + '\0' + EncodeCodeList(QString()) + '\0' +
                   "!play-pause" + '\0' + "!activate" + '\0');
    // One audio object and one user object in the response array, so each mapper meets a fitting
    // record.
    ok &= Seed(root, "vk_json", "audio.json",
               R"({"response":[{"aid":5,"owner_id":-7,"artist":"Группа","title":"Песня","duration":181,)"
               R"("url":"http://cs1.vk.com/u1234/audio/x.mp3?extra=1","lyrics_id":"9"},)"
               R"({"uid":1,"first_name":"Ann","last_name":"Lee","photo":"http://cs1.vk.com/p/a.jpg"}]})");
    ok &= Seed(root, "vk_json", "error.json",
               R"({"error":{"error_code":5,"error_msg":"User authorization failed"}})");
    // A redirect head followed by the 206 head of a resumed transfer, so the reader sees more than
    // one head.
    ok &= Seed(root, "download_head", "resumed",
               "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/b\r\n\r\nHTTP/1.1 206 Partial Content\r\n"
               "Content-Length: 100\r\nContent-Range: bytes 100-199/200\r\n\r\n");
    // A 416 head whose Content-Range gives only the total.
    ok &= Seed(root, "download_head", "complete",
               "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */200\r\n");
    ok &= Seed(root, "skin_ini", "font.ini",
               "[main]\r\nRsFontN=DejaVu Sans\r\nRsFontS=9\r\nRsFontC=$00FF00\r\nRsFontF=fsBold,fsItalic\r\n"
               "[PlayList]\r\nPlFontN=Arial\r\nPlFontS=-8\r\n");
    // sizeof counts the closing NUL, so one byte is dropped; fromRawData wraps the array without
    // copying it.
    ok &= Seed(root, "skin_ini", "utf16.ini", QByteArray::fromRawData(kUtf16Ini, sizeof kUtf16Ini - 1));
    // A hex value, a comment line and a second section whose name differs only in case.
    ok &= Seed(
        root, "ini_store", "vornel.ini",
        "[Main]\r\nTop=1\r\nLeft=0x20\r\n\r\n[Options]\r\nVolume=80\r\n; comment\r\nSkin=Default.vnsk\r\n"
        "[options]\r\nVolume=1\r\n");
    // A UTF-8 byte-order mark, spaces around '=', a negative hex number and an existing FuzzKey
    // for the save to overwrite.
    ok &= Seed(root, "ini_store", "bom.ini", "\xef\xbb\xbf[Options]\nVolume = -0x10\nFuzzKey=old\n");
    // Each netvora seed is settings JSON, a NUL, then the answer body; '{' is 0x7B, an odd first
    // byte, so these inputs run with status 200.
    ok &= Seed(
        root, "netvora", "token",
        QByteArray(R"({"Login":"user@example.org","AccessToken":"abc","UserId":"","ApiBase":"http://x"})") +
            '\0' + R"({"response":[{"uid":42,"first_name":"A"}]})");
    // Settings with no AccessToken, so the login goes to the password grant with this answer.
    ok &= Seed(root, "netvora", "grant",
               QByteArray(R"({"ConnectTimeout":5})") + '\0' +
                   R"({"access_token":"t","user_id":42,"expires_in":0})");
    // An answer that holds "error" twice, once as an object and once as text.
    ok &= Seed(root, "netvora", "refused",
               QByteArray(R"({"AccessToken":"abc"})") + '\0' +
                   R"({"error":{"error_code":5},"error":"invalid_grant"})");
    return ok ? 0 : 1;
}
