#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "anim/animotions.h"
#include "import/animmodelloader.h"
#include "import/textscan.h"

namespace {

// The rules file is read word by word and line by line; each value line is a label word
// and a value. Words are read whole and cut to the longest kept; lines are finished whole.
class RulesReader {
public:
    explicit RulesReader(TextStream& file) : file_(file) {}

    // The rest of the current line, through its end.
    void finishline() { file_.skipline(std::string::npos); }
    // A whole line that holds nothing the reader wants.
    void skippedline() { file_.skipline(std::string::npos); }

    // A count of records of `recordbytes` each: 0 before the read, then its guard
    // (`signedcount`: a negative count is no count and shows nothing). False after the box:
    // the read ends.
    bool count(std::uint32_t limit, const std::string& member, std::int32_t& n, std::size_t recordbytes,
               bool signedcount = false)
    {
        n = 0;
        value(n);
        if (signedcount && n < 0)
            return true;
        return checkcount(n, limit, file_.bytesleft(), member, recordbytes);
    }
    // One value after its label; a failed read leaves `out`.
    void value(std::int32_t& out)
    {
        std::string label;
        scanformat(file_, "%s%d", {ScanTarget(label, std::string::npos), ScanTarget(out)});
    }
    // The single values share one integer that is never cleared: a failed read repeats the
    // last value stored there.
    std::int32_t single()
    {
        value(single_);
        return single_;
    }
    std::uint8_t flag() { return single() != 0 ? 1 : 0; }
    // One word into a cleared buffer (empty when the read fails).
    std::string word(bool afterlabel)
    {
        std::string label, w;
        if (afterlabel)
            scanformat(file_, "%s%s", {ScanTarget(label, std::string::npos), ScanTarget(w, std::string::npos)});
        else
            scanformat(file_, "%s", {ScanTarget(w, std::string::npos)});
        if (w.size() > TextStream::wordlimit)
            w.resize(TextStream::wordlimit);
        return w;
    }
    // A motion name into a rule target; a name the table holds leaves its posture class in
    // the shared integer.
    void target(std::int32_t& id) { animotionnameid(word(false).c_str(), id, single_); }

private:
    TextStream& file_;
    std::int32_t single_ = 0;
};

bool readrule(RulesReader& in, CPressedKeysSettings& rule)
{
    in.finishline();
    in.target(rule.instepanimoid);
    in.finishline();
    in.target(rule.legsanimoid);
    in.finishline();
    std::int32_t keys = 0;
    if (!in.count(178956970, "pressedkeyssettings_ptr_tmp->pressedkeys_vec", keys, sizeof(std::string), true))
        return false;
    rule.pressedkeys_vec.reserve(static_cast<std::size_t>(std::max(keys, 0)));
    for (std::int32_t k = 0; k < keys; ++k) {
        in.finishline();
        rule.pressedkeys_vec.push_back(in.word(false));
    }
    in.finishline();
    in.skippedline();
    std::int32_t tests = 0;
    if (!in.count(536870911, "pressedkeyssettings_ptr_tmp->colltestconfigdata_vec", tests,
                  sizeof(CPressedKeysSettings::CCollTestConfigData)))
        return false;
    rule.colltestconfigdata_vec.reserve(static_cast<std::size_t>(tests));
    for (std::int32_t k = 0; k < tests; ++k) {
        in.finishline();
        CPressedKeysSettings::CCollTestConfigData& test = rule.colltestconfigdata_vec.emplace_back();
        test.index = in.single();
        in.finishline();
        test.value = in.flag();
    }
    in.finishline();
    in.skippedline();
    std::int32_t calls = 0;
    if (!in.count(1073741823, "pressedkeyssettings_ptr_tmp->funccalls_vec", calls, sizeof(std::int32_t)))
        return false;
    rule.funccalls_vec.reserve(static_cast<std::size_t>(calls));
    for (std::int32_t k = 0; k < calls; ++k) {
        in.finishline();
        rule.funccalls_vec.push_back(in.single());
    }
    in.finishline();
    in.skippedline();
    rule.immediate = in.flag();
    in.finishline();
    rule.enabled = in.flag();
    in.finishline();
    rule.needsinstep = in.flag();
    return true;
}

// Reads the records; ends early after a count guard's box, keeping what was read.
void readrules(TextStream& file, std::vector<CAnimotion_Data>& records)
{
    RulesReader in(file);
    std::int32_t motions = 0;
    if (!in.count(107374182, "arganimmodel.animodata_vec", motions, sizeof(CAnimotion_Data)))
        return;
    records.reserve(static_cast<std::size_t>(motions));
    for (std::int32_t m = 0; m < motions; ++m) {
        in.finishline();
        in.skippedline();
        CAnimotion_Data& record = records.emplace_back();
        animotionnameid(in.word(true).c_str(), record.animoid, record.posture);
        in.finishline();
        record.turnallowed = in.flag();
        in.finishline();
        std::int32_t rules = 0;
        if (!in.count(44739242, "animodata_ptr_tmp->pressedkeyssettings_vec", rules,
                      sizeof(CPressedKeysSettings)))
            return;
        record.pressedkeyssettings_vec.reserve(static_cast<std::size_t>(rules));
        for (std::int32_t r = 0; r < rules; ++r) {
            if (!readrule(in, record.pressedkeyssettings_vec.emplace_back()))
                return;
        }
    }
    // Records after the last one counted would be left out.
    if (strictimport()) {
        const std::size_t mark = file.position();
        file.skipline(std::string::npos);
        const std::string more = file.peekword(TextStream::wordlimit);
        file.seek(mark);
        strictcheck(file, more.empty(), "the file declares " + std::to_string(motions) + " motions and holds more (\"" +
                                            more + "\")");
    }
}

// Each rule's targets: the walk overwrites until both have matched, so a repeated id
// leaves the target that matched first on its last match before the stop.
void linktargets(std::vector<CAnimotion_Data>& records)
{
    for (CAnimotion_Data& record : records) {
        for (CPressedKeysSettings& rule : record.pressedkeyssettings_vec) {
            bool instep = false, legs = false;
            for (std::size_t j = 0; j < records.size() && !(instep && legs); ++j) {
                if (records[j].animoid == rule.instepanimoid) {
                    rule.instepanimodata_index = static_cast<std::int32_t>(j);
                    instep = true;
                }
                if (records[j].animoid == rule.legsanimoid) {
                    rule.legsanimodata_index = static_cast<std::int32_t>(j);
                    legs = true;
                }
            }
        }
    }
}

} // namespace

void CAnimModelLoader::loadanimodata(const char* path, CAnimModel& target)
{
    if (path == nullptr)
        return;
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened)
        return;
    readrules(*opened, target.animodata_vec);
    linktargets(target.animodata_vec);
    for (std::size_t i = target.animodata_vec.size(); i-- > 0;) {
        if (target.animodata_vec[i].animoid == ST_STAND) {
            target.curanimodata_index = static_cast<std::int32_t>(i);
            break;
        }
    }
}
