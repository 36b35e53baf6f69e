#pragma once

#include "engine/core/Component.h"

namespace game {

// The local reminder notifications. It sits on the blackboard's object and starts after the
// language is chosen (it reads the reminder texts of the selected language and cancels what it
// scheduled before); it schedules only while GlobalVariables::notificationsOn holds. The
// reminders themselves are built with the main menu.
class NotificationsManager : public engine::Component {};

}  // namespace game
