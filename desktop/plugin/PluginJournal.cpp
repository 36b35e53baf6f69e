#include "desktop/plugin/PluginJournal.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace desktop {

void PluginJournal::Append(const std::string& line) {
    lines_.push_back(line);
    if (file_.empty()) return;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    // A journal that cannot be written is a developer aid lost, not a reason to stop: say it once.
    if (!out && !warned_) {
        warned_ = true;
        engine::Log::Warning("Plug-in journal '" + file_.string() + "' cannot be written; keeping it in memory only");
    }
}

}  // namespace desktop
