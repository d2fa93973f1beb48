#pragma once

#include <QString>

// The freedesktop base folders, without a trailing "/" (vornel::base::XdgConfigHome and the others:
// the rule every module shares). Relative values are ignored, as the basedir rules ask.
QString HomeFolder();
QString XdgConfigHome();
QString XdgDataHome();
