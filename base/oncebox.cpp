#include "base/oncebox.h"

#include <set>
#include <utility>

#include "platform/platform.h"

namespace {

std::set<std::pair<std::string, std::string>>& shownboxes()
{
    static std::set<std::pair<std::string, std::string>> shown;
    return shown;
}

} // namespace

void showboxonce(const std::string& caption, const std::string& text)
{
    if (shownboxes().emplace(caption, text).second)
        platform::messagebox(caption, text, platform::BoxIcon::error);
    else
        platform::logmessage(caption, text + " (repeated)");
}

void forgetshownboxes() { shownboxes().clear(); }
