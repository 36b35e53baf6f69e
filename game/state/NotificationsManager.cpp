/*
 * Keeps the selected language's reminders in two parallel lists and turns list positions into
 * plug-in requests. Loading fills both lists together; scheduling and cancelling then walk them,
 * so each depends on the last load. Pausing or quitting schedules, and resuming cancels. A refused
 * request is only logged, and the loop goes on with the next reminder.
 */
#include "game/state/NotificationsManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/NativeRequests.h"
#include "protocol/PluginProtocol.h"

namespace game {

const engine::ClassTable& NotificationsManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("ChangeNotificationsAccordingToLanguage",
                                          &NotificationsManager::ChangeNotificationsAccordingToLanguage)
                                  .Method("CancelAllNotificationsLocaly", &NotificationsManager::CancelAllNotificationsLocaly);
    return table;
}

void NotificationsManager::Start() {
    startNotificationID = kFirstNotificationID;
    // The load must come first: cancelling takes its identifiers from the length of the loaded
    // list.
    ChangeNotificationsAccordingToLanguage();
    // What the last run scheduled is not wanted while the game is open.
    CancelAllNotificationsLocaly();
}

void NotificationsManager::ChangeNotificationsAccordingToLanguage() {
    // Cleared before the load, so a table that cannot be read, or one without the language, leaves
    // no reminders of the previous language behind.
    listOfTimes.clear();
    listOfNotificationTexts.clear();
    const auto document = engine::Resources::LoadXml(kTable);
    if (!document) {
        engine::Log::Warning("The reminder table cannot be read; no reminders are scheduled");
        return;
    }
    const std::string& code = LanguageManager::selectedLanguage;
    for (const engine::XmlNode& language : document->Root().Children("language")) {
        if (language.Attribute("id").value_or("") != code) continue;
        if (!engine::Trim(language.Text()).empty())
            engine::Log::Warning("The reminders of \"" + code + "\" hold bare text between their entries; it is skipped");
        // Counts skipped entries too, so a warning gives the position in the table, while
        // identifiers follow the list. If entry 2 of 3 is skipped, entry 3 gets index 1 and
        // identifier 11223311.
        int entry = 0;
        for (const engine::XmlNode& reminder : language.Children()) {
            ++entry;
            const auto time = reminder.Attribute("time");
            const auto offset = time ? engine::ParseInt(engine::Trim(*time)) : std::nullopt;
            if (!offset) {
                engine::Log::Warning("Reminder " + std::to_string(entry) + " of \"" + code +
                                     "\" has no whole-number time; it is skipped");
                continue;
            }
            // Both lists grow together, after the time has been accepted, because scheduling reads
            // them with one index.
            listOfTimes.push_back(*offset);
            listOfNotificationTexts.push_back(reminder.InnerText());
        }
        // The first block with the matching id is used; a later one with the same id is not read.
        return;
    }
}

void NotificationsManager::SetNottification(int timeOffset, const std::string& /*title*/, const std::string& message,
                                            int id) {
    if (!NativeRequests::Send(protocol::SendNotification,
                              {std::to_string(timeOffset), message, static_cast<std::int32_t>(id)}))
        engine::Log::Warning("Nema native set notif!");
}

void NotificationsManager::CancelNottificationWithID(int id) {
    if (!NativeRequests::Send(protocol::CancelNotification, {static_cast<std::int32_t>(id)}))
        engine::Log::Warning("Nema native cancel notif!");
}

void NotificationsManager::CancelAllNotificationsLocaly() {
    // Three loaded reminders cancel 11223310 to 11223312. An empty list sends nothing.
    for (size_t i = 0; i < listOfTimes.size(); ++i) CancelNottificationWithID(startNotificationID + static_cast<int>(i));
}

void NotificationsManager::ScheduleAll() {
    // The switch is read at the moment of leaving, so a change made during play counts without a
    // reload.
    if (!GlobalVariables::state.settings.notificationsOn) return;
    for (size_t i = 0; i < listOfTimes.size(); ++i)
        SetNottification(listOfTimes[i], "", listOfNotificationTexts[i], startNotificationID + static_cast<int>(i));
}

void NotificationsManager::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleAll();
    else
        CancelAllNotificationsLocaly();
}

void NotificationsManager::OnApplicationQuit() { ScheduleAll(); }

}  // namespace game
