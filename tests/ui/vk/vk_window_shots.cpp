// Screenshots of the VK window with friends and a list from the fake VK server, in each bundled
// skin: ui_vk_shots OUT_DIR (built on request only).
#include "fakes/vk_fake_server.h"
#include "playlist/track_list_model.h"
#include "skin/img_play_list.h"
#include "skin/skin_loader.h"
#include "ui/vk/img_friends_list.h"
#include "ui/vk/vk_mus.h"
#include "vk/netvora_binding.h"
#include "vk/vk_music_session.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>

using nlohmann::json;

namespace {

// Draws a 50×50 white image with a 38×38 coloured square inset by 6 px and the initials centred in
// bold 15 px white. The image is encoded as PNG and returned as base64 for the fake's photo map.
std::string Avatar(QColor colour, const QString& initials) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(6, 6, 38, 38, colour);
    p.setPen(Qt::white);
    QFont font;
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRect(6, 6, 38, 38), Qt::AlignCenter, initials);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

// Works like the fixture's WaitIdle but with 20 ms slices. main ignores its result, so a timeout
// still goes on to the screenshot.
bool WaitIdle(TVK_MUS& window) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (window.Session().Pending() == 0)
            return true;
    }
    return false;
}

// Builds one audio entry in the fake's format, with the URL made from owner and aid. For example,
// owner 5678 and aid 11 give a path ending in u5678/audio/a11.mp3.
json Record(int aid, int owner, const char* artist, const char* title, int duration) {
    return {
        {"aid", aid},
        {"owner_id", owner},
        {"artist", artist},
        {"title", title},
        {"duration", duration},
        {"url", "http://cs1-2.vk.com/u" + std::to_string(owner) + "/audio/a" + std::to_string(aid) + ".mp3"}};
}

} // namespace

// Needs exactly one argument, the output folder; any setup failure prints a message and returns 1.
// For each skin it builds a window, loads the friend list at index 1, selects row 2, marks row 0
// as played, lets photos settle and saves a grab. It prints each written path.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: ui_vk_shots OUT_DIR\n";
        return 1;
    }
    const QString outDir = app.arguments()[1];
    QTemporaryDir home;
    VkFakeServer fake;
    std::string error;
    if (!fake.Start(&error)) {
        QTextStream(stderr) << "fake VK server: " << QString::fromStdString(error) << "\n";
        return 1;
    }
    // These variables are set after the fake has started, since its URLs are needed, and before
    // the binding is loaded or any window is built.
    setenv("VORNEL_HOME", home.path().toUtf8().constData(), 1);
    setenv("VORNEL_VK_API", fake.ApiUrl().c_str(), 1);
    setenv("VORNEL_VK_OAUTH", fake.OAuthUrl().c_str(), 1);

    const std::vector<std::tuple<int, const char*, const char*, QColor>> people = {
        {1234, "Анна", "Лебедева", QColor(70, 120, 190)},
        {5678, "Борис", "Рыбаков", QColor(190, 90, 60)},
        {9012, "Светлана", "Морозова", QColor(90, 150, 80)},
        {3456, "Дмитрий", "Ковалёв", QColor(150, 80, 160)},
        {7890, "Екатерина", "Васильева-Константинопольская", QColor(200, 150, 40)},
        {2345, "Игорь", "Соколов", QColor(60, 150, 150)}};
    json users = json::object(), photos = json::object(), friends = json::array();
    // Each person gets a photo path p<uid>.png and an avatar drawn from the first letters of both
    // names. Everyone but 1234 becomes a friend of 1234.
    for (const auto& [uid, first, last, colour] : people) {
        const std::string name = "p" + std::to_string(uid) + ".png";
        users[std::to_string(uid)] = {
            {"first_name", first}, {"last_name", last}, {"photo", "/photos/" + name}};
        photos[name] = Avatar(colour, QString::fromUtf8(first).left(1) + QString::fromUtf8(last).left(1));
        if (uid != 1234)
            friends.push_back(uid);
    }
    // This overwrites the photo path set in the loop, leaving this friend without a picture.
    users["2345"]["photo"] = ""; // one friend without a photo
    json audio = {{"1234", json::array({Record(1, 1234, "Земфира", "Хочешь?", 223)})},
                  {"5678", json::array({Record(11, 5678, "Кино", "Группа крови", 286),
                                        Record(12, 5678, "Сплин", "Выхода нет", 232),
                                        Record(13, 5678, "Наутилус Помпилиус", "Прогулки по воде", 257),
                                        Record(14, 5678, "ДДТ", "Что такое осень", 304),
                                        Record(15, 5678, "Би-2", "Полковнику никто не пишет", 288),
                                        Record(16, 5678, "Мумий Тролль", "Владивосток 2000", 161),
                                        Record(17, 5678, "Ария", "Беспечный ангел", 271)})}};
    fake.Setup({{"users", users}, {"friends", {{"1234", friends}}}, {"photo_b64", photos}, {"audio", audio}});

    TNetvoraBinding netvora;
    const QString modules = QString::fromUtf8(VORNEL_TEST_BIN_DIR) + "/Modules/Netvora.so";
    if (!netvora.Load(modules) || !netvora.Api().Initialize(0, 0, 0)) {
        QTextStream(stderr) << "cannot load " << modules << "\n";
        return 1;
    }
    netvora.Api().SetLogin("ann@example.com");
    netvora.Api().SetPassword("s3cret pass");
    if (netvora.Api().Login() != NETVORA_LOGIN_OK) {
        QTextStream(stderr) << "sign-in to the fake failed\n";
        return 1;
    }
    QDir().mkpath(home.path() + "/Cache");
    // Each pair names a skin package in the test binary's Skins folder and the prefix of its
    // output file.
    for (const auto& [file, prefix] : {std::pair{"Default.vnsk", "default"}, {"Midnight.vnsk", "midnight"}}) {
        QFile package(QString::fromUtf8(VORNEL_TEST_BIN_DIR) + "/Skins/" + file);
        TSkin skin;
        if (!package.open(QIODevice::ReadOnly) || !DecodeSkin(package.readAll(), skin)) {
            QTextStream(stderr) << "cannot load " << package.fileName() << "\n";
            return 1;
        }
        // A fresh window per skin, so each shot starts from the same state.
        TVK_MUS window(netvora, home.path() + "/Cache/");
        window.CallBackSkinLoad(skin);
        window.resize(820, 560);
        window.show();
        window.UpdateVKList();
        WaitIdle(window);
        window.FriendsList()->SetItemIndex(1);
        window.FriendClick(1);
        WaitIdle(window);
        window.Main_PlayList()->SetItemIndex(2);
        window.Model().SetPlayedIndex(0);
        QElapsedTimer settle;
        settle.start();
        // WaitIdle only follows session requests, so a fixed 1.5 s of event processing gives the
        // photo loading time to finish.
        while (settle.elapsed() < 1500) // the photos' own worker
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QString out = outDir + "/" + prefix + "-vk-window.png";
        if (!window.grab().save(out)) {
            QTextStream(stderr) << "cannot write " << out << "\n";
            return 1;
        }
        QTextStream(stdout) << out << "\n";
    }
    return 0;
}
