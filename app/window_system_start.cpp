// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_system_start.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "app/error_line.h"

namespace {

// One of Qt's messages, with its own copies of the context's words.
struct HeldMessage {
    QtMsgType type = QtDebugMsg;
    std::string file;
    int line = 0;
    std::string function;
    std::string category;
    QString text;

    [[nodiscard]] QMessageLogContext context() const {
        return {file.c_str(), line, function.c_str(), category.c_str()};
    }
};

// Qt may write from any thread it has started; one watch is in force at a
// time.
struct WatchState {
    std::mutex lock;
    std::vector<HeldMessage> held;
    std::string failure_line;
    bool show_qt_messages = false;
    QtMessageHandler before = nullptr;
};

WatchState& state() {
    static WatchState watch;
    return watch;
}

const char* or_empty(const char* words) { return words != nullptr ? words : ""; }

// Qt's message handler while the window system starts.
void hold_or_give_up(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    WatchState& watch = state();
    const std::lock_guard lock(watch.lock);
    if (type != QtFatalMsg) {
        try {
            watch.held.push_back({type, or_empty(context.file), context.line,
                                  or_empty(context.function), or_empty(context.category), text});
        } catch (...) {
            // Out of memory: the message is lost, the start goes on.
        }
        return;
    }
    if (watch.show_qt_messages) {
        for (const HeldMessage& message : watch.held) {
            write_error_line(qFormatLogMessage(message.type, message.context(), message.text)
                                 .toLocal8Bit()
                                 .toStdString());
        }
        write_error_line(qFormatLogMessage(type, context, text).toLocal8Bit().toStdString());
    }
    write_error_line(watch.failure_line);
    // Returning would let Qt abort. Nothing of the person's is held yet: the
    // window never existed, and the threads started so far only read.
    std::_Exit(1);
}

}  // namespace

WindowSystemStartWatch::WindowSystemStartWatch(std::string failure_line, bool show_qt_messages) {
    WatchState& watch = state();
    {
        const std::lock_guard lock(watch.lock);
        watch.held.clear();
        watch.failure_line = std::move(failure_line);
        watch.show_qt_messages = show_qt_messages;
    }
    watch.before = qInstallMessageHandler(hold_or_give_up);
}

WindowSystemStartWatch::~WindowSystemStartWatch() {
    WatchState& watch = state();
    qInstallMessageHandler(watch.before);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(watch.lock);
        held.swap(watch.held);
    }
    for (const HeldMessage& message : held) {
        qt_message_output(message.type, message.context(), message.text);
    }
}
