// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/link_hand_off.h"

#include <QProcess>
#include <QString>
#include <QUrl>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// Runs on a thread of its own, which owns the process from start to end: a
// QProcess may only be used on one thread, and one destroyed while its
// program runs kills it. Answers once the program has ended, or at once when
// it cannot be started.
void run_xdg_open(const QString& argument, std::promise<bool>& answer) {
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({argument});
    process.setStandardInputFile(QProcess::nullDevice());
    // What xdg-open says ("no method available") goes where ours goes.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        answer.set_value(false);
        return;
    }
    process.waitForFinished(-1);
    answer.set_value(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
}

bool hand_to_xdg_open(const QString& link, std::chrono::milliseconds patience) {
    // Magnet links come with spaces and non-ASCII names as the page had
    // them; the program at the other end gets the link in its encoded form.
    const QString argument = QString::fromLatin1(QUrl(link, QUrl::TolerantMode).toEncoded());
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    try {
        // Detached: an xdg-open that outlasts `patience` is left to run, and
        // its thread ends with it.
        std::thread([argument, answer] { run_xdg_open(argument, *answer); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    if (answered.wait_for(patience) == std::future_status::timeout) return true;
    return answered.get();
}

}  // namespace

LinkHandOff desktop_link_hand_off(std::chrono::milliseconds patience) {
    return [patience](const QString& link) { return hand_to_xdg_open(link, patience); };
}
