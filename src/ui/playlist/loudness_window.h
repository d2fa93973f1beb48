#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class TLoudnessJob;
struct TLoudnessFileResult;

// The progress of one loudness scan: a bar, "Отмена" while it runs, then the summary and
// "Закрыть". The scan runs in the background; the window never waits for it.
class TLoudnessWindow : public QDialog {
    Q_OBJECT
public:
    // Owns job and starts it on files; skipped: rows of the list left out, for the summary.
    TLoudnessWindow(TLoudnessJob* job, const QStringList& files, int skipped, QWidget* parent = nullptr);

    bool Running() const;
    QString Summary() const;

signals:
    // The scan ended (done, cancelled or failed to start) and the summary shows.
    void Done();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ShowResults(const std::vector<TLoudnessFileResult>& results, bool cancelled);
    void ShowEnd(const QString& text);

    TLoudnessJob* FJob;
    int FSkipped;
    QLabel* FText;
    QProgressBar* FBar;
    QPushButton* FCancel;
    QPushButton* FClose;
    bool FEnded = false;
};
