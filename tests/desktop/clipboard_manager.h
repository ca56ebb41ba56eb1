// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A desktop's clipboard manager in its least form, on a connection of its
// own: it owns the CLIPBOARD_MANAGER selection, and when a program that is
// about to go asks for that selection to be converted to SAVE_TARGETS, it
// reads what the program holds on the CLIPBOARD (its TARGETS, then its
// UTF8_STRING) into a property of its own window, keeps the text, and
// answers with a SelectionNotify that names the requestor's property, as the
// freedesktop clipboard-manager handshake has it.
//
// Single-threaded: it reads its connection only inside its own calls.
class ClipboardManager {
  public:
    using Clock = std::chrono::steady_clock;

    // Connects to `display` and takes CLIPBOARD_MANAGER.
    explicit ClipboardManager(const std::string& display);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    [[nodiscard]] bool owns_manager_selection() const;

    // The CLIPBOARD's text as its owner gives it now; nothing when nobody
    // owns the CLIPBOARD or the owner offers no UTF8_STRING.
    [[nodiscard]] std::optional<std::string> clipboard_text();

    // Answers the requests that arrive until `deadline`.
    void serve_until(Clock::time_point deadline);

    // What each SAVE_TARGETS request left with the manager, in order; an
    // empty optional for a request whose CLIPBOARD could not be read.
    [[nodiscard]] const std::vector<std::optional<std::string>>& saved() const { return saved_; }

  private:
    struct Converted {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::string bytes;
    };
    using Event = std::unique_ptr<xcb_generic_event_t, void (*)(void*)>;

    [[nodiscard]] xcb_atom_t atom(const char* name) const;
    // The CLIPBOARD converted to `target` and read off the property.
    [[nodiscard]] std::optional<Converted> convert_clipboard(xcb_atom_t target);
    // The connection's next event by `deadline`.
    [[nodiscard]] Event next_event(Clock::time_point deadline);
    void answer(const xcb_selection_request_event_t& request);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t manager_ = XCB_ATOM_NONE;
    xcb_atom_t save_targets_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t utf8_string_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    // Requests that came while the manager waited for a conversion of its
    // own, answered once that is done.
    std::deque<Event> set_aside_;
    std::vector<std::optional<std::string>> saved_;
};
