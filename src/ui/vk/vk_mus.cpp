/*
 * Builds the VK music window: friends, their fast search and a by-id button on the left; a VK
 * search with options, the track list with its own scroll bar and command buttons on the right.
 * The window owns FModel, which its TImgPlayList paints and the TVkMusicSession fills; the
 * session's signals update captions, the friends list, the track selection and the busy window,
 * whose nested starts are counted in FBusyDepth. CallBackSkinLoad takes the list look and a whole
 * palette from the skin's list background. Key presses on the list go to RouteKeyPress before the
 * list itself, and FListKeyDispatch keeps the window from routing the same key twice.
 */
#include "ui/vk/vk_mus.h"

#include "core/widgets/user_prompts.h"
#include "playlist/track_list_model.h"
#include "skin/img_play_list.h"
#include "skin/img_track_bar.h"
#include "skin/list_painting.h"
#include "skin/list_update.h"
#include "skin/skin.h"
#include "skin/skin_scale.h"
#include "ui/vk/img_friends_list.h"
#include "vk/vk_music_session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TVK_MUS::TVK_MUS(const TNetvoraBinding& netvora, const QString& cacheFolder, UserPrompts* prompts,
                 QWidget* parent)
    : QWidget(parent, Qt::Window), FPrompts(prompts), FList(new TImgPlayList(this)) {
    setObjectName(QStringLiteral("VK_MUS"));
    setWindowTitle(QStringLiteral("Музыка ВК"));
    // After this FPrompts is never null; the owned boxes live as long as the window.
    if (!FPrompts) {
        FOwnPrompts = std::make_unique<DialogUserPrompts>();
        FPrompts = FOwnPrompts.get();
    }
    // The window owns its list; the control paints it and the session fills it.
    FList->SetModel(&FModel);
    // The session must exist before BuildControls, which hands its friends to the friends list,
    // and WireSession needs the controls BuildControls makes.
    FSession = std::make_unique<TVkMusicSession>(netvora, FModel, cacheFolder);
    BuildControls();
    BuildMenus();
    WireSession();
    resize(780, 540);
    UpdateEnabled();
}

TVK_MUS::~TVK_MUS() {
    // The session's workers finish before the list they fill goes.
    FSession.reset();
    // FModel is destroyed right after this body while the child list lives until QWidget's
    // destructor, so the list is detached first.
    FList->SetModel(nullptr);
}

TPlayListModel& TVK_MUS::Model() {
    return FSession->List();
}

void TVK_MUS::BuildControls() {
    FFriendsCaption = new QLabel(QStringLiteral("Аудиозаписи друзей (0)"), this);
    FFriendsSearch = new QLineEdit(this);
    FFriendsSearch->setPlaceholderText(QStringLiteral("Поиск друга"));
    FFriendsSearch->setToolTip(QStringLiteral("Быстрый поиск"));
    // The filter sends these fields' key releases to ListSearchKeyUp and FriendsSearchKeyUp.
    FFriendsSearch->installEventFilter(this);
    FFriends = new TImgFriendsList(this);
    // The friends list only points at the session's users; FriendsChanged sets the pointer again.
    FFriends->SetUsers(&FSession->Friends());
    FFriends->setMinimumWidth(230);
    auto* byId = new QPushButton(QStringLiteral("Получить по id пользователя "), this);
    connect(byId, &QPushButton::clicked, this, &TVK_MUS::GetByIdClick);
    connect(FFriends, &TImgFriendsList::Clicked, this, &TVK_MUS::FriendClick);

    auto* left = new QVBoxLayout;
    left->addWidget(FFriendsCaption);
    left->addWidget(FFriendsSearch);
    left->addWidget(FFriends, 1);
    left->addWidget(byId);

    FSearchField = new QLineEdit(this);
    FSearchField->setPlaceholderText(QStringLiteral("Исполнитель или название"));
    auto* searchButton = new QPushButton(QStringLiteral("Поиск VK"), this);
    connect(searchButton, &QPushButton::clicked, this, &TVK_MUS::SearchVKClick);
    connect(FSearchField, &QLineEdit::returnPressed, this, &TVK_MUS::SearchVKClick);
    FAutoComplete = new QCheckBox(QStringLiteral("Исправлять ошибки"), this);
    FLyrics = new QCheckBox(QStringLiteral("Только с текстом"), this);
    FSort = new QComboBox(this);
    FSort->addItems({QStringLiteral(" дате добавления"), QStringLiteral(" длительности "),
                     QStringLiteral(" популярности")});
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(FSearchField, 1);
    searchRow->addWidget(searchButton);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(FAutoComplete);
    optionsRow->addWidget(FLyrics);
    optionsRow->addStretch(1);
    optionsRow->addWidget(new QLabel(QStringLiteral("Сортировать по"), this));
    optionsRow->addWidget(FSort);

    FListCaption = new QLabel(QStringLiteral("В списке 0 аудиозаписей"), this);
    FListSearch = new QLineEdit(this);
    FListSearch->setPlaceholderText(QStringLiteral("Поиск в списке"));
    FListSearch->setToolTip(QStringLiteral("Быстрый поиск"));
    FListSearch->installEventFilter(this);

    FList->SetDragEnabled(false);
    FList->SetShowScroll(true);
    FScrollBar = new TImgTrackBar(this);
    FScrollBar->SetOrientation(trVertical);
    FScrollBar->SetMin(0);
    FScrollBar->setFixedWidth(16);
    // While DOWN() holds, the list follows each move of the slider; releasing sets the final
    // position once more.
    connect(FScrollBar, &TImgTrackBar::mouseMoved, this, [this](const QPoint&) {
        if (FScrollBar->DOWN())
            FList->SetPosScroll(FScrollBar->Position());
    });
    connect(FScrollBar, &TImgTrackBar::mouseReleased, this,
            [this](Qt::MouseButton, const QPoint&) { FList->SetPosScroll(FScrollBar->Position()); });
    // The list's own scrolling moves the slider except during a drag, so the two do not fight.
    connect(FList, &TImgPlayList::ScrollChanged, this, [this](int row) {
        if (!FScrollBar->DOWN())
            FScrollBar->SetPosition(row);
    });
    // Any change to the list can change its scroll range and which commands apply.
    connect(FList, &TImgPlayList::Changed, this, [this] {
        UpdateScrollBar();
        UpdateEnabled();
    });
    connect(FList, &TImgPlayList::Clicked, this, &TVK_MUS::ListClick);
    connect(FList, &TImgPlayList::DoubleClicked, this, &TVK_MUS::ListDoubleClick);
    // The list's keys are routed where the list gets them, before its own navigation, so that the
    // player's Ctrl+Up and Ctrl+Down win over moving the selection.
    FList->installEventFilter(this);
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(1);
    listRow->addWidget(FList, 1);
    listRow->addWidget(FScrollBar);

    FAddButton = new QPushButton(QStringLiteral("Добавить"), this);
    FDeleteButton = new QPushButton(QStringLiteral("Удалить"), this);
    FListButton = new QPushButton(QStringLiteral("Работа со списком"), this);
    FDownloadButton = new QPushButton(QStringLiteral("Скачать"), this);
    connect(FDeleteButton, &QPushButton::clicked, this, &TVK_MUS::DeleteClick);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {FAddButton, FDeleteButton, FListButton, FDownloadButton})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addLayout(searchRow);
    right->addLayout(optionsRow);
    right->addWidget(FListCaption);
    right->addWidget(FListSearch);
    right->addLayout(listRow, 1);
    right->addLayout(buttons);

    // The left column keeps its natural width; the right one takes all extra space.
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 0);
    all->addLayout(right, 1);
}

void TVK_MUS::WireSession() {
    TVkMusicSession* session = FSession.get();
    connect(session, &TVkMusicSession::FriendsChanged, this, [this] {
        FFriends->SetUsers(&FSession->Friends());
        // The caption counts one less than the entries, never below 0: 5 entries show (4), none
        // show (0).
        const int friends = std::max(0, static_cast<int>(FSession->Friends().size()) - 1);
        FFriendsCaption->setText(QStringLiteral("Аудиозаписи друзей (%1)").arg(friends));
    });
    // The signal's index reaches ResetItem, which drops that friend's cached photo so the next
    // paint reads it.
    connect(session, &TVkMusicSession::PhotoArrived, FFriends, &TImgFriendsList::ResetItem);
    connect(session, &TVkMusicSession::FriendAutoSelected, FFriends, &TImgFriendsList::SetItemIndex);
    connect(session, &TVkMusicSession::ListLoaded, this, [this](const QString& caption) {
        FListCaption->setText(caption);
        // A loaded list selects and shows its first track and runs ListClick as a click would; an
        // empty one skips this.
        if (Model().Count() > 0) {
            FList->SetItemIndex(0);
            FList->SetPosScroll(0);
            ListClick();
        }
        UpdateScrollBar();
        UpdateEnabled();
    });
    connect(session, &TVkMusicSession::ListCaptionChanged, FListCaption, &QLabel::setText);
    connect(session, &TVkMusicSession::UserLoadFailed, this, &TVK_MUS::HighlightShownUser);
    connect(session, &TVkMusicSession::BusyStarted, this, &TVK_MUS::BusyOn);
    connect(session, &TVkMusicSession::BusyEnded, this, &TVK_MUS::BusyOff);
    connect(session, &TVkMusicSession::Message, this,
            [this](const QString& text) { FPrompts->Information(this, text); });
    // The user is told before SignInNeeded goes out to the player.
    connect(session, &TVkMusicSession::AuthorizationLost, this, [this] {
        FPrompts->Notice(this, QStringLiteral("ВК больше не принимает вход этого сеанса.\n"
                                              "Войдите снова: \"Настройки\" → \"Модуль VK\" → \"Вход\"."));
        emit SignInNeeded();
    });
}

void TVK_MUS::HighlightShownUser() {
    const QString& shown = FSession->CurrentVKUid();
    int row = -1;
    // An empty uid matches no row and clears the selection; otherwise the first row with that uid
    // wins.
    for (int i = 0; !shown.isEmpty() && i < FFriends->Count(); ++i) {
        if (FFriends->GetItem_(i)->uid == shown) {
            row = i;
            break;
        }
    }
    FFriends->SetItemIndex(row);
}

void TVK_MUS::SetBusyWindow(TList_Update* busy) {
    // FBusy is a QPointer: once the busy window is deleted it reads null and BusyOn and BusyOff
    // only count.
    FBusy = busy;
    if (busy)
        busy->RegisterWindow(this);
}

void TVK_MUS::BusyOn() {
    ++FBusyDepth;
    // Only the outermost start shows the window: two BusyStarted and one BusyEnded leave it up
    // until the second BusyEnded.
    if (FBusy && FBusyDepth == 1) {
        FBusy->CentreOnScreen();
        FBusy->ShowBusy();
    }
}

void TVK_MUS::BusyOff() {
    // An end without a start is ignored, so the count never goes below 0.
    if (FBusyDepth == 0)
        return;
    --FBusyDepth;
    if (FBusy && FBusyDepth == 0) {
        FBusy->CloseBusy();
        FBusy->RestorePlace();
    }
}

void TVK_MUS::SetDownloadHandler(TVkDownloadHandler handler, std::function<bool()> groupDownloadRunning) {
    FDownload = std::move(handler);
    FGroupDownloadRunning = std::move(groupDownloadRunning);
    UpdateEnabled();
}

bool TVK_MUS::CallBackSkinLoad(const TSkin& skin) {
    // The list colour is the background image's centre pixel, e.g. (100,50) of a 200x100 image;
    // white without an image.
    const QImage& back = skin.Image(spListBack);
    const QColor listColor =
        back.isNull() ? QColor(Qt::white) : QColor(back.pixel(back.width() / 2, back.height() / 2));
    // The track list and scroll bar take the art of the window's screen ratio.
    const TSkinScale scale = SkinScaleOf(*this);
    const TListLook look = ListLookFromSkin(skin, listColor, scale);
    FList->SetLook(look);
    FFriends->SetLook(skin.Image(spSelectItem), look.SelectItemTopFont, look.NormalItemTopFont, listColor);
    // One picture serves both the normal and the moved slider; the bar is 2 pixels wider than the
    // slider and keeps its earlier width without one.
    const QImage slider = SkinPicture(skin, spListSlider, scale);
    FScrollBar->SetSliderNR(slider);
    FScrollBar->SetSliderMV(slider);
    FScrollBar->SetSliderDW(SkinPicture(skin, spListSliderDown, scale));
    if (!slider.isNull()) {
        FScrollBar->SetSliderSize(LogicalSize(slider));
        FScrollBar->setFixedWidth(LogicalSize(slider).width() + 2);
    }
    // The window takes the list's colours, so its captions read on a dark skin as on a light one.
    QPalette pal = palette();
    const QColor text = look.NormalItemTopFont.Color;
    // Lightness below 128 counts as dark: then fields are lighter than the window, otherwise the
    // window is darker than the fields.
    const bool dark = listColor.lightness() < 128;
    // Fields and check boxes stand out from the window on either kind of skin.
    const QColor base = dark ? listColor.lighter(170) : listColor;
    const QColor window = dark ? listColor : listColor.darker(108);
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::AlternateBase, base.lighter(110));
    pal.setColor(QPalette::Text, text);
    // The hint colour is halfway between text and field: black text on white gives (127,127,127).
    pal.setColor(QPalette::PlaceholderText,
                 QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                        (text.blue() + base.blue()) / 2));
    // Disabled entries must look disabled: their texts take the hint colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::PlaceholderText));
    pal.setColor(QPalette::Button, dark ? listColor.lighter(200) : listColor.darker(104));
    // Button text is set for the active and inactive states only, so disabled buttons keep the
    // hint colour set above.
    pal.setColor(QPalette::Active, QPalette::ButtonText, text);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, text);
    // The bevel roles follow the same split, kept lighter than the list on dark skins.
    pal.setColor(QPalette::Light, dark ? listColor.lighter(260) : Qt::white);
    pal.setColor(QPalette::Mid, dark ? listColor.lighter(220) : listColor.darker(140));
    pal.setColor(QPalette::Dark, dark ? listColor.lighter(240) : listColor.darker(170));
    setPalette(pal);
    // Without this the Window colour set above would not be painted behind the controls.
    setAutoFillBackground(true);
    // The bar has no picture of its own here: it paints the window colour under the slider.
    UpdateScrollBar();
    update();
    return true;
}

void TVK_MUS::UpdateScrollBar() {
    // MaxScroll is floored at 0 so the bar's range never ends below its minimum.
    FScrollBar->SetMax(std::max(0, FList->MaxScroll()));
    FScrollBar->SetPosition(FList->PosScroll());
}

void TVK_MUS::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit Shown();
}

void TVK_MUS::closeEvent(QCloseEvent* event) {
    // Playback started here goes on after closing; otherwise the playlist window's list is followed.
    if (FList->PlayedIndex() < 0)
        emit FollowMainRequested();
    QWidget::closeEvent(event);
}

void TVK_MUS::keyPressEvent(QKeyEvent* event) {
    // A key coming up from the list during its dispatch was routed in eventFilter already, so it
    // only gets the default handling.
    if (FListKeyDispatch || !RouteKeyPress(event))
        QWidget::keyPressEvent(event);
}

void TVK_MUS::keyReleaseEvent(QKeyEvent* event) {
    // The player's release handling is skipped for keys being handed to the list, since
    // eventFilter passed their release on already.
    if (!FListKeyDispatch && FPlayerKeyUp)
        FPlayerKeyUp(event);
    QWidget::keyReleaseEvent(event);
}

void TVK_MUS::contextMenuEvent(QContextMenuEvent* event) {
    // The list is a direct child, so its geometry and the event's position share the window's
    // coordinates; elsewhere no menu opens.
    if (!FList->geometry().contains(event->pos()))
        return;
    if (QMenu* menu = PrepareContextMenu())
        menu->popup(event->globalPos());
}

bool TVK_MUS::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == FList && keyEvent && !FListKeyDispatch) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Presses are routed first; releases reach the player's up handler whether or not they
        // were used.
        const bool used = event->type() == QEvent::KeyPress && RouteKeyPress(key);
        if (event->type() == QEvent::KeyRelease && FPlayerKeyUp)
            FPlayerKeyUp(key);
        if (!used) {
            // The list takes the key now; one it does not use comes up to the window, which must
            // not act on it a second time.
            FListKeyDispatch = true;
            // sendEvent is synchronous, so the flag covers the list's handling and any propagation
            // up to this window.
            QCoreApplication::sendEvent(FList, event);
            FListKeyDispatch = false;
        }
        // Accepted, so that the dispatch of the key ends here and nothing gets it again.
        event->accept();
        return true;
    }
    // Releases in the two search boxes are acted on and still passed on, so the fields handle them
    // as usual.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == FListSearch)
            ListSearchKeyUp(key->key());
        else if (watched == FFriendsSearch)
            FriendsSearchKeyUp(key->key());
    }
    return QWidget::eventFilter(watched, event);
}
