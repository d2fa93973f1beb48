#pragma once

#include <QStringList>

// One vornelctl subcommand: args are the words after the subcommand's name.
// Prints its answer on stdout; returns 0 on success, 1 after printing a one-line error on stderr.
using CliCommand = int (*)(const QStringList& args);

int CmdListInfo(const QStringList& args);    // cmd_list.cpp
int CmdListConvert(const QStringList& args); // cmd_list.cpp
int CmdTags(const QStringList& args);        // cmd_tags.cpp
int CmdTagsSet(const QStringList& args);     // cmd_tags.cpp
int CmdProbe(const QStringList& args);       // cmd_engine.cpp
int CmdRender(const QStringList& args);      // cmd_engine.cpp
int CmdSkinInfo(const QStringList& args);    // cmd_skin.cpp
int CmdSkinPack(const QStringList& args);    // cmd_skin.cpp
int CmdLoudness(const QStringList& args);    // cmd_loudness.cpp
int CmdVk(const QStringList& args);          // cmd_vk.cpp
int CmdVkLogin(const QStringList& args);     // cmd_vk.cpp

// Writes "vornelctl: <message>" on stderr and returns 1.
int CliFail(const QString& message);
// Writes text and a line end on stdout.
void CliPrint(const QString& text);
