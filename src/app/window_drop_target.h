#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Makes a window accept local files dropped from a file manager and hands their names on once the
// drop has finished (the drag source waits for the drop; opening may take long).
class WindowDropTarget : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QStringList& names)>;
    WindowDropTarget(QWidget& window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Handler handler_;
};
