#pragma once

#include "netvora/netvora_api.h"

#include <string>

namespace netvora {

// A new answer stream over the bytes; the caller releases it through its Release entry.
NetvoraStream* NewMemoryStream(std::string bytes);

} // namespace netvora
