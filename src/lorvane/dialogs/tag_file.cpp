#include "lorvane/dialogs/tag_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace lorvane {

TagFile::TagFile(TagDialogKind kind, std::string path) : kind_(kind), path_(std::move(path)) {
    // Taken before the read: a write that lands during the read makes the snapshot stale, never
    // the other way round.
    snapshot_ = FileSnapshot::Take(path_);
    switch (kind_) {
    case TagDialogKind::Mpeg:
        mpeg_ = std::make_unique<TMPEGaudio>();
        mpeg_->ReadFromFile(path_);
        pictureReadOk_ = apic_.ReadFromFile(path_);
        break;
    case TagDialogKind::Ape:
        monkey_ = std::make_unique<TMonkey>();
        monkey_->ReadFromFile(path_);
        pictureReadOk_ = apic_.ReadFromFile(path_);
        break;
    case TagDialogKind::Flac:
        flac_ = std::make_unique<TFLACfile>();
        pictureReadOk_ = flac_->ReadFromFile(path_);
        break;
    case TagDialogKind::Ogg:
        ogg_ = std::make_unique<TOggVorbis>();
        ogg_->ReadFromFile(path_);
        break;
    case TagDialogKind::Wma:
        wma_ = std::make_unique<TWMAfile>();
        wma_->ReadFromFile(path_);
        break;
    case TagDialogKind::Wav:
        wav_ = std::make_unique<TWAVfile>();
        wav_->ReadFromFile(path_);
        break;
    case TagDialogKind::Cda:
        cda_ = std::make_unique<TCDAtrack>();
        cda_->ReadFromFile(path_);
        break;
    }
    const TPictureInfoArray& found = flac_ ? flac_->Pictures() : apic_.Pictures();
    for (std::size_t i = 0; pictureReadOk_ && i < found.Count(); ++i)
        pictures_.push_back(found.Item(i));
    if (monkey_) {
        id3Pictures_ = pictures_.size();
        for (TPictureInfo& picture : monkey_->APEtag().Pictures())
            pictures_.push_back(std::move(picture));
    }
}

void TagFile::AddPicture(TPictureInfo picture) {
    if (!CanEditPictures())
        return;
    if (monkey_) {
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
    if (monkey_ && index < id3Pictures_) {
        --id3Pictures_;
        id3PicturesEdited_ = true;
    }
}

TID3v1* TagFile::Id3v1() {
    return mpeg_ ? &mpeg_->ID3v1() : monkey_ ? &monkey_->ID3v1() : nullptr;
}

TID3v2* TagFile::Id3v2() {
    return mpeg_ ? &mpeg_->ID3v2() : monkey_ ? &monkey_->ID3v2() : nullptr;
}

TAPEtag* TagFile::Ape() {
    return monkey_ ? &monkey_->APEtag() : nullptr;
}

VorbisCommentTag* TagFile::Vorbis() {
    if (flac_)
        return flac_.get();
    if (ogg_)
        return ogg_.get();
    return nullptr;
}

std::vector<TagFile::SaveFailure> TagFile::Save() {
    std::vector<SaveFailure> failures;
    if (std::string stale = StaleFileReason(path_, snapshot_); !stale.empty()) {
        failures.push_back({"", stale});
        return failures;
    }
    if (picturesEdited_ && mpeg_)
        mpeg_->ID3v2().ReplacePictures(pictures_);
    if (picturesEdited_ && flac_)
        flac_->ReplacePictures(pictures_);
    if (picturesEdited_ && monkey_) {
        const auto split = pictures_.begin() + static_cast<std::ptrdiff_t>(id3Pictures_);
        // Only a removal touches the ID3v2 tag: an untouched one keeps its pictures as they are.
        if (id3PicturesEdited_)
            monkey_->ID3v2().ReplacePictures({pictures_.begin(), split});
        monkey_->APEtag().ReplacePictures({split, pictures_.end()});
    }
    struct Step {
        const char* tagKind;
        std::function<bool()> save;
    };
    std::vector<Step> steps;
    if (TID3v1* v1 = Id3v1())
        steps.push_back({"ID3v1", [this, v1] { return v1->SaveToFile(path_); }});
    if (TID3v2* v2 = Id3v2())
        steps.push_back({"ID3v2", [this, v2] { return v2->SaveToFile(path_); }});
    if (TAPEtag* ape = Ape())
        steps.push_back({"APE", [this, ape] { return ape->SaveToFile(path_); }});
    if (flac_)
        steps.push_back({"Vorbis comment", [this] { return flac_->SaveTag(path_); }});
    if (ogg_)
        steps.push_back({"Vorbis comment", [this] { return ogg_->SaveTag(path_); }});

    for (const Step& step : steps) {
        errno = 0;
        if (step.save())
            continue;
        const int error = errno;
        failures.push_back({step.tagKind, error ? std::strerror(error) : std::string()});
    }
    // What is on disk now is what this dialog wrote: the next save compares against it.
    snapshot_ = FileSnapshot::Take(path_);
    return failures;
}

} // namespace lorvane
