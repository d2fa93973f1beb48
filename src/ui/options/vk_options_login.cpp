#include "ui/options/vk_options_login.h"

#include "vk/netvora_binding.h"
#include "vk/vk_sign_in.h"

#include <QThread>

#include <algorithm>

VkOptionsLogin::VkOptionsLogin(TVkSignIn& signIn, const TNetvoraBinding& netvora, Hooks hooks,
                               QObject* parent)
    : QObject(parent), signIn_(signIn), netvora_(netvora), hooks_(std::move(hooks)) {}

VkOptionsLogin::~VkOptionsLogin() {
    // The worker holds references into the component; it ends (Login returns) before they go.
    if (worker_)
        worker_->wait();
}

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
    if (uid != nameFor_ && hooks_.userName) {
        name_ = hooks_.userName(uid);
        nameFor_ = uid;
    }
    return QStringLiteral("Вход выполнен: ") + (name_.isEmpty() ? uid : name_);
}

bool VkOptionsLogin::StartSignIn(const QString& login, const QString& password) {
    if (worker_)
        return false;
    // The component is initialised on this thread, never by the worker.
    signIn_.EnsureInitialized();
    auto result = std::make_shared<int>(NETVORA_LOGIN_ACCESS_ERROR);
    worker_.reset(
        QThread::create([this, result, login, password] { *result = signIn_.SignIn(login, password); }));
    connect(
        worker_.get(), &QThread::finished, this, [this, result] { Finish(*result); }, Qt::QueuedConnection);
    worker_->start();
    return true;
}

void VkOptionsLogin::Finish(int result) {
    worker_->wait();
    worker_.reset();
    nameFor_.clear();
    if (result == NETVORA_LOGIN_OK)
        refused_ = false;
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
