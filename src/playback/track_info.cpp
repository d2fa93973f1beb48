#include "playback/track_info.h"

#include "core/name_helpers.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"

#include <QFileInfo>

TBaseInfo GetTrackInfo(const TEngineUnit& engine, TLorvaneBinding* lorvane, const QString& file) {
    const bool isAddress = file.contains(QStringLiteral("://"));
    if (!isAddress && !QFileInfo::exists(file))
        return {};
    TBaseInfo info = engine.EngineStreamInfo(false, ExtractBaseName(file));
    if (isAddress)
        return info;
    const std::optional<QString> name = lorvane ? lorvane->GetTag2List(file) : std::nullopt;
    info.Name = name ? *name : ExtractBaseName(file);
    return info;
}
