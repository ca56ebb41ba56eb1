// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct ShutDownCase {
    const char* name;
    QStringList arguments;
    // A line the probe must print besides its rows, if any.
    const char* prints = nullptr;
};

// Runs the probe to its end with `path` first on PATH; its standard output.
QString run_probe(const ShutDownCase& test, const QString& path = {}) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!path.isEmpty()) {
        environment.insert(QStringLiteral("PATH"),
                           path + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    }
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(SHUT_DOWN_PROBE), test.arguments);
    EXPECT_TRUE(probe.waitForStarted());
    // Only a hang reaches this limit; the held page alone would take a minute.
    const bool ended = probe.waitForFinished(30'000);
    if (!ended) probe.kill();
    EXPECT_TRUE(ended);
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    // The premise: workers had reached the window when it closed.
    const QRegularExpressionMatch calls =
        QRegularExpression(QStringLiteral("^calls (\\d+)$"), QRegularExpression::MultilineOption)
            .match(output);
    EXPECT_TRUE(calls.hasMatch()) << output.toStdString();
    EXPECT_GT(calls.captured(1).toInt(), 0) << output.toStdString();
    if (test.prints != nullptr) {
        EXPECT_TRUE(output.split(QLatin1Char('\n')).contains(QLatin1String(test.prints)))
            << output.toStdString();
    }
    // Once the window has closed, the held transfer, called off, stops within
    // a fraction of a second, and every thread of ours with it.
    const QRegularExpressionMatch closing =
        QRegularExpression(QStringLiteral("^closed in (\\d+) ms$"),
                           QRegularExpression::MultilineOption)
            .match(output);
    EXPECT_TRUE(closing.hasMatch()) << output.toStdString();
    EXPECT_LT(closing.captured(1).toInt(), 1000) << output.toStdString();
    return output;
}

// Workers are busy in window operations when the window closes; the process
// must still end at once with exit code 0, neither crashing nor waiting.
TEST(ShutDown, EndsWithExitCodeZeroWithinASecondWhileWorkersAreInWindowOperations) {
    const ShutDownCase cases[] = {
        {"closed from the loop", {}},
        {"closed while a page is held", {QStringLiteral("--during-fetch")}, "fetch begun"},
        {"Esc while a page is held", {QStringLiteral("--escape-during-fetch")}, "fetch begun"},
    };
    for (const ShutDownCase& test : cases) {
        SCOPED_TRACE(test.name);
        run_probe(test);
    }
}

// xdg-open is the desktop's: the program closes without waiting for it, and
// it runs on to its own end.
TEST(ShutDown, AnXdgOpenStillRunningOutlivesTheClose) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile script(folder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\n"
        "folder=$(dirname \"$0\")\n"
        "touch \"$folder/started\"\n"
        "for wait in $(seq 600); do [ -e \"$folder/release\" ] && break; sleep 0.05; done\n"
        "touch \"$folder/ended\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    run_probe({"closed during a hand-off", {QStringLiteral("--during-hand-off")}}, folder.path());
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("started"))));
    // The program has ended; the handler goes on to its own end.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ended"))));
    QFile release(folder.filePath(QStringLiteral("release")));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(folder.filePath(QStringLiteral("ended"))); }, 10'000));
}

}  // namespace
