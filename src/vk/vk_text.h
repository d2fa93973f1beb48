#pragma once

#include "netvora/netvora_api.h"

#include <QString>

// The whole answer of a VK call as text: read from position 0 line by line (lines joined with
// CR LF), taken as UTF-8, with the entity "&amp;" turned into "&". Releases the stream.
// A null stream gives an empty text.
QString StreamToText(NetvoraStream* stream);

// "&amp;" becomes "&"; no other entity is decoded, and "amp;" outside the entity stays.
QString DecodeAmpersandEntity(const QString& text);
