/*
 * Builds the report tree for one file. After the existence check it records the path, display name
 * and extension, detects the format and hands the file to that format's readers; each reader adds
 * one object of stream figures and one object per tag family. MPEG and APE-format files also get
 * their ID3v1, ID3v2 and APE tags and the pictures TAPIC finds. FLAC and Ogg files get their
 * Vorbis comments, and FLAC files also get their pictures. A format that is not detected, or that
 * no branch names, leaves only the common keys, and the call still succeeds.
 */
#include "lorvane/ape/ape_tag.h"
#include "lorvane/ape/monkey.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/file/file_format.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/genres.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/naming/tag_list_name.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/pictures/apic.h"
#include "lorvane/report/info_node.h"
#include "lorvane/riff/wav_file.h"

namespace lorvane {
namespace {

// Title, artist, album and track: the fields every tag kind has, in the report's order.
void AddNameFields(InfoNode& n, const TagFields& f) {
    // Fields are added in a fixed order because the object keeps its members in insertion order
    // for the printed output.
    n.add("title", f.title);
    n.add("artist", f.artist);
    n.add("album", f.album);
    n.add("track", f.track);
}

// Year (or date), genre and comment, which follow the name fields in the report.
void AddTextFields(InfoNode& n, const TagFields& f, const char* yearKey = "year") {
    // yearKey lets the Vorbis readers label the same field "date".
    n.add(yearKey, f.year);
    n.add("genre", f.genre);
    n.add("comment", f.comment);
}

// Writes its fields itself rather than through AddNameFields and AddTextFields, because this order
// puts year and comment before track and adds the numeric genre ID beside the genre text.
InfoNode Id3v1Node(const TID3v1& t) {
    InfoNode n = InfoNode::Object();
    n.add("exists", t.Exists());
    // An absent tag yields only the "exists" member.
    if (!t.Exists())
        return n;
    n.add("version", int(t.Version()));
    const TagFields& f = t.Fields();
    n.add("title", f.title);
    n.add("artist", f.artist);
    n.add("album", f.album);
    n.add("year", f.year);
    n.add("comment", f.comment);
    n.add("track", f.track);
    n.add("genreID", int(t.GenreID()));
    n.add("genre", f.genre);
    return n;
}

InfoNode Id3v2Node(const TID3v2& t) {
    InfoNode n = InfoNode::Object();
    n.add("exists", t.Exists());
    if (!t.Exists())
        return n;
    n.add("version", int(t.Version()));
    n.add("size", t.Size());
    AddNameFields(n, t.Fields());
    n.add("trackText", t.TrackString());
    AddTextFields(n, t.Fields());
    n.add("composer", t.Composer());
    n.add("encoder", t.Encoder());
    n.add("copyright", t.Copyright());
    n.add("language", t.Language());
    n.add("link", t.Link());
    return n;
}

InfoNode ApeNode(const TAPEtag& t) {
    InfoNode n = InfoNode::Object();
    n.add("exists", t.Exists());
    if (!t.Exists())
        return n;
    n.add("version", t.Version());
    n.add("size", t.Size());
    AddNameFields(n, t.Fields());
    AddTextFields(n, t.Fields());
    n.add("copyright", t.Copyright());
    // Only the item keys are listed; their values are not copied into the report.
    InfoNode items = InfoNode::Array();
    for (const auto& item : t.Items())
        items.push(InfoNode::Text(item.key));
    n.add("itemKeys", std::move(items));
    return n;
}

// Each picture is reported by its metadata and byte count; the image bytes themselves are left
// out.
InfoNode PicturesNode(const TPictureInfoArray& pictures) {
    InfoNode list = InfoNode::Array();
    for (std::size_t i = 0; i < pictures.Count(); ++i) {
        const TPictureInfo& p = pictures.Item(i);
        InfoNode n = InfoNode::Object();
        n.add("mimeType", p.mimeType);
        n.add("pictureType", int(p.pictureType));
        n.add("description", p.description);
        n.add("size", std::uint64_t(p.data.size()));
        list.push(std::move(n));
    }
    return list;
}

// Shared by TFLACfile and TOggVorbis, which both offer HasComment, Comment and Fields; "exists" is
// reported, but the other members are added whether or not a comment was found.
template <class Reader> InfoNode VorbisNode(const Reader& r) {
    InfoNode n = InfoNode::Object();
    n.add("exists", r.HasComment());
    n.add("vendor", r.Comment().Vendor());
    AddNameFields(n, r.Fields());
    AddTextFields(n, r.Fields(), "date");
    InfoNode fields = InfoNode::Array();
    // An entry over 256 characters is cut to its name and its total size: a 300-byte entry
    // "KEY=..." becomes "KEY=<300 bytes>", and the count covers the whole entry including its
    // name.
    for (const std::string& f : r.Comment().Fields())
        fields.push(InfoNode::Text(
            f.size() > 256 ? f.substr(0, f.find('=')) + "=<" + std::to_string(f.size()) + " bytes>" : f));
    n.add("fields", std::move(fields));
    return n;
}

void DescribeMpeg(const std::string& path, InfoNode& out) {
    TMPEGaudio mpeg;
    InfoNode n = InfoNode::Object();
    // ReadFromFile runs first, so every getter below reports what this read left.
    n.add("read", mpeg.ReadFromFile(path));
    n.add("valid", mpeg.Valid());
    n.add("version", mpeg.Version());
    n.add("layer", mpeg.Layer());
    n.add("bitRate", mpeg.BitRate());
    n.add("sampleRate", mpeg.SampleRate());
    n.add("channelMode", mpeg.ChannelMode());
    n.add("emphasis", mpeg.Emphasis());
    n.add("frames", mpeg.Frames());
    n.add("duration", mpeg.Duration());
    n.add("encoder", mpeg.Encoder());
    n.add("vendorID", mpeg.VendorID());
    // An empty string stands for no VBR header found.
    n.add("vbr", mpeg.VBR().found ? mpeg.VBR().id : std::string());
    out.add("mpeg", std::move(n));
    out.add("id3v1", Id3v1Node(mpeg.ID3v1()));
    out.add("id3v2", Id3v2Node(mpeg.ID3v2()));
    // The APE tag is read with its own reader, since only the two ID3 tags are taken from
    // TMPEGaudio here.
    TAPEtag ape;
    ape.ReadFromFile(path);
    out.add("ape", ApeNode(ape));
}

void DescribeMonkey(const std::string& path, InfoNode& out) {
    TMonkey m;
    InfoNode n = InfoNode::Object();
    n.add("read", m.ReadFromFile(path));
    n.add("valid", m.Valid());
    n.add("version", m.Version());
    n.add("compression", m.Compression());
    n.add("bitsPerSample", m.BitsPerSample());
    n.add("channels", m.ChannelText());
    n.add("sampleRate", m.SampleRate());
    n.add("peakLevel", m.PeakLevel());
    n.add("blocksPerFrame", m.BlocksPerFrame());
    n.add("samples", m.Samples());
    n.add("duration", m.Duration());
    n.add("ratio", m.Ratio());
    out.add("monkey", std::move(n));
    // TMonkey carries all three tag families, so no separate APE read is needed.
    out.add("id3v1", Id3v1Node(m.ID3v1()));
    out.add("id3v2", Id3v2Node(m.ID3v2()));
    out.add("ape", ApeNode(m.APEtag()));
}

} // namespace

bool DescribeFile(const std::string& path, InfoNode& out, std::string& error) {
    // For a missing file, out is left as it was and only error is set.
    if (!FileExists(path)) {
        error = "no such file: " + path;
        return false;
    }
    // Replaces whatever out held, so a reused node starts empty.
    out = InfoNode::Object();
    out.add("file", path);
    TagNamer namer;
    auto name = namer.NameOf(path);
    // A default InfoNode is Null, so a file the namer cannot name shows a null displayName rather
    // than an empty string.
    out.add("displayName", name ? InfoNode::Text(*name) : InfoNode());
    const std::string ext = ExtractLowerExtension(path);
    out.add("extension", ext);
    // An empty optional matches none of the comparisons below.
    const std::optional<FileFormat> format = DetectFileFormat(path);
    if (format == FileFormat::Mpeg || format == FileFormat::Ape) {
        // Both formats go through TAPIC for pictures; only the stream reader differs.
        if (format == FileFormat::Ape)
            DescribeMonkey(path, out);
        else
            DescribeMpeg(path, out);
        TAPIC apic;
        apic.ReadFromFile(path);
        out.add("pictures", PicturesNode(apic.Pictures()));
    } else if (format == FileFormat::Flac) {
        TFLACfile f;
        InfoNode n = InfoNode::Object();
        n.add("read", f.ReadFromFile(path));
        n.add("valid", f.Valid());
        n.add("channels", int(f.Channels()));
        n.add("sampleRate", f.SampleRate());
        n.add("bitsPerSample", int(f.BitsPerSample()));
        n.add("samples", f.Samples());
        n.add("duration", f.Duration());
        n.add("ratio", f.Ratio());
        n.add("id3v2Size", f.ID3v2Size());
        out.add("flac", std::move(n));
        // The same reader object feeds the stream, Vorbis comment and picture nodes, so the file
        // is read once.
        out.add("vorbis", VorbisNode(f));
        out.add("pictures", PicturesNode(f.Pictures()));
    } else if (format == FileFormat::Ogg) {
        TOggVorbis o;
        InfoNode n = InfoNode::Object();
        n.add("read", o.ReadFromFile(path));
        n.add("valid", o.Valid());
        n.add("channels", int(o.Channels()));
        n.add("channelText", o.ChannelText());
        n.add("sampleRate", o.SampleRate());
        n.add("nominalBitRate", o.NominalBitRate());
        n.add("bitRate", o.BitRate());
        n.add("samples", o.Samples());
        n.add("duration", o.Duration());
        n.add("id3v2Size", o.ID3v2Size());
        out.add("ogg", std::move(n));
        out.add("vorbis", VorbisNode(o));
    } else if (format == FileFormat::Wma) {
        TWMAfile w;
        InfoNode n = InfoNode::Object();
        n.add("read", w.ReadFromFile(path));
        n.add("valid", w.Valid());
        n.add("channels", int(w.Channels()));
        n.add("channelText", w.ChannelText());
        n.add("sampleRate", w.SampleRate());
        n.add("duration", w.Duration());
        n.add("bitRate", w.BitRate());
        // The WMA tag fields go into the stream object itself rather than into a separate tag
        // object.
        AddNameFields(n, w.Fields());
        AddTextFields(n, w.Fields());
        out.add("wma", std::move(n));
    } else if (format == FileFormat::Wav) {
        TWAVfile w;
        InfoNode n = InfoNode::Object();
        n.add("read", w.ReadFromFile(path));
        n.add("valid", w.Valid());
        n.add("formatID", int(w.FormatID()));
        n.add("format", w.Format());
        n.add("channels", int(w.Channels()));
        n.add("channelText", w.ChannelText());
        n.add("sampleRate", w.SampleRate());
        n.add("bytesPerSecond", w.BytesPerSecond());
        n.add("blockAlign", int(w.BlockAlign()));
        n.add("bitsPerSample", int(w.BitsPerSample()));
        // sampleCount is 0 when the file has no fact chunk; the duration then comes from the data
        // size.
        n.add("sampleCount", w.SampleCount());
        n.add("headerSize", w.HeaderSize());
        n.add("fileSize", w.FileSize());
        n.add("duration", w.Duration());
        out.add("wav", std::move(n));
    } else if (format == FileFormat::Cda) {
        TCDAtrack c;
        InfoNode n = InfoNode::Object();
        n.add("read", c.ReadFromFile(path));
        n.add("valid", c.Valid());
        // A CD track gets only the name fields, plus its duration and position.
        AddNameFields(n, c.Fields());
        n.add("duration", c.Duration());
        n.add("position", c.Position());
        out.add("cda", std::move(n));
    }
    // Returns true for any existing file, whether or not a reader understood it; the per-format
    // read and valid members show how far reading got.
    return true;
}

} // namespace lorvane
