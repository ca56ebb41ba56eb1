// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into a program with LD_PRELOAD, before the program creates its
// application object: once the first top-level window has been painted and
// that pass is over, writes one line to the descriptor named by
// CHENGLAN_PROBE_FD, "shown" and the process's resident bytes at that moment,
// and ends the process. The program itself is not changed.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// Resident pages as the kernel counts them (the second field of statm), in
// bytes; 0 when it cannot be read.
long long resident_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long long size_pages = 0;
    long long resident_pages = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size_pages, &resident_pages);
    std::fclose(statm);
    return read == 2 ? resident_pages * sysconf(_SC_PAGESIZE) : 0;
}

void report_shown() {
    const char* descriptor = std::getenv("CHENGLAN_PROBE_FD");
    if (descriptor != nullptr) {
        char line[48];
        const int length = std::snprintf(line, sizeof line, "shown %lld\n", resident_bytes());
        (void)!write(std::atoi(descriptor), line, static_cast<std::size_t>(length));
    }
    std::_Exit(0);
}

class FirstPaint final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window()->isVisible()) {
            seen_ = true;
            // After the paint pass and the flush to the window, not inside it.
            QTimer::singleShot(0, report_shown);
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void watch_for_first_paint() { qApp->installEventFilter(new FirstPaint(qApp)); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watch_for_first_paint)
