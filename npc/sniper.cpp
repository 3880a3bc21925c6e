/*
 * Converts sniper zones from and to level-file bytes; both functions must keep the same field
 * order.
 */
#include "npc/sniper.h"

bool readsnipebox(ByteReader& reader, CSnipeBox& zone) {
    readbox(reader, zone.box);
    reader.u32(zone.sniper.damage);
    reader.u32(zone.sniper.interval);
    reader.u32(zone.sniper.lastshottime);
    // This one check covers all the reads above.
    return reader.ok();
}

void writesnipebox(ByteWriter& writer, const CSnipeBox& zone) {
    writebox(writer, zone.box);
    writer.u32(zone.sniper.damage);
    writer.u32(zone.sniper.interval);
    writer.u32(zone.sniper.lastshottime);
}
