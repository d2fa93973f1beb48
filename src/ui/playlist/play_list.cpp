/*
 * A frameless playlist window that draws the session's model through a TImgPlayList and surrounds
 * it with eight skin buttons, a search box, a scroll bar and a resizer. It registers itself as the
 * session's interface, answering its busy, yield and prompt requests, and passes clicks, keys and
 * menu choices outward as signals. A loaded skin flows through ChooseArt into RunLayout and
 * ComposeBackground. The window-sized background is only composed while the window is visible, and
 * showEvent makes up for what a hidden window skipped.
 */
#include "ui/playlist/play_list.h"

#include "core/widgets/picture.h"
#include "core/widgets/window_helpers.h"
#include "playlist/playlist_names.h"
#include "playlist/tag_filler.h"
#include "playlist/undecodable_names.h"
#include "skin/img_button.h"
#include "skin/img_form_resizer.h"
#include "skin/img_track_bar.h"
#include "skin/list_painting.h"
#include "skin/list_update.h"
#include "skin/ratio_watch.h"
#include "skin/skin.h"
#include "skin/skin_layout.h"
#include "skin/skinned_window.h"
#include "ui/playlist/event_pump.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/net_open_dlg.h"
#include "ui/playlist/window_drop_target.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

namespace {

// Tooltips indexed by button number minus one. The texts of buttons 4 and 6 are replaced by
// SetRepeatAll and SetRandomOrder.
const char* const ButtonHints[8] = {
    "Добавить в список", "Удалить из списка",     "Настройки", "Повторять все [вкл]",
    "В избранное",       "Случайный выбор [вкл]", "Закрыть",   "Список",
};

} // namespace

TPlay_List::TPlay_List(TPlaylistSession& session, UserPrompts* prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool | Qt::FramelessWindowHint), FSession(session), FPrompts(prompts),
      FPump(std::make_unique<TEventPump>()), FList(new TImgPlayList(this)) {
    setObjectName(QStringLiteral("Play_List"));
    setWindowTitle(QStringLiteral("Play_List"));
    // Without prompts from the caller, the window owns a DialogUserPrompts of its own and uses it
    // everywhere FPrompts is used.
    if (!FPrompts) {
        FOwnPrompts = std::make_unique<DialogUserPrompts>();
        FPrompts = FOwnPrompts.get();
    }
    // Our own drag out of the list is no drop onto it.
    new WindowDropTarget(
        *this, [this](const QStringList& names) { DropNames(names, false); },
        [this] { return FList->DraggingOut(); });
    resize(SkinLayout::PlaylistSize);

    // The steps run in this order because menus need the buttons, WireSession fills FMyListsMenu
    // built by BuildMenus, and RunLayout places every control built before it.
    FList->SetModel(&FSession.Model());
    BuildControls();
    BuildMenus();
    WireSession();
    RunLayout();
    // A change of screen ratio re-chooses the art only once a skin has been loaded, since
    // ChooseArt reads FSkin.
    new TRatioWatch(*this, [this] {
        if (FSkin)
            ChooseArt();
    });
}

TPlay_List::~TPlay_List() {
    // The session outlives the window: it must not ask a window that is gone.
    if (FSession.Ui() == this)
        FSession.SetUi(nullptr);
    // Detaches the list from the model, which belongs to the session and lives on after the
    // window.
    FList->SetModel(nullptr);
}

void TPlay_List::WireSession() {
    FSession.SetUi(this);
    connect(&FSession, &TPlaylistSession::Followed, this, &TPlay_List::FollowMainList);
    connect(&FSession, &TPlaylistSession::PlayRequested, this, &TPlay_List::PlayRequested);
    connect(&FSession, &TPlaylistSession::SelectionShown, this, &TPlay_List::ShowSelection);
    connect(&FSession, &TPlaylistSession::Refreshed, FList, qOverload<>(&QWidget::update));
    connect(&FSession, &TPlaylistSession::SavedListsChanged, this, &TPlay_List::RebuildMyListsMenu);
    RebuildMyListsMenu();
}

void TPlay_List::ShowSelection(int index) {
    FList->MakeVisible(index);
    // After scrolling the row into view, the scroll bar is resynced and the row goes through the
    // click path with false.
    UpdateScrollBar();
    ListClick(false);
}

void TPlay_List::BeginBusy() {
    // Without a busy window, busy display is skipped silently.
    if (FBusy)
        FBusy->ShowBusy();
}

void TPlay_List::EndBusy() {
    if (FBusy)
        FBusy->CloseBusy();
}

void TPlay_List::Yield() {
    (*FPump)();
}

TListOpenChoice TPlay_List::AskOpenMode() {
    // The busy window is paused for as long as the dialog is open.
    TBusyPause pause(FBusy);
    return OpenDialog()->Ask();
}

bool TPlay_List::ConfirmReplace() {
    TBusyPause pause(FBusy);
    // The question breaks its line with "\r".
    return FPrompts->Confirm(this, UserPrompts::Confirmation::OkCancel,
                             QStringLiteral("Такой список уже существует.\rзаменить его ?"));
}

QStringList TPlay_List::ChooseFilesToAdd() {
    return FPrompts->OpenFiles(this, AudioOpenFilter(), true);
}

void TPlay_List::ReportNotAdded(const QStringList& names) {
    FPrompts->Warning(this, NotAddedMessage(names));
}

// ---------------------------------------------------------------------------------------------
// Construction

void TPlay_List::BuildControls() {
    FList->setParent(this);
    connect(FList, &TImgPlayList::Clicked, this, [this] { ListClick(true); });
    connect(FList, &TImgPlayList::DoubleClicked, this, [this] { ListDoubleClick(true); });
    connect(FList, &TImgPlayList::KeyDown, this, &TPlay_List::KeyDown);
    connect(FList, &TImgPlayList::KeyUp, this, &TPlay_List::KeyUp);
    connect(FList, &TImgPlayList::Changed, this, &TPlay_List::UpdateScrollBar);

    // Buttons are named ImgButton1 to ImgButton8, one more than their index.
    for (int i = 0; i < 8; ++i) {
        auto* button = new TImgButton(this);
        button->setObjectName(QStringLiteral("ImgButton%1").arg(i + 1));
        button->setToolTip(QString::fromUtf8(ButtonHints[i]));
        FButtons[i] = button;
    }
    // Buttons 4, 5 and 6 (repeat all, favourite, random) keep a checked state.
    FButtons[3]->UseAsCheckBox = true;
    FButtons[4]->UseAsCheckBox = true;
    FButtons[5]->UseAsCheckBox = true;
    connect(FButtons[0], &TImgButton::clicked, this, [this] {
        // FollowMainList is emitted before the add menu pops up at the button's top left corner.
        emit FollowMainList();
        FAddMenu->popup(FButtons[0]->mapToGlobal(QPoint(0, 0)));
    });
    connect(FButtons[1], &TImgButton::clicked, this,
            [this] { FDeleteMenu->popup(FButtons[1]->mapToGlobal(QPoint(0, 0))); });
    connect(FButtons[2], &TImgButton::clicked, this, &TPlay_List::OptionsRequested);
    connect(FButtons[3], &TImgButton::clicked, this, &TPlay_List::RepeatAllClick);
    connect(FButtons[4], &TImgButton::clicked, this, &TPlay_List::FavouriteClick);
    connect(FButtons[5], &TImgButton::clicked, this, &TPlay_List::RandomClick);
    connect(FButtons[6], &TImgButton::clicked, this, &TPlay_List::CloseRequested);
    connect(FButtons[7], &TImgButton::clicked, this, [this] {
        emit FollowMainList();
        // The VK users submenu is asked to refresh only when VK is enabled, and before the list
        // menu shows.
        if (FVKEnabled)
            emit VKUsersMenuNeeded();
        FListMenu->popup(FButtons[7]->mapToGlobal(QPoint(0, 0)));
    });

    FSearch = new QLineEdit(this);
    FSearch->setObjectName(QStringLiteral("Edit1"));
    FSearch->setToolTip(QStringLiteral("Быстрый поиск"));
    FSearch->setPlaceholderText(QStringLiteral("Поиск"));
    FSearch->setFrame(false);
    FSearch->installEventFilter(this);

    FScrollBar = new TImgTrackBar(this);
    FScrollBar->setObjectName(QStringLiteral("ImgTrackBar1"));
    FScrollBar->SetOrientation(trVertical);
    FScrollBar->SetMin(0);
    FScrollBar->SetMax(100);
    // While the bar is held (DOWN), its moves drive the list. The list's ScrollChanged updates the
    // bar only when it is not held, so the two never fight over the position.
    connect(FScrollBar, &TImgTrackBar::mousePressed, this,
            [this](Qt::MouseButton, const QPoint&) { FScrollBar->SetPosition(FList->PosScroll()); });
    connect(FScrollBar, &TImgTrackBar::mouseMoved, this, [this](const QPoint&) {
        if (FScrollBar->DOWN())
            FList->SetPosScroll(FScrollBar->Position());
    });
    connect(FScrollBar, &TImgTrackBar::mouseReleased, this,
            [this](Qt::MouseButton, const QPoint&) { FList->SetPosScroll(FScrollBar->Position()); });
    connect(FList, &TImgPlayList::ScrollChanged, this, [this](int row) {
        if (!FScrollBar->DOWN())
            FScrollBar->SetPosition(row);
    });

    FResizer = new TimgFormResizer(this);
    FResizer->setObjectName(QStringLiteral("imgFormResizer1"));
    // Layout runs once at the end of a resize; resizeEvent skips it while the resizer is still
    // resizing.
    connect(FResizer, &TimgFormResizer::OnResizeEnd, this, &TPlay_List::RunLayout);
}

QMenu* TPlay_List::MakeEntryMenu(QMenu* parent, const QString& caption) {
    // Each entry carries copies of the template's three actions.
    auto* entry = new QMenu(caption, parent);
    entry->addAction(QStringLiteral("Добавить к текущему"));
    entry->addAction(QStringLiteral("Вместо текущего"));
    entry->addAction(QStringLiteral("Удалить"));
    parent->addMenu(entry);
    return entry;
}

int TPlay_List::EntryIndex(QMenu* owner, QAction* action) const {
    const QList<QAction*> entries = owner->actions();
    // The action's position among the owner's actions, or -1 when the action is not one of them.
    return static_cast<int>(entries.indexOf(action));
}

void TPlay_List::BuildMenus() {
    FAddMenu = new QMenu(this);
    FAddMenu->addAction(QStringLiteral("Файл"), this, &TPlay_List::AddFilesClick);
    FAddMenu->addAction(QStringLiteral("Директория"), this, &TPlay_List::AddFolderClick);
    // The VK entry is kept so it can be changed on its own later.
    FVkAddEntry = FAddMenu->addAction(QStringLiteral("VK"), this, &TPlay_List::VKMusicRequested);
    FAddMenu->addAction(QStringLiteral("URL"), this, &TPlay_List::AddUrlClick);

    FDeleteMenu = new QMenu(this);
    FDeleteMenu->addAction(QStringLiteral("Все"), this, &TPlay_List::DeleteAllClick);
    FDeleteMenu->addAction(QStringLiteral("Выделеный"), this, &TPlay_List::DeleteSelectedClick);
    FDeleteMenu->addAction(QStringLiteral("Остальные"), this, &TPlay_List::DeleteOthersClick);

    FListMenu = new QMenu(this);
    FListMenu->addAction(QStringLiteral("Открыть список"), this, &TPlay_List::OpenListClick);
    FListMenu->addAction(QStringLiteral("Сохранить список"), this, &TPlay_List::SaveListClick);
    FListMenu->addAction(QStringLiteral("Заголовок списка"), this, &TPlay_List::ListHeaderClick);
    FListMenu->addAction(QStringLiteral("Перемешать список"), this, &TPlay_List::ShuffleClick);
    QMenu* library = FListMenu->addMenu(QStringLiteral("Библиотека"));
    // Both library submenus start empty. My lists is filled by RebuildMyListsMenu, and the VK
    // users menu is filled by whoever answers VKUsersMenuNeeded.
    FVKUsersMenu = library->addMenu(QStringLiteral("Пользователи VK"));
    FMyListsMenu = library->addMenu(QStringLiteral("Мои списки"));

    FContextMenu = new QMenu(this);
    // The selection is read at click time, not when the menu was built.
    FContextMenu->addAction(QStringLiteral("Информация"), this, [this] { ShowTrackInfo(Selected()); });
    FContextMenu->addAction(QStringLiteral("Рассчитать громкость"), this, &TPlay_List::ComputeLoudnessClick)
        ->setObjectName(QStringLiteral("LoudnessAction"));
    FContextMenu->addAction(QStringLiteral("Добавить"), this, &TPlay_List::AddFilesClick);
    FContextMenu->addAction(QStringLiteral("Удалить"), this, &TPlay_List::DeleteSelectedClick);
    FContextMenu->addAction(QStringLiteral("Очистить"), this, &TPlay_List::DeleteAllClick);
    FContextMenu->addAction(QStringLiteral("Перемешать"), this, &TPlay_List::ShuffleClick);
    // PrepareContextMenu enables this only for VK tracks. The handler still checks that a row is
    // selected.
    FDownloadAction = FContextMenu->addAction(QStringLiteral("Скачать "), this, [this] {
        if (PTrackData track = Selected())
            emit DownloadRequested(track);
    });
    FAddToVKAction = FContextMenu->addAction(QStringLiteral("Добавить в аудиозаписи ВК "), this, [this] {
        if (PTrackData track = Selected())
            emit AddToVKRequested(track);
    });
    FContextMenu->addAction(QStringLiteral("Заголовок списка"), this, &TPlay_List::ListHeaderClick);
    FContextMenu->addAction(QStringLiteral("Добавить этот список в библиотеку"), this,
                            &TPlay_List::AddToLibraryClick);
}

// ---------------------------------------------------------------------------------------------
// Services and settings

void TPlay_List::SetBusyWindow(TList_Update* busy) {
    FBusy = busy;
    // The busy window gets to know this window only when one is given; null just clears it.
    if (busy)
        busy->RegisterWindow(this);
}

void TPlay_List::SetHeaderEditor(TList_TEG* editor) {
    FHeaderEditor = editor;
}

void TPlay_List::SetOpenModeDialog(TList_Open* dialog) {
    FOpenDialog = dialog;
}

void TPlay_List::SetUrlDialog(TNet_OpenDLG* dialog) {
    // Links from a dialog set earlier no longer reach AddUrl, and null leaves no dialog connected.
    if (FUrlDialog)
        disconnect(FUrlDialog, nullptr, this, nullptr);
    FUrlDialog = dialog;
    if (dialog)
        connect(dialog, &TNet_OpenDLG::LinkAdded, this, &TPlay_List::AddUrl);
}

TList_TEG* TPlay_List::HeaderEditor() {
    // Made on first use and parented to the window; one set through SetHeaderEditor is used
    // instead.
    if (!FHeaderEditor)
        FHeaderEditor = new TList_TEG(this);
    return FHeaderEditor;
}

TList_Open* TPlay_List::OpenDialog() {
    // Made on first use like the header editor; SetOpenModeDialog can supply one.
    if (!FOpenDialog)
        FOpenDialog = new TList_Open(this);
    return FOpenDialog;
}

void TPlay_List::SetVKState(bool enabled, bool signedIn, const QString& userId) {
    FVKEnabled = enabled;
    FVKSignedIn = signedIn;
    FVKUserId = userId;
}

bool TPlay_List::RepeatAll() const {
    // The repeat state lives only in button 4's checked state.
    return FButtons[3]->Checked();
}
void TPlay_List::SetRepeatAll(bool on) {
    FButtons[3]->SetChecked(on);
    // The tooltip names what a click would do: with repeat on it offers turning it off.
    FButtons[3]->setToolTip(on ? QStringLiteral("Повторять все [выкл]")
                               : QStringLiteral("Повторять все [вкл]"));
}
bool TPlay_List::RandomOrder() const {
    return FButtons[5]->Checked();
}
void TPlay_List::SetRandomOrder(bool on) {
    FButtons[5]->SetChecked(on);
    FButtons[5]->setToolTip(on ? QStringLiteral("Случайный выбор [выкл]")
                               : QStringLiteral("Случайный выбор [вкл]"));
}

TImgButton* TPlay_List::Button(int number) const {
    // Numbers run from 1 to 8 as in the object names; any other number gives null.
    return number >= 1 && number <= 8 ? FButtons[number - 1] : nullptr;
}

PTrackData TPlay_List::Selected() const {
    return Model().GetItem_(FList->ItemIndex());
}

// ---------------------------------------------------------------------------------------------
// Skin and layout

bool TPlay_List::SkinFits(const TSkin& skin) {
    // A skin fits only when it has both the list background and its hover picture.
    return !skin.Image(spListBack).isNull() && !skin.Image(spListOver).isNull();
}

bool TPlay_List::CallBackSkinLoad(const TSkin& skin) {
    // A skin that does not fit returns false and leaves the current art and FSkin untouched.
    if (!SkinFits(skin))
        return false;
    FSkin = &skin;
    ChooseArt();
    return true;
}

void TPlay_List::SetDoubleSize(bool on) {
    // The zoom is stored even without a skin, and the art follows at the next skin load.
    FZoom = on ? 2 : 1;
    if (FSkin)
        ChooseArt();
}

// The pictures for the window's scale now: at a new skin, on a screen of another ratio and when the
// double size changes.
void TPlay_List::ChooseArt() {
    const TSkin& skin = *FSkin;
    // Taken before FScale changes, so this is the logical size at the old zoom. A 600x400 window
    // going to double size wants 600x400 and is resized to 1200x800 below.
    const QSize wanted = size() / FScale.Zoom;
    FScale = SkinScaleOf(*this, FZoom);
    const int z = FScale.Zoom;
    // The background is rebuilt at design size from pictures holding every pixel the window shows;
    // the window's own pictures are the same pixels at the window's logical size.
    const TSkinScale designScale{FScale.ArtFactor(), 1};
    const QImage designBack = SkinPicture(skin, spListBack, designScale);
    QImage back = designBack;
    back.setDevicePixelRatio(FScale.DeviceRatio);
    QImage over = SkinPicture(skin, spListOver, designScale);
    over.setDevicePixelRatio(FScale.DeviceRatio);
    // Cut into pieces at the first composition: a list never shown keeps no copy of the pieces.
    FDesignBack = designBack;
    // Pieces are reset so the next composition cuts them again from the new design image.
    FPieces = TListBackgroundPieces();
    FHasSkin = true;
    // The minimum size is the background's logical width and the hover picture's logical height.
    const QSize designSize(LogicalSize(back).width(), LogicalSize(over).height());
    setMinimumSize(designSize);
    FResizer->MinWidth = designSize.width();
    FResizer->MinHeight = designSize.height();
    FScrollBar->SetSliderNR(SkinPicture(skin, spListSlider, FScale));
    FScrollBar->SetSliderMV(SkinPicture(skin, spListSlider, FScale));
    FScrollBar->SetSliderDW(SkinPicture(skin, spListSliderDown, FScale));

    const QRect listPlace = SkinLayout::PlaylistList;
    const QRect searchPlace = SkinLayout::PlaylistSearch;
    // Maps a design point to a pixel of the device-ratio image: at ratio 1.5 the point (10, 10) is
    // pixel (15, 15).
    const auto pixelAt = [&](const QPoint& design) {
        return QPoint(qRound(design.x() * designScale.DeviceRatio),
                      qRound(design.y() * designScale.DeviceRatio));
    };
    const QPoint listProbe = pixelAt(listPlace.topLeft() + QPoint(4, 4));
    const QPoint searchProbe = pixelAt(searchPlace.topLeft() + QPoint(4, 4));
    // A probe outside the image gives a white list colour.
    const QColor listColor = back.valid(listProbe) ? QColor(back.pixel(listProbe)) : QColor(Qt::white);
    FList->SetLook(ListLookFromSkin(skin, listColor, FScale));
    if (back.valid(searchProbe)) {
        QPalette palette = FSearch->palette();
        palette.setColor(QPalette::Base, QColor(back.pixel(searchProbe)));
        // The skin's packed colour keeps red in the low byte, then green, then blue.
        const QColor text(skin.Fonts.TNR.Color & 0xff, (skin.Fonts.TNR.Color >> 8) & 0xff,
                          (skin.Fonts.TNR.Color >> 16) & 0xff);
        palette.setColor(QPalette::Text, text);
        // The style's hint colour suits its own light field; on a dark skin it would vanish.
        QColor hint = text;
        hint.setAlpha(150);
        palette.setColor(QPalette::PlaceholderText, hint);
        FSearch->setPalette(palette);
    }

    // The buttons cut their looks from the design image at the design places; the window then
    // takes the size it had.
    resize(designSize);
    RunLayout();
    for (TImgButton* button : FButtons) {
        button->SetMain(back);
        button->SetOver(over);
    }
    // Cleared so a window hidden now gets its scroll bar dressed at the next show.
    FScrollBarDressed = false;
    DressScrollBar();
    resize((wanted * z).expandedTo(designSize));
    RunLayout();
}

// The scroll bar's hover look is the background at design size; a hidden list makes it at the show.
void TPlay_List::DressScrollBar() {
    // Composing needs a visible window; showEvent dresses the bar later.
    if (!isVisible())
        return;
    // minimumSize is the design size ChooseArt set, so this is the background at design size.
    const QImage design = ComposedBackground(minimumSize());
    // The window's own background is preferred when it has been composed.
    FScrollBar->SetMain(FBackground.isNull() ? design : FBackground);
    FScrollBar->SetOver(design);
    FScrollBarDressed = true;
}

// Composed at design size with every pixel the screen shows, then shown at the window's size.
QImage TPlay_List::ComposedBackground(QSize windowSize) {
    if (!FPieces.IsValid())
        FPieces = CutListBackground(FDesignBack);
    const int z = FScale.Zoom;
    // Composed at the logical size. A 1200x800 window at zoom 2 composes 600x400, then shows it at
    // the device ratio.
    QImage composed = ComposeListBackground(FPieces, windowSize.width() / z, windowSize.height() / z);
    composed.setDevicePixelRatio(FScale.DeviceRatio);
    return composed;
}

void TPlay_List::ComposeBackground() {
    if (!FHasSkin) {
        // Without a skin the window is a flat fill of its size and keeps its full rectangle.
        FBackground = QImage(size(), QImage::Format_ARGB32);
        FBackground.fill(QColor(36, 38, 48));
        clearMask();
        return;
    }
    // A hidden list holds no composed background (a window-sized picture): it is made at the show.
    if (!isVisible()) {
        // Dropping the picture here is what makes showEvent compose it.
        FBackground = QImage();
        return;
    }
    FBackground = ComposedBackground(size());
    // The key colour of the design image marks what is not part of the window. The inner area is
    // left transparent for the list; it must stay in the shape whatever colour the key is.
    const QRgb key = FPieces.Design.pixel(0, 0);
    QImage probe = FBackground.convertToFormat(QImage::Format_ARGB32);
    // Inverting the RGB bits and forcing full alpha always gives a colour other than the key: key
    // 0xff00ff00 gives 0xffff00ff. Fully transparent pixels take it, so the mask keeps them inside
    // the shape.
    const QRgb inside = (key ^ 0x00ffffffu) | 0xff000000u;
    for (int y = 0; y < probe.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(probe.scanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                line[x] = inside;
        }
    }
    ApplyKeyColourMask(*this, probe, key, true);
}

void TPlay_List::RunLayout() {
    // Laid out at design size; the double size multiplies every place.
    const int z = FScale.Zoom;
    // The layout is computed in design units from the window size divided by the zoom.
    const TPlaylistLayout layout = ComputePlaylistLayout(SharedPlaylistDesign(), size() / z);
    const auto zoomed = [z](const QRect& r) { return QRect(r.topLeft() * z, r.size() * z); };
    // The background is composed before the controls move, and the scroll bar takes it as its look
    // below.
    ComposeBackground();
    FResizer->setGeometry(zoomed(layout.Resizer));
    FList->setGeometry(zoomed(layout.List));
    FScrollBar->setGeometry(zoomed(layout.ScrollBar));
    // The search box keeps its distance from the bottom edge, below the growing list.
    QRect search = zoomed(layout.Search);
    // Its top sits the design distance between the search box's top and the window's bottom, times
    // the zoom, above the bottom edge.
    search.moveTop(height() - (SkinLayout::PlaylistSize.height() - SkinLayout::PlaylistSearch.top()) * z);
    FSearch->setGeometry(search);
    // Button 7 is the close button, buttons 1 to 6 share the row, and button 8 is the list button.
    FButtons[6]->setGeometry(zoomed(layout.CloseButton));
    for (int i = 0; i < 6; ++i)
        FButtons[i]->setGeometry(zoomed(layout.Buttons[i]));
    FButtons[7]->setGeometry(zoomed(layout.ListButton));
    if (FHasSkin)
        FScrollBar->SetMain(FBackground);
    UpdateScrollBar();
    update();
}

void TPlay_List::UpdateScrollBar() {
    // The maximum is kept at 0 or more, whatever MaxScroll reports.
    FScrollBar->SetMax(std::max(0, FList->MaxScroll()));
    FScrollBar->SetPosition(FList->PosScroll());
}

void TPlay_List::paintEvent(QPaintEvent*) {
    PaintSkinnedBackground(*this, FBackground);
}

void TPlay_List::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While the resizer drags, layout waits for its OnResizeEnd.
    if (!FResizer->Resizing())
        RunLayout();
}

void TPlay_List::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window hidden at skin load composes its background and dresses the scroll bar here.
    if (FHasSkin && FBackground.isNull()) {
        ComposeBackground();
        if (!FScrollBarDressed)
            DressScrollBar();
        FScrollBar->SetMain(FBackground);
    }
    // Each show hands the keyboard to the list.
    FList->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Events

QMenu* TPlay_List::PrepareContextMenu() {
    // Without a selected row no menu shows at all.
    const PTrackData track = Selected();
    if (!track)
        return nullptr;
    FDownloadAction->setEnabled(track->VKFlag);
    // Adding to VK needs a VK track, a signed-in user and a track whose owner is not that user.
    FAddToVKAction->setEnabled(track->VKFlag && FVKSignedIn && track->owner_id != FVKUserId);
    return FContextMenu;
}

void TPlay_List::contextMenuEvent(QContextMenuEvent* event) {
    // Right clicks outside the list area bring no menu.
    if (!FList->geometry().contains(event->pos()))
        return;
    if (QMenu* menu = PrepareContextMenu())
        menu->popup(event->globalPos());
}

void TPlay_List::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts dragging the window; FollowMainList goes out first.
    if (event->button() != Qt::LeftButton)
        return;
    emit FollowMainList();
    FDrag.Start(event->globalPosition().toPoint());
}

void TPlay_List::mouseMoveEvent(QMouseEvent* event) {
    // FNoLeaveDeskPl is passed on to the drag helper with each move.
    FDrag.MoveTo(event->globalPosition().toPoint(), FNoLeaveDeskPl);
}

void TPlay_List::mouseReleaseEvent(QMouseEvent*) {
    FDrag.End();
}

void TPlay_List::keyPressEvent(QKeyEvent* event) {
    bool consumed = false;
    // Receivers of KeyDown set consumed to keep the default handling from running.
    emit KeyDown(event, consumed);
    if (!consumed)
        QWidget::keyPressEvent(event);
}

void TPlay_List::keyReleaseEvent(QKeyEvent* event) {
    bool consumed = false;
    emit KeyUp(event, consumed);
    if (!consumed)
        QWidget::keyReleaseEvent(event);
}

bool TPlay_List::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FSearch && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key release in the search box reaches SearchKeyUp except an auto-repeated space.
        // The event is always passed on afterwards.
        if (!key->isAutoRepeat() || key->key() != Qt::Key_Space)
            SearchKeyUp(key->key());
    }
    return QWidget::eventFilter(watched, event);
}

void TPlay_List::SetTagFiller(TTagFiller* filler) {
    // A null filler is ignored.
    if (!filler)
        return;
    connect(FList, &TImgPlayList::VisibleRowsChanged, filler, &TTagFiller::SetVisibleRows);
    // The filler gets the rows in view now, without waiting for the first scroll.
    filler->SetVisibleRows(FList->PosScroll(), FList->ItemsInRectCount());
}
