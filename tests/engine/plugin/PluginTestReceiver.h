/*
 * Gives plug-in tests something to deliver messages to and a record of what arrived.
 * BuildReceivers puts a PluginReceiver on each of three named objects; a message is looked up by
 * method name in the class table, and the method it finds writes one line to Inbox. Inbox is
 * shared by the whole test process, so a test has to call Clear before it relies on the contents.
 * RegulateMusic also changes the time scale, which is engine-wide state.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace plugin_tests {

// Every plug-in message a receiver got, as "<object>.<method>:<text>", with the frame it came in.
class Inbox {
public:
    struct Entry {
        int frame;
        std::string line;
    };
    static std::vector<Entry>& entries() {
        // Created at the first call and kept until the process ends. Since the function is inline,
        // test files that include this header share one vector.
        static std::vector<Entry> e;
        return e;
    }
    static void Clear() { entries().clear(); }
    // Drops the frame numbers so that a test can compare content and order in one go; tests that
    // care about timing read entries() instead.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& e : entries()) out.push_back(e.line);
        return out;
    }
};

// Stands in for the game's receivers of plug-in messages (the ad bridge, GlobalVariables, the
// splash). Like the ad bridge, "off" freezes game time and "on" lets it run again.
class PluginReceiver : public engine::Component {
public:
    // Declares the StaticTable that is defined below the class.
    ENGINE_CLASS_TABLE()

#define PLUGIN_TEST_RECEIVE(Method) \
    void Method(const std::string& text) { Note(#Method, text); }
    PLUGIN_TEST_RECEIVE(VideoRewardStatus)
    PLUGIN_TEST_RECEIVE(InterstitialStatus)
    PLUGIN_TEST_RECEIVE(VumbleStatus)
    PLUGIN_TEST_RECEIVE(SetStartInterstitialAvailability)
    PLUGIN_TEST_RECEIVE(OnCMSReady)
    PLUGIN_TEST_RECEIVE(BannerStatus)
    PLUGIN_TEST_RECEIVE(ADstatus)
    PLUGIN_TEST_RECEIVE(SetNativePlacementID)
    PLUGIN_TEST_RECEIVE(SetAndroidStore)
    PLUGIN_TEST_RECEIVE(SetVersionCode)
    PLUGIN_TEST_RECEIVE(SetAdMobAppId)
    PLUGIN_TEST_RECEIVE(DisableLog)
    PLUGIN_TEST_RECEIVE(LoadSceneSetFakeLoading)
#undef PLUGIN_TEST_RECEIVE

    void RegulateMusic(const std::string& text) {
        // Noted before the time scale changes, and also for texts other than "off" and "on", which
        // leave the scale as it is.
        Note("RegulateMusic", text);
        if (text == "off") engine::Time::SetTimeScale(0);
        if (text == "on") engine::Time::SetTimeScale(1);
    }

private:
    void Note(const char* method, const std::string& text) {
        // The object's name comes first because the three receivers share this class: "12" sent to
        // KestrovaCMS by SetStartInterstitialAvailability reads
        // "KestrovaCMS.SetStartInterstitialAvailability:12".
        Inbox::entries().push_back({engine::Time::frameCount(), name() + "." + method + ":" + text});
    }
};

// The macro in the class only defines methods; a new one must be listed here too before it can be
// found by name. The table extends Component's, so inherited entries stay reachable, and it is
// built once, at the first call.
inline const engine::ClassTable& PluginReceiver::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("VideoRewardStatus", &PluginReceiver::VideoRewardStatus)
                                  .Method("InterstitialStatus", &PluginReceiver::InterstitialStatus)
                                  .Method("VumbleStatus", &PluginReceiver::VumbleStatus)
                                  .Method("RegulateMusic", &PluginReceiver::RegulateMusic)
                                  .Method("SetStartInterstitialAvailability",
                                          &PluginReceiver::SetStartInterstitialAvailability)
                                  .Method("OnCMSReady", &PluginReceiver::OnCMSReady)
                                  .Method("BannerStatus", &PluginReceiver::BannerStatus)
                                  .Method("ADstatus", &PluginReceiver::ADstatus)
                                  .Method("SetNativePlacementID", &PluginReceiver::SetNativePlacementID)
                                  .Method("SetAndroidStore", &PluginReceiver::SetAndroidStore)
                                  .Method("SetVersionCode", &PluginReceiver::SetVersionCode)
                                  .Method("SetAdMobAppId", &PluginReceiver::SetAdMobAppId)
                                  .Method("DisableLog", &PluginReceiver::DisableLog)
                                  .Method("LoadSceneSetFakeLoading", &PluginReceiver::LoadSceneSetFakeLoading);
    return table;
}

// The receivers' objects under the names the plug-in addresses.
inline void BuildReceivers(engine::Scene& scene) {
    for (const char* name : {"KestrovaCMS", "GlobalVariables", "Preload"})
        scene.CreateObject(name)->AddComponent<PluginReceiver>();
}

}  // namespace plugin_tests
