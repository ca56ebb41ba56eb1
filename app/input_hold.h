// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

// Window's thread. While an InputHold lives, the user's input waits: the
// window system's mouse, wheel, key, touch and tablet events are taken off
// its queue as they come and kept, in order, and when the hold ends they go
// back to the front of the queue, ahead of any input that came later, for
// the next loop to handle. Everything else is handled as it comes, and so
// are the user's two ways out: the window system's close request (the close
// box, Alt+F4, the system menu) and Esc.
//
// The hold works on the window system's own events, before Qt turns them
// into widget events, so whatever Qt does with input (button state, double
// clicks, shortcuts, the pointer entering and leaving) happens once, when
// the input is handled for real. A loop run during the hold takes all
// events: on X11 a loop that excludes user input leaves the close request
// unread with the rest.
//
// Holds nest; the outermost one hands the input back.
class InputHold {
  public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // False when another part of the process already has the window
    // system's events to itself: nothing is held then, and a loop that must
    // not take input has to exclude it, close request and all.
    [[nodiscard]] bool holding() const { return holding_; }

  private:
    class Handler;
    std::unique_ptr<Handler> handler_;
    bool holding_ = false;
};
