// Sounds are synthesised (chimes, pops, sweeps, a short music loop), written as WAV and
// encoded to MP3 by the `lame` command, started with an argument vector (no shell).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/Stages.h"

// Mixes the game's sounds into mono float buffers, saves each as a 16-bit WAV and has an external
// encoder process turn it into an MP3. The voices (struck, held, noise, glide) only add samples to
// a Track, so they can be layered in whatever order; finish scales the sum and must come after the
// last voice. generateSounds holds the table of recipes, renders them one after another and starts
// one encoder per WAV without waiting, so the encoders overlap. A second loop collects them, and
// one failure ends the stage with an exception.
extern char** environ;

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Samples per second for the buffers and the WAV header alike. Times in seconds become sample
// indices by multiplying with it and dropping the fraction.
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// One mono channel of fixed length, silent at first. Values may pass 1.0 while voices pile up;
// finish brings them back before writeWav clamps.
struct Track {
    std::vector<float> s;
    explicit Track(double seconds) : s(size_t(seconds * kRate), 0.f) {}
    size_t n() const { return s.size(); }
};

// Equal temperament with note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880 and
// 57 gives 220.
double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A struck tone: partials with their own decays, a soft attack.
void bell(Track& t, double start, double freq, double amp, double decay, double brightness = 0.5,
          double attack = 0.004) {
    const double partials[][2] = {{1, 1}, {2, 0.45}, {3, 0.22}, {4.2, 0.12}, {5.4, 0.06}};
    size_t i0 = size_t(start * kRate);
    // Six decay constants leave the fundamental at e^-6, about 0.25% of its level, so little is
    // lost by stopping there. The loop also stops at the end of the track, so a recipe has to
    // leave enough tail.
    size_t len = size_t((decay * 6 + attack) * kRate);
    for (size_t i = 0; i < len && i0 + i < t.n(); ++i) {
        double time = double(i) / kRate;
        double env = std::min(1.0, time / attack);
        double v = 0;
        for (int p = 0; p < 5; ++p) {
            double a = partials[p][1] * (p == 0 ? 1 : brightness);
            // Higher partials die sooner: with decay 0.09 the fundamental's time constant is 0.09
            // s and the fifth partial's is 0.09 / 3.4, about 0.026 s.
            v +=
                a * std::sin(kTau * freq * partials[p][0] * time) * std::exp(-time / (decay / (1 + p * 0.6)));
        }
        t.s[i0 + i] += float(amp * env * v);
    }
}

// A held tone with attack and release (pads, fanfares).
void tone(Track& t, double start, double dur, double freq, double amp, double attack, double release,
          double detune = 0.0, bool wrap = false) {
    size_t i0 = size_t(start * kRate);
    // dur includes the attack, while the release comes on top of it.
    size_t len = size_t((dur + release) * kRate);
    for (size_t i = 0; i < len; ++i) {
        size_t at = i0 + i;
        if (at >= t.n()) {
            if (!wrap)
                break;
            // Carries the rest of the note to the start of the track. In the 8 s loop a chord
            // starting at 6.0 s sounds for 1.8 + 0.6 = 2.4 s, so its last 0.4 s land at the
            // beginning.
            at %= t.n();
        }
        double time = double(i) / kRate;
        double env = std::min(1.0, time / attack);
        if (time > dur)
            env *= std::max(0.0, 1.0 - (time - dur) / release);
        // The three sines reach at most 1 + 0.3 + 0.5 = 1.8, so the division below keeps a single
        // note within amp. The detuned copy drifts against the first sine: 0.004 at 440 Hz beats
        // about 1.8 times a second.
        double v = std::sin(kTau * freq * time) + 0.3 * std::sin(kTau * freq * 2 * time) +
                   0.5 * std::sin(kTau * freq * (1 + detune) * time);
        t.s[at] += float(amp * env * v / 1.8);
    }
}

// Filtered noise burst; `cutoff` in Hz as a function of time.
void noise(Track& t, double start, double dur, double amp, const std::function<double(double)>& cutoff,
           bool highpass, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    size_t i0 = size_t(start * kRate);
    size_t len = size_t(dur * kRate);
    double y = 0;
    for (size_t i = 0; i < len && i0 + i < t.n(); ++i) {
        double time = double(i) / kRate;
        // One-pole low-pass coefficient, worked out again for each sample because the cutoff may
        // move. At 3500 Hz it is 1 - e^-0.499, about 0.39, so y closes 39% of its gap to the input
        // per sample.
        double a = 1 - std::exp(-kTau * cutoff(time) / kRate);
        double x = u(rng);
        y += a * (x - y);
        // What the low-pass leaves out is the high-pass result, so one filter state serves both.
        double v = highpass ? x - y : y;
        double env = std::min(1.0, time / 0.003) * std::pow(1.0 - time / dur, 2);
        t.s[i0 + i] += float(amp * env * v);
    }
}

// A pitch glide with an exponential fade (pops, clicks, sweeps).
void glide(Track& t, double start, double dur, double f0, double f1, double amp, double attack = 0.002) {
    size_t i0 = size_t(start * kRate);
    size_t len = size_t(dur * kRate);
    double phase = 0;
    for (size_t i = 0; i < len && i0 + i < t.n(); ++i) {
        double time = double(i) / kRate;
        // Pitch moves by equal ratios, not equal hertz: 1700 to 800 passes about 1166 Hz halfway.
        // Both ends must be above zero.
        double f = f0 * std::pow(f1 / f0, time / dur);
        // The phase is summed step by step because, with a moving pitch, frequency times time
        // would give the wrong momentary pitch.
        phase += kTau * f / kRate;
        double env = std::min(1.0, time / attack) * std::pow(1.0 - time / dur, 1.6);
        t.s[i0 + i] += float(amp * env * std::sin(phase));
    }
}

// Normalises to `peak` and fades both ends so nothing clicks.
void finish(Track& t, double peak, double fadeIn = 0.002, double fadeOut = 0.012) {
    float m = 0;
    for (float v : t.s)
        m = std::max(m, std::fabs(v));
    // A silent track has no peak to scale by; skipping it avoids a division by zero.
    if (m > 0)
        for (float& v : t.s)
            v = float(v * peak / m);
    // The fades follow the scaling and only lower values, so peak stays the ceiling. With the
    // defaults they cover 88 samples at the start and 529 at the end, and the outermost samples
    // become 0.
    size_t fi = size_t(fadeIn * kRate), fo = size_t(fadeOut * kRate);
    for (size_t i = 0; i < fi && i < t.n(); ++i)
        t.s[i] *= float(double(i) / fi);
    for (size_t i = 0; i < fo && i < t.n(); ++i)
        t.s[t.n() - 1 - i] *= float(double(i) / fo);
}

// Both sizes in the header follow from the sample count: 8 s is 352800 samples, 705600 data bytes
// and a RIFF size of 705636, which leaves out the first 8 bytes of the 44-byte header.
void writeWav(const std::string& path, const Track& t) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(t.n() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // PCM, then one channel. The byte rate and block size below assume 16-bit mono, so these
    // fields have to change together.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : t.s) {
        // Clamping first keeps the rounded value inside int16_t.
        int16_t q = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
        out.write(reinterpret_cast<const char*>(&q), 2);
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// tail is counted from one step after the last note starts: four notes at 0.11 with tail 0.9 give
// 1.34 s. A bell still ringing there is cut, and the fade in the caller's finish smooths the edge.
Track chime(const std::vector<double>& notes, double step, double amp, double decay, double tail) {
    Track t(step * notes.size() + tail);
    for (size_t i = 0; i < notes.size(); ++i)
        bell(t, step * i, midi(notes[i]), amp, decay);
    return t;
}

// Higher levels sound higher and busier: the base climbs two semitones per level, and each level
// adds one bell to the rising run. Level 0 adds none; level 5 starts from note 82 and adds five,
// the last at 0.23 s.
Track explode(int level) {
    Track t(0.7);
    noise(
        t, 0, 0.12, 0.6, [](double) { return 3500.0; }, true, 40u + level);
    // The cutoff falls from 5000 to 2000 Hz over the 0.25 s. A burst longer than about 0.42 s
    // would take it below zero.
    noise(
        t, 0, 0.25, 0.35, [](double x) { return 5000.0 - 12000 * x; }, false, 80u + level);
    double base = 72 + level * 2;
    bell(t, 0.005, midi(base), 0.5, 0.09, 0.7);
    bell(t, 0.03, midi(base + 7), 0.35, 0.08, 0.7);
    bell(t, 0.06, midi(base + 12), 0.3, 0.07, 0.8);
    for (int i = 0; i < level; ++i)
        bell(t, 0.09 + i * 0.035, midi(base + 16 + i * 3), 0.18, 0.05, 0.9);
    finish(t, 0.8);
    return t;
}

// With a step of 0.09 a note is held 0.081 s and released over 0.08 s, so it fades under the next
// one. The last note's 0.45 s release fits in the 0.5 s added to the track.
Track fanfare(const std::vector<double>& notes, double step, double hold, double amp) {
    Track t(step * notes.size() + hold + 0.5);
    for (size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        tone(t, step * i, last ? hold : step * 0.9, midi(notes[i]), amp, 0.01, last ? 0.45 : 0.08, 0.004);
        bell(t, step * i, midi(notes[i] + 12), amp * 0.35, 0.12);
    }
    return t;
}

Track backgroundLoop() {
    // Four chords of two seconds; notes that ring past the end wrap to the start, so the loop
    // joins seamlessly.
    Track t(8.0);
    const double chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c) {
        // Each chord's 0.6 s release starts 0.2 s before the next chord, so the two cross-fade.
        for (int k = 0; k < 3; ++k)
            tone(t, c * 2.0, 1.8, midi(chords[c][k]), 0.16, 0.35, 0.6, 0.003, true);
        tone(t, c * 2.0, 1.9, midi(chords[c][0] - 12), 0.14, 0.2, 0.4, 0.0, true);
        for (int a = 0; a < 4; ++a)
            bell(t, c * 2.0 + a * 0.5 + 0.25, midi(chords[c][a % 3] + 12), 0.12, 0.18, 0.4);
    }
    finish(t, 0.45, 0.02, 0.02);
    return t;
}

// name is the stem of both the WAV and the MP3, so it must be unique. make runs later, one sound
// at a time, so the tracks are not all in memory together.
struct SoundDef {
    std::string name;
    std::function<Track()> make;
};

}  // namespace

void generateSounds(AssetTree& tree, const std::string& workDir, const std::string& lame) {
    std::vector<SoundDef> defs = {
        {"newGame",
         [] {
             auto t = chime({72, 76, 79, 84}, 0.11, 0.5, 0.22, 0.9);
             finish(t, 0.75);
             return t;
         }},
        {"click",
         [] {
             Track t(0.08);
             glide(t, 0, 0.07, 1700, 800, 0.8);
             noise(
                 t, 0, 0.02, 0.2, [](double) { return 6000.0; }, true, 3);
             finish(t, 0.6);
             return t;
         }},
        {"blockplace",
         [] {
             Track t(0.18);
             glide(t, 0, 0.16, 210, 110, 0.9, 0.003);
             noise(
                 t, 0, 0.04, 0.35, [](double) { return 1800.0; }, false, 5);
             finish(t, 0.7);
             return t;
         }},
        {"blocknew",
         [] {
             Track t(0.4);
             noise(
                 t, 0, 0.38, 0.7, [](double x) { return 400 + 5000 * x; }, false, 9);
             glide(t, 0.05, 0.3, 300, 600, 0.2, 0.08);
             finish(t, 0.5, 0.01, 0.05);
             return t;
         }},
        {"over",
         [] {
             auto t = fanfare({67, 64, 60, 55}, 0.22, 0.6, 0.3);
             finish(t, 0.7);
             return t;
         }},
        {"newRecord",
         [] {
             auto t = fanfare({72, 76, 79, 84}, 0.09, 0.35, 0.3);
             finish(t, 0.75);
             return t;
         }},
        {"scoreUpdate",
         [] {
             Track t(1.2);
             // Blips of 0.04 s every 0.05 s, each starting 40 Hz above the one before, from 900 to
             // 1740 Hz. The last ends at 1.09 s, inside the track.
             for (int i = 0; i < 22; ++i)
                 glide(t, i * 0.05, 0.04, 900 + i * 40, 1200 + i * 40, 0.5);
             finish(t, 0.55);
             return t;
         }},
        {"overNewRecord",
         [] {
             auto t = fanfare({60, 64, 67, 72, 76, 79, 84}, 0.1, 0.7, 0.28);
             // Runs through notes 88, 91, 94 and 97 twice above the held last note, which starts
             // at 0.6 s.
             for (int i = 0; i < 8; ++i)
                 bell(t, 0.7 + i * 0.06, midi(88 + (i % 4) * 3), 0.15, 0.08);
             finish(t, 0.8);
             return t;
         }},
        {"effectGood",
         [] {
             auto t = chime({79, 84}, 0.1, 0.5, 0.2, 0.6);
             finish(t, 0.75);
             return t;
         }},
        {"effectGreat",
         [] {
             auto t = chime({76, 79, 84}, 0.09, 0.5, 0.2, 0.6);
             finish(t, 0.75);
             return t;
         }},
        {"effectPerfect",
         [] {
             auto t = chime({72, 76, 79, 84, 88}, 0.07, 0.45, 0.22, 0.7);
             finish(t, 0.75);
             return t;
         }},
        {"effectExcellent",
         [] {
             auto t = chime({74, 78, 81, 86}, 0.08, 0.5, 0.24, 0.7);
             finish(t, 0.75);
             return t;
         }},
        {"effectAmazing",
         [] {
             auto t = fanfare({72, 76, 79, 84, 88}, 0.08, 0.5, 0.25);
             finish(t, 0.8);
             return t;
         }},
        {"revive_1",
         [] {
             Track t(0.9);
             glide(t, 0, 0.8, 300, 1200, 0.5, 0.05);
             for (int i = 0; i < 6; ++i)
                 bell(t, 0.1 + i * 0.1, midi(79 + i * 2), 0.2, 0.1);
             finish(t, 0.7, 0.01, 0.05);
             return t;
         }},
        {"revive_2",
         [] {
             Track t(1.2);
             for (double n : {60.0, 64.0, 67.0, 72.0})
                 tone(t, 0, 0.6, midi(n), 0.25, 0.25, 0.5, 0.004);
             bell(t, 0.3, midi(84), 0.3, 0.2);
             finish(t, 0.7, 0.01, 0.05);
             return t;
         }},
        {"rainbowBlast",
         [] {
             Track t(0.3);
             for (int i = 0; i < 7; ++i)
                 bell(t, i * 0.025, midi(84 + i * 2), 0.3, 0.05, 0.8);
             noise(
                 t, 0, 0.2, 0.15, [](double) { return 8000.0; }, true, 21);
             finish(t, 0.65);
             return t;
         }},
        {"background", [] { return backgroundLoop(); }},
    };
    // i is captured by value because the lambda runs only after this loop has ended.
    for (int i = 0; i <= 5; ++i)
        defs.push_back({"blockExplode" + std::to_string(i), [i] { return explode(i); }});

    // Whatever workDir already holds is deleted, so it must be a directory used for nothing else.
    fs::remove_all(workDir);
    fs::create_directories(workDir);
    struct Job {
        pid_t pid;
        std::string out;
    };
    std::vector<Job> jobs;
    for (const SoundDef& d : defs) {
        std::string wav = (fs::path(workDir) / (d.name + ".wav")).string();
        // The file is closed when writeWav returns, before the encoder that reads it is started.
        writeWav(wav, d.make());
        std::string out = tree.pathFor("audio/" + d.name + ".mp3");
        std::vector<std::string> args = {lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "96", wav, out};
        // These pointers lead into the strings of args, so args must be complete before they are
        // taken and must outlive the spawn call.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + lame);
        jobs.push_back({pid, out});
    }
    // Each wait names its process, so the encoders may finish in whatever order. Death by a signal
    // counts as failure just like a nonzero exit code.
    for (const Job& j : jobs) {
        int status = 0;
        if (waitpid(j.pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("lame failed for " + j.out);
    }
}

}  // namespace assetgen
