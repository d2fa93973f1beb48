#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The busy window: a small shaped, half-transparent animation shown while a long list operation
// runs. It appears only once the work has lasted ShowDelayMs, so short work (a start, a small drop)
// never flashes it; work that pumps the event loop gets it shown on time. From the start of the
// work the registered windows (the player's main, playlist, equalizer and VK windows) are
// disabled. Shows nest: the windows come back only when the outermost show closes.
class TList_Update : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShowDelayMs = 300;

    explicit TList_Update(QWidget* parent = nullptr);

    // Windows disabled while busy; a window that goes away is forgotten by itself.
    void RegisterWindow(QWidget* window);

    void ShowBusy();
    void CloseBusy();
    bool IsBusy() const { return FDepth > 0; }
    // A question to the user in the middle of the work: the windows come back and the animation
    // hides until Resume. Disabled windows would disable the question's own dialog with them.
    void Suspend();
    void Resume();
    int Frame() const { return FFrame; }
    bool FirstShow() const { return FFirstShow; }

    // Callers centre the window for their work and put it back at its designed place afterwards.
    void CentreOnScreen();
    void RestorePlace();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Appear();
    void NextFrame();
    void DisableWindows();
    void EnableWindows();

    QList<QPointer<QWidget>> FWindows;
    QList<QPointer<QWidget>> FDisabled;
    QTimer FTimer;
    QTimer FShowDelay;
    QElapsedTimer FBusySince;
    QImage FImage;
    QPoint FDesignPlace;
    int FFrame = 1;
    int FDepth = 0;
    int FSuspended = 0;
    bool FFirstShow = true;
};

// Shows the busy window for the life of the scope; a null window is allowed and does nothing.
// TBusyPause suspends it likewise.
class TBusyScope {
public:
    explicit TBusyScope(TList_Update* window);
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    QPointer<TList_Update> FWindow;
};

class TBusyPause {
public:
    explicit TBusyPause(TList_Update* window);
    ~TBusyPause();
    TBusyPause(const TBusyPause&) = delete;
    TBusyPause& operator=(const TBusyPause&) = delete;

private:
    QPointer<TList_Update> FWindow;
};
