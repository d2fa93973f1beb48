#pragma once

#include <QString>

// The freedesktop base folders, without a trailing "/". Relative values are ignored, as the
// basedir rules ask.
QString HomeFolder();
QString XdgConfigHome();
QString XdgDataHome();
