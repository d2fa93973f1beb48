#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "lorvane/dialogs/dialog_kind.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lorvane {

class TagFile;
class Id3v1Page;
class Id3v2Page;
class ApeTagPage;
class VorbisPage;
class CoverPage;

// The frame every tag dialog shares: the file box, the pages its kind lists, "Сохранить" where the
// kind saves and "Закрыть". It owns the file's readers and frees them with itself when closed.
class TTagDialog : public QDialog {
public:
    // Shows a warning to the user; tests put their own in its place.
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

    TTagDialog(TagDialogKind kind, const std::string& path, QWidget* owner);
    ~TTagDialog() override;

    const TagDialogLayout& Layout() const { return layout_; }
    void SetMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }
    // The file choosers of the "Cover" page (standard file dialogs unless set); "" is a cancel.
    void SetFileChoosers(std::function<QString()> imageToAdd,
                         std::function<QString(const QString&)> exportName) {
        chooseImage_ = std::move(imageToAdd);
        chooseExportName_ = std::move(exportName);
    }

    // Copies every page into its tag and writes the file; one box per tag kind that failed.
    void Button2Click();
    void Button3Click() { close(); }

private:
    void AddPage(TagPageKind page);
    void CentreOnScreen();

    const TagDialogLayout& layout_;
    std::unique_ptr<TagFile> file_;
    MessageSink showMessage_;
    std::function<QString()> chooseImage_;
    std::function<QString(const QString&)> chooseExportName_;
    QLineEdit* fileBox_ = nullptr;
    QTabWidget* pages_ = nullptr;
    Id3v1Page* id3v1_ = nullptr;
    Id3v2Page* id3v2_ = nullptr;
    ApeTagPage* ape_ = nullptr;
    VorbisPage* vorbis_ = nullptr;
    CoverPage* cover_ = nullptr;
};

// The seven dialogs by the names the player's users and tests know them by: the kind says it all.
class TMPEG_Info final : public TTagDialog {
public:
    TMPEG_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Mpeg, path, owner) {}
};
class TFLAC_Info final : public TTagDialog {
public:
    TFLAC_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Flac, path, owner) {}
};
class TAPE_Info final : public TTagDialog {
public:
    TAPE_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Ape, path, owner) {}
};
class TOGG_Info final : public TTagDialog {
public:
    TOGG_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Ogg, path, owner) {}
};
class TWMA_Info final : public TTagDialog {
public:
    TWMA_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Wma, path, owner) {}
};
class TWAV_Info final : public TTagDialog {
public:
    TWAV_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Wav, path, owner) {}
};
class TCDA_Info final : public TTagDialog {
public:
    TCDA_Info(const std::string& path, QWidget* owner) : TTagDialog(TagDialogKind::Cda, path, owner) {}
};

// The dialog of a kind, by its class.
TTagDialog* CreateTagDialog(TagDialogKind kind, const std::string& path, QWidget* owner);

} // namespace lorvane
