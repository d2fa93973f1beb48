#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lorvane/ape/monkey.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/dialogs/dialog_kind.h"
#include "lorvane/dialogs/file_snapshot.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/pictures/apic.h"
#include "lorvane/riff/wav_file.h"

namespace lorvane {

// The readers one tag dialog owns for its file: read once when the dialog opens, edited through
// the tag objects, written back by Save. No widgets here.
class TagFile {
public:
    TagFile(TagDialogKind kind, std::string path);
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    TagDialogKind Kind() const { return kind_; }
    const std::string& Path() const { return path_; }

    // The tag objects of the kinds this file has (null for the others).
    TID3v1* Id3v1();
    TID3v2* Id3v2();
    TAPEtag* Ape();
    VorbisCommentTag* Vorbis();

    // The stream readers (null for other kinds).
    const TMPEGaudio* Mpeg() const { return mpeg_.get(); }
    const TMonkey* Monkey() const { return monkey_.get(); }
    const TFLACfile* Flac() const { return flac_.get(); }
    const TOggVorbis* Ogg() const { return ogg_.get(); }
    const TWMAfile* Wma() const { return wma_.get(); }
    const TWAVfile* Wav() const { return wav_.get(); }
    const TCDAtrack* Cda() const { return cda_.get(); }

    // The attached pictures as they will be saved; pictureReadOk is false when the picture read
    // itself failed.
    const std::vector<TPictureInfo>& Pictures() const { return pictures_; }
    bool PictureReadOk() const { return pictureReadOk_; }
    // Pictures can be added and removed where the file's tag holds them (ID3v2 in an MPEG file,
    // PICTURE blocks in a FLAC file, the APE tag of a Monkey's Audio file, whose ID3v2 pictures
    // come first and can be removed); the change is written by the next Save. An APE tag holds one
    // picture of each type: an added one replaces the APE picture of its type.
    bool CanEditPictures() const { return mpeg_ || flac_ || monkey_; }
    void AddPicture(TPictureInfo picture);
    void RemovePicture(std::size_t index);

    struct SaveFailure {
        std::string tagKind; // "ID3v1", "ID3v2", "APE", "Vorbis comment"; "" when nothing was tried
        std::string reason;  // why, when known
    };
    // Writes every tag kind of the file in its fixed order and reports each one that failed; a
    // failure does not stop the next kind. Refuses to write anything (one failure, with the
    // reason) when the file changed on disk since it was read or last saved here.
    std::vector<SaveFailure> Save();

private:
    TagDialogKind kind_;
    std::string path_;
    std::optional<FileSnapshot> snapshot_;
    std::unique_ptr<TMPEGaudio> mpeg_;
    std::unique_ptr<TMonkey> monkey_;
    std::unique_ptr<TFLACfile> flac_;
    std::unique_ptr<TOggVorbis> ogg_;
    std::unique_ptr<TWMAfile> wma_;
    std::unique_ptr<TWAVfile> wav_;
    std::unique_ptr<TCDAtrack> cda_;
    TAPIC apic_;
    bool pictureReadOk_ = false;
    std::vector<TPictureInfo> pictures_;
    bool picturesEdited_ = false;
    // Monkey's Audio: how many of pictures_ (the first ones) belong to the ID3v2 tag.
    std::size_t id3Pictures_ = 0;
    bool id3PicturesEdited_ = false;
};

} // namespace lorvane
