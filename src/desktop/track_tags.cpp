/*
 * Reads the album, album artist, track number and one cover picture of a local audio file,
 * choosing readers by its extension. MP3, MP2, MP1 and APE files go through ID3v2, then ID3v1,
 * then the picture reader, then APE, each later source filling only fields still empty, except the
 * ID3v2 album artist, which is set whenever an ID3v2 tag exists. FLAC and Ogg use Vorbis comments,
 * FLAC adding its pictures, and WMA gives album and track only. Links and paths that are not files
 * return empty tags.
 */
#include "desktop/track_tags.h"

#include "core/name_helpers.h"
#include "lorvane/ape/ape_tag.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/pictures/apic.h"
#include "lorvane/toolkit/text.h"

#include <QFileInfo>

namespace {

using namespace lorvane;

QString Text(const std::string& utf8) {
    return QString::fromStdString(Trim(utf8));
}

// APIC picture type 3 is the front cover (ID3v2.4 section 4.14); FLAC and APE use the same numbers.
// Without one, the first picture stands for the file.
void TakeCover(const std::vector<const TPictureInfo*>& pictures, TrackTags& tags) {
    const TPictureInfo* chosen = nullptr;
    // Pictures without data or of no recognised kind are skipped. With types 0, 3, 3 the first is
    // taken, the second replaces it as a front cover, and the third does not.
    for (const TPictureInfo* picture : pictures) {
        if (!picture->HasData() || SniffPictureKind(picture->data) == PictureKind::None)
            continue;
        if (!chosen || (picture->pictureType == 3 && chosen->pictureType != 3))
            chosen = picture;
    }
    if (!chosen)
        return;
    tags.cover =
        QByteArray(reinterpret_cast<const char*>(chosen->data.data()), qsizetype(chosen->data.size()));
    tags.coverMimeType = QString::fromStdString(chosen->mimeType);
}

// The pointers point into pictures and stay valid only while that array lives.
std::vector<const TPictureInfo*> Pointers(const TPictureInfoArray& pictures) {
    std::vector<const TPictureInfo*> list;
    for (std::size_t i = 0; i < pictures.Count(); ++i)
        list.push_back(&pictures.Item(i));
    return list;
}

// TPE2 ("band/orchestra/accompaniment"), which players write as the album artist; ID3v2.2 calls it TP2.
// ID3v2.4 section 4.2: one encoding byte, then the text in that encoding.
QString Id3AlbumArtist(const std::string& path) {
    const auto source = FileSource::open(path);
    Id3TagData tag;
    if (!source || !ReadId3v2Frames(*source, tag) || !tag.exists)
        return {};
    for (const Id3Frame& frame : tag.frames) {
        // A frame needs the encoding byte plus at least one byte of text; only the first matching
        // frame is used.
        if ((frame.id != "TPE2" && frame.id != "TP2") || frame.content.size() < 2)
            continue;
        const ByteView body(frame.content.data(), frame.content.size());
        const ByteView text = body.sub(1);
        // In ID3v2.4, 1 is UTF-16 with a byte-order mark, 2 is UTF-16 big-endian and 3 is UTF-8;
        // 0, like any other value, is read as 8-bit text.
        switch (body.at(0)) {
        case 1:
            return Text(Utf16ToUtf8(text, false));
        case 2:
            return Text(Utf16ToUtf8(text, true));
        case 3:
            return Text(CutAtNul(text.str(0, text.size())));
        default:
            return Text(Decode8Bit(CutAtNul(text.str(0, text.size()))));
        }
    }
    return {};
}

// Album and track from a tag, where an earlier tag did not give them.
void TakeMissing(const TagFields& fields, TrackTags& tags) {
    if (tags.album.isEmpty())
        tags.album = Text(fields.album);
    if (tags.trackNumber == 0)
        tags.trackNumber = static_cast<int>(fields.track);
}

QString ApeItem(const TAPEtag& ape, const char* key) {
    for (const TAPEtag::Item& item : ape.Items()) {
        // Keys are compared without case; flag bits 1 and 2 give the APEv2 item type, and only
        // type 0, UTF-8 text, is read.
        if (ToLowerAscii(item.key) == ToLowerAscii(key) && (item.flags & 0x6) == 0)
            return Text(CutAtNul(std::string(item.value.begin(), item.value.end())));
    }
    return {};
}

void ReadApe(const std::string& path, TrackTags& tags) {
    TAPEtag ape;
    if (!ape.ReadFromFile(path) || !ape.Exists())
        return;
    TakeMissing(ape.Fields(), tags);
    if (tags.albumArtist.isEmpty())
        tags.albumArtist = ApeItem(ape, "Album Artist");
    if (tags.cover.isEmpty()) {
        // The copy is held in a named vector so the pointers handed to TakeCover stay valid.
        const std::vector<TPictureInfo> pictures = ape.Pictures();
        std::vector<const TPictureInfo*> list;
        for (const TPictureInfo& picture : pictures)
            list.push_back(&picture);
        TakeCover(list, tags);
    }
}

void ReadId3(const std::string& path, TrackTags& tags) {
    TID3v2 v2;
    if (v2.ReadFromFile(path) && v2.Exists()) {
        TakeMissing(v2.Fields(), tags);
        // Assigned outright, since ID3v2 is the first source read for these files.
        tags.albumArtist = Id3AlbumArtist(path);
    }
    TID3v1 v1;
    if (v1.ReadFromFile(path) && v1.Exists())
        TakeMissing(v1.Fields(), tags);
    TAPIC apic;
    if (apic.ReadFromFile(path))
        TakeCover(Pointers(apic.Pictures()), tags);
    ReadApe(path, tags);
}

template <class Reader> void ReadVorbis(const Reader& reader, TrackTags& tags) {
    TakeMissing(reader.Fields(), tags);
    for (const char* key : {"ALBUMARTIST", "ALBUM ARTIST", "ALBUM_ARTIST"}) {
        // Each key is tried in order and the first non-empty value stays; with none, albumArtist
        // ends empty.
        tags.albumArtist = Text(reader.Comment().Get(key));
        if (!tags.albumArtist.isEmpty())
            break;
    }
}

} // namespace

TrackTags ReadTrackTags(const QString& path) {
    TrackTags tags;
    if (IsLink(path) || !QFileInfo(path).isFile())
        return tags;
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    // Lower-cased, so ".MP3" and ".mp3" take the same reader.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("mp3") || ext == QLatin1String("mp2") || ext == QLatin1String("mp1") ||
        ext == QLatin1String("ape")) {
        ReadId3(file, tags);
    } else if (ext == QLatin1String("flac")) {
        TFLACfile flac;
        if (flac.ReadFromFile(file)) {
            ReadVorbis(flac, tags);
            TakeCover(Pointers(flac.Pictures()), tags);
        }
    } else if (ext == QLatin1String("ogg")) {
        TOggVorbis ogg;
        // Ogg files get no cover: only the Vorbis comments are read.
        if (ogg.ReadFromFile(file))
            ReadVorbis(ogg, tags);
    } else if (ext == QLatin1String("wma")) {
        TWMAfile wma;
        if (wma.ReadFromFile(file))
            TakeMissing(wma.Fields(), tags);
    }
    return tags;
}
