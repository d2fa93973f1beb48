/*
 * Holds one file's tag objects and picture list for a dialog, from a single read in the
 * constructor to writes in Save. Pictures live in one list with the ID3v2 ones first, so the
 * picture page indexes a single sequence. AddPicture and RemovePicture only change that list and
 * mark it edited; Save hands it to the tag that holds pictures, then writes each tag kind. A disk
 * snapshot taken at the read and after each save lets Save refuse when the file changed elsewhere.
 */
#include "lorvane/dialogs/tag_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/toolkit/file_rewrite.h"

namespace lorvane {

TagFile::TagFile(TagDialogKind kind, std::string path)
    : kind_(kind), path_(std::move(path)), file_(MakeAudioFile(kind)) {
    // Taken before the read: a write that lands during the read makes the snapshot stale, never
    // the other way round.
    snapshot_ = FileSnapshot::Take(path_);
    file_->ReadFromFile(path_);
    AudioFile::Pictures found = file_->ReadPictures(path_);
    pictureReadOk_ = found.ok;
    pictures_ = std::move(found.list);
    id3Pictures_ = found.id3Count;
    // These flags make Save write a tag the file had even after the user empties it.
    hasId3v1_ = Id3v1() && Id3v1()->Exists();
    hasId3v2_ = Id3v2() && Id3v2()->Exists();
    hasApe_ = Ape() && Ape()->Exists();
}

bool TagFile::CanEditPictures() const {
    return kind_ == TagDialogKind::Mpeg || kind_ == TagDialogKind::Flac || kind_ == TagDialogKind::Ape;
}

void TagFile::AddPicture(TPictureInfo picture) {
    if (!CanEditPictures())
        return;
    // The search starts after the ID3v2 pictures, so only an APE picture of the same type is
    // replaced. With one ID3v2 and one APE front cover, adding a front cover drops the APE one and
    // appends the new one. Appending keeps the ID3v2 pictures first.
    if (kind_ == TagDialogKind::Ape) {
        const auto sameType = std::find_if(
            pictures_.begin() + static_cast<std::ptrdiff_t>(id3Pictures_), pictures_.end(),
            [&picture](const TPictureInfo& old) { return old.pictureType == picture.pictureType; });
        if (sameType != pictures_.end())
            pictures_.erase(sameType);
    }
    pictures_.push_back(std::move(picture));
    picturesEdited_ = true;
}

void TagFile::RemovePicture(std::size_t index) {
    if (!CanEditPictures() || index >= pictures_.size())
        return;
    pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(index));
    picturesEdited_ = true;
    // Removing inside the ID3v2 part moves the split. With id3Pictures_ at 2, removing index 1
    // leaves 1.
    if (kind_ == TagDialogKind::Ape && index < id3Pictures_) {
        --id3Pictures_;
        id3PicturesEdited_ = true;
    }
}

std::vector<TagFile::SaveFailure> TagFile::Save() {
    std::vector<SaveFailure> failures;
    // On a stale file nothing is written and the snapshot is not retaken, so every later Save
    // refuses as well.
    if (std::string stale = StaleFileReason(path_, snapshot_); !stale.empty()) {
        failures.push_back({"", stale});
        return failures;
    }
    if (picturesEdited_ && kind_ == TagDialogKind::Mpeg)
        Id3v2()->ReplacePictures(pictures_);
    if (picturesEdited_ && kind_ == TagDialogKind::Flac)
        file_->As<TFLACfile>()->ReplacePictures(pictures_);
    if (picturesEdited_ && kind_ == TagDialogKind::Ape) {
        const auto split = pictures_.begin() + static_cast<std::ptrdiff_t>(id3Pictures_);
        // Only a removal touches the ID3v2 tag: an untouched one keeps its pictures as they are.
        if (id3PicturesEdited_)
            Id3v2()->ReplacePictures({pictures_.begin(), split});
        Ape()->ReplacePictures({split, pictures_.end()});
    }
    struct Step {
        const char* tagKind;
        std::function<bool()> save;
        bool* has = nullptr;
    };
    // A Monkey's Audio file gains neither ID3 kind: its own tag is the APE tag.
    const bool mayGainId3 = kind_ != TagDialogKind::Ape;
    std::vector<Step> steps;
    // A tag is written if the file had it, or, outside Monkey's Audio, if it now holds something.
    // An MPEG file without ID3v1 skips an empty one but writes one once a title is typed.
    if (TID3v1* v1 = Id3v1(); v1 && (hasId3v1_ || (mayGainId3 && !v1->IsEmpty())))
        steps.push_back({"ID3v1", [this, v1] { return v1->SaveToFile(path_); }, &hasId3v1_});
    if (TID3v2* v2 = Id3v2(); v2 && (hasId3v2_ || (mayGainId3 && !v2->IsEmpty())))
        steps.push_back({"ID3v2", [this, v2] { return v2->SaveToFile(path_); }, &hasId3v2_});
    if (TAPEtag* ape = Ape(); ape && (hasApe_ || !ape->IsEmpty()))
        steps.push_back({"APE", [this, ape] { return ape->SaveToFile(path_); }, &hasApe_});
    if (Vorbis())
        steps.push_back({"Vorbis comment", [this] { return file_->SaveVorbisComment(path_); }});

    for (const Step& step : steps) {
        // errno and the last rewrite outcome are reset before each step, so a reason describes
        // only this step.
        errno = 0;
        FileRewrite::ForgetLastOutcome();
        if (step.save()) {
            // A tag created now counts as present, so the next Save writes it even if it has been
            // emptied.
            if (step.has)
                *step.has = true;
            continue;
        }
        const int error = errno;
        std::string reason = error ? std::strerror(error) : std::string();
        const FileRewrite::Outcome& outcome = FileRewrite::LastOutcome();
        if (outcome.inPlace) {
            reason += reason.empty() ? "" : "; ";
            reason += "the folder refuses new files, so the file was written in place, not atomically";
            reason += outcome.keptCopy.empty() ? "; the file keeps its old contents"
                                               : "; its old contents are kept in " + outcome.keptCopy;
        }
        failures.push_back({step.tagKind, reason});
    }
    // What is on disk now is what this dialog wrote: the next save compares against it.
    snapshot_ = FileSnapshot::Take(path_);
    return failures;
}

} // namespace lorvane
