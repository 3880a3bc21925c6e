#include "shell/gameconfig.h"

#include "base/bytes.h"
#include "platform/platform.h"

#include <algorithm>
#include <filesystem>
#include <vector>

CGameConfig gameconfig;

std::string gameconfigpath(const std::string& gamefolder)
{
    return (std::filesystem::path(gamefolder) / "gamcfg.cfg").string();
}

bool CGameConfig::loadorcreate(const std::string& gamefolder)
{
    *this = CGameConfig();
    const std::string path = gameconfigpath(gamefolder);
    std::vector<std::uint8_t> bytes;
    if (readwholefile(path, bytes)) {
        // A short file keeps the defaults of the fields it lacks; a field cut off
        // part way is not taken, so no value is half file and half default.
        ByteReader reader(bytes);
        std::int32_t* fields[] = {&screenwidth, &screenheight, &reserved, &volume};
        for (std::int32_t* field : fields) {
            std::int32_t value = 0;
            if (!reader.i32(value))
                break;
            *field = value;
        }
        // A size the window cannot have would end the start-up; any positive size is
        // kept, since the player may have set one the Options panel does not offer.
        if (screenwidth <= 0 || screenheight <= 0) {
            screenwidth = defaultwidth;
            screenheight = defaultheight;
        }
        volume = std::clamp(volume, 0, 100);
        return true;
    }
    if (save(gamefolder))
        return true;
    platform::messagebox("ERROR", "Cannot create game configuration file.", platform::BoxIcon::error);
    return false;
}

bool CGameConfig::save(const std::string& gamefolder) const
{
    ByteWriter writer;
    writer.i32(screenwidth);
    writer.i32(screenheight);
    writer.i32(reserved);
    writer.i32(volume);
    return writefileatomic(gameconfigpath(gamefolder), writer.data());
}
