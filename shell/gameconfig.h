#pragma once
#include <cstdint>
#include <string>

// The in-memory mirror of "gamcfg.cfg": four little-endian signed 32-bit integers.
class CGameConfig {
public:
    static constexpr std::int32_t defaultwidth = 800;
    static constexpr std::int32_t defaultheight = 600;
    static constexpr std::int32_t defaultreserved = 50;
    static constexpr std::int32_t defaultvolume = 50;

    std::int32_t screenwidth = defaultwidth;
    std::int32_t screenheight = defaultheight;
    std::int32_t reserved = defaultreserved; // written to the file, never read
    std::int32_t volume = defaultvolume;     // wave volume in percent

    // Start of the run: the defaults, then "gamcfg.cfg" in `gamefolder` read over them,
    // or created with the defaults when it cannot be read. When it can be neither read
    // nor created, shows "Cannot create game configuration file." and returns false
    // (the caller then ends the program); the defaults stay in place.
    bool loadorcreate(const std::string& gamefolder = "");

    // Rewrites the whole file from this record (the Options panel's save).
    // False, with the old file left as it was, when it cannot be written.
    bool save(const std::string& gamefolder = "") const;
};

// "gamcfg.cfg" inside `gamefolder` (the working directory when empty).
std::string gameconfigpath(const std::string& gamefolder);

extern CGameConfig gameconfig;
