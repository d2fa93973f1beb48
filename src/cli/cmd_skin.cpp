/*
 * Implements skin-info, which reads a .vnsk package and prints its name, control places, parts and
 * fonts as JSON, and skin-pack, which builds a package from a folder. skin-info parses the same
 * bytes twice: ParseSkinPackage gives the raw part blobs, and DecodeSkin gives the decoded images,
 * places and fonts.
 */
#include "cli/commands.h"

#include "core/atomic_file.h"
#include "skin/skin_loader.h"
#include "skin/skin_pack.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject BoundsJson(bool visible, qint32 left, qint32 top, qint32 width, qint32 height) {
    return QJsonObject{
        {"Visible", visible}, {"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}};
}

QJsonObject FontJson(const TSkinFont& f) {
    return QJsonObject{
        {"Name", f.Name}, {"Size", f.Size}, {"Color", f.Color}, {"Style", SkinFontStyleText(f)}};
}

} // namespace

// Reads the package with QImage only, so it runs without a display.
int CmdSkinInfo(const QStringList& args) {
    if (args.size() != 1)
        return CliFail(QStringLiteral("usage: skin-info FILE.vnsk"));
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly))
        return CliFail(QStringLiteral("cannot open %1").arg(args[0]));
    const QByteArray data = file.readAll();
    TSkinPackage package;
    TSkin skin;
    QString error;
    // Both parses must succeed, since BlobSize comes from the package and the image sizes from the
    // skin. The first one to fail stops the command with its error.
    if (!ParseSkinPackage(data, package, &error) || !DecodeSkin(data, skin, &error))
        return CliFail(QStringLiteral("%1: %2").arg(args[0], error));

    QJsonObject places;
    for (int i = 0; i < SkinControlCount; ++i) {
        const TControlPlace& p = skin.Header.Places[i];
        // Each control gets its bounds in both the normal and the mini layout, keyed by
        // SkinControlName.
        places[SkinControlName(i)] = QJsonObject{
            {"Normal", BoundsJson(p.NormVisible, p.NormLeft, p.NormTop, p.NormWidth, p.NormHeight)},
            {"Mini", BoundsJson(p.MiniVisible, p.MiniLeft, p.MiniTop, p.MiniWidth, p.MiniHeight)}};
    }
    QJsonArray parts;
    for (int i = 0; i < SkinPartCount; ++i) {
        // Index is 1-based, while i addresses Parts and Images from 0.
        QJsonObject part{
            {"Index", i + 1}, {"Name", SkinPartFileName(i)}, {"BlobSize", package.Parts[i].size()}};
        // Font parts get only their name and blob size. Every other part also gets its decoded
        // image's width and height.
        if (!IsFontPart(i)) {
            part["Width"] = skin.Images[i].width();
            part["Height"] = skin.Images[i].height();
        }
        parts.append(part);
    }
    const TSkinFonts& f = skin.Fonts;
    const QJsonObject fonts{{"Tm", FontJson(f.Tm)},   {"Bt", FontJson(f.Bt)},   {"Mtm", FontJson(f.Mtm)},
                            {"Rs", FontJson(f.Rs)},   {"Hnt", FontJson(f.Hnt)}, {"TNR", FontJson(f.TNR)},
                            {"TSL", FontJson(f.TSL)}, {"TPL", FontJson(f.TPL)}, {"DNR", FontJson(f.DNR)},
                            {"DSL", FontJson(f.DSL)}, {"DPL", FontJson(f.DPL)}};
    const QJsonObject root{
        {"SkinName", skin.Header.SkinName}, {"Places", places}, {"Parts", parts}, {"Fonts", fonts}};
    CliPrint(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

int CmdSkinPack(const QStringList& args) {
    if (args.size() != 2)
        return CliFail(QStringLiteral("usage: skin-pack DIR OUT.vnsk"));
    QByteArray package;
    QString error;
    if (!PackSkinFolder(args[0], package, &error))
        return CliFail(error);
    // WriteFileAtomically is reached only after packing fully succeeded, so a failed pack writes
    // nothing.
    if (!WriteFileAtomically(args[1], package))
        return CliFail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}
