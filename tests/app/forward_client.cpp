#include "app/forwarding.h"
#include "app/instance/forward_server.h"

#include <QCoreApplication>

// A later instance in a test: forwards its arguments to the server named by the first one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString server = args.takeFirst();
    return SendToRunningInstance(server, BuildForwardMessages(ParseForwardArguments(args))) ? 0 : 1;
}
