// vornelctl tags / tags-set: Lorvane's readers and writers from the command line.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/commands.h"
#include "lorvane/report/info_node.h"

namespace {

// Turns Lorvane's report tree into Qt JSON, recursing into objects and arrays.
QJsonValue ToJson(const lorvane::InfoNode& node) {
    using Kind = lorvane::InfoNode::Kind;
    switch (node.kind) {
    case Kind::Null:
        return QJsonValue(QJsonValue::Null);
    case Kind::Bool:
        return node.boolean;
    case Kind::Int:
        return static_cast<qint64>(node.integer);
    case Kind::Double:
        return node.real;
    case Kind::String:
        return QString::fromStdString(node.text);
    case Kind::Object: {
        QJsonObject object;
        // keys[i] names children[i]. QJsonObject::insert replaces an existing key, so of two equal
        // keys the later value stays, and the keys' original order is not kept.
        for (std::size_t i = 0; i < node.keys.size(); ++i)
            object.insert(QString::fromStdString(node.keys[i]), ToJson(node.children[i]));
        return object;
    }
    case Kind::Array: {
        QJsonArray array;
        for (const auto& child : node.children)
            array.append(ToJson(child));
        return array;
    }
    }
    // A kind outside the switch gives an undefined value.
    return {};
}

} // namespace

int CmdTags(const QStringList& args) {
    if (args.size() != 1)
        return CliFail(QStringLiteral("usage: vornelctl tags FILE"));
    lorvane::InfoNode info;
    std::string error;
    if (!lorvane::DescribeFile(args[0].toStdString(), info, error))
        return CliFail(QString::fromStdString(error));
    // toObject yields an empty object when the root is not an object, so the output is then "{}".
    CliPrint(
        QString::fromUtf8(QJsonDocument(ToJson(info).toObject()).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

int CmdTagsSet(const QStringList& args) {
    if (args.size() < 2)
        return CliFail(QStringLiteral("usage: vornelctl tags-set FILE key=value..."));
    std::vector<std::pair<std::string, std::string>> edits;
    for (qsizetype i = 1; i < args.size(); ++i) {
        qsizetype eq = args[i].indexOf(QLatin1Char('='));
        // indexOf gives -1 without "=" and 0 for an empty key, and both are refused. The value is
        // everything after the first "=", so "title=a=b" sets title to "a=b", and "title=" sets an
        // empty value.
        if (eq <= 0)
            return CliFail(QStringLiteral("not a key=value pair: %1").arg(args[i]));
        edits.emplace_back(args[i].left(eq).toStdString(), args[i].mid(eq + 1).toStdString());
    }
    std::string error;
    if (!lorvane::ApplyTagEdits(args[0].toStdString(), edits, error))
        return CliFail(QString::fromStdString(error));
    return 0;
}
