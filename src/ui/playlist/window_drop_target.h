#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Makes a window accept local files dropped from a file manager and hands their names on once the
// drop has finished (the drag source waits for the drop; opening may take long). A track dragged out
// of one of the player's own lists is refused.
class WindowDropTarget : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QStringList& names)>;
    // refusing: true while the window takes no drops (its own drag out is under way).
    WindowDropTarget(QWidget& window, Handler handler, std::function<bool()> refusing = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Handler handler_;
    std::function<bool()> refusing_;
};
