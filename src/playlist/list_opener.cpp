/*
 * Turns names from drops, program arguments and folder searches into tracks of one TPlayListModel.
 * A command starts with BeginCommand, which records the count and resets NewItemIndex and the
 * not-added names. OpenDropped, OpenArguments or OpenFolder then route each name through Open_,
 * which resolves shortcuts, sends list files to OpenListFile and playable files through
 * MakeFileTrack to Add_Item. AfterAdd ends the command by selecting NewItemIndex or, when that
 * stayed -1, the first position the command could fill. Questions, the save offer and event-loop
 * yields come in as callbacks; without an ask callback a new list is chosen, and the others are
 * skipped.
 */
#include "playlist/list_opener.h"

#include "core/name_helpers.h"
#include "playlist/playlist_names.h"
#include "playlist/track_list_model.h"
#include "playlist/undecodable_names.h"

#include <QDir>
#include <QFileInfo>

// Only plamAppend appends without a question; both asking modes skip the question when the list is
// empty, where replacing it loses nothing.
TListOpenAction DecideListOpen(int playListAddMode, bool listEmpty) {
    if (playListAddMode == plamAppend)
        return TListOpenAction::loaAppend;
    return listEmpty ? TListOpenAction::loaNewWithoutAsking : TListOpenAction::loaAskAppendOrNew;
}

// Only the file-name part counts, so a dot in a folder name is ignored: "/a.b/c" gives an empty
// string, "x.tar.gz" gives "GZ".
static QString UpperSuffix(const QString& name) {
    const QString file = QFileInfo(name).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot + 1).toUpper();
}

std::unique_ptr<TTrackData> MakeFileTrack(const QString& path) {
    auto track = std::make_unique<TTrackData>();
    track->Name = ExtractBaseName(path);
    track->OrigName = track->Name;
    // Absolute paths stay exactly as given.
    track->filename =
        QDir::isRelativePath(path) ? QDir::cleanPath(QDir::current().absoluteFilePath(path)) : path;
    track->Format = UpperSuffix(path);
    track->InfoUpdt = true;
    return track;
}

std::unique_ptr<TTrackData> MakeStreamTrack(const QString& link) {
    const QString url = link.trimmed();
    const bool web = url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                     url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    // Scheme and at least one character of host.
    if (!web || url.size() <= url.indexOf(QStringLiteral("://")) + 3)
        return nullptr;
    auto track = std::make_unique<TTrackData>();
    track->Name = ExtractDisplayName(url);
    if (track->Name.isEmpty())
        track->Name = url; // "http://host/" has nothing after its last "/"
    track->OrigName = track->Name;
    track->filename = url;
    // Format is the upper-cased suffix after the last dot of that display part, empty when it has
    // none.
    const QString last = ExtractDisplayName(url);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    track->Format = dot < 0 ? QString() : last.mid(dot + 1).toUpper();
    track->InfoUpdt = true;
    return track;
}

TListOpener::TListOpener(TPlayListModel& model) : FModel(model) {}

void TListOpener::Yield() const {
    if (FYield)
        FYield();
}

void TListOpener::BeginCommand() {
    FCountBefore = FModel.Count();
    // Emptied so NotAdded reports only this command's names.
    FNotAdded.clear();
    // A stale index from an earlier command would select an unrelated track.
    NewItemIndex = -1;
}

void TListOpener::Add_Item(std::unique_ptr<TTrackData> item) {
    // A refused item leaves the list and NewItemIndex as they were.
    if (!FModel.AddItem_(std::move(item)))
        return;
    const int last = FModel.Count() - 1;
    switch (FFileAddMode) {
    case famTop:
        // The item just appended at the end moves to the front.
        FModel.MoveItem(last, 0);
        NewItemIndex = 0;
        break;
    case famAfterPlaying:
        // With nothing playing the item stays at the end and NewItemIndex keeps its earlier value.
        // Example: playing 2, five tracks after the add: last is 4, place is 3, the item moves
        // from 4 to 3; when place equals last it already sits there.
        if (FModel.PlayedIndex() >= 0) {
            const int place = FModel.PlayedIndex() + 1;
            if (place < last)
                FModel.MoveItem(last, place);
            NewItemIndex = place;
        }
        break;
    // famEnd: -1, so OpenFolder or AfterAdd falls back to the first position this command filled.
    default:
        NewItemIndex = -1;
        break;
    }
}

void TListOpener::OpenListFile(const QString& name) {
    bool asNew = false;
    switch (DecideListOpen(FPlayListAddMode, FModel.Count() == 0)) {
    case TListOpenAction::loaAppend:
        break;
    case TListOpenAction::loaNewWithoutAsking:
        asNew = true;
        break;
    case TListOpenAction::loaAskAppendOrNew: {
        // Without an ask callback a non-empty list is replaced as if the user chose a new list.
        const TListOpenChoice choice = FAskOpenMode ? FAskOpenMode() : TListOpenChoice::locNew;
        if (choice == TListOpenChoice::locCancel) {
            NewItemIndex = -1;
            return;
        }
        asNew = choice == TListOpenChoice::locNew;
        break;
    }
    }
    // Appending leaves NewItemIndex at -1, so AfterAdd selects the first appended track.
    if (!asNew) {
        FModel.VNPL_Load(name, false);
        NewItemIndex = -1;
        return;
    }
    // The save offer comes only in plamAskOfferSave mode and only while there is a list to lose;
    // afterwards the played index is reset so it points at no track of the loaded list.
    if (FPlayListAddMode == plamAskOfferSave && FModel.Count() > 0 && FOfferSaveCurrent)
        FOfferSaveCurrent();
    FModel.VNPL_Load(name, true);
    FModel.SetPlayedIndex(-1);
}

void TListOpener::Open_(const QString& name, bool readPl) {
    QString target = name;
    // Shortcuts are resolved first so the target's extension decides; an empty result ends here.
    if (InExtSet(target, ShortcutExtSet))
        target = ResolveShortcut(target);
    if (target.isEmpty())
        return;
    // List files are read only when readPl is set, otherwise skipped; names with no listed
    // extension are ignored.
    if (InExtSet(target, ListExtSet)) {
        if (readPl)
            OpenListFile(target);
        return;
    }
    if (InExtSet(target, PlayableExtSet))
        Add_Item(MakeFileTrack(target));
}

void TListOpener::OpenFolder(const QString& path) {
    QStringList found;
    FindFiles(WithTrailingSlash(path), PlayableExtSet, found, FYield);
    // Undecodable names collect in FNotAdded across the whole command, over every folder searched.
    FNotAdded += FindUndecodableNames(WithTrailingSlash(path), PlayableExtSet);
    const int count = FModel.Count();
    // Each is opened with readPl false, so a list file among them is never read.
    for (const QString& file : found) {
        Yield();
        Open_(file, false);
    }
    // When no placement set an index, the selection falls on count, the first slot after the
    // tracks present before this folder.
    if (NewItemIndex == -1)
        NewItemIndex = count;
}

void TListOpener::OpenDropped(const QStringList& names) {
    // Only a lone dropped name may be a list file that gets read.
    const bool single = names.size() == 1;
    for (const QString& name : names) {
        if (ClassifyName(name) == TNameKind::nkFolder) {
            OpenFolder(WithTrailingSlash(name));
        } else {
            Yield();
            Open_(name, single);
        }
    }
}

void TListOpener::OpenArguments(const QStringList& names) {
    const bool single = names.size() == 1;
    for (const QString& name : names) {
        if (ClassifyName(name) == TNameKind::nkFolder) {
            OpenFolder(WithTrailingSlash(name));
            continue;
        }
        Yield();
        // Only a list file that is then read replaces the list; with several names it is skipped,
        // and clearing the list for it would lose the list for nothing.
        if (single && InExtSet(name, ListExtSet))
            FModel.Clear();
        // After the clear OpenListFile sees an empty list: it loads as new without asking, or in
        // plamAppend mode into the emptied list.
        Open_(name, single);
    }
}

bool TListOpener::Grew() const {
    return FModel.Count() > FCountBefore;
}

void TListOpener::AfterAdd() {
    // Example: ten tracks before the command, famEnd, three added: NewItemIndex stays -1 and index
    // 10 is selected.
    if (NewItemIndex == -1)
        NewItemIndex = FCountBefore;
    FModel.SetItemIndex(NewItemIndex);
}
