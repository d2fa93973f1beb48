/*
 * Holds the VK user library: entry 0 is the signed-in user fetched from VK, the rest come from and
 * go back to a file of "<uid;name>" lines. Build adds the signed-in user and then reads the file;
 * FollowAccount and ReplaceFirst swap entry 0 on an account change; Save writes every entry but
 * the first.
 */
#include "vk/vk_user_library.h"

#include "core/atomic_file.h"
#include "core/text_codec.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

#include <QFile>

namespace {

// The library's first entry is the signed-in user even when VK did not answer for it.
std::unique_ptr<TUser> SignedInUser(const TVkRequests& requests, const QString& uid) {
    // Without photo; when VK gives nothing, a user holding only the id stands in so entry 0 always
    // exists after Build.
    std::unique_ptr<TUser> user = requests.GetUser(uid, false);
    if (!user) {
        user = std::make_unique<TUser>();
        user->uid = uid;
    }
    return user;
}

} // namespace

void TVkUserLibrary::Build(const TVkRequests& requests, const TNetvoraBinding& netvora,
                           const QString& filePath) {
    if (!netvora.IsLoggedIn())
        return;
    // Appended to what FUsers already holds; earlier entries are not cleared.
    FUsers.push_back(SignedInUser(requests, netvora.GetUserId()));
    ReadFile(filePath);
}

void TVkUserLibrary::ReadFile(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Empty lines are skipped; any other line becomes a user, even one ParseLine leaves with empty
    // fields.
    for (const QString& line : SplitTextLines(DecodeLegacyText(file.readAll()))) {
        if (line.isEmpty())
            continue;
        FUsers.push_back(std::make_unique<TUser>(ParseLine(line)));
    }
}

bool TVkUserLibrary::Save(const QString& filePath) const {
    // With only the signed-in user or none, the file is left untouched and true is returned.
    if (FUsers.size() <= 1)
        return true;
    QString text;
    for (size_t i = 1; i < FUsers.size(); ++i)
        text += FormatLine(*FUsers[i]) + QStringLiteral("\r\n");
    return WriteFileAtomically(filePath, text.toUtf8());
}

void TVkUserLibrary::Add(std::unique_ptr<TUser> user) {
    if (user)
        FUsers.push_back(std::move(user));
}

bool TVkUserLibrary::Remove(int index) {
    // Index 0 is refused, so the signed-in user can only be replaced, never removed.
    if (index < 1 || index >= Count())
        return false;
    FUsers.erase(FUsers.begin() + index);
    return true;
}

void TVkUserLibrary::ReplaceFirst(std::unique_ptr<TUser> user) {
    if (!FUsers.empty() && user)
        FUsers.front() = std::move(user);
}

bool TVkUserLibrary::FollowAccount(const TVkRequests& requests, const TNetvoraBinding& netvora) {
    if (FUsers.empty() || !netvora.IsLoggedIn())
        return false;
    const QString current = netvora.GetUserId();
    // The same account makes no request and leaves entry 0 as it is.
    if (FUsers.front()->uid == current)
        return false;
    FUsers.front() = SignedInUser(requests, current);
    return true;
}

// For "<123;Ann Lee>": open 0, semicolon 4, uid "123", close 12, Name "Ann Lee". No ';' gives an
// empty user; no '<' takes the uid from the line's start; no '>' takes the rest of the line as the
// name.
TUser TVkUserLibrary::ParseLine(const QString& line) {
    TUser user;
    const int open = line.indexOf(QLatin1Char('<'));
    const int semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return user;
    user.uid = line.mid(open + 1, qMax(0, semicolon - open - 1));
    const int close = line.indexOf(QLatin1Char('>'), semicolon + 1);
    user.Name = line.mid(semicolon + 1, close < 0 ? -1 : close - semicolon - 1);
    return user;
}

QString TVkUserLibrary::FormatLine(const TUser& user) {
    return QLatin1Char('<') + user.uid + QLatin1Char(';') + user.Name + QLatin1Char('>');
}
