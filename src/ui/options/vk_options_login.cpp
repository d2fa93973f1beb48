/*
 * Drives VK sign-in for the options page over TVkSignIn and the component binding. Sign-in and the
 * user-name lookup run on the hook worker, and their results come back through QPointer-guarded
 * callbacks that drop them once this object is gone. nameAsked_, nameFor_ and name_ track which
 * user id a name was asked for and which id it belongs to; Finish clears both ids so the next
 * SignedInText asks again. refused_ hides a session until a sign-in succeeds.
 */
#include "ui/options/vk_options_login.h"

#include "vk/netvora_binding.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_worker.h"

#include <QPointer>

#include <algorithm>

VkOptionsLogin::VkOptionsLogin(TVkSignIn& signIn, const TNetvoraBinding& netvora, Hooks hooks,
                               QObject* parent)
    : QObject(parent), signIn_(signIn), netvora_(netvora), hooks_(std::move(hooks)) {}

VkOptionsLogin::~VkOptionsLogin() = default;

VkOptionsLogin::Fields VkOptionsLogin::InteractionOn() {
    Fields fields;
    if (!signIn_.EnsureInitialized())
        return fields;
    fields.login = signIn_.SavedLogin();
    const NetvoraApiTable& api = netvora_.Api();
    const char* saved = api.SavedPasswordText(api.GetSavedPasswordData());
    fields.password = saved ? QString::fromUtf8(saved) : QString();
    std::reverse(fields.password.begin(), fields.password.end());
    return fields;
}

bool VkOptionsLogin::IsLoggedIn() const {
    return !refused_ && netvora_.IsLoaded() && netvora_.IsLoggedIn();
}

QString VkOptionsLogin::SignedInText() {
    if (!IsLoggedIn())
        return QString();
    const QString uid = netvora_.GetUserId();
    // A request goes out only for an id that has no name yet and none pending, so repeated calls
    // while waiting send one request.
    if (uid != nameFor_ && uid != nameAsked_ && hooks_.userName && hooks_.worker) {
        nameAsked_ = uid;
        QPointer<VkOptionsLogin> self(this);
        auto userName = hooks_.userName;
        hooks_.worker->Run([userName, uid] { return userName(uid); },
                           [self, uid](const QString& name) {
                               // An answer is dropped when Finish cleared nameAsked_ or another id
                               // has been asked for since.
                               if (!self || self->nameAsked_ != uid)
                                   return;
                               self->nameAsked_.clear();
                               self->nameFor_ = uid;
                               self->name_ = name;
                               emit self->StateChanged();
                           });
    }
    // Example: signed in as "123" before the answer arrives, this gives "Вход выполнен: 123";
    // after it arrives, the name.
    const QString name = uid == nameFor_ ? name_ : QString();
    return QStringLiteral("Вход выполнен: ") + (name.isEmpty() ? uid : name);
}

bool VkOptionsLogin::StartSignIn(const QString& login, const QString& password) {
    if (signingIn_ || !hooks_.worker)
        return false;
    // The component is initialised on this thread, never by the worker.
    signIn_.EnsureInitialized();
    signingIn_ = true;
    // The worker lambda holds a plain pointer to signIn_, which must outlive the running sign-in.
    TVkSignIn* signIn = &signIn_;
    QPointer<VkOptionsLogin> self(this);
    hooks_.worker->Run([signIn, login, password] { return signIn->SignIn(login, password); },
                       [self](int result) {
                           if (self)
                               self->Finish(result);
                       });
    return true;
}

void VkOptionsLogin::Finish(int result) {
    signingIn_ = false;
    nameFor_.clear();
    if (result == NETVORA_LOGIN_OK)
        refused_ = false;
    nameAsked_.clear();
    if (result == NETVORA_LOGIN_OK && hooks_.signedIn)
        hooks_.signedIn();
    emit SignInFinished(result);
}

void VkOptionsLogin::BroadcastSwitchedOff(bool interactionOn) {
    if (interactionOn && IsLoggedIn() && hooks_.restoreStatus)
        hooks_.restoreStatus();
}

QString VkOptionsLogin::MessageFor(int result) {
    return TVkSignIn::MessageFor(result);
}
