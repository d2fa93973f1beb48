/*
 * Shows a CUE track in a dialog that frees itself: the original name in a read-only "File" box,
 * and on a single tab the artist and title split from that name plus the file it was read from.
 * The image-info button hands the "Read from" text to the injected tag-dialog function, if one was
 * given.
 */
#include "ui/playlist/cue_info.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Splits at the first "-" only and keeps spaces: "A - B-C" gives "A " and " B-C".
TCueNameParts SplitCueName(const QString& origName) {
    const qsizetype dash = origName.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {QString(), origName};
    return {origName.left(dash), origName.mid(dash + 1)};
}

static QLineEdit* ReadOnlyBox(QWidget* parent, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    return box;
}

TCUE_Info::TCUE_Info(QWidget* owner, const TTrackData& track, TShowTagDialog showTagDialog)
    : QDialog(owner), FShowTagDialog(std::move(showTagDialog)) {
    setObjectName(QStringLiteral("CUE_Info"));
    setWindowTitle(QStringLiteral("CUE tag"));
    // Qt deletes the dialog when it closes, so callers must not keep the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    const TCueNameParts parts = SplitCueName(track.OrigName);
    FFile = ReadOnlyBox(this, track.OrigName);
    auto* page = new QWidget;
    FArtist = ReadOnlyBox(page, parts.Artist);
    FTitle = ReadOnlyBox(page, parts.Title);
    FReadFrom = ReadOnlyBox(page, track.filename);
    auto* pageForm = new QFormLayout(page);
    pageForm->addRow(QStringLiteral("Artist:"), FArtist);
    pageForm->addRow(QStringLiteral("Title:"), FTitle);
    pageForm->addRow(QStringLiteral("Read from:"), FReadFrom);
    auto* imageInfo = new QPushButton(QStringLiteral("Информация о файле образе "), page);
    imageInfo->setObjectName(QStringLiteral("ImageInfoButton"));
    pageForm->addRow(imageInfo);
    connect(imageInfo, &QPushButton::clicked, this, [this] {
        // The box is read-only, so this is always the track's filename.
        if (FShowTagDialog)
            FShowTagDialog(FReadFrom->text());
    });

    auto* pages = new QTabWidget(this);
    pages->addTab(page, QStringLiteral("File info"));

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("File:"), FFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages);
    layout->addLayout(buttons);
}
