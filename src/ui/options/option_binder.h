#pragma once

#include "settings/options_model.h"

#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QWidget;

// Binds plain controls to option values: a user change goes through the model at once (which runs
// its effect), Refresh puts the model's values back into the controls without echoing them. Each
// control is named after its settings key and a spin box takes its range, both from the options
// table.
class OptionBinder {
public:
    explicit OptionBinder(OptionsModel& model) : model_(model) {}

    QCheckBox* Check(const QString& caption, bool PlayerOptions::*member);
    QSpinBox* Spin(int PlayerOptions::*member);
    // One radio button per caption, the value being the index; the buttons are added to layout.
    QButtonGroup* Radios(const QStringList& captions, int PlayerOptions::*member, QBoxLayout* layout);
    // Two radio buttons for a switch: the first stands for true.
    QButtonGroup* Radios(const QString& onCaption, const QString& offCaption, bool PlayerOptions::*member,
                         QBoxLayout* layout);
    // target is enabled while the box is checked.
    void EnableWith(QCheckBox* box, QWidget* target);
    // Any other control: how it shows the values.
    void OnRefresh(std::function<void(const PlayerOptions&)> show) { refreshers_.push_back(std::move(show)); }

    void Edit(const std::function<void(PlayerOptions&)>& edit);
    void Refresh();
    OptionsModel& Model() { return model_; }

private:
    OptionsModel& model_;
    std::vector<std::function<void(const PlayerOptions&)>> refreshers_;
    bool refreshing_ = false;
};
