// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's hand-off of magnet links, against a stand-in xdg-open put
// first on PATH.

#include "app/link_hand_off.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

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
    // An xdg-open that runs `first`, then waits until release_xdg_open, then
    // runs `then`.
    void install_held_xdg_open(const std::string& first, const std::string& then) const {
        QFile hold(file("hold"));
        ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
        install_xdg_open(first + "while [ -e \"$folder/hold\" ]; do sleep 0.05; done; " + then);
    }
    void release_xdg_open() const { QFile::remove(file("hold")); }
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
        bool taken = true;
        {
            const OutputCapture capture(file("output"));
            taken = desktop_link_hand_off({.show_output = debugging})(
                        QStringLiteral("magnet:?xt=urn:btih:ABC"), open)
                        .taken;
        }
        EXPECT_FALSE(taken);
        QFile output(file("output"));
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        EXPECT_EQ(output.readAll(),
                  debugging ? QByteArray("said on standard output\nno method available\n")
                            : QByteArray());
    }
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

// A torrent file goes to xdg-open by its path, byte for byte: no URI form, no
// conversion, no shell; its taking is told as a link's is.
TEST_F(LinkHandOffTest, AFileIsHandedOverByItsPathAsItStands) {
    const QString made = file("made");
    const std::string path = "/cache/\xe8\xb5\x84 \xff$(touch " + made.toStdString() + ")'.torrent";
    for (const auto& [then, taken] : {std::pair{"exit 0", true}, std::pair{"exit 3", false}}) {
        install_xdg_open(then);
        EXPECT_EQ(desktop_file_hand_off()(path, open).taken, taken) << then;
        EXPECT_EQ(arguments().toStdString(), "1\n" + path + "\n") << then;
    }
    EXPECT_FALSE(QFile::exists(made));

    QFile::remove(file("arguments"));
    EXPECT_FALSE(desktop_file_hand_off()("-v.torrent", open).taken);
    EXPECT_TRUE(arguments().isEmpty());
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
        QFile::remove(file("arguments"));
        install_held_xdg_open("", "exit " + std::to_string(ending.exit_code));
        const Desktop::HandOff hand_off = desktop_link_hand_off({.patience = 50ms})(
            QStringLiteral("magnet:?xt=urn:btih:ABC"), open);
        EXPECT_TRUE(hand_off.taken);
        ASSERT_TRUE(hand_off.failed_later);
        // It was started: it writes what it was given before it waits.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(file("arguments")); }));
        EXPECT_EQ(arguments(), "1\nmagnet:?xt=urn:btih:ABC\n");
        release_xdg_open();
        EXPECT_EQ(hand_off.failed_later(), ending.failed);
    }
}

// The program closes while xdg-open still runs: nobody waits for it any
// more, and it is not counted as failed, nor ended by us.
TEST_F(LinkHandOffTest, ClosingStopsTheWaitButNotXdgOpen) {
    install_held_xdg_open("", "touch \"$folder/ended\"; exit 3");
    std::atomic<bool> still_open{true};
    const Desktop::HandOff hand_off = desktop_link_hand_off({.patience = 50ms})(
        QStringLiteral("magnet:?xt=urn:btih:ABC"), [&] { return still_open.load(); });
    ASSERT_TRUE(hand_off.failed_later);
    still_open = false;
    EXPECT_FALSE(hand_off.failed_later());
    // Closing before the patience is up answers at once too.
    const Desktop::HandOff closed = desktop_link_hand_off({.patience = std::chrono::minutes(1)})(
        QStringLiteral("magnet:?xt=urn:btih:ABC"), [] { return false; });
    EXPECT_TRUE(closed.taken);
    release_xdg_open();
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(file("ended")); }));
}

}  // namespace

// A descriptor of ours without close-on-exec (as libcurl's sockets are), an
// ignored SIGPIPE and a blocked signal on the handing thread: xdg-open gets
// none of them, only its three standard streams.
TEST_F(LinkHandOffTest, XdgOpenInheritsOnlyTheStandardStreamsAndDefaultSignals) {
    ASSERT_TRUE(QFile::link(QStringLiteral(HANDLER_PROBE), file("xdg-open")));
    qputenv("HANDLER_PROBE_OUT", file("inherited").toLocal8Bit());
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int pipe_ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipe_ends), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, nullptr), 0);

    const bool taken =
        desktop_link_hand_off()(QStringLiteral("magnet:?xt=urn:btih:ABC"), open).taken;

    ::pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    ::sigaction(SIGPIPE, &before, nullptr);
    for (const int descriptor : {socket, pipe_ends[0], pipe_ends[1]}) ::close(descriptor);
    qunsetenv("HANDLER_PROBE_OUT");
    EXPECT_TRUE(taken);
    QFile inherited(file("inherited"));
    ASSERT_TRUE(inherited.open(QIODevice::ReadOnly));
    EXPECT_EQ(inherited.readAll(), "descriptors: 0 1 2\nblocked: 0\nignored: 0\n");
}

// Started with SIGCHLD ignored, the system reaps xdg-open itself and its end
// cannot be known: that is no refusal. Put back to its default at start, the
// end is known again.
TEST_F(LinkHandOffTest, AnIgnoredChildSignalIsNoRefusalAndIsPutBackAtStart) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGCHLD, nullptr, &before), 0);
    const struct {
        const char* name;
        const char* then;
        bool put_back;
        bool taken;
    } cases[] = {
        {"ignored, a program took it", "exit 0", false, true},
        {"ignored, nothing took it: not known", "exit 3", false, true},
        {"put back, nothing took it", "exit 3", true, false},
        {"put back, a program took it", "exit 0", true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ASSERT_EQ(::sigaction(SIGCHLD, &ignore, nullptr), 0);
        if (test.put_back) restore_default_child_signal();
        install_xdg_open(test.then);
        const Desktop::HandOff hand_off =
            desktop_link_hand_off()(QStringLiteral("magnet:?xt=urn:btih:ABC"), open);
        EXPECT_EQ(hand_off.taken, test.taken);
        EXPECT_FALSE(hand_off.failed_later);
    }
    ::sigaction(SIGCHLD, &before, nullptr);
}

// An xdg-open that outlives the late watch is no longer waited for: the
// answer is "not failed" once the watch is over, its failure after that is
// not looked at, and the next hand-off reaps it, leaving no zombie.
TEST_F(LinkHandOffTest, TheLateWatchEndsAndWhatEndsAfterItIsOnlyReaped) {
    install_held_xdg_open("echo $$ > \"$folder/pid\"; ", "exit 3");
    const auto started = std::chrono::steady_clock::now();
    const Desktop::HandOff hand_off = desktop_link_hand_off(
        {.patience = 50ms, .late_watch = 500ms})(QStringLiteral("magnet:?xt=urn:btih:ABC"), open);
    ASSERT_TRUE(hand_off.taken);
    ASSERT_TRUE(hand_off.failed_later);
    EXPECT_FALSE(hand_off.failed_later());
    EXPECT_GE(std::chrono::steady_clock::now() - started, 500ms);
    QFile pid_file(file("pid"));
    ASSERT_TRUE(pid_file.open(QIODevice::ReadOnly));
    const QString process =
        QStringLiteral("/proc/") + QString::fromLatin1(pid_file.readAll().trimmed());
    release_xdg_open();
    // Ended, it is a zombie until reaped.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QFile status(process + QStringLiteral("/stat"));
        return status.open(QIODevice::ReadOnly) && status.readAll().contains(") Z ");
    }));
    install_xdg_open("exit 0");
    EXPECT_TRUE(desktop_link_hand_off()(QStringLiteral("magnet:?xt=urn:btih:ABC"), open).taken);
    EXPECT_FALSE(QFile::exists(process));
}
