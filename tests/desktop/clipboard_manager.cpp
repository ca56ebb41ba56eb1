// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clipboard_manager.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

using namespace std::chrono_literals;

// A clipboard owner that answers at all answers a loopback request within
// milliseconds; a longer wait only finds a program that hangs.
constexpr auto conversion_patience = 2s;

template <class Reply>
using Owned = std::unique_ptr<Reply, void (*)(void*)>;

template <class Reply>
Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

int response_type(const xcb_generic_event_t& event) { return event.response_type & 0x7f; }

}  // namespace

ClipboardManager::ClipboardManager(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    clipboard_ = atom("CLIPBOARD");
    manager_ = atom("CLIPBOARD_MANAGER");
    save_targets_ = atom("SAVE_TARGETS");
    targets_ = atom("TARGETS");
    utf8_string_ = atom("UTF8_STRING");
    incr_ = atom("INCR");
    property_ = atom("CHENGLAN_TEST_SAVED");
    xcb_set_selection_owner(connection_, window_, manager_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

ClipboardManager::~ClipboardManager() { xcb_disconnect(connection_); }

xcb_atom_t ClipboardManager::atom(const char* name) const {
    const auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool ClipboardManager::owns_manager_selection() const {
    if (xcb_connection_has_error(connection_) != 0) return false;
    const auto reply = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, manager_), nullptr));
    return reply && reply->owner == window_;
}

std::optional<std::string> ClipboardManager::clipboard_text() {
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;
    const std::optional<Converted> targets = convert_clipboard(targets_);
    if (!targets || targets->type != XCB_ATOM_ATOM) return std::nullopt;
    std::vector<xcb_atom_t> offered(targets->bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(offered.data(), targets->bytes.data(), offered.size() * sizeof(xcb_atom_t));
    if (std::ranges::find(offered, utf8_string_) == offered.end()) return std::nullopt;
    std::optional<Converted> text = convert_clipboard(utf8_string_);
    if (!text || text->type != utf8_string_) return std::nullopt;
    return std::move(text->bytes);
}

std::optional<ClipboardManager::Converted> ClipboardManager::convert_clipboard(xcb_atom_t target) {
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    const Clock::time_point deadline = Clock::now() + conversion_patience;
    while (Event event = next_event(deadline)) {
        if (response_type(*event) == XCB_SELECTION_REQUEST) {
            set_aside_.push_back(std::move(event));
            continue;
        }
        if (response_type(*event) != XCB_SELECTION_NOTIFY) continue;
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify.requestor != window_ || notify.target != target) continue;
        if (notify.property == XCB_ATOM_NONE) return std::nullopt;
        const auto value =
            owned(xcb_get_property_reply(connection_,
                                         xcb_get_property(connection_, 1, window_, property_,
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                         nullptr));
        // A link is far below the size at which an owner sends in parts
        // (INCR); that handshake is left out.
        if (!value || value->type == incr_) return std::nullopt;
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(value.get()));
        return Converted{value->type,
                         std::string(bytes, static_cast<std::size_t>(
                                                xcb_get_property_value_length(value.get())))};
    }
    return std::nullopt;
}

ClipboardManager::Event ClipboardManager::next_event(Clock::time_point deadline) {
    while (true) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            return Event(event, &std::free);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection_) != 0) {
            return Event(nullptr, &std::free);
        }
        pollfd readable{.fd = xcb_get_file_descriptor(connection_), .events = POLLIN, .revents = 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
}

void ClipboardManager::serve_until(Clock::time_point deadline) {
    while (true) {
        // Requests that came during a conversion are served first.
        Event event(nullptr, &std::free);
        if (set_aside_.empty()) {
            event = next_event(deadline);
        } else {
            event = std::move(set_aside_.front());
            set_aside_.pop_front();
        }
        if (!event) return;
        if (response_type(*event) != XCB_SELECTION_REQUEST) continue;
        answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
    }
}

void ClipboardManager::answer(const xcb_selection_request_event_t& request) {
    const bool save = request.selection == manager_ && request.target == save_targets_;
    if (save) saved_.push_back(clipboard_text());
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // Anything else asked of the manager's selection is refused.
    notify.property = save ? request.property : xcb_atom_t{XCB_ATOM_NONE};
    // SendEvent carries exactly 32 bytes.
    std::array<char, 32> wire{};
    std::memcpy(wire.data(), &notify, std::min(sizeof notify, wire.size()));
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, wire.data());
    xcb_flush(connection_);
}
