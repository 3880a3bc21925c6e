// Shot sounds: a noise burst shaped by an envelope and a filter, over a falling low thump.
// Each weapon type has its own length, decay, colour and weight.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/bytes.h"
#include "base/random.h"
#include "scene/levelreaders_items.h"
#include "tools/gamefolder.h"

namespace gamefolder {

namespace {

constexpr int samplerate = 22050;

struct ShotVoice {
    double seconds;       // length of the file
    double decay;         // s, the crack's fall to 1/e
    double taildecay;     // s, the rumble after it
    double tailamount;
    double lowpass;       // one-pole coefficient: small is dark
    double highpass;      // share of the low part taken out: a thin, snappy sound
    double thumphz;       // start pitch of the thump, falling to half
    double thumpamount;
    std::uint32_t seed;
};

// By weapon type: Berettas, Desert Eagle, shotgun, Uzi, AK.
constexpr ShotVoice voices[5] = {
    {0.35, 0.025, 0.09, 0.15, 0.55, 0.2, 160, 0.35, 9101},
    {0.6, 0.06, 0.18, 0.3, 0.32, 0.0, 95, 0.8, 9102},
    {0.9, 0.1, 0.3, 0.45, 0.18, 0.0, 62, 1.0, 9103},
    {0.18, 0.014, 0.04, 0.08, 0.65, 0.45, 200, 0.2, 9104},
    {0.5, 0.045, 0.14, 0.25, 0.38, 0.1, 115, 0.6, 9105},
};

std::vector<double> synthesise(const ShotVoice& v)
{
    const int count = static_cast<int>(v.seconds * samplerate);
    std::vector<double> out(static_cast<std::size_t>(count));
    gamesrand(v.seed);
    double low = 0.0, phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / samplerate;
        const double attack = std::min(1.0, t / 0.0015);
        const double envelope = attack * (std::exp(-t / v.decay) + v.tailamount * std::exp(-t / v.taildecay));
        const double white = static_cast<double>(gamerand()) / (gamerandmax / 2.0) - 1.0;
        low += v.lowpass * (white - low);
        const double noise = low - v.highpass * low + v.highpass * (white - low);
        const double pitch = v.thumphz * (0.5 + 0.5 * std::exp(-t / 0.05));
        phase += 2 * std::numbers::pi * pitch / samplerate;
        const double thump = v.thumpamount * std::sin(phase) * std::exp(-t / (v.decay * 2.5));
        // A short fade at the end so the file does not stop on a click.
        const double fade = std::min(1.0, (v.seconds - t) / 0.02);
        out[static_cast<std::size_t>(i)] = (noise * envelope + thump * attack) * fade;
    }
    double peak = 0.0;
    for (double s : out)
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0)
        for (double& s : out)
            s *= 0.9 / peak;
    return out;
}

std::vector<std::uint8_t> wavefile(const std::vector<double>& samples)
{
    const std::uint32_t databytes = static_cast<std::uint32_t>(samples.size() * 2);
    ByteWriter out;
    out.bytes("RIFF", 4);
    out.u32(36 + databytes);
    out.bytes("WAVE", 4);
    out.bytes("fmt ", 4);
    out.u32(16);
    out.u16(1); // PCM
    out.u16(1); // mono
    out.u32(samplerate);
    out.u32(samplerate * 2); // bytes a second
    out.u16(2);              // bytes a frame
    out.u16(16);             // bits a sample
    out.bytes("data", 4);
    out.u32(databytes);
    for (double s : samples)
        out.i16(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    return std::move(out.data());
}

} // namespace

GameFile shotsound(int weapontype)
{
    const int type = std::clamp(weapontype, 0, 4);
    return {weaponshotsound(type), wavefile(synthesise(voices[type]))};
}

} // namespace gamefolder
