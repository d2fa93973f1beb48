/*
 * Builds the system options page: an output grid with the device list, buffer spin box, code-page
 * list and a preview label, then bound check boxes, close-mode radios and the ReplayGain group.
 * The two combo boxes are not bound by the binder. Their activated signals write DevUse and
 * LegacyCodePage through Edit, and the OnRefresh handler puts model values back into them with
 * their signals blocked. The preview shows sample_ decoded with the chosen code page and is
 * redrawn on refresh and whenever the sample changes.
 */
#include "ui/options/system_page.h"

#include "ui/options/legacy_text_sample.h"
#include "ui/options/option_binder.h"
#include "ui/options/replay_gain_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace SettingsKeys;

SystemPage::SystemPage(OptionBinder& binder, QWidget* parent)
    : QWidget(parent), binder_(binder), devices_(new QComboBox), codePages_(new QComboBox),
      preview_(new QLabel) {
    devices_->setObjectName(kDevUse);
    codePages_->setObjectName(kLegacyCodePage);
    codePages_->addItems(LegacyCodePageChoices());
    preview_->setObjectName(QStringLiteral("LegacyPreview"));
    preview_->setTextFormat(Qt::PlainText);
    preview_->setMinimumWidth(300);
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* output = new QGridLayout;
    output->addWidget(new QLabel(QStringLiteral("Устройство вывода:")), 0, 0);
    output->addWidget(devices_, 0, 1, 1, 2);
    output->addWidget(new QLabel(QStringLiteral("Размер буфера")), 1, 0);
    output->addWidget(binder.Spin(&PlayerOptions::BufferSize), 1, 1);
    output->addWidget(new QLabel(QStringLiteral("мс.")), 1, 2);
    output->addWidget(new QLabel(QStringLiteral("Кодировка старых файлов:")), 2, 0);
    output->addWidget(codePages_, 2, 1, 1, 2);
    output->addWidget(preview_, 3, 1, 1, 2);
    output->setColumnStretch(1, 1);

    auto* closeBox = new QGroupBox(QStringLiteral("Действия при нажатии \"закрыть\""));
    auto* closeLayout = new QVBoxLayout(closeBox);
    binder.Radios({QStringLiteral("Свернуть и остановить воспр."), QStringLiteral("Свернуть"),
                   QStringLiteral("Закрыть приложение")},
                  &PlayerOptions::CloseMode, closeLayout);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(output);
    layout->addWidget(
        binder.Check(QStringLiteral("Изменять громкость в  системне"), &PlayerOptions::CangeSysVol));
    layout->addWidget(binder.Check(QStringLiteral("Добавить в автозагрузку "), &PlayerOptions::Autorun));
    layout->addWidget(closeBox);
    layout->addWidget(binder.Check(QStringLiteral("Возобновлять воспр."), &PlayerOptions::RunPlay));
    layout->addWidget(MakeReplayGainGroup(binder));
    layout->addStretch();

    connect(devices_, &QComboBox::activated, this,
            [this](int index) { binder_.Edit([&](PlayerOptions& v) { v.DevUse = index; }); });
    connect(codePages_, &QComboBox::activated, this, [this](int index) {
        const QString name = codePages_->itemText(index);
        binder_.Edit([&](PlayerOptions& v) { v.LegacyCodePage = name; });
    });
    binder.OnRefresh([this](const PlayerOptions& v) {
        const QSignalBlocker block(devices_);
        // An index beyond the list shows no selection: with three devices and DevUse 5 the box is
        // blank, while the model keeps 5 until the user picks one.
        devices_->setCurrentIndex(v.DevUse < devices_->count() ? v.DevUse : -1);
        const QSignalBlocker blockPages(codePages_);
        // A saved code page missing from the choices is appended first, so findText below finds it
        // and the box shows it instead of nothing.
        if (codePages_->findText(v.LegacyCodePage) < 0)
            codePages_->addItem(v.LegacyCodePage);
        codePages_->setCurrentIndex(codePages_->findText(v.LegacyCodePage));
        ShowPreview(v.LegacyCodePage);
    });
    // An empty sample selects the built-in one, so the preview has text before any caller sets a
    // sample.
    SetLegacySample({});
}

void SystemPage::SetDeviceNames(const QStringList& names) {
    const QSignalBlocker block(devices_);
    devices_->clear();
    devices_->addItems(names);
    // Clearing drops the selection; refreshing picks DevUse again among the new names.
    binder_.Refresh();
}

void SystemPage::SetLegacySample(const QByteArray& sample) {
    sample_ = sample.isEmpty() ? BuiltInLegacySample() : sample;
    ShowPreview(binder_.Model().Values().LegacyCodePage);
}

void SystemPage::ShowPreview(const QString& codePage) {
    const QString text = PreviewLegacyText(sample_, codePage);
    // The label shows at most its 300-pixel minimum width, cut with an ellipsis on the right,
    // while the tooltip carries the whole text.
    preview_->setText(preview_->fontMetrics().elidedText(text, Qt::ElideRight, preview_->minimumWidth()));
    preview_->setToolTip(text);
}
