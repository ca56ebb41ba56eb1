// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/input_hold.h"

#include <qpa/qwindowsysteminterface_p.h>

#include <QAbstractEventDispatcher>
#include <vector>

namespace {

using WindowSystem = QWindowSystemInterfacePrivate;
using HeldEvent = std::unique_ptr<WindowSystem::WindowSystemEvent>;

template <class Event>
HeldEvent copy_as(const WindowSystem::WindowSystemEvent& event) {
    // The event's type says which class it is.
    return std::make_unique<Event>(static_cast<const Event&>(event));
}

// A copy of a user-input event to hand back later, or null for a kind this
// hold does not know, which is then handled at once rather than lost.
HeldEvent copy_of_input(const WindowSystem::WindowSystemEvent& event) {
    switch (event.type) {
        case WindowSystem::Mouse:
            return copy_as<WindowSystem::MouseEvent>(event);
        case WindowSystem::Wheel:
            return copy_as<WindowSystem::WheelEvent>(event);
        case WindowSystem::Key:
            return copy_as<WindowSystem::KeyEvent>(event);
        case WindowSystem::Enter:
            return copy_as<WindowSystem::EnterEvent>(event);
        case WindowSystem::Leave:
            return copy_as<WindowSystem::LeaveEvent>(event);
        case WindowSystem::Touch:
            return copy_as<WindowSystem::TouchEvent>(event);
        case WindowSystem::Tablet:
            return copy_as<WindowSystem::TabletEvent>(event);
        case WindowSystem::TabletEnterProximity:
            return copy_as<WindowSystem::TabletEnterProximityEvent>(event);
        case WindowSystem::TabletLeaveProximity:
            return copy_as<WindowSystem::TabletLeaveProximityEvent>(event);
#ifndef QT_NO_CONTEXTMENU
        case WindowSystem::ContextMenu:
            return copy_as<WindowSystem::ContextMenuEvent>(event);
#endif
#ifndef QT_NO_GESTURES
        case WindowSystem::Gesture:
            return copy_as<WindowSystem::GestureEvent>(event);
#endif
        default:
            return nullptr;
    }
}

bool is_escape_key(const WindowSystem::WindowSystemEvent& event) {
    return event.type == WindowSystem::Key &&
           static_cast<const WindowSystem::KeyEvent&>(event).key == Qt::Key_Escape;
}

// The user's ways out, and everything that is not input, are handled at once.
bool goes_through(const WindowSystem::WindowSystemEvent& event) {
    return (event.type & WindowSystem::UserInputEvent) == 0 || event.type == WindowSystem::Close ||
           is_escape_key(event);
}

// The handler an outermost hold put in, if one is in. Window's thread.
QWindowSystemEventHandler* installed_hold = nullptr;

}  // namespace

// Window's thread: Qt hands it each window-system event it takes off the
// queue, and deletes the event once this returns.
class InputHold::Handler final : public QWindowSystemEventHandler {
  public:
    Handler() = default;
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    ~Handler() override = default;

    bool sendEvent(WindowSystem::WindowSystemEvent* event) override {
        if (!goes_through(*event)) {
            if (HeldEvent copy = copy_of_input(*event)) {
                held_.push_back(std::move(copy));
                return true;
            }
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

    // Puts the held input back at the front of the queue, in its order, and
    // wakes the loop to it.
    void hand_back() {
        for (auto event = held_.rbegin(); event != held_.rend(); ++event) {
            WindowSystem::windowSystemEventQueue.prepend(event->release());
        }
        held_.clear();
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->wakeUp();
        }
    }

  private:
    std::vector<HeldEvent> held_;
};

InputHold::InputHold() {
    if (WindowSystem::eventHandler == nullptr) {
        handler_ = std::make_unique<Handler>();
        WindowSystem::installWindowSystemEventHandler(handler_.get());
        installed_hold = handler_.get();
    }
    // Inside another hold, the outer one holds the input already.
    holding_ = installed_hold != nullptr && WindowSystem::eventHandler == installed_hold;
}

InputHold::~InputHold() {
    if (handler_ == nullptr) return;
    WindowSystem::removeWindowSystemEventhandler(handler_.get());
    installed_hold = nullptr;
    handler_->hand_back();
}
