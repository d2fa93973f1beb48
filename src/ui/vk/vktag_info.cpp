/*
 * Shows one VK record in a non-modal window that frees itself when closed. The constructor works
 * out the owner and uploader profile addresses once, builds the Info, Text and TAG tabs, and
 * starts two requests that answer later, one for the lyrics and one for the tags. A QPointer lets
 * those answers be dropped once the window is gone. eventFilter turns a double click on either
 * address field into a call to FOpen, which SetOpener can replace.
 */
#include "ui/vk/vktag_info.h"

#include "vk/vk_music_session.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The cursor is put at the start so that a long value shows its beginning rather than its end.
QLineEdit* ReadOnlyField(const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setReadOnly(true);
    field->setCursorPosition(0);
    return field;
}

} // namespace

TVKtag_Info::TVKtag_Info(const TTrackData& track, TVkMusicSession& session, const TVkProfileBases& bases,
                         std::function<TExtTag(const QString&)> readTags, QWidget* parent)
    : QDialog(parent), FOwnerAddress(ProfileAddress(track.owner_id, bases)),
      FUploaderAddress(ProfileAddress(track.Uploader_id, bases)),
      FOpen([](const QString& address) { QDesktopServices::openUrl(QUrl(address)); }) {
    // The window deletes itself on close, so a pointer kept by a caller is left dangling after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VK tag"));
    setModal(false);

    auto* tabs = new QTabWidget(this);
    auto* infoPage = new QWidget(tabs);
    auto* form = new QFormLayout(infoPage);
    form->addRow(QStringLiteral("File:"), ReadOnlyField(track.OrigName, infoPage));
    form->addRow(QStringLiteral("Audio ID:"), ReadOnlyField(track.aid, infoPage));
    FOwner = ReadOnlyField(FOwnerAddress, infoPage);
    FUploader = ReadOnlyField(FUploaderAddress, infoPage);
    FOwner->setToolTip(QStringLiteral("Двойной щелчок открывает страницу"));
    FUploader->setToolTip(FOwner->toolTip());
    // This window watches both fields, so that double clicks on them reach eventFilter.
    FOwner->installEventFilter(this);
    FUploader->installEventFilter(this);
    form->addRow(QStringLiteral("Owner ID:"), FOwner);
    form->addRow(QStringLiteral("Uploader ID:"), FUploader);
    FFileInfo = new QLabel(infoPage);
    form->addRow(FFileInfo);
    tabs->addTab(infoPage, QStringLiteral("Info"));

    FLyrics = new QPlainTextEdit(tabs);
    FLyrics->setReadOnly(true);
    tabs->addTab(FLyrics, QStringLiteral("Text"));

    // The text stays until the tags arrive, and is cleared right away when no tag reader is given.
    FTags = new QLabel(QStringLiteral("Чтение тегов..."), tabs);
    FTags->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTags->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTags->setMargin(8);
    tabs->addTab(FTags, QStringLiteral("TAG"));

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(460, 320);

    // Both answers may come after the window closed: they are then dropped with it.
    QPointer<TVKtag_Info> self(this);
    // Lyrics are asked for only when logged in and the record has a lyrics id; otherwise the Text
    // tab stays empty.
    if (session.IsLoggedIn() && !track.lyrics_id.isEmpty())
        session.FetchLyrics(track.lyrics_id, [self](const QString& text) {
            if (self)
                self->FLyrics->setPlainText(text);
        });
    if (readTags) {
        const QString link = track.filename;
        // The reader runs through the session's worker on a copy of the link. Its result comes to
        // the second function, which shows it only while the window still exists.
        session.Worker().Run([readTags, link] { return readTags(link); },
                             [self](const TExtTag& tag) {
                                 if (self)
                                     self->ShowTags(tag);
                             });
    } else {
        FTags->clear();
    }
}

void TVKtag_Info::ShowTags(const TExtTag& tag) {
    FTags->setText(QStringLiteral("Title: %1\nAlbum: %2\nArtist: %3\nYear: %4\nGenre: %5\nComment: %6")
                       .arg(tag.title, tag.album, tag.artist, tag.year, tag.genre, tag.comment));
    // The sample rate, length and bit rate go on the Info tab, under the fields.
    FFileInfo->setText(
        QStringLiteral("%1 hz   %2 sec.   %3 kbit").arg(tag.SampleRate).arg(tag.Time).arg(tag.BitRate));
}

bool TVKtag_Info::eventFilter(QObject* watched, QEvent* event) {
    // A double click on either address field is consumed even when its address is empty, so the
    // field never gets to handle the double click itself.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == FOwner || watched == FUploader)) {
        const QString address = watched == FOwner ? FOwnerAddress : FUploaderAddress;
        if (!address.isEmpty() && FOpen)
            FOpen(address);
        return true;
    }
    // Every other event goes on through QDialog's normal handling.
    return QDialog::eventFilter(watched, event);
}
