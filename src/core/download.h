#pragma once

#include <QString>

// Fetches url (http or https; a redirect may lead from http to https, never back) into the file at
// path.
// The body goes to a temporary file beside path that replaces path only when the whole transfer
// succeeded, so a failed download leaves no half file and an older file stays untouched.
// False on any failure: unreachable host, HTTP status 400 or above, write error.
bool DownloadToFile(const QString& url, const QString& path);
