// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

struct ShutDownCase {
    const char* name;
    QStringList arguments;
    // A line the probe must print besides its rows, if any.
    const char* prints = nullptr;
};

// Workers are busy in window operations when the window closes; the process
// must still end at once with exit code 0, neither crashing nor waiting.
TEST(ShutDown, EndsWithExitCodeZeroWhileWorkersAreInWindowOperations) {
    const ShutDownCase cases[] = {
        {"closed from the loop", {}},
        {"closed while a paging fetch is under way",
         {QStringLiteral("--during-fetch")},
         "fetch begun"},
        {"Esc while a paging fetch is under way",
         {QStringLiteral("--escape-during-fetch")},
         "fetch begun"},
    };
    for (const ShutDownCase& test : cases) {
        SCOPED_TRACE(test.name);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(SHUT_DOWN_PROBE), test.arguments);
        ASSERT_TRUE(probe.waitForStarted());
        // Only a hang reaches this limit; the fetch in the last two cases
        // alone would take a minute.
        const bool ended = probe.waitForFinished(30'000);
        if (!ended) probe.kill();
        ASSERT_TRUE(ended);
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        const QString output = QString::fromUtf8(probe.readAllStandardOutput());
        // The premise: workers had reached the window when it closed.
        const QRegularExpressionMatch calls =
            QRegularExpression(QStringLiteral("^calls (\\d+)$"),
                               QRegularExpression::MultilineOption)
                .match(output);
        ASSERT_TRUE(calls.hasMatch()) << output.toStdString();
        EXPECT_GT(calls.captured(1).toInt(), 0) << output.toStdString();
        if (test.prints != nullptr) {
            EXPECT_TRUE(output.split(QLatin1Char('\n')).contains(QLatin1String(test.prints)))
                << output.toStdString();
        }
    }
}

}  // namespace
