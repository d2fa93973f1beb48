#pragma once

#include <QByteArray>
#include <QWidget>

class OptionBinder;
class QComboBox;
class QLabel;

// "Системные": output device, buffer, system volume, autostart, the close button, resuming, the
// code page of old 8-bit files with a preview of a sample in it, and ReplayGain.
class SystemPage : public QWidget {
    Q_OBJECT
public:
    SystemPage(OptionBinder& binder, QWidget* parent = nullptr);

    void SetDeviceNames(const QStringList& names);
    // The 8-bit text the code-page row previews.
    void SetLegacySample(const QByteArray& sample);

private:
    void ShowPreview(const QString& codePage);

    OptionBinder& binder_;
    QComboBox* devices_;
    QComboBox* codePages_;
    QLabel* preview_;
    QByteArray sample_;
};
