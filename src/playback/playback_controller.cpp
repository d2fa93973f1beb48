#include "playback/playback_controller.h"

#include "playback/time_format.h"

#include <cmath>

namespace {

const QString kIdleTitle = QStringLiteral("Vornel beta");

// Nearest integer with halves to the even neighbour.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QString BitRateText(int rate) {
    if (rate < 1000)
        return QString::number(rate) + QStringLiteral(" kbps");
    return QString::number(rate / 1000.0, 'f', 1) + QStringLiteral(" mbps");
}

} // namespace

PlaybackController::PlaybackController(PlaybackEngine& engine, TrackOpener& opener, PlayerView& view,
                                       QObject* parent)
    : QObject(parent), engine_(engine), opener_(opener), view_(view) {
    playbackTimer_.setInterval(kPlaybackTickMs);
    playbackTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playbackTimer_, &QTimer::timeout, this, &PlaybackController::Tick);
    openWatchdog_.setInterval(kOpenWatchdogMs);
    openWatchdog_.setSingleShot(true);
    connect(&openWatchdog_, &QTimer::timeout, this, &PlaybackController::OpenWatchdogFired);
}

void PlaybackController::SetStatus(TplayerStatus status) {
    const bool changed = status != status_;
    status_ = status;
    view_.ShowStatus(status);
    if (changed)
        emit StatusChanged(status);
}

void PlaybackController::ShowBar() { view_.ShowPositionBar(barPos_, barProgress_, barEnabled_); }

void PlaybackController::ResetLabelCache() {
    shownSeconds_ = -1;
    shownLength_ = -1;
}

void PlaybackController::SetTimeCountDown(bool on) {
    timeCountDown_ = on;
    view_.ShowCountDown(on);
}

void PlaybackController::DoStop() {
    SetStatus(TplayerStatus::Stop);
    view_.ShowRunString(kIdleTitle);
    view_.ShowBitRate(QStringLiteral("n/a kbps"));
    view_.ShowTimeLabels(QStringLiteral("[00:00]"), QStringLiteral("[00:00 / 00:00]"));
    ResetLabelCache();
    playbackTimer_.stop();
    barEnabled_ = false;
    barPos_ = 0;
    barProgress_ = 0;
    ShowBar();
    engine_.Stop(false);
    runPlay_ = false;
    wait_ = false;
}

void PlaybackController::Open2Play(PTrackData item, int startPos, bool pause) {
    if (!item)
        return;
    if (openRunning_) {
        // The previous worker finishes first; its result is dropped.
        opener_.Finish();
        openRunning_ = false;
    }
    DoStop();
    view_.ShowRunString(QStringLiteral("Загрузка..."));
    pendingStartPos_ = startPos;
    pendingPause_ = pause;
    pendingName_ = item->Name;
    openRunning_ = true;
    openWatchdog_.start();
    opener_.Start(item, startPos, pause);
}

void PlaybackController::OpenCompleted(const OpenResult& result) {
    if (!openRunning_)
        return;
    openRunning_ = false;
    openWatchdog_.stop();
    if (result.OpOk) {
        if (onOpened_)
            onOpened_();
        view_.ShowBitRate(BitRateText(engine_.BitRate()));
        trlen_ = engine_.Length();
        const QString name = result.Name.isEmpty() ? pendingName_ : result.Name;
        view_.ShowRunString(result.Rstr.isEmpty() ? name : result.Rstr);
        ResetLabelCache();
        playbackTimer_.start();
        barEnabled_ = true;
        runPlay_ = true;
        SetStatus(TplayerStatus::Play);
        if (pendingStartPos_ != 0) {
            barPos_ = pendingStartPos_;
            PositionBarRelease(pendingStartPos_);
        }
        ShowBar();
        if (pendingPause_)
            FullPlayPress();
        else
            engine_.Play();
        emit TrackStarted();
    } else {
        DoStop();
    }
    if (list_)
        list_->Repaint();
}

void PlaybackController::ResumeOpenWatchdog() {
    if (openRunning_)
        openWatchdog_.start();
}

void PlaybackController::OpenWatchdogFired() {
    if (!openRunning_)
        return;
    OpenCompleted(opener_.Abandon());
}

void PlaybackController::OpenEntry(int index) {
    if (!list_)
        return;
    list_->SetPlayedIndex(index);
    Open2Play(list_->Item(index), 0, false);
    list_->Select(index);
}

void PlaybackController::PlayButtonPress() {
    noPause_ = false;
    if (!list_)
        return;
    const int count = list_->Count();
    if (list_->PlayedIndex() > count - 1)
        list_->SetPlayedIndex(0);
    if (status_ == TplayerStatus::Stop && count > 0) {
        if (list_->PlayedIndex() < 0)
            list_->SetPlayedIndex(0);
        list_->Select(list_->PlayedIndex());
        list_->PlaySelected();
        noPause_ = true;
    }
}

void PlaybackController::PlayButtonRelease() {
    if (noPause_)
        return;
    if (status_ == TplayerStatus::Stop) {
        if (list_ && list_->Count() == 0) {
            list_->AddFilesDialog();
            if (list_->Count() > 0)
                list_->PlaySelected();
        }
        return;
    }
    if (status_ == TplayerStatus::Play) {
        engine_.Pause(true);
        SetStatus(TplayerStatus::Pause);
    } else {
        engine_.Pause(false);
        SetStatus(TplayerStatus::Play);
    }
}

void PlaybackController::FullPlayPress() {
    PlayButtonPress();
    PlayButtonRelease();
}

void PlaybackController::NextHandler(bool sender) {
    if (!list_ || list_->Count() == 0)
        return;
    int index = list_->PlayedIndex() + 1;
    if (index >= list_->Count() || index < 0) {
        if (!sender)
            return;
        index = 0;
    }
    OpenEntry(index);
}

void PlaybackController::PreviousHandler(bool sender) {
    if (!list_ || list_->Count() == 0)
        return;
    int index = list_->PlayedIndex() - 1;
    if (index < 0) {
        if (!sender)
            return;
        index = list_->Count() - 1;
    } else if (index >= list_->Count()) {
        index = list_->Count() - 1;
    }
    OpenEntry(index);
}

void PlaybackController::PressNext(bool sender) {
    if (top2down_)
        NextHandler(sender);
    else
        PreviousHandler(sender);
}

void PlaybackController::PressPrevious(bool sender) {
    if (top2down_)
        PreviousHandler(sender);
    else
        NextHandler(sender);
}

void PlaybackController::PositionBarPress() {
    barHeld_ = true;
    playbackTimer_.stop();
}

void PlaybackController::PositionBarRelease(int position) {
    barHeld_ = false;
    barPos_ = qBound(0, position, 100);
    const int seconds = RoundEven(barPos_ * static_cast<double>(trlen_) / 100.0);
    engine_.Seek(seconds);
    playbackTimer_.start();
    ShowBar();
    emit Seeked(seconds);
}

void PlaybackController::SeekTo(int seconds) {
    if (!barEnabled_ || trlen_ <= 0)
        return;
    seconds = qBound(0, seconds, trlen_);
    engine_.Seek(seconds);
    barPos_ = RoundEven(seconds * 100.0 / trlen_);
    ShowBar();
    emit Seeked(seconds);
}

void PlaybackController::SetVolume(int volume) {
    volume_ = qBound(0, volume, 100);
    engine_.SetVolume(volume_, outputVolume_);
    view_.ShowVolume(volume_);
    emit VolumeChanged(volume_);
}

void PlaybackController::SetOutputVolume(bool on) {
    outputVolume_ = on;
    SetVolume(volume_);
}

void PlaybackController::Tick() {
    const int elapsed = engine_.Position();
    const int shown = timeCountDown_ ? trlen_ - elapsed : elapsed;
    if (shown != shownSeconds_ || trlen_ != shownLength_ || timeCountDown_ != shownCountDown_) {
        shownSeconds_ = shown;
        shownLength_ = trlen_;
        shownCountDown_ = timeCountDown_;
        const TimeLabelTexts texts = MakeTimeLabels(elapsed, trlen_, timeCountDown_);
        view_.ShowTimeLabels(texts.Label1, texts.Label3);
    }
    if (trlen_ > 0) {
        bool barChanged = false;
        if (barProgress_ < 100) {
            const qint64 size = engine_.FileSize();
            // A stream of unknown size has nothing to wait for.
            const int progress = size > 0 ? RoundEven(engine_.Loaded() * 100.0 / static_cast<double>(size)) : 100;
            if (progress != barProgress_) {
                barProgress_ = qBound(0, progress, 100);
                barChanged = true;
            }
        }
        if (barPos_ > barProgress_ && barPos_ > 1) {
            wait_ = true;
            trPos_ = barPos_;
            engine_.Pause(true);
            if (barChanged)
                ShowBar();
            return;
        }
        if (barPos_ < barProgress_ && wait_ && status_ == TplayerStatus::Play) {
            engine_.Pause(false);
            engine_.Seek(RoundEven(barPos_ * static_cast<double>(trlen_) / 100.0));
            wait_ = false;
            if (barChanged)
                ShowBar();
            return;
        }
        trPos_ = RoundEven(elapsed * 100.0 / trlen_);
        if (!wait_ && barPos_ != trPos_) {
            barPos_ = trPos_;
            barChanged = true;
        }
        if (barChanged)
            ShowBar();
    }
    if (engine_.AtEnd())
        EndOfTrack();
}

void PlaybackController::EndOfTrack() {
    DoStop();
    if (!list_ || list_->Count() == 0)
        return;
    const int count = list_->Count();
    const bool random = randomSource_ ? randomSource_() : random_;
    const bool repeatAll = repeatAllSource_ ? repeatAllSource_() : repeatAll_;
    if (repeatOne_) {
        Open2Play(list_->Item(list_->PlayedIndex()), 0, false);
    } else if (random) {
        int index = 0;
        if (randIncBest_) {
            index = list_->RandomIncBest(count, 10);
        } else {
            std::uniform_int_distribution<int> pick(0, count - 1);
            index = pick(random_engine_);
        }
        list_->SetPlayedIndex(index);
        Open2Play(list_->Item(index), 0, false);
    } else if (repeatAll) {
        PressNext(true);
    } else {
        PressNext(false);
    }
    if (list_->PlayedIndex() >= 0)
        list_->Select(list_->PlayedIndex());
}

bool PlaybackController::KeyDown(int key, Qt::KeyboardModifiers modifiers, bool fromFollowedList) {
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (relevant == Qt::ControlModifier && key != Qt::Key_Control)
        ctrlPress_ = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (fromFollowedList) {
            if (list_)
                list_->PlaySelected();
            return true;
        }
        if (status_ == TplayerStatus::Stop) {
            view_.ShowStatus(TplayerStatus::Stop);
            FullPlayPress();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (status_ != TplayerStatus::Stop) {
            FullPlayPress();
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = key == Qt::Key_Left ? -1 : 1;
        if (ctrlPress_) {
            // A disabled bar takes no presses: nothing is open to seek in.
            if (barEnabled_) {
                PositionBarPress();
                PositionBarRelease(barPos_ + step);
            }
        } else if (step < 0) {
            PressPrevious(true);
        } else {
            PressNext(true);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrlPress_) {
            SetVolume(volume_ + (key == Qt::Key_Up ? 1 : -1));
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (fromFollowedList) {
            if (list_)
                list_->DeleteSelected();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PlaybackController::KeyUp(int key) {
    if (key != Qt::Key_Control)
        ctrlPress_ = false;
}
