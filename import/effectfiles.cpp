/*
 * Reads the text files of effects: muzzle lights, particle emitters and billboards. The emitter
 * and billboard loaders both take a count and let readbillboardblock fill one billboard at a time
 * from the same stream, so the order of the reads is the order of the lines in the file. One work
 * integer is handed through a whole file and carries its last value from block to block. After a
 * counted list, countedall looks for surplus records in a strict import, and billboards that
 * cannot be drawn are dropped at the end.
 */
#include <cmath>

#include "import/itemimport.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view stop = "NONE";
constexpr const char* billboardtag = "MODEL-BILLBOARD";

// A switch through the file's work integer: 1 when it is not 0.
std::uint8_t readswitch(TextStream& file, std::string_view keyword, std::int32_t& work)
{
    // When nothing scans, the last integer read through work decides: after a *FADETIME of 500, a
    // missing *HASANIMPATH would come out as 1.
    readkeyword(file, keyword, stop, "%d", work);
    return work != 0 ? 1 : 0;
}

// An integer read straight into an unsigned member, which keeps its value when nothing scans.
void readunsigned(TextStream& file, std::string_view keyword, std::uint32_t& member)
{
    // Starting from the member is what keeps its value. A negative number wraps on the way back,
    // so -1 is stored as 4294967295.
    std::int32_t value = static_cast<std::int32_t>(member);
    readkeyword(file, keyword, stop, "%d", value);
    member = static_cast<std::uint32_t>(value);
}

void readpoint(TextStream& file, std::string_view keyword, CVector3f& point)
{
    readkeyword(file, keyword, stop, "%f\t%f\t%f", point.x, point.y, point.z);
}

// A count line of records of `recordbytes` each, with or without the caller's guard; a
// refused count reads nothing.
std::int32_t readguardedcount(TextStream& file, std::string_view keyword, const CountGuard* guard,
                              std::size_t recordbytes)
{
    std::int32_t count = 0;
    if (guard) {
        if (readcount(file, keyword, stop, guard->limit, guard->member, count, recordbytes))
            return count;
        file.markfaulted(); // told: the records it would have counted are not refused again
        return 0;
    }
    readkeyword(file, keyword, stop, "%d", count);
    // The result is not needed here, because unguardedcount turns a negative count into 0 in any
    // case.
    strictcheck(file, count >= 0, std::string(keyword) + " " + std::to_string(count) + " is no count");
    return unguardedcount(count, file, recordbytes);
}

// In a strict import: no `keyword` line, the start of one more record, before `endword` once
// `count` were read.
void countedall(TextStream& file, std::string_view keyword, std::string_view endword, std::string_view countkeyword,
                std::int32_t count)
{
    if (!strictimport())
        return;
    // The search moves the stream, so the place is kept and restored; otherwise the caller's next
    // read would start beyond the lines it wants.
    const std::size_t mark = file.position();
    const bool more = findkeyword(file, false, keyword, endword);
    file.seek(mark);
    strictcheck(file, !more,
                std::string(countkeyword) + " " + std::to_string(count) + " where the file holds more " +
                    std::string(keyword) + " records");
}

} // namespace

// The text between the tag and the next '-': with the tag "FILE_", "A-FILE_spark-B" gives "spark".
// Without a '-' the rest of the text is taken, and without the tag the result is empty.
std::string tagfilename(std::string_view text, std::string_view tag)
{
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(at + tag.size());
    return std::string(rest.substr(0, rest.find('-')));
}

// Whether the keyword was found is not reported; the word starts empty, and that is what the
// caller gets when nothing scans.
std::string readwordvalue(TextStream& file, std::string_view keyword, std::string_view stopword)
{
    std::string word;
    findkeyword(file, false, keyword, stopword);
    scanformat(file, "%s", {ScanTarget(word, TextStream::wordlimit)});
    return word;
}

std::int32_t unguardedcount(std::int32_t count, const TextStream& file, std::size_t recordbytes)
{
    // A record takes at least one byte of text, so a count above the bytes left cannot be true:
    // 5000 with 1200 bytes left gives 0, not 1200. The sign is tested first, as the cast would
    // make a negative count huge.
    if (count < 0 || static_cast<std::size_t>(count) > file.bytesleft())
        return 0;
    ImportBudget* budget = activeimportbudget();
    // Outside an import with a budget there is nothing to ask. The product is formed in 64 bits,
    // so that a large count does not wrap where size_t is narrower.
    if (budget && !budget->take(static_cast<std::uint64_t>(count) * recordbytes))
        return 0;
    return count;
}

void loadmuzzlelightfile(TextStream& file, CWeaponProperties::CMuzzleDynLight& light)
{
    // The member is a float but the file holds an integer. It is written back only when a number
    // was scanned, so a default with a fraction is not cut by the round trip.
    std::int32_t lifetime = static_cast<std::int32_t>(light.lifetime);
    if (readkeyword(file, "*TIMETOLIVE", stop, "%d", lifetime) == 1)
        light.lifetime = static_cast<float>(lifetime);
    readkeyword(file, "*MAXDIST", stop, "%f", light.range);
    readkeyword(file, "*CONST_ATT", stop, "%f", light.constantattenuation);
    readkeyword(file, "*LINEAR_ATT", stop, "%f", light.linearattenuation);
    readkeyword(file, "*QUAD_ATT", stop, "%f", light.quadraticattenuation);
    readpoint(file, "*LIGHT_COLOR", light.color);
}

// Emitter templates come without a texture guard and billboard files with one; this decides how
// the texture count is checked. The caller owns work, so its value outlives the block.
void readbillboardblock(TextStream& file, CBillBoard& b, TextureTarget textures, std::int32_t& work,
                        const CountGuard* textureguard)
{
    b.fade = readswitch(file, "*FADE", work);
    readkeyword(file, "*FADETIME", stop, "%d", work);
    b.fadetime = static_cast<std::uint32_t>(work);
    readkeyword(file, "*W", stop, "%f", b.width);
    readkeyword(file, "*L", stop, "%f", b.length);
    b.haspath = readswitch(file, "*HASANIMPATH", work);
    b.hasconstraintaxis = readswitch(file, "*HASCONSTRAINTAXIS", work);
    b.widthanim = readswitch(file, "*HASWANIM", work);
    b.lengthanim = readswitch(file, "*HASLANIM", work);
    b.isstrip = readswitch(file, "*ISPOLYLINE_QSTRIPS", work);

    // The points are read whenever the count says so, whatever isstrip holds.
    const std::int32_t points = readguardedcount(file, "*POLYLINE_QSTRIPS_COUNT", nullptr, sizeof(CVector3f));
    for (std::int32_t i = 0; i < points; ++i)
        readpoint(file, "*POINT", b.polylinepoints_vec.emplace_back());
    // *ANIMATE_MATRIX is the line after the points, so the look ahead stays inside this block.
    countedall(file, "*POINT", "*ANIMATE_MATRIX", "*POLYLINE_QSTRIPS_COUNT", points);

    b.animatematrix = readswitch(file, "*ANIMATE_MATRIX", work);
    b.animatetextures = readswitch(file, "*ANIMATE_TEXTURES", work);
    readkeyword(file, "*PATHDISPL_FRAC", stop, "%f", b.pathdisplfrac);
    readunsigned(file, "*PATHTHRESHTIME", b.pathinterval);
    b.pathupdown = readswitch(file, "*PATHMOVEUPDOWN", work);
    readkeyword(file, "*MAX_W", stop, "%f", b.maxwidth);
    readkeyword(file, "*MAX_L", stop, "%f", b.maxlength);
    readkeyword(file, "*QSTRIPWIDTH", stop, "%f", b.qstripwidth);
    readkeyword(file, "*SCALE", stop, "%f", b.scale);
    readkeyword(file, "*ROTANGLE", stop, "%f", b.rotstep);
    readkeyword(file, "*TRANSL_AMOUNT_X", stop, "%f", b.translstepx);
    readkeyword(file, "*TRANSL_AMOUNT_Y", stop, "%f", b.translstepy);
    readunsigned(file, "*TIMETOLIVE", b.timetolive);
    readunsigned(file, "*UPDATE_MATRIX_THRESHTIME", b.matrixinterval);
    readunsigned(file, "*UPDATE_TEXTURES_THRESHTIME", b.textureinterval);

    const std::int32_t count = readguardedcount(file, "*TEXTURES_COUNT", textureguard, sizeof(std::uint32_t));
    if (textureguard)
        b.texture_ids_vec.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string path = readwordvalue(file, "*FILE", stop);
        // One id per *FILE line in file order, repeated paths included, so positions in the list
        // match the lines.
        b.texture_ids_vec.push_back(findorloadtexture(textures.table, textures.lookup, path, billboardtag));
    }
    countedall(file, "*FILE", "*P0", "*TEXTURES_COUNT", count);

    // Read into a local so that basepos changes only when at least one number was scanned. Of the
    // vectors in this block only this one goes through maxtogl; the path, the axes and the strip
    // points are stored as read.
    CVector3f start;
    if (readkeyword(file, "*P0", stop, "%f\t%f\t%f", start.x, start.y, start.z) > 0)
        b.basepos = maxtogl(start);
    readpoint(file, "*ANIMPATH", b.pathvector);
    readpoint(file, "*CONSTRAINTAXIS", b.constraintaxis);
    readpoint(file, "*ROTAXIS", b.rotaxis);
    readkeyword(file, "*COLORANDALPHA", stop, "%f\t%f\t%f\t%f", b.color.x, b.color.y, b.color.z, b.color.w);
}

void loademitterfile(TextStream& file, CParticleEmitterManager& emitters, TextureTarget textures,
                     const CountGuard* emitterguard)
{
    std::int32_t work = 0;
    const std::int32_t count = readguardedcount(file, "*PARTICLEEMITTERS_COUNT", emitterguard, sizeof(CParticleEmitter));
    // New emitters go behind those already in the manager, so the room asked for includes them.
    if (emitterguard)
        emitters.particleemitter_vec.reserve(emitters.particleemitter_vec.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        CParticleEmitter& emitter = emitters.particleemitter_vec.emplace_back();
        readunsigned(file, "*GESTATIONPERIOD", emitter.interval);
        const std::int32_t billboards = readguardedcount(file, "*EMITTERBILLBOARDS_COUNT", nullptr, sizeof(CBillBoard));
        for (std::int32_t k = 0; k < billboards; ++k)
            readbillboardblock(file, emitter.emitterbillboards.emplace_back(), textures, work, nullptr);
        // *FADE opens a billboard block. The look ahead ends at the next *GESTATIONPERIOD, so the
        // billboards of the following emitter are not taken for surplus ones of this emitter.
        countedall(file, "*FADE", "*GESTATIONPERIOD", "*EMITTERBILLBOARDS_COUNT", billboards);
        // An emitter left without templates still keeps its place in the turn order.
        dropundrawablebillboards(emitter.emitterbillboards);
    }
    countedall(file, "*GESTATIONPERIOD", stop, "*PARTICLEEMITTERS_COUNT", count);
}

// Both guards are references here, so the billboard count and the texture counts are checked
// against the caller's limits.
void loadbillboardfile(TextStream& file, CBillBoardsManager& billboards, TextureTarget textures,
                       const CountGuard& billboardguard, const CountGuard& textureguard)
{
    std::int32_t work = 0;
    std::vector<CBillBoard>& list = billboards.billboards_vec;
    const std::int32_t count = readguardedcount(file, "*BILLBOARDS_COUNT", &billboardguard, sizeof(CBillBoard));
    list.reserve(list.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        readbillboardblock(file, list.emplace_back(), textures, work, &textureguard);
    // No other kind of record follows the billboards, so the look ahead has no nearer end word
    // than the general one.
    countedall(file, "*FADE", stop, "*BILLBOARDS_COUNT", count);
    // The update and the drawing would read past the lists of the others every frame.
    dropundrawablebillboards(list);
}
