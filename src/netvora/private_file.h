#pragma once

#include <string>

namespace netvora {

// Replaces the file at path with data, readable and writable by the user alone (mode 0600): written
// to a temporary file in the same folder, synced, then renamed over the old one. Missing folders are
// made with mode 0700. False (the old file untouched) on any failure.
bool WritePrivateFile(const std::string& path, const std::string& data);

} // namespace netvora
