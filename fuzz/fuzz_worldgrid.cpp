// The world grid file ("world.gbn"): any bytes decoded; a grid that is taken must come
// back through its writer and reader the same.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "scene/worldgridfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    CWorldGrid grid;
    if (!decodeworldgrid(bytes, grid))
        return 0;
    const std::vector<std::uint8_t> again = encodeworldgrid(grid);
    fuzzsupport::require(again.size() == worldgbnfilesize(grid), "the grid's file size is not what it writes");
    CWorldGrid reread;
    fuzzsupport::require(decodeworldgrid(again, reread), "a grid that was read does not read back");
    fuzzsupport::require(encodeworldgrid(reread) == again, "a grid changes on its way through the file");
    return 0;
}
