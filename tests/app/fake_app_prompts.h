#pragma once

#include "app/app_prompts.h"

#include <QStringList>

// Answers the start-up and exit boxes from a field and records every box in the order shown.
struct FakeAppPrompts : AppPrompts {
    Answer answer = Answer::Cancel;
    QStringList shown; // "warning: ...", "critical: ...", "message: ...", "ask: ..."

    void Warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
    void Critical(const QString& text) override { shown << QStringLiteral("critical: ") + text; }
    void Message(const QString& text) override { shown << QStringLiteral("message: ") + text; }
    Answer Ask(const QString&, const QString& text) override {
        shown << QStringLiteral("ask: ") + text;
        return answer;
    }
};
