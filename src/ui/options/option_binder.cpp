/*
 * Turns option members into controls. Each control's change goes through Edit, which copies the
 * model's whole value set, changes one member and hands the set back to the model. Each control
 * also registers a refresher, and Refresh runs these in registration order to show the model's
 * values. While Refresh runs, the refreshing_ flag makes Edit ignore any change a refresher
 * causes, so showing values never writes them back.
 */
#include "ui/options/option_binder.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

void OptionBinder::Edit(const std::function<void(PlayerOptions&)>& edit) {
    if (refreshing_)
        return;
    PlayerOptions values = model_.Values();
    edit(values);
    model_.Change(values);
}

void OptionBinder::Refresh() {
    refreshing_ = true;
    const PlayerOptions values = model_.Values();
    for (const auto& show : refreshers_)
        show(values);
    refreshing_ = false;
}

QCheckBox* OptionBinder::Check(const QString& caption, bool PlayerOptions::*member) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(OptionRowOf(member).key);
    QObject::connect(box, &QCheckBox::toggled, box,
                     [this, member](bool on) { Edit([&](PlayerOptions& v) { v.*member = on; }); });
    OnRefresh([box, member](const PlayerOptions& v) {
        const QSignalBlocker block(box);
        box->setChecked(v.*member);
    });
    return box;
}

QSpinBox* OptionBinder::Spin(int PlayerOptions::*member) {
    const OptionRow& row = OptionRowOf(member);
    auto* spin = new QSpinBox;
    spin->setObjectName(row.key);
    // The range comes from the option's row in the options table, and the spin box refuses values
    // outside it.
    spin->setRange(row.minimum, row.maximum);
    // Every typed digit counts, as the value takes effect while it is typed; an empty or
    // unparsable text never reaches valueChanged and so changes nothing.
    spin->setKeyboardTracking(true);
    QObject::connect(spin, &QSpinBox::valueChanged, spin,
                     [this, member](int value) { Edit([&](PlayerOptions& v) { v.*member = value; }); });
    OnRefresh([spin, member](const PlayerOptions& v) {
        const QSignalBlocker block(spin);
        spin->setValue(v.*member);
    });
    return spin;
}

QButtonGroup* OptionBinder::Radios(const QStringList& captions, int PlayerOptions::*member,
                                   QBoxLayout* layout) {
    const QLatin1String key = OptionRowOf(member).key;
    // The group is owned by the layout, a QObject, and is destroyed with it.
    auto* group = new QButtonGroup(layout);
    group->setObjectName(key);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i]);
        radio->setObjectName(QString(key) + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // idClicked fires only for a user click, not for setChecked, so this refresher needs no signal
    // blocker.
    QObject::connect(group, &QButtonGroup::idClicked, group,
                     [this, member](int id) { Edit([&](PlayerOptions& v) { v.*member = id; }); });
    OnRefresh([group, member](const PlayerOptions& v) {
        // A value with no matching button leaves the previously checked button as it was.
        if (QAbstractButton* button = group->button(v.*member))
            button->setChecked(true);
    });
    return group;
}

QButtonGroup* OptionBinder::Radios(const QString& onCaption, const QString& offCaption,
                                   bool PlayerOptions::*member, QBoxLayout* layout) {
    const QLatin1String key = OptionRowOf(member).key;
    auto* group = new QButtonGroup(layout);
    group->setObjectName(key);
    // The ids run 1 then 0 through id--, so the first caption is id 1, meaning true, and the
    // object names end in 1 and 0.
    int id = 1;
    for (const QString& caption : {onCaption, offCaption}) {
        auto* radio = new QRadioButton(caption);
        radio->setObjectName(QString(key) + QString::number(id));
        group->addButton(radio, id--);
        layout->addWidget(radio);
    }
    QObject::connect(group, &QButtonGroup::idClicked, group,
                     [this, member](int on) { Edit([&](PlayerOptions& v) { v.*member = on == 1; }); });
    OnRefresh(
        [group, member](const PlayerOptions& v) { group->button(v.*member ? 1 : 0)->setChecked(true); });
    return group;
}

void OptionBinder::EnableWith(QCheckBox* box, QWidget* target) {
    QObject::connect(box, &QCheckBox::toggled, target, &QWidget::setEnabled);
    // This refresher is needed because Check's refresher blocks toggled; it is registered later
    // and so runs later, reading the box's refreshed state.
    OnRefresh([box, target](const PlayerOptions&) { target->setEnabled(box->isChecked()); });
}
