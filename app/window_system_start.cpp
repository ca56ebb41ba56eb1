// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_system_start.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "app/display_check.h"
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
    WindowSystemStartWatch::FailureLine failure_line;
    bool show_qt_messages = false;
    QtMessageHandler before = nullptr;
};

WatchState& state() {
    static WatchState watch;
    return watch;
}

const char* or_empty(const char* words) { return words != nullptr ? words : ""; }

// The platform that one of Qt's messages says it tried: the name in the
// first quotes after `opening`, or nothing. Qt writes that of each plugin it
// tries and gives up on, in the category of its plugin loading.
QString platform_in(const HeldMessage& message, QtMsgType type, QLatin1String opening) {
    if (message.type != type || message.category != "qt.qpa.plugin" ||
        !message.text.startsWith(opening)) {
        return {};
    }
    const qsizetype name_at = opening.size();
    const qsizetype name_end = message.text.indexOf(QLatin1Char('"'), name_at);
    return name_end > name_at ? message.text.mid(name_at, name_end - name_at) : QString();
}

// What Qt's messages say of the plugins it tried. Not being installed is a
// warning; one that is there but could not start only informs, and may be
// filtered out. Should Qt word them otherwise, no plugin is named, and the
// line tells of the displays alone.
PluginsTried plugins_tried(const std::vector<HeldMessage>& held) {
    PluginsTried tried;
    for (const HeldMessage& message : held) {
        const QString not_found = platform_in(
            message, QtWarningMsg, QLatin1String("Could not find the Qt platform plugin \""));
        if (!not_found.isEmpty()) tried.not_found.append(not_found);
        const QString not_started = platform_in(
            message, QtInfoMsg, QLatin1String("Could not load the Qt platform plugin \""));
        if (!not_started.isEmpty()) tried.not_started.append(not_started);
    }
    return tried;
}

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
    try {
        write_error_line(watch.failure_line(plugins_tried(watch.held)));
    } catch (...) {
        // Out of memory: what failed, if not why.
        write_error_line("chenglan: cannot open a window");
    }
    // Returning would let Qt abort. Nothing of the person's is held yet: the
    // window never existed, and the threads started so far only read.
    std::_Exit(1);
}

}  // namespace

WindowSystemStartWatch::WindowSystemStartWatch(FailureLine failure_line, bool show_qt_messages) {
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
