#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lorvane/dialogs/dialog_kind.h"
#include "lorvane/dialogs/file_snapshot.h"
#include "lorvane/file/audio_file.h"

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

    // The file as its format: tags, figures and the format's own reader (File().As<TMPEGaudio>()).
    const AudioFile& File() const { return *file_; }

    // The tag objects of the kinds this file has (null for the others).
    TID3v1* Id3v1() { return file_->Id3v1(); }
    TID3v2* Id3v2() { return file_->Id3v2(); }
    TAPEtag* Ape() { return file_->Ape(); }
    VorbisCommentTag* Vorbis() { return file_->Vorbis(); }

    // The attached pictures as they will be saved; pictureReadOk is false when the picture read
    // itself failed.
    const std::vector<TPictureInfo>& Pictures() const { return pictures_; }
    bool PictureReadOk() const { return pictureReadOk_; }
    // Pictures can be added and removed where the file's tag holds them (ID3v2 in an MPEG file,
    // PICTURE blocks in a FLAC file, the APE tag of a Monkey's Audio file, whose ID3v2 pictures
    // come first and can be removed); the change is written by the next Save. An APE tag holds one
    // picture of each type: an added one replaces the APE picture of its type.
    bool CanEditPictures() const;
    void AddPicture(TPictureInfo picture);
    void RemovePicture(std::size_t index);

    struct SaveFailure {
        std::string tagKind; // "ID3v1", "ID3v2", "APE", "Vorbis comment"; "" when nothing was tried
        std::string reason;  // why, when known
    };
    // Writes every tag kind of the file in its fixed order and reports each one that failed; a
    // failure does not stop the next kind. A kind the file did not have is written only when it
    // holds something, and never into a Monkey's Audio file other than its APE tag: an ID3v2 tag
    // in front of the header makes other programs refuse the file. Refuses to write anything (one failure,
    // with the reason) when the file changed on disk since it was read or last saved here.
    std::vector<SaveFailure> Save();

private:
    TagDialogKind kind_;
    std::string path_;
    std::optional<FileSnapshot> snapshot_;
    std::unique_ptr<AudioFile> file_;
    bool pictureReadOk_ = false;
    std::vector<TPictureInfo> pictures_;
    bool picturesEdited_ = false;
    // Monkey's Audio: how many of pictures_ (the first ones) belong to the ID3v2 tag.
    std::size_t id3Pictures_ = 0;
    bool id3PicturesEdited_ = false;
    // Which tag kinds are in the file (as read, then as saved).
    bool hasId3v1_ = false, hasId3v2_ = false, hasApe_ = false;
};

} // namespace lorvane
