/*
 * Runs one loudness scan in a dialog that deletes itself on close. The constructor takes over the
 * job, wires its progress and finish signals to the bar and label, and starts it at once. Every
 * end goes through ShowEnd, whether results arrive, the scan is cancelled or the start fails;
 * ShowEnd swaps Cancel for Close and emits Done. Closing or rejecting the dialog only asks the job
 * to stop. The job, as a child, goes with the window and waits for its thread in its own
 * destructor.
 */
#include "ui/playlist/loudness_window.h"

#include "ui/playlist/loudness_job.h"
#include "ui/playlist/loudness_summary.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TLoudnessWindow::TLoudnessWindow(TLoudnessJob* job, const QStringList& files, int skipped, QWidget* parent)
    : QDialog(parent), FJob(job), FSkipped(skipped) {
    setObjectName(QStringLiteral("LoudnessWindow"));
    setWindowTitle(QStringLiteral("Расчёт громкости"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Reparenting makes the window the job's owner, so WA_DeleteOnClose also ends the job.
    FJob->setParent(this);

    FText = new QLabel(QStringLiteral("Файлов: %1. Идёт расчёт громкости...").arg(files.size()), this);
    FText->setObjectName(QStringLiteral("LoudnessText"));
    FText->setWordWrap(true);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("LoudnessProgress"));
    FBar->setRange(0, static_cast<int>(files.size()));
    FBar->setValue(0);
    FCancel = new QPushButton(QStringLiteral("Отмена"), this);
    FCancel->setObjectName(QStringLiteral("CancelButton"));
    FClose = new QPushButton(QStringLiteral("Закрыть"), this);
    FClose->setObjectName(QStringLiteral("CloseButton"));
    FClose->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FCancel);
    buttons->addWidget(FClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FText);
    layout->addWidget(FBar);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(FCancel, &QPushButton::clicked, this, [this] {
        FCancel->setEnabled(false);
        FText->setText(QStringLiteral("Отмена расчёта..."));
        FJob->Cancel();
    });
    connect(FClose, &QPushButton::clicked, this, &QDialog::close);
    connect(FJob, &TLoudnessJob::Progress, this, [this](int done, int total) {
        // The job's own total replaces the range set from files.size() above.
        FBar->setMaximum(total);
        FBar->setValue(done);
    });
    connect(FJob, &TLoudnessJob::Finished, this, &TLoudnessWindow::ShowResults);

    QString error;
    // When Start fails, ShowEnd runs inside the constructor, so Done reaches no outside receiver.
    // Summary() already returns the error text once the constructor has returned.
    if (!FJob->Start(files, &error))
        ShowEnd(QStringLiteral("Расчёт громкости недоступен: %1").arg(error));
}

bool TLoudnessWindow::Running() const {
    return FJob->Running();
}

QString TLoudnessWindow::Summary() const {
    // Empty until the scan has ended, which tells a finished window from a running one.
    return FEnded ? FText->text() : QString();
}

void TLoudnessWindow::ShowResults(const std::vector<TLoudnessFileResult>& results, bool cancelled) {
    ShowEnd(LoudnessSummary(results, cancelled, FSkipped));
}

void TLoudnessWindow::ShowEnd(const QString& text) {
    FEnded = true;
    FText->setText(text);
    // The bar is filled even after a cancel or a failed start, so the end looks complete.
    FBar->setValue(FBar->maximum());
    FCancel->hide();
    FClose->show();
    FClose->setDefault(true);
    adjustSize();
    emit Done();
}

// Closing the window while the scan runs cancels it: the job, owned by the window, stops and is
// waited for as the window goes.
void TLoudnessWindow::closeEvent(QCloseEvent* event) {
    FJob->Cancel();
    event->accept();
}

void TLoudnessWindow::reject() {
    FJob->Cancel();
    QDialog::reject();
}
