#pragma once

#include <QString>

#include <functional>

class QObject;

using MessageShow = std::function<void(const QString& text)>;

// A message handler that may be called from any thread and shows on context's thread (the interface
// thread): at once when called there, else queued, so a worker never waits for a box.
MessageShow OnInterfaceThread(QObject* context, MessageShow show);
