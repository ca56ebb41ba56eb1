// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "event_log.h"
#include "recording_desktop.h"
#include "recording_scheduler.h"
#include "recording_view.h"
#include "search/window_parts.h"

// The three recorders in one, for the workflows that use all three parts.
// The view and the desktop note their events in one log, so that a test
// sees a message box and a hand-off in the order they came.
class RecordingWindow : public RecordingView, public RecordingScheduler, public RecordingDesktop {
  public:
    RecordingWindow() : RecordingWindow(std::make_shared<EventLog>()) {}
    // The workers may still use the view and the desktop, which go first.
    ~RecordingWindow() override { join_workers(); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    [[nodiscard]] WindowParts parts() {
        return {.view = *this, .scheduler = *this, .desktop = *this};
    }

  private:
    explicit RecordingWindow(const std::shared_ptr<EventLog>& log)
        : RecordingView(log), RecordingDesktop(log) {}
};
