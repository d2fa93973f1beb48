/*
 * Builds every tag dialog: a read-only file box, a fixed-size tab widget with one page per entry
 * of the kind's layout, and the buttons. The constructor creates a TagFile, which reads the file
 * once. Each page edits that file's tag objects, and Button2Click has every editable page store
 * its boxes into its tag before TagFile::Save writes them. The file choosers and the message sink
 * are std::function members that tests can replace. CreateTagDialog maps a kind to its named
 * subclass.
 */
#include "lorvane/dialogs/tag_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lorvane/dialogs/ape_tag_page.h"
#include "lorvane/dialogs/cover_page.h"
#include "lorvane/dialogs/file_info_page.h"
#include "lorvane/dialogs/id3v1_page.h"
#include "lorvane/dialogs/id3v2_page.h"
#include "lorvane/dialogs/tag_file.h"
#include "lorvane/dialogs/vorbis_page.h"
#include "lorvane/dialogs/wma_page.h"

namespace lorvane {

namespace {
constexpr int kPagesWidth = 353;
constexpr int kPagesHeight = 265;
} // namespace

TTagDialog::TTagDialog(TagDialogKind kind, const std::string& path, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      layout_(LayoutOf(kind)), file_(std::make_unique<TagFile>(kind, path)),
      showMessage_([](QWidget* parent, const QString& text) {
          QMessageBox::warning(parent, QStringLiteral("Lorvane"), text);
      }) {
    // The file's folder is captured by both choosers, so the open and save dialogs start beside
    // the audio file.
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath();
    chooseImage_ = [this, folder] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Add a cover"), folder,
                                            QStringLiteral("Pictures (*.jpg *.jpeg *.png)"));
    };
    // The suggested name is joined to the folder. For example, a file in /music with "cover.jpg"
    // starts the save dialog at /music/cover.jpg.
    chooseExportName_ = [this, folder](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export the cover"),
                                            folder + QLatin1Char('/') + suggested);
    };
    setObjectName(QString::fromLatin1(layout_.className));
    setWindowTitle(QString::fromLatin1(layout_.caption));
    // Closing deletes the dialog, and with it file_ and every page.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    fileBox_ = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(path)), this);
    fileBox_->setObjectName(QStringLiteral("Edit6"));
    fileBox_->setReadOnly(true);
    // A long path shows its start rather than its end.
    fileBox_->setCursorPosition(0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File:"), this));
    fileRow->addWidget(fileBox_, 1);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setFixedSize(kPagesWidth, kPagesHeight);
    // Tabs follow the layout's order, so index 0 is the first page the kind lists.
    for (TagPageKind page : layout_.pages)
        AddPage(page);
    pages_->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Only a kind that saves gets this button; Button2Click checks layout_.saves again for calls
    // made directly.
    if (layout_.saves) {
        auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
        save->setObjectName(QStringLiteral("Button2"));
        connect(save, &QPushButton::clicked, this, [this] { Button2Click(); });
        buttons->addWidget(save);
    }
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Button3"));
    connect(closeButton, &QPushButton::clicked, this, [this] { Button3Click(); });
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 8, 9, 8);
    layout->addLayout(fileRow);
    layout->addWidget(pages_, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addLayout(buttons);
    // The dialog's size is fixed before CentreOnScreen, which centres by size().
    setFixedSize(layout_.clientWidth, layout_.clientHeight);
    CentreOnScreen();
}

TTagDialog::~TTagDialog() = default;

// Creates one page bound to the file's tag object and fills it with Load. addTab makes the tab
// widget its Qt parent. The pointers are kept for the pages whose Store runs in Button2Click; the
// WMA and file-info pages are not kept.
void TTagDialog::AddPage(TagPageKind page) {
    TagFile& f = *file_;
    switch (page) {
    case TagPageKind::Id3v1:
        id3v1_ = new Id3v1Page(*f.Id3v1());
        id3v1_->Load();
        // A Monkey's Audio file never gains an ID3 tag: there is nothing to type into.
        id3v1_->setEnabled(f.Kind() != TagDialogKind::Ape || f.Id3v1()->Exists());
        pages_->addTab(id3v1_, QStringLiteral("ID3v1"));
        break;
    case TagPageKind::Id3v2:
        id3v2_ = new Id3v2Page(*f.Id3v2());
        id3v2_->Load();
        id3v2_->setEnabled(f.Kind() != TagDialogKind::Ape || f.Id3v2()->Exists());
        pages_->addTab(id3v2_, QStringLiteral("ID3v2"));
        break;
    case TagPageKind::Ape:
        ape_ = new ApeTagPage(*f.Ape());
        ape_->Load();
        pages_->addTab(ape_, QStringLiteral("APE tag"));
        break;
    case TagPageKind::Vorbis:
        // An invalid file is passed on so VorbisPage::Load leaves its boxes empty.
        vorbis_ = new VorbisPage(*f.Vorbis(), f.File().Valid());
        vorbis_->Load();
        pages_->addTab(vorbis_, QStringLiteral("TAG"));
        break;
    case TagPageKind::Wma: {
        auto* wma = new WmaPage(*f.File().As<TWMAfile>());
        wma->Load();
        pages_->addTab(wma, QStringLiteral("TAG"));
        break;
    }
    case TagPageKind::Cover:
        // The lambdas call the members when invoked, not copies taken now, so choosers or a sink
        // set later with SetFileChoosers or SetMessageSink still reach the page.
        cover_ = new CoverPage(f, {[this] { return chooseImage_(); },
                                   [this](const QString& suggested) { return chooseExportName_(suggested); },
                                   [this](const QString& text) { showMessage_(this, text); }});
        cover_->Load();
        pages_->addTab(cover_, QStringLiteral("Cover"));
        break;
    case TagPageKind::FileInfo:
        pages_->addTab(new FileInfoPage(FileInfoRows(f)), QStringLiteral("File info"));
        break;
    }
}

void TTagDialog::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the dialog stays where Qt places it.
    if (!screen)
        return;
    // Example: an available area of 1920x1040 has its centre at (959,519), so a 400x350 dialog
    // moves to (760,345).
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// Every page's Store runs before Save, so the tag objects hold the boxes' text when they are
// written.
void TTagDialog::Button2Click() {
    if (!layout_.saves)
        return;
    std::vector<TagFile::SaveFailure> failures;
    // Nothing may leave through Qt's event loop: an allocation failure is a failed save.
    try {
        if (id3v1_)
            id3v1_->Store();
        if (id3v2_)
            id3v2_->Store();
        if (ape_)
            ape_->Store();
        if (vorbis_)
            vorbis_->Store();
        failures = file_->Save();
    } catch (...) {
        // Any exception becomes one failure with no tag kind, so the loop below still shows a box.
        failures = {{"", "out of memory"}};
    }
    // Each failure gets its own box. For example, {"APE","Permission denied"} adds the second line
    // "APE tag: Permission denied", and {"", "out of memory"} adds just "out of memory". A failure
    // with both parts empty shows only the first line.
    for (const TagFile::SaveFailure& failure : failures) {
        QString text = QStringLiteral("Can not save tag to the file: ") + fileBox_->text();
        QStringList why;
        if (!failure.tagKind.empty())
            why << QString::fromStdString(failure.tagKind) + QStringLiteral(" tag");
        if (!failure.reason.empty())
            why << QString::fromStdString(failure.reason);
        if (!why.isEmpty())
            text += QStringLiteral("\n") + why.join(QStringLiteral(": "));
        showMessage_(this, text);
    }
}

TTagDialog* CreateTagDialog(TagDialogKind kind, const std::string& path, QWidget* owner) {
    switch (kind) {
    case TagDialogKind::Mpeg:
        return new TMPEG_Info(path, owner);
    case TagDialogKind::Flac:
        return new TFLAC_Info(path, owner);
    case TagDialogKind::Ape:
        return new TAPE_Info(path, owner);
    case TagDialogKind::Ogg:
        return new TOGG_Info(path, owner);
    case TagDialogKind::Wma:
        return new TWMA_Info(path, owner);
    case TagDialogKind::Wav:
        return new TWAV_Info(path, owner);
    case TagDialogKind::Cda:
        return new TCDA_Info(path, owner);
    }
    // Reached only for a value outside the listed cases.
    return nullptr;
}

} // namespace lorvane
