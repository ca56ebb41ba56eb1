// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's hand-off of magnet links, against a stand-in xdg-open put
// first on PATH.

#include "app/link_hand_off.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

class LinkHandOffTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        qputenv("PATH", folder_.path().toLocal8Bit() + ":" + path_before_);
    }
    void TearDown() override { qputenv("PATH", path_before_); }

    // An xdg-open that writes its argument count and its arguments, one a
    // line, then runs `then`.
    void install_xdg_open(const std::string& then) const {
        QFile script(file("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n"
                      "folder=$(dirname \"$0\")\n"
                      "printf '%s\\n' \"$#\" \"$@\" > \"$folder/arguments.part\"\n"
                      "mv \"$folder/arguments.part\" \"$folder/arguments\"\n" +
                      then + "\n")
                         .c_str());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    [[nodiscard]] QString file(const char* name) const { return folder_.filePath(name); }
    [[nodiscard]] QByteArray arguments() const {
        QFile written(file("arguments"));
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

    // The program stays open throughout, unless a test closes it.
    const std::function<bool()> open = [] { return true; };

  private:
    QTemporaryDir folder_;
    QByteArray path_before_ = qgetenv("PATH");
};

TEST_F(LinkHandOffTest, TheLinkIsTakenOnlyWhenXdgOpenSaysSo) {
    const struct {
        const char* name;
        const char* then;
        bool taken;
    } cases[] = {
        {"a program took it", "exit 0", true},
        {"no program for magnet links", "echo 'no method available' >&2; exit 3", false},
        {"xdg-open killed", "kill -KILL $$", false},
    };
    const QString link = QString::fromUtf8("magnet:?xt=urn:btih:ABC&dn=功夫 2");
    for (const auto& hand_off : cases) {
        SCOPED_TRACE(hand_off.name);
        install_xdg_open(hand_off.then);
        EXPECT_EQ(desktop_link_hand_off()(link, open).taken, hand_off.taken);
        EXPECT_EQ(arguments(), "1\nmagnet:?xt=urn:btih:ABC&dn=%E5%8A%9F%E5%A4%AB%202\n");
    }
}

// Our standard output and error, sent to `path` for as long as it lives.
class OutputCapture {
  public:
    explicit OutputCapture(const QString& path)
        : file_(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {
        std::fflush(nullptr);
        ::dup2(file_, STDOUT_FILENO);
        ::dup2(file_, STDERR_FILENO);
    }
    ~OutputCapture() {
        std::fflush(nullptr);
        ::dup2(out_, STDOUT_FILENO);
        ::dup2(error_, STDERR_FILENO);
        for (const int descriptor : {out_, error_, file_}) ::close(descriptor);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

  private:
    int out_ = ::dup(STDOUT_FILENO);
    int error_ = ::dup(STDERR_FILENO);
    int file_;
};

// What xdg-open says ("no method available", on a bare desktop a page of it)
// is not for a person who double-clicked a row: it reaches the program's own
// output only when CHENGLAN_DEBUG asks for it.
TEST_F(LinkHandOffTest, XdgOpensOutputIsShownOnlyWhenDebugging) {
    install_xdg_open("echo 'said on standard output'; echo 'no method available' >&2; exit 3");
    for (const bool debugging : {false, true}) {
        SCOPED_TRACE(debugging ? "CHENGLAN_DEBUG=1" : "no CHENGLAN_DEBUG");
        if (debugging) {
            qputenv("CHENGLAN_DEBUG", "1");
        } else {
            qunsetenv("CHENGLAN_DEBUG");
        }
        bool taken = true;
        {
            const OutputCapture capture(file("output"));
            taken = desktop_link_hand_off()(QStringLiteral("magnet:?xt=urn:btih:ABC"), open).taken;
        }
        EXPECT_FALSE(taken);
        QFile output(file("output"));
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        EXPECT_EQ(output.readAll(),
                  debugging ? QByteArray("said on standard output\nno method available\n")
                            : QByteArray());
    }
    qunsetenv("CHENGLAN_DEBUG");
}

TEST_F(LinkHandOffTest, NoXdgOpenTakesNothing) {
    qputenv("PATH", QDir(file("nowhere")).path().toLocal8Bit());
    EXPECT_FALSE(desktop_link_hand_off()(QStringLiteral("magnet:?xt=urn:btih:ABC"), open).taken);
}

TEST_F(LinkHandOffTest, NoShellReadsTheLink) {
    install_xdg_open("exit 0");
    const QString made = file("made");
    const QString hostile = QStringLiteral("magnet:?dn=$(touch %1)`touch %1`;touch %1").arg(made);
    EXPECT_TRUE(desktop_link_hand_off()(hostile, open).taken);
    EXPECT_EQ(arguments(),
              QStringLiteral("1\nmagnet:?dn=$(touch%20%1)%60touch%20%1%60;touch%20%1\n")
                  .arg(made)
                  .toUtf8());
    EXPECT_FALSE(QFile::exists(made));
}

// An xdg-open still running after the patience counts as taken; how it ends
// is told later, on the caller's thread, and only then.
TEST_F(LinkHandOffTest, AnXdgOpenStillRunningAfterThePatienceTellsLaterHowItEnded) {
    const struct {
        const char* name;
        int exit_code;
        bool failed;
    } cases[] = {{"a chooser cancelled", 3, true}, {"a program took it in the end", 0, false}};
    for (const auto& ending : cases) {
        SCOPED_TRACE(ending.name);
        // It runs until the test lets it end (or its folder goes).
        QFile hold(file("hold"));
        ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
        QFile::remove(file("arguments"));
        install_xdg_open("while [ -e \"$folder/hold\" ]; do sleep 0.05; done; exit " +
                         std::to_string(ending.exit_code));
        const Desktop::HandOff hand_off =
            desktop_link_hand_off(50ms)(QStringLiteral("magnet:?xt=urn:btih:ABC"), open);
        EXPECT_TRUE(hand_off.taken);
        ASSERT_TRUE(hand_off.failed_later);
        // It was started: it writes what it was given before it waits.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(file("arguments")); }));
        EXPECT_EQ(arguments(), "1\nmagnet:?xt=urn:btih:ABC\n");
        hold.remove();
        EXPECT_EQ(hand_off.failed_later(), ending.failed);
    }
}

// The program closes while xdg-open still runs: nobody waits for it any
// more, and it is not counted as failed, nor ended by us.
TEST_F(LinkHandOffTest, ClosingStopsTheWaitButNotXdgOpen) {
    QFile hold(file("hold"));
    ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
    install_xdg_open(
        "while [ -e \"$folder/hold\" ]; do sleep 0.05; done; touch \"$folder/ended\"; "
        "exit 3");
    std::atomic<bool> still_open{true};
    const Desktop::HandOff hand_off = desktop_link_hand_off(50ms)(
        QStringLiteral("magnet:?xt=urn:btih:ABC"), [&] { return still_open.load(); });
    ASSERT_TRUE(hand_off.failed_later);
    still_open = false;
    EXPECT_FALSE(hand_off.failed_later());
    // Closing before the patience is up answers at once too.
    const Desktop::HandOff closed = desktop_link_hand_off(std::chrono::minutes(1))(
        QStringLiteral("magnet:?xt=urn:btih:ABC"), [] { return false; });
    EXPECT_TRUE(closed.taken);
    hold.remove();
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(file("ended")); }));
}

}  // namespace
