/*
 * Turns the audio file behind a TagFile into caption and value rows for the file info page.
 * FileInfoRows checks which reader class the file is, one per supported format, and hands a
 * RowBuilder to that format's row function. While the file is invalid the builder blanks every
 * value except the validity row, so an invalid file still lists all its captions. Values with
 * decimals go through FormatFixed, which uses the locale's decimal separator. A file of none of
 * these classes gives no rows.
 */
#include "lorvane/dialogs/file_info_rows.h"

#include "lorvane/ape/monkey.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/dialogs/tag_file.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/riff/wav_file.h"

namespace lorvane {
namespace {

// Takes the std::string as UTF-8.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString Number(std::uint64_t n) {
    return QString::number(n);
}

QString YesNo(bool yes) {
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Collects rows; while the file is invalid every value but the validity row stays empty.
class RowBuilder {
public:
    RowBuilder(bool valid, const QLocale& locale) : valid_(valid), locale_(locale) {}
    // This is the one row that says something for an invalid file: it shows "No" in place of
    // yesText.
    void Validity(const char* caption, const QString& yesText) {
        rows_.append({QString::fromLatin1(caption), valid_ ? yesText : QStringLiteral("No")});
    }
    // Every other row keeps its caption but gets an empty value while the file is invalid, so the
    // row count does not depend on validity.
    void Row(const char* caption, const QString& value) {
        rows_.append({QString::fromLatin1(caption), valid_ ? value : QString()});
    }
    QString Fixed(double value, int decimals, int minIntegerDigits) const {
        return FormatFixed(value, decimals, minIntegerDigits, locale_);
    }
    // The integer part is never padded, so 0.25 with 3 decimals reads ".250 sec.".
    QString Seconds(double value, int decimals) const {
        return Fixed(value, decimals, 0) + QStringLiteral(" sec.");
    }
    // Moves the rows out, so it is called once, at the end.
    QList<FileInfoRow> Take() { return std::move(rows_); }

private:
    bool valid_;
    // locale_ is a reference, so the builder must not outlive the locale passed to FileInfoRows.
    const QLocale& locale_;
    QList<FileInfoRow> rows_;
};

void MpegRows(const TMPEGaudio& m, RowBuilder& r) {
    // MPEG gives fourteen rows, more than any other format here.
    r.Validity("Valid MPEG:", QStringLiteral("Yes"));
    r.Row("File size:", Number(m.FileLength()) + QStringLiteral(" bytes"));
    r.Row("MPEG type:", Text(m.Version()) + QLatin1Char(' ') + Text(m.Layer()));
    // The bit rate is prefixed VBR or CBR according to the VBR data, for example "VBR 192 kbit/s".
    r.Row("Bit rate:", QString::fromLatin1(m.VBR().Variable() ? "VBR " : "CBR ") + Number(m.BitRate()) +
                           QStringLiteral(" kbit/s"));
    r.Row("Sample rate:", Number(m.SampleRate()) + QStringLiteral(" hz"));
    r.Row("Ch mode:", Text(m.ChannelMode()));
    r.Row("Duration:", r.Seconds(m.Duration(), 1));
    r.Row("First frame at:", Number(m.Frame().position) + QStringLiteral(" bytes"));
    r.Row("Total frames:", Number(m.Frames()));
    r.Row("CRC:", YesNo(m.Frame().protection));
    r.Row("Copyright:", YesNo(m.Frame().copyright));
    r.Row("Original:", YesNo(m.Frame().original));
    r.Row("Emphasis:", Text(m.Emphasis()));
    r.Row("Encoder:", Text(m.Encoder()));
}

void FlacRows(const TFLACfile& f, RowBuilder& r) {
    r.Validity("Valid header:", QStringLiteral("Yes"));
    r.Row("File length:", Number(f.FileLength()) + QStringLiteral(" bytes"));
    r.Row("Channels:", Number(f.Channels()));
    r.Row("Sample rate:", Number(f.SampleRate()) + QStringLiteral(" hz"));
    r.Row("Bits per sample:", Number(f.BitsPerSample()) + QStringLiteral(" bit"));
    r.Row("Total samples:", Number(f.Samples()));
    // The ratio has two decimals and at least one integer digit, so 58.3 gives "58.30%" and 0.5
    // gives "0.50%".
    r.Row("Compression:", r.Fixed(f.Ratio(), 2, 1) + QLatin1Char('%'));
    r.Row("Duration:", r.Seconds(f.Duration(), 3));
}

void ApeRows(const TMonkey& m, RowBuilder& r) {
    r.Validity("Valid header:", QStringLiteral("Yes, version ") + Text(m.Version()));
    r.Row("File length:", Number(m.FileLength()) + QStringLiteral(" bytes"));
    r.Row("Channel mode:", Text(m.ChannelText()));
    r.Row("Sample rate:", Number(m.SampleRate()) + QStringLiteral(" hz"));
    r.Row("Bits per sample:", Number(m.BitsPerSample()) + QStringLiteral(" bit"));
    r.Row("Duration:", r.Seconds(m.Duration(), 3));
    r.Row("Format flags:", Number(m.FormatFlags()));
    r.Row("Frames:", Number(m.Frames()));
    r.Row("Total samples:", Number(m.Samples()));
    // The peak level is padded to two integer digits, so 5 reads "05.00% - " followed by the raw
    // value.
    r.Row("Peak level:", r.Fixed(m.PeakLevel(), 2, 2) + QStringLiteral("% - ") + Number(m.PeakLevelRaw()));
    r.Row("Seek elements:", Number(m.SeekElements()));
    r.Row("Compression:", r.Fixed(m.Ratio(), 2, 1) + QStringLiteral("% - ") + Text(m.Compression()));
}

void OggRows(const TOggVorbis& o, RowBuilder& r) {
    // The validity text also notes when the reader found an ID3v2 tag.
    r.Validity("Valid header:",
               o.HasID3v2() ? QStringLiteral("Yes, ID3v2 tag found") : QStringLiteral("Yes"));
    r.Row("Channel mode:", Text(o.ChannelText()));
    r.Row("Duration:", r.Seconds(o.Duration(), 3));
    r.Row("Sample rate:", Number(o.SampleRate()) + QStringLiteral(" hz"));
    r.Row("Bit rate:", Number(o.BitRate()) + QStringLiteral(" kbps, nominal ") + Number(o.NominalBitRate()));
    r.Row("File size:", Number(o.FileSize()) + QStringLiteral(" bytes"));
    r.Row("Vendor:", Text(o.Vendor()));
}

void WmaRows(const TWMAfile& w, RowBuilder& r) {
    r.Validity("Valid data:", QStringLiteral("Yes"));
    r.Row("Channel mode:", Text(w.ChannelText()));
    r.Row("Duration:", r.Seconds(w.Duration(), 3));
    r.Row("Sample rate:", Number(w.SampleRate()) + QStringLiteral(" hz"));
    r.Row("Bit rate:", Number(w.BitRate()) + QStringLiteral(" kbit"));
    r.Row("File size:", Number(w.FileSize()) + QStringLiteral(" bytes"));
}

// WAV has no validity row, so an invalid file shows every caption with an empty value and nothing
// saying "No".
void WavRows(const TWAVfile& w, RowBuilder& r) {
    r.Row("Duration:", r.Seconds(w.Duration(), 3));
    r.Row("Channel mode:", Text(w.ChannelText()));
    r.Row("Bytes per second:", Number(w.BytesPerSecond()) + QStringLiteral(" bytes"));
    r.Row("Bits per sample:", Number(w.BitsPerSample()) + QStringLiteral(" bit"));
    r.Row("File size:", Number(w.FileSize()) + QStringLiteral(" bytes"));
    r.Row("Format:", Text(w.Format()));
    r.Row("Sample rate:", Number(w.SampleRate()) + QStringLiteral(" hz"));
    r.Row("Block align:", Number(w.BlockAlign()) + QStringLiteral(" bytes"));
    r.Row("Header size:", Number(w.HeaderSize()) + QStringLiteral(" bytes"));
}

void CdaRows(const TCDAtrack& c, RowBuilder& r) {
    // Title, artist, album and track come from the tag fields that TCDAtrack fills from the CD
    // player database.
    r.Validity("Valid format:", QStringLiteral("Yes"));
    const TagFields& f = c.Fields();
    r.Row("Title:", Text(f.title));
    r.Row("Artist:", Text(f.artist));
    r.Row("Album:", Text(f.album));
    r.Row("Duration:", r.Seconds(c.Duration(), 3));
    r.Row("Track:", Number(f.track));
    r.Row("Position:", r.Seconds(c.Position(), 3));
}

} // namespace

// Formats the value with 'f' in the locale, without group separators, and sets the sign aside. It
// then measures the integer part up to the decimal point (the whole text when decimals is 0),
// drops or pads leading zeros, and puts the sign back. For example, -0.5 with one decimal and
// minIntegerDigits 0 goes "-0.5", then "0.5", then ".5", then "-.5".
QString FormatFixed(double value, int decimals, int minIntegerDigits, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', decimals);
    // The sign is set aside so padding zeros go after it: -5 with two decimals and two digits
    // gives "-05.00".
    const bool negative = text.startsWith(plain.negativeSign());
    if (negative)
        text.remove(0, plain.negativeSign().size());
    qsizetype integerDigits = text.indexOf(plain.decimalPoint());
    if (integerDigits < 0)
        integerDigits = text.size();
    // Only a lone zero integer part is dropped: 0.5 becomes ".5", but 1.5 stays as it is.
    if (minIntegerDigits == 0 && text.startsWith(plain.zeroDigit()) && integerDigits == 1)
        text.remove(0, 1);
    // Padding counts from the digits already present, so an integer part as long as
    // minIntegerDigits, or longer, is left alone.
    for (qsizetype i = integerDigits; i < minIntegerDigits; ++i)
        text.prepend(plain.zeroDigit());
    return negative ? plain.negativeSign() + text : text;
}

QList<FileInfoRow> FileInfoRows(const TagFile& file, const QLocale& locale) {
    // Creates a builder for the file's validity, lets fill add that format's rows, and returns
    // them.
    auto build = [&locale](bool valid, auto fill) {
        RowBuilder rows(valid, locale);
        fill(rows);
        return rows.Take();
    };
    const AudioFile& f = file.File();
    // The checks stop at the first class the file turns out to be; a file matching none gives an
    // empty list and an empty page.
    if (const auto* m = f.As<TMPEGaudio>())
        return build(m->Valid(), [m](RowBuilder& r) { MpegRows(*m, r); });
    if (const auto* l = f.As<TFLACfile>())
        return build(l->Valid(), [l](RowBuilder& r) { FlacRows(*l, r); });
    if (const auto* a = f.As<TMonkey>())
        return build(a->Valid(), [a](RowBuilder& r) { ApeRows(*a, r); });
    if (const auto* o = f.As<TOggVorbis>())
        return build(o->Valid(), [o](RowBuilder& r) { OggRows(*o, r); });
    if (const auto* w = f.As<TWMAfile>())
        return build(w->Valid(), [w](RowBuilder& r) { WmaRows(*w, r); });
    if (const auto* w = f.As<TWAVfile>())
        return build(w->Valid(), [w](RowBuilder& r) { WavRows(*w, r); });
    if (const auto* c = f.As<TCDAtrack>())
        return build(c->Valid(), [c](RowBuilder& r) { CdaRows(*c, r); });
    return {};
}

} // namespace lorvane
