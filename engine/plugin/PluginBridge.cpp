/*
 * Puts each plug-in request through the same steps: Guarded runs the DoCall or DoCallBool override
 * and turns an exception into a failure, then Reported logs any failure and hands the result back.
 * Current reads the installed pointer from InstalledServices on each use, so Install takes effect
 * with the next lookup.
 */
#include "engine/plugin/PluginBridge.h"

#include <exception>

#include "engine/core/InstalledServices.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

class AbsentPlugin final : public PluginBridge {
protected:
    PluginResult DoCall(const std::string&, const PluginArgs&) override {
        return PluginResult::Failure("no plug-in is installed");
    }
    PluginResult DoCallBool(const std::string&) override { return PluginResult::Failure("no plug-in is installed"); }
};

PluginResult Reported(std::string_view request, PluginResult result) {
    if (!result.ok()) Log::Warning("Plug-in request " + std::string(request) + " failed: " + result.error());
    return result;
}

// The plug-in is foreign code: an exception from it is a failed request, not a crash.
template <class F>
PluginResult Guarded(F&& call) {
    try {
        return call();
    } catch (const std::exception& e) {
        return PluginResult::Failure(std::string("exception in the plug-in: ") + e.what());
    } catch (...) {
        return PluginResult::Failure("unknown exception in the plug-in");
    }
}

}  // namespace

PluginResult PluginBridge::Call(std::string_view method, const PluginArgs& args) {
    const std::string name(method);
    return Reported(DescribeRequest(method, args), Guarded([&] { return DoCall(name, args); }));
}

PluginResult PluginBridge::CallBoolResult(std::string_view method) {
    const std::string name(method);
    PluginResult result = Guarded([&] { return DoCallBool(name); });
    // Tests whether an answer is present, not what it is: an answer of false stays a success. The
    // change comes before Reported, so a missing answer is logged like any other failure.
    if (result.ok() && !result.value()) result = PluginResult::Failure("the request returned no boolean");
    return Reported(DescribeRequest(method, {}), std::move(result));
}

std::optional<bool> PluginBridge::CallBool(std::string_view method) { return CallBoolResult(method).value(); }

PluginBridge& PluginBridge::Current() {
    // Static, so the returned reference stays valid after this function ends.
    static AbsentPlugin absent;
    PluginBridge* installed = InstalledServices::Current().plugin;
    return installed ? *installed : absent;
}

void PluginBridge::Install(PluginBridge* bridge) { InstalledServices::Current().plugin = bridge; }

}  // namespace engine
