/*
 * Runs one vornelctl subcommand. After the program name is dropped, --help and --version are
 * answered here; otherwise the first word is looked up in kCommands and the remaining words go to
 * that entry's handler, whose return value becomes the exit status. A name not in the table ends
 * with CliFail and status 1.
 */
#include "cli/commands.h"

#include <QCoreApplication>

#include <cstdio>
#include <iterator>

namespace {

// The name is compared exactly, letter case included; usage is printed as it stands, so its
// columns are aligned by hand.
struct CommandEntry {
    const char* name;
    const char* usage;
    CliCommand run;
};

const CommandEntry kCommands[] = {
    {"list-info", "list-info FILE                 a .vnpl/.m3u/.cue list as JSON", CmdListInfo},
    {"list-convert", "list-convert IN OUT            convert a list (OUT: .vnpl or .m3u)", CmdListConvert},
    {"tags", "tags FILE                      display name and every tag field as JSON", CmdTags},
    {"tags-set", "tags-set FILE key=value...     write tag fields", CmdTagsSet},
    {"probe", "probe FILE|URL                 engine figures and name", CmdProbe},
    {"render", "render FILE OUT.wav [--seek S] [--seconds N] [--eq BAND=DB,...]", CmdRender},
    {"skin-info", "skin-info FILE.vnsk            skin package contents as JSON", CmdSkinInfo},
    {"skin-pack", "skin-pack DIR OUT.vnsk         pack a skin folder", CmdSkinPack},
    {"loudness",
     "loudness [--no-write] FILE...  EBU R128 loudness per file and album, written as ReplayGain tags",
     CmdLoudness},
    {"vk", "vk METHOD PARAMS               one VK API call, answer on stdout", CmdVk},
    {"vk-login", "vk-login LOGIN                 sign in to VK (password asked without echo)", CmdVkLogin},
};

void PrintHelp() {
    std::printf("Usage: vornelctl COMMAND [ARGS]\n\nCommands:\n");
    for (const CommandEntry& c : kCommands)
        std::printf("  %s\n", c.usage);
    std::printf("\n  --help       this text\n  --version    the version\n");
}

} // namespace

int CliFail(const QString& message) {
    std::fprintf(stderr, "vornelctl: %s\n", message.toUtf8().constData());
    return 1;
}

void CliPrint(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp();
        // A bare vornelctl is a usage error and exits 1; an explicit --help succeeds.
        return args.isEmpty() ? 1 : 0;
    }
    if (args[0] == "--version") {
        std::printf("vornelctl %s\n", VORNEL_VERSION);
        return 0;
    }
    // The handler sees only its own words: "tags-set a.flac title=X" passes ["a.flac", "title=X"]
    // to CmdTagsSet.
    const QString name = args.takeFirst();
    // A linear search in table order; the first matching name wins.
    for (const CommandEntry& c : kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(args);
    }
    return CliFail(QStringLiteral("unknown command '%1' (see --help)").arg(name));
}
