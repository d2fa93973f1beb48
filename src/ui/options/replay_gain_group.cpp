/*
 * Builds the ReplayGain group box from four mode radio buttons bound to RGMode and two spin boxes
 * bound to RGPreamp and RGPreampUntagged, laid out in a label grid. The spin boxes are enabled
 * only while the mode is not 0. They are kept in step both when the user toggles the first button
 * and whenever the binder refreshes from the model.
 */
#include "ui/options/replay_gain_group.h"

#include "ui/options/option_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

QGroupBox* MakeReplayGainGroup(OptionBinder& binder) {
    auto* group = new QGroupBox(QStringLiteral("Выравнивание громкости (ReplayGain)"));
    group->setObjectName(QStringLiteral("ReplayGainGroup"));

    // The buttons stand for RGMode 0..3 in this order.
    auto* modes = new QHBoxLayout;
    QButtonGroup* mode = binder.Radios({QStringLiteral("Выкл."), QStringLiteral("По треку"),
                                        QStringLiteral("По альбому"), QStringLiteral("Автоматически")},
                                       &PlayerOptions::RGMode, modes);
    // Index 3 is the fourth button, "Автоматически", in the order the Radios call above gives.
    mode->button(3)->setToolTip(
        QStringLiteral("По альбому при игре по порядку, по треку в случайном порядке"));
    modes->addStretch();
    QSpinBox* preamp = binder.Spin(&PlayerOptions::RGPreamp);
    QSpinBox* untagged = binder.Spin(&PlayerOptions::RGPreampUntagged);
    preamp->setToolTip(QStringLiteral("Прибавка к громкости файлов с тегами ReplayGain"));
    untagged->setToolTip(QStringLiteral("Громкость файлов без тегов ReplayGain"));

    auto* gains = new QGridLayout;
    gains->addWidget(new QLabel(QStringLiteral("Предусиление, дБ:")), 0, 0);
    gains->addWidget(preamp, 0, 1);
    gains->addWidget(new QLabel(QStringLiteral("Без тегов, дБ:")), 1, 0);
    gains->addWidget(untagged, 1, 1);
    gains->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(modes);
    layout->addLayout(gains);

    // The gains mean nothing while the mode is off.
    const auto enableGains = [preamp, untagged](bool on) {
        preamp->setEnabled(on);
        untagged->setEnabled(on);
    };
    // Checking "Выкл." disables both gains and leaving it enables them; the group is the context
    // object, so the connection ends with it.
    QObject::connect(mode->button(0), &QAbstractButton::toggled, group,
                     [enableGains](bool off) { enableGains(!off); });
    // toggled fires only on a change of state, so the loaded value needs this pass too: RGMode 2
    // enables both boxes, 0 disables them.
    binder.OnRefresh([enableGains](const PlayerOptions& v) { enableGains(v.RGMode != 0); });
    return group;
}
