/*
 * Writes given field values into a file's tags. ApplyTagEdits first checks every key's family
 * against the detected format and groups the edits by family. It then runs each family's editor in
 * the fixed order id3v1, id3v2, ape, ogg, flac. Each editor reads its tag, builds a map from field
 * name to setter, applies its edits in the order given and saves once. Field names are checked
 * only inside each editor, so when one family fails, the families before it in that order have
 * already been saved.
 */
#include <functional>
#include <map>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/file/file_format.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/genres.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/report/info_node.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

using Edits = std::vector<std::pair<std::string, std::string>>;

// A blank value gives 0 and succeeds, which clears the number. Any value containing '/' is
// refused, as is one over the limit: with limit 255, a value ParseTrackNumber reads as 300 fails.
bool ParseNumber(const std::string& value, std::uint32_t limit, std::uint32_t& out) {
    if (Trim(value).empty()) {
        out = 0;
        return true;
    }
    auto n = ParseTrackNumber(value);
    if (!n || *n > limit || value.find('/') != std::string::npos)
        return false;
    out = *n;
    return true;
}

// Applies each edit through setter; false with error set at the first key it does not know.
template <class Setters>
bool ApplyAll(const Edits& edits, const std::string& family, const Setters& setters, std::string& error) {
    for (const auto& [key, value] : edits) {
        // Strips the family prefix and its dot, e.g. "id3v2.composer" becomes "composer";
        // ApplyTagEdits only passes keys longer than that prefix.
        std::string field = key.substr(family.size() + 1);
        auto it = setters.find(field);
        if (it == setters.end()) {
            error = "unknown key: " + key;
            return false;
        }
        // Edits already applied stay in the tag object, but the editors save nothing when this
        // returns false.
        if (!it->second(value)) {
            error = "bad value for " + key + ": " + value;
            return false;
        }
    }
    return true;
}

using SetterMap = std::map<std::string, std::function<bool(const std::string&)>>;

// A text field: every value is taken as it stands.
template <class Tag, class Setter> SetterMap::value_type TextField(const char* key, Tag& t, Setter set) {
    // The setter holds t by reference, so the map must not outlive the tag; std::invoke calls the
    // member-function pointer on t.
    return {key, [&t, set](const std::string& v) {
                std::invoke(set, t, v);
                return true;
            }};
}

// The fields every tag kind has, each set through the tag's own SetFields so it is cut or trimmed
// as that kind keeps it; trackLimit is the largest track number the kind stores.
template <class Tag> SetterMap CommonSetters(Tag& t, const char* yearKey, std::uint32_t trackLimit) {
    // Builds one setter per field from a pointer to its TagFields member, so all six text fields
    // share one body.
    auto text = [&t](const char* key, std::string TagFields::*member) -> SetterMap::value_type {
        return {key, [&t, member](const std::string& v) {
                    EditTagFields(t, [&](TagFields& f) { f.*member = v; });
                    return true;
                }};
    };
    return {text("title", &TagFields::title),
            text("artist", &TagFields::artist),
            text("album", &TagFields::album),
            text(yearKey, &TagFields::year),
            text("genre", &TagFields::genre),
            text("comment", &TagFields::comment),
            {"track", [&t, trackLimit](const std::string& v) {
                 // The number is checked against this kind's trackLimit before anything changes,
                 // so a bad value leaves the tag as it was.
                 std::uint32_t n;
                 if (!ParseNumber(v, trackLimit, n))
                     return false;
                 EditTagFields(t, [n](TagFields& f) { f.track = n; });
                 return true;
             }}};
}

bool EditId3v1(const std::string& path, const Edits& edits, std::string& error) {
    TID3v1 t;
    if (!t.ReadFromFile(path)) {
        // A file shorter than a tag still gets one.
        t.Reset();
    }
    // ID3v1 takes track numbers only up to 255.
    SetterMap setters = CommonSetters(t, "year", 255);
    // The genre is kept as an ID: a name from the list, or the number itself.
    setters["genre"] = [&t](const std::string& v) {
        // Replaces the common genre setter. A GenreIndex result of 255 is taken as no name match,
        // and the value is then read as a number: "17" gives ID 17, a blank gives 255, and text
        // that is neither fails.
        std::uint32_t n = GenreIndex(v);
        if (n == 255 && !Trim(v).empty() && !ParseNumber(v, 255, n))
            return false;
        t.SetGenreID(static_cast<std::uint8_t>(Trim(v).empty() ? 255 : n));
        return true;
    };
    if (!ApplyAll(edits, "id3v1", setters, error))
        return false;
    return t.SaveToFile(path);
}

bool EditId3v2(const std::string& path, const Edits& edits, std::string& error) {
    TID3v2 t;
    // Unlike the ID3v1 and APE editors, this one treats a failed read as an error, so no new tag
    // is made.
    if (!t.ReadFromFile(path)) {
        error = "cannot read the file: " + path;
        return false;
    }
    SetterMap setters = CommonSetters(t, "year", 65535);
    setters.insert({TextField("composer", t, &TID3v2::SetComposer),
                    TextField("encoder", t, &TID3v2::SetEncoder),
                    TextField("copyright", t, &TID3v2::SetCopyright),
                    TextField("language", t, &TID3v2::SetLanguage), TextField("link", t, &TID3v2::SetLink)});
    if (!ApplyAll(edits, "id3v2", setters, error))
        return false;
    return t.SaveToFile(path);
}
bool EditApe(const std::string& path, const Edits& edits, std::string& error) {
    TAPEtag t;
    // An unreadable APE tag is replaced by an empty one, which the save then writes.
    if (!t.ReadFromFile(path))
        t.Reset();
    SetterMap setters = CommonSetters(t, "year", 65535);
    setters.insert(TextField("copyright", t, &TAPEtag::SetCopyright));
    if (!ApplyAll(edits, "ape", setters, error))
        return false;
    return t.SaveToFile(path);
}

bool EditOgg(const std::string& path, const Edits& edits, std::string& error) {
    TOggVorbis t;
    // Edits go only into a file that already has a comment header.
    if (!t.ReadFromFile(path) || !t.HasComment()) {
        error = "not an Ogg Vorbis file with a comment header: " + path;
        return false;
    }
    // The Vorbis families name the year field "date".
    auto setters = CommonSetters(t, "date", 65535);
    if (!ApplyAll(edits, "ogg", setters, error))
        return false;
    return t.SaveTag(path);
}

bool EditFlac(const std::string& path, const Edits& edits, std::string& error) {
    TFLACfile t;
    if (!t.ReadFromFile(path) || !t.Valid()) {
        error = "not a FLAC file: " + path;
        return false;
    }
    auto setters = CommonSetters(t, "date", 65535);
    if (!ApplyAll(edits, "flac", setters, error))
        return false;
    return t.SaveTag(path);
}

} // namespace

bool ApplyTagEdits(const std::string& path, const Edits& edits, std::string& error) {
    if (!FileExists(path)) {
        error = "no such file: " + path;
        return false;
    }
    const std::string ext = ExtractLowerExtension(path);
    const std::optional<FileFormat> format = DetectFileFormat(path);
    const bool mpegOrApe = format == FileFormat::Mpeg || format == FileFormat::Ape;
    struct Family {
        const char* name;
        bool fits;
        bool (*edit)(const std::string&, const Edits&, std::string&);
    };
    const Family families[] = {{"id3v1", mpegOrApe, EditId3v1},
                               {"id3v2", mpegOrApe, EditId3v2},
                               {"ape", mpegOrApe, EditApe},
                               {"ogg", format == FileFormat::Ogg, EditOgg},
                               {"flac", format == FileFormat::Flac, EditFlac}};
    std::map<std::string, Edits> byFamily;
    for (const auto& edit : edits) {
        // The family is the text before the first dot. A key with no dot is its own family and
        // fails the length test below, as does a bare "ape.".
        std::string family = edit.first.substr(0, edit.first.find('.'));
        const Family* match = nullptr;
        for (const Family& f : families)
            if (family == f.name && edit.first.size() > family.size() + 1)
                match = &f;
        if (!match) {
            error = "unknown key: " + edit.first;
            return false;
        }
        // Every key is checked for family and format before any editor runs, so such a mismatch
        // saves nothing.
        if (!match->fits) {
            error = "a " + std::string(match->name) + " tag does not belong in a " +
                    (ext.empty() ? "this" : ext) + " file";
            return false;
        }
        // std::map groups the edits, keeping each family's edits in their given order.
        byFamily[family].push_back(edit);
    }
    // Editors run in table order, not in the order the keys were given; an empty edit list saves
    // nothing and returns true.
    for (const Family& f : families) {
        auto it = byFamily.find(f.name);
        if (it == byFamily.end())
            continue;
        std::string why;
        if (!f.edit(path, it->second, why)) {
            // An editor that failed in SaveToFile or SaveTag leaves why empty, so the generic
            // message fills in.
            error = why.empty() ? "Can not save tag to the file: " + path : why;
            return false;
        }
    }
    return true;
}

} // namespace lorvane
