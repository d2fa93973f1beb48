/*
 * Checks how a start picks its role from whether it is the first instance and from its parsed
 * arguments. It also checks that a modules folder lacking the instance module makes both
 * forwarding and listening give up at once.
 */
#include "app/forwarding_start.h"
#include "app/instance_channel.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ForwardingStart, RoleTable) {
    const struct {
        bool first;
        QStringList arguments;
        StartRole role;
    } cases[] = {
        {true, {}, StartRole::RunPlayer},
        {true, {"/a.mp3"}, StartRole::RunPlayer},
        {true, {"--next"}, StartRole::End}, // a remote control with nothing to control
        {true, {"--stop", "/a.mp3"}, StartRole::RunPlayer},
        {false, {}, StartRole::Forward},
        {false, {"--next"}, StartRole::Forward},
    };
    // On a failure, the case's first flag and its joined arguments are printed.
    for (const auto& c : cases)
        EXPECT_EQ(DecideStartRole(c.first, ParseForwardArguments(c.arguments)), c.role)
            << c.first << " " << c.arguments.join(' ').toStdString();
}

// Without the instance module neither side waits: the later start ends with 0, the first runs alone.
TEST(ForwardingStart, MissingInstanceModuleFailsAtOnceOnBothSides) {
    QTemporaryDir modules, home;
    // An empty temporary folder serves as the modules path, so no instance module can be found
    // there.
    InstanceChannel channel(modules.path() + u'/');
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ForwardToFirstInstance(channel, home.path(), ParseForwardArguments({"/a.mp3"})), 0);
    EXPECT_EQ(ListenForLaterStarts(
                  channel, home.path(), [](const QString&) {}, [](ForwardCommand) {}),
              nullptr);
    // One second bounds both calls together.
    EXPECT_LT(timer.elapsed(), 1000);
}
