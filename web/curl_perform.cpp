// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/curl_perform.h"

#include "web/curl_handles.h"

namespace {

constexpr int longest_wait_ms = 100;

// The multi handle of the calling thread, kept for the thread's life: its
// connection cache lets the next transfer on this thread (the next page of a
// list, the next hop of a redirect) reuse a connection, where a fresh one
// costs more than a page. Connections are never shared between threads:
// libcurl does not support a connection cache that threads share (a share
// with CURL_LOCK_DATA_CONNECT), and transfers on several threads at once
// crashed in it, freeing what another thread still used. The multi's own
// wake-up socket pair stays open with it, and libcurl makes it without
// close-on-exec: the one program we start is started with every descriptor
// but the standard three closed (app/link_hand_off.cpp). Null when libcurl
// could not make one.
CURLM* thread_multi() {
    thread_local const CurlMulti multi(curl_multi_init());
    return multi.get();
}

// Takes `easy` out of `multi` on every path, before the multi goes.
class Attached {
  public:
    Attached(CURLM* multi, CURL* easy)
        : multi_(multi), easy_(easy), attached_(curl_multi_add_handle(multi, easy) == CURLM_OK) {}
    ~Attached() {
        if (attached_) static_cast<void>(curl_multi_remove_handle(multi_, easy_));
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

    [[nodiscard]] bool ok() const { return attached_; }

  private:
    CURLM* multi_;
    CURL* easy_;
    bool attached_;
};

// libcurl's verdict on `easy`, once it has ended in `multi`.
CURLcode verdict(CURLM* multi, CURL* easy) {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            return message->data.result;
    }
    return CURLE_RECV_ERROR;
}

}  // namespace

CURLcode perform_in_short_waits(CURL* easy, const KeepGoing& keep_going) {
    CURLM* multi = thread_multi();
    if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
    const Attached attached(multi, easy);
    if (!attached.ok()) return CURLE_FAILED_INIT;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_RECV_ERROR;
        if (running == 0) return verdict(multi, easy);
        if (keep_going && !keep_going()) return CURLE_ABORTED_BY_CALLBACK;
        if (curl_multi_poll(multi, nullptr, 0, longest_wait_ms, nullptr) != CURLM_OK)
            return CURLE_RECV_ERROR;
    }
}
