#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The local reminder notifications. It sits on the blackboard's object and starts after the
// language is chosen: it reads the reminder table of the selected language and cancels what an
// earlier run left pending. Each time the app goes to the background or quits while
// GlobalVariables::state.settings.notificationsOn holds, it schedules every reminder through the plug-in; each
// time the app comes back it cancels them all. Reminder i always has the identifier
// startNotificationID + i.
class NotificationsManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kTable = "Languages/Notifications/Notifications";
    static constexpr int kFirstNotificationID = 11223310;

    std::vector<int> listOfTimes;
    std::vector<std::string> listOfNotificationTexts;
    int startNotificationID = kFirstNotificationID;

    // Reloads both lists for LanguageManager::selectedLanguage; schedules and cancels nothing.
    void ChangeNotificationsAccordingToLanguage();
    // "SendNotification" with the offset as text, the text and the identifier as an integer; the
    // title is not sent.
    void SetNottification(int timeOffset, const std::string& title, const std::string& message, int id);
    void CancelNottificationWithID(int id);
    // Cancels every reminder of the present list (the settings' switch turned off).
    void CancelAllNotificationsLocaly();
    // Schedules every reminder of the present list when the switch is on.
    void ScheduleAll();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace game
