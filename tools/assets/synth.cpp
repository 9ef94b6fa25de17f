// The game's small synthesiser: turns a text recipe into a 16-bit mono WAV at 44.1 kHz.
//
//   tavolette_synth <recipe.snd | score.score> <out.wav>
//
// Two kinds of source:
//
// Sound recipes (.snd): a few global lines and a list of events.
//   length 0.25        seconds, required
//   loop               the sound repeats: anything that rings past the end wraps round to the start, and the
//                      file starts and ends on the same quiet zero crossing, so it loops without a click
//   crossfade 0.4 [linear]   for loops of steady noise: events may run on for this long past the end, and
//                      that run-on is blended into the start (equal-power, or linear for tonal sounds);
//                      grains still wrap round
//   seed 7             random seed (noise, grains, ranges)
//   peak -3            peak level in dBFS after normalising (default -3)
//   rms -20            optional loudness target in dBFS; the peak level stays the ceiling
//   lowpass 6000       master low-pass filter
//   reverb 0.2 0.6     master reverb: wet mix, room size 0..1
//   tone|noise|pluck key=value ...   one event
//   grains count=N|rate=R at=T span=S kind=tone|noise|pluck key=value ...
//                      N (or R per second over the span) events at random times in [at, at+span)
// Event keys (a value "a..b" draws a fresh random number per event or grain):
//   at dur             start and length in seconds
//   f f1               frequency (Hz) at the start and at the end (exponential glide); pluck: string pitch
//   wave               sine | tri | saw | square | bell (tone only)
//   attack decay release   attack (linear), decay time constant (exponential, 0 = none), final release
//   gain db            linear amplitude, or the same in dB
//   lp lp1 hp hp1 bp bp1 q   filters with gliding cut-offs (low-pass, high-pass, band-pass) and resonance
//   trem tremdepth     tremolo rate (Hz) and depth 0..1
//   vib vibdepth       vibrato rate (Hz) and depth (semitones)
//
// Music scores (.score): tempo, instruments and sections of note tracks, rendered as a seamless loop.
//   tempo 100          beats per minute
//   beats 4            beats per bar
//   peak -3 | rms -24 | reverb 0.2 0.7 | lowpass 7000   as above
//   instrument <track> <voice> gain=G [style=...] [octave=N]
//       voices: marimba, musicbox, pluck, pad, bass; chord tracks use style=pad|arp|bass
//   section <name>
//   <track>: E5:1 G5:.5 r:.5 ...      notes (C4 = middle C, sharps with #, flats with b) with lengths in beats
//   <track>: C:4 Am:2 G7:2 ...        chord tracks: chord symbols with lengths in beats
//   order A B A2                      the sections in playing order; each track must fill each section
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::mt19937 rng;
double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

// A mono buffer that either clips events at its end or wraps them round (for loops).
struct Track {
    std::vector<double> s;
    bool wrap = false;
    void add(long i, double v) {
        long n = static_cast<long>(s.size());
        if (n == 0) return;
        if (wrap) {
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        s[static_cast<size_t>(i)] += v;
    }
};

// Topology-preserving state-variable filter; mode 0 low-pass, 1 high-pass, 2 band-pass.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double run(double x, double cutoff, double q, int mode) {
        cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
        double g = std::tan(kPi * cutoff / kRate);
        double k = 1.0 / std::max(q, 0.1);
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (mode == 0) return v2;
        if (mode == 1) return x - k * v1 - v2;
        return v1;
    }
};

// ---------------------------------------------------------------- events

using Params = std::map<std::string, std::string>;

double num(const Params& p, const std::string& key, double def) {
    auto it = p.find(key);
    if (it == p.end()) return def;
    const std::string& v = it->second;
    try {
        auto dots = v.find("..");
        if (dots != std::string::npos) return uniform(std::stod(v.substr(0, dots)), std::stod(v.substr(dots + 2)));
        return std::stod(v);
    } catch (const std::exception&) {
        throw Error("'" + key + "=" + v + "' is not a number");
    }
}

std::string str(const Params& p, const std::string& key, const std::string& def) {
    auto it = p.find(key);
    return it == p.end() ? def : it->second;
}

double glide(double a, double b, double t) {  // exponential for positive values, else linear
    if (a > 0 && b > 0) return a * std::pow(b / a, t);
    return a + (b - a) * t;
}

double waveform(const std::string& wave, double phase, double& fmPhase, double dphase) {
    double x = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * kPi * x);
    if (wave == "tri") return 1.0 - 4.0 * std::fabs(x - 0.5);
    if (wave == "saw") return 2.0 * x - 1.0;
    if (wave == "square") return x < 0.5 ? 1.0 : -1.0;
    if (wave == "bell") {  // soft two-operator FM
        fmPhase += dphase * 3.5;
        return std::sin(2 * kPi * x + 0.8 * std::sin(2 * kPi * fmPhase));
    }
    throw Error("unknown wave '" + wave + "'");
}

// Renders one event (already resolved to numbers where they are random) into the track.
void renderEvent(Track& out, const std::string& kind, const Params& p) {
    double at = num(p, "at", 0), dur = num(p, "dur", 0.1);
    double f0 = num(p, "f", 440), f1 = num(p, "f1", f0);
    double attack = num(p, "attack", 0.003), decay = num(p, "decay", 0), release = num(p, "release", 0.005);
    double gain = p.count("db") ? std::pow(10.0, num(p, "db", 0) / 20.0) : num(p, "gain", 1.0);
    bool hasLp = p.count("lp"), hasHp = p.count("hp"), hasBp = p.count("bp");
    double lp0 = num(p, "lp", 20000), lp1 = p.count("lp1") ? num(p, "lp1", lp0) : lp0;
    double hp0 = num(p, "hp", 10), hp1 = p.count("hp1") ? num(p, "hp1", hp0) : hp0;
    double bp0 = num(p, "bp", 1000), bp1 = p.count("bp1") ? num(p, "bp1", bp0) : bp0;
    double q = num(p, "q", 0.707);
    double trem = num(p, "trem", 0), tremDepth = num(p, "tremdepth", 0);
    double vib = num(p, "vib", 0), vibDepth = num(p, "vibdepth", 0);
    std::string wave = str(p, "wave", "sine");
    if (dur <= 0) return;

    long start = std::lround(at * kRate), n = std::lround(dur * kRate);
    Svf lp, hp, bp;
    double phase = 0, fmPhase = 0;
    std::normal_distribution<double> white(0.0, 0.5);

    // Karplus-Strong string: a burst of noise in a delay line with a gentle averaging loss.
    std::vector<double> string;
    size_t strPos = 0;
    if (kind == "pluck") {
        size_t len = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / f0)));
        string.resize(len);
        Svf soft;
        for (auto& v : string) v = soft.run(uniform(-1, 1), num(p, "bright", 3000), 0.7, 0);
    }

    for (long i = 0; i < n; ++i) {
        double t = i / kRate, u = static_cast<double>(i) / n;
        double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        if (decay > 0) env *= std::exp(-std::max(0.0, t - attack) / decay);
        double tr = dur - t;
        if (release > 0 && tr < release) env *= tr / release;
        if (trem > 0) env *= 1.0 - tremDepth * 0.5 * (1.0 - std::cos(2 * kPi * trem * t));

        double v;
        if (kind == "noise") {
            v = white(rng);
        } else if (kind == "pluck") {
            size_t next = (strPos + 1) % string.size();
            v = string[strPos];
            string[strPos] = 0.996 * 0.5 * (string[strPos] + string[next]);
            strPos = next;
        } else {
            double f = glide(f0, f1, u);
            if (vib > 0) f *= std::pow(2.0, vibDepth * std::sin(2 * kPi * vib * t) / 12.0);
            double d = f / kRate;
            v = waveform(wave, phase, fmPhase, d);
            phase += d;
            if (phase > 1e6) phase -= std::floor(phase);
        }
        if (hasBp) v = bp.run(v, glide(bp0, bp1, u), q, 2);
        if (hasLp) v = lp.run(v, glide(lp0, lp1, u), hasBp ? 0.707 : q, 0);
        if (hasHp) v = hp.run(v, glide(hp0, hp1, u), 0.707, 1);
        out.add(start + i, v * env * gain);
    }
}

// Resolves "a..b" ranges once, so that one event (or grain) uses one value for the whole of its length.
Params resolve(const Params& p) {
    Params r;
    for (const auto& [k, v] : p) {
        if (v.find("..") != std::string::npos && k != "kind" && k != "wave") {
            std::ostringstream s;
            s.precision(10);
            s << num(p, k, 0);
            r[k] = s.str();
        } else {
            r[k] = v;
        }
    }
    return r;
}

// ---------------------------------------------------------------- master processing

// Schroeder-style room: four damped combs in parallel and two all-passes in series.
void reverb(std::vector<double>& s, double mix, double size) {
    if (mix <= 0) return;
    const int combLen[4] = {1116, 1188, 1277, 1356};
    const int apLen[2] = {556, 441};
    double fb = 0.70 + 0.26 * std::clamp(size, 0.0, 1.0), damp = 0.35;
    std::vector<std::vector<double>> comb(4), ap(2);
    for (int c = 0; c < 4; ++c) comb[c].assign(combLen[c], 0.0);
    for (int a = 0; a < 2; ++a) ap[a].assign(apLen[a], 0.0);
    size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    double store[4] = {0, 0, 0, 0};
    for (auto& x : s) {
        double in = x * 0.25, wet = 0;
        for (int c = 0; c < 4; ++c) {
            double y = comb[c][ci[c]];
            store[c] = y * (1 - damp) + store[c] * damp;
            comb[c][ci[c]] = in + store[c] * fb;
            ci[c] = (ci[c] + 1) % comb[c].size();
            wet += y;
        }
        for (int a = 0; a < 2; ++a) {
            double b = ap[a][ai[a]];
            ap[a][ai[a]] = wet + b * 0.5;
            wet = b - wet;
            ai[a] = (ai[a] + 1) % ap[a].size();
        }
        x = x * (1 - mix * 0.5) + wet * mix;
    }
}

struct Master {
    double length = 0;
    bool loop = false;
    double peakDb = -3, rmsDb = 0;
    bool hasRms = false;
    double lowpass = 0, revMix = 0, revSize = 0.5;
    double loopSearch = -1;  // seconds before the start to which a loop may move its start; <0: anywhere
};

// Master filter and reverb. For a loop they run over two rounds and keep the second, so the tails of the
// end ring on into the start exactly as they do when the file repeats.
std::vector<double> finish(const Track& dry, const Master& m) {
    std::vector<double> s = dry.s;
    size_t n = s.size();
    if (m.loop) {
        s.insert(s.end(), dry.s.begin(), dry.s.end());
    }
    if (m.lowpass > 0) {
        Svf f;
        for (auto& x : s) x = f.run(x, m.lowpass, 0.707, 0);
    }
    reverb(s, m.revMix, m.revSize);
    // Remove any offset so that silence is zero.
    if (m.loop) {
        s.erase(s.begin(), s.begin() + static_cast<long>(n));
        double mean = 0;
        for (double x : s) mean += x;
        mean /= static_cast<double>(n);
        for (auto& x : s) x -= mean;
        // Start on a rising zero crossing in the quietest place allowed: the end is its circular neighbour,
        // so start and end meet at zero with the same slope.
        size_t best = 0;
        double bestScore = 1e300;
        // With a search window the start moves back by at most that much (into the end of the last bar,
        // before the first notes strike), or forward by a quarter of it.
        size_t back = m.loopSearch < 0 ? n : std::min(n, static_cast<size_t>(m.loopSearch * kRate));
        size_t fwd = m.loopSearch < 0 ? 0 : back / 4;
        const size_t win = 256;
        for (size_t c = 0; c < back + fwd; ++c) {
            size_t k = (n - back + c) % n;
            double a = s[(k + n - 1) % n], b = s[k];
            if (!(a < 0 && b >= 0)) continue;
            double e = 0;
            for (size_t j = 0; j < win; j += 4) {
                double y = s[(k + j) % n], z = s[(k + n - j) % n];
                e += y * y + z * z;
            }
            double score = e + 1e3 * b * b;
            if (score < bestScore) bestScore = score, best = k;
        }
        std::rotate(s.begin(), s.begin() + static_cast<long>(best), s.end());
    } else {
        // Short fades so nothing starts or stops with a click.
        size_t fade = std::min(n / 2, static_cast<size_t>(0.003 * kRate));
        for (size_t i = 0; i < fade; ++i) {
            double g = static_cast<double>(i) / fade;
            s[i] *= g;
            s[n - 1 - i] *= g;
        }
    }
    double peak = 0, sum = 0;
    for (double x : s) peak = std::max(peak, std::fabs(x)), sum += x * x;
    if (peak <= 0) throw Error("the sound is silent");
    double rms = std::sqrt(sum / static_cast<double>(s.size()));
    double g = std::pow(10.0, m.peakDb / 20.0) / peak;
    if (m.hasRms) g = std::min(g, std::pow(10.0, m.rmsDb / 20.0) / rms);
    for (auto& x : s) x *= g;
    return s;
}

void writeWav(const std::string& path, const std::vector<double>& s) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw Error("cannot write " + path);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(kRate));
    u32(static_cast<uint32_t>(kRate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (double x : s) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
        u16(static_cast<uint16_t>(v));
    }
    if (!f) throw Error("cannot write " + path);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

Params keyValues(const std::vector<std::string>& w, size_t from) {
    Params p;
    for (size_t i = from; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) throw Error("'" + w[i] + "' is not key=value");
        p[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    return p;
}

bool masterLine(const std::vector<std::string>& w, Master& m) {
    auto arg = [&](size_t i) {
        if (i >= w.size()) throw Error("'" + w[0] + "' needs a value");
        return std::stod(w[i]);
    };
    if (w[0] == "peak") m.peakDb = arg(1);
    else if (w[0] == "rms") m.rmsDb = arg(1), m.hasRms = true;
    else if (w[0] == "lowpass") m.lowpass = arg(1);
    else if (w[0] == "reverb") m.revMix = arg(1), m.revSize = w.size() > 2 ? arg(2) : 0.5;
    else if (w[0] == "seed") rng.seed(static_cast<unsigned>(arg(1)));
    else return false;
    return true;
}

// ---------------------------------------------------------------- sound recipes

std::vector<double> renderRecipe(std::istream& in) {
    Master m;
    double crossfade = 0;
    bool linear = false;
    struct Line {
        int no;
        std::vector<std::string> w;
    };
    std::vector<Line> events;
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        try {
            if (w[0] == "length") m.length = std::stod(w.at(1));
            else if (w[0] == "loop") m.loop = true;
            else if (w[0] == "crossfade") {
                crossfade = std::stod(w.at(1));
                linear = w.size() > 2 && w[2] == "linear";
            }
            else if (masterLine(w, m)) {
            } else if (w[0] == "tone" || w[0] == "noise" || w[0] == "pluck" || w[0] == "grains")
                events.push_back({no, w});
            else throw Error("unknown line '" + w[0] + "'");
        } catch (const std::logic_error&) {
            throw Error("line " + std::to_string(no) + ": bad number");
        } catch (const Error& e) {
            throw Error("line " + std::to_string(no) + ": " + e.what());
        }
    }
    if (m.length <= 0) throw Error("no 'length'");
    size_t n = static_cast<size_t>(std::lround(m.length * kRate));
    size_t x = m.loop ? std::min(n, static_cast<size_t>(std::lround(crossfade * kRate))) : 0;
    Track t;
    t.wrap = m.loop && x == 0;
    t.s.assign(n + x, 0.0);
    // Grains are scattered over the loop and simply wrap round, also when steady layers are crossfaded.
    Track scattered;
    scattered.wrap = m.loop;
    scattered.s.assign(n, 0.0);
    for (const auto& e : events) {
        try {
            Params p = keyValues(e.w, 1);
            if (e.w[0] == "grains") {
                std::string kind = str(p, "kind", "tone");
                double at = num(p, "at", 0), span = num(p, "span", m.length);
                long count = p.count("count") ? std::lround(num(p, "count", 1)) : std::lround(num(p, "rate", 10) * span);
                for (long g = 0; g < count; ++g) {
                    Params gp = resolve(p);
                    gp["at"] = std::to_string(at + uniform(0, span));
                    renderEvent(x > 0 ? scattered : t, kind, gp);
                }
            } else {
                renderEvent(t, e.w[0], resolve(p));
            }
        } catch (const Error& err) {
            throw Error("line " + std::to_string(e.no) + ": " + err.what());
        }
    }
    if (x > 0) {
        // Blend the run-on past the end into the start: at the seam the start continues the end exactly.
        for (size_t i = 0; i < x; ++i) {
            double u = (i + 0.5) / static_cast<double>(x);
            double in = linear ? u : std::sin(0.5 * kPi * u), out = linear ? 1 - u : std::cos(0.5 * kPi * u);
            t.s[i] = t.s[i] * in + t.s[n + i] * out;
        }
        t.s.resize(n);
        for (size_t i = 0; i < n; ++i) t.s[i] += scattered.s[i];
    }
    return finish(t, m);
}

// ---------------------------------------------------------------- music scores

double noteFreq(const std::string& tok) {  // "C4", "F#3", "Bb5"
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (tok.empty() || !base.count(tok[0])) throw Error("bad note '" + tok + "'");
    int semi = base.at(tok[0]);
    size_t i = 1;
    if (i < tok.size() && tok[i] == '#') ++semi, ++i;
    else if (i < tok.size() && tok[i] == 'b') --semi, ++i;
    if (i >= tok.size()) throw Error("note '" + tok + "' has no octave");
    int octave = std::stoi(tok.substr(i));
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Chord symbol to the semitones of its tones above C (root first): "C", "Am", "G7", "F#m".
std::vector<int> chordTones(const std::string& sym) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (sym.empty() || !base.count(sym[0])) throw Error("bad chord '" + sym + "'");
    int root = base.at(sym[0]);
    size_t i = 1;
    if (i < sym.size() && sym[i] == '#') ++root, ++i;
    else if (i < sym.size() && sym[i] == 'b') --root, ++i;
    std::string rest = sym.substr(i);
    std::vector<int> t{root};
    if (rest == "" || rest == "7" || rest == "maj7") t.push_back(root + 4);
    else if (rest == "m" || rest == "m7") t.push_back(root + 3);
    else if (rest == "sus4") t.push_back(root + 5);
    else throw Error("bad chord '" + sym + "'");
    t.push_back(root + 7);
    if (rest == "7" || rest == "m7") t.push_back(root + 10);
    if (rest == "maj7") t.push_back(root + 11);
    return t;
}

double semiFreq(int semitone, int octave) {  // semitone above C of the octave
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Instrument {
    std::string voice, style;
    double gain = 0.5;
    int octave = 4;
};

// One note of an instrument voice.
void playNote(Track& t, const Instrument& ins, double at, double f, double len, double velocity) {
    double g = ins.gain * velocity;
    auto ev = [&](const std::string& kind, Params p) {
        p["at"] = std::to_string(at);
        renderEvent(t, kind, p);
    };
    auto s = [](double v) { return std::to_string(v); };
    if (ins.voice == "marimba") {
        // Wooden bar: the fundamental, the bar's fourth-octave partial that dies fast, and a soft knock.
        double ring = std::clamp(0.9 - (f - 260) / 1500, 0.25, 0.9);
        ev("tone", {{"f", s(f)}, {"dur", s(ring * 3)}, {"attack", "0.002"}, {"decay", s(ring * 0.55)}, {"gain", s(g)}});
        ev("tone", {{"f", s(f * 3.93)}, {"dur", "0.3"}, {"attack", "0.001"}, {"decay", "0.04"}, {"gain", s(g * 0.18)}});
        ev("tone", {{"f", s(f * 2)}, {"dur", "0.5"}, {"attack", "0.002"}, {"decay", "0.12"}, {"gain", s(g * 0.08)}});
        ev("noise", {{"dur", "0.02"}, {"attack", "0.0005"}, {"decay", "0.004"}, {"lp", "1800"}, {"gain", s(g * 0.12)}});
    } else if (ins.voice == "musicbox") {
        ev("tone", {{"f", s(f)}, {"dur", "2.4"}, {"attack", "0.002"}, {"decay", "0.7"}, {"gain", s(g)}});
        ev("tone", {{"f", s(f * 3.0)}, {"dur", "0.6"}, {"attack", "0.001"}, {"decay", "0.12"}, {"gain", s(g * 0.12)}});
        ev("tone", {{"f", s(f * 2.0)}, {"dur", "1.2"}, {"attack", "0.002"}, {"decay", "0.3"}, {"gain", s(g * 0.15)}});
    } else if (ins.voice == "pluck") {
        ev("pluck", {{"f", s(f)}, {"dur", s(std::max(len, 0.3) + 0.8)}, {"attack", "0.001"}, {"decay", "0.6"},
                     {"release", "0.2"}, {"bright", "2200"}, {"gain", s(g)}});
    } else if (ins.voice == "pad") {
        for (double det : {-0.06, 0.06}) {
            ev("tone", {{"f", s(f * std::pow(2.0, det / 12))}, {"wave", "tri"}, {"dur", s(len + 0.5)},
                        {"attack", s(std::min(0.4, len / 3))}, {"release", "0.5"}, {"lp", "1100"},
                        {"trem", "0.3"}, {"tremdepth", "0.15"}, {"gain", s(g * 0.5)}});
        }
    } else if (ins.voice == "bass") {
        ev("tone", {{"f", s(f)}, {"dur", s(len + 0.25)}, {"attack", "0.008"}, {"decay", "0.7"}, {"release", "0.25"},
                    {"gain", s(g)}});
        ev("tone", {{"f", s(f * 2)}, {"dur", s(len)}, {"attack", "0.008"}, {"decay", "0.25"}, {"gain", s(g * 0.25)}});
    } else {
        throw Error("unknown instrument voice '" + ins.voice + "'");
    }
}

std::vector<double> renderScore(std::istream& in) {
    Master m;
    m.loop = true;
    m.loopSearch = 0.12;  // the file starts just before the first bar's downbeat
    double tempo = 100, beatsPerBar = 4;
    std::map<std::string, Instrument> instruments;
    std::vector<std::string> trackOrder;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> sections;  // section -> track -> tokens
    std::vector<std::string> order;
    std::string current, line;
    for (int no = 1; std::getline(in, line); ++no) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto bars = line;
        std::replace(bars.begin(), bars.end(), '|', ' ');
        auto w = words(bars);
        if (w.empty()) continue;
        try {
            if (w[0] == "tempo") tempo = std::stod(w.at(1));
            else if (w[0] == "beats") beatsPerBar = std::stod(w.at(1));
            else if (masterLine(w, m)) {
            } else if (w[0] == "instrument") {
                Instrument ins;
                ins.voice = w.at(2);
                Params p = keyValues(w, 3);
                ins.gain = num(p, "gain", 0.5);
                ins.style = str(p, "style", "");
                ins.octave = static_cast<int>(num(p, "octave", 4));
                instruments[w.at(1)] = ins;
                trackOrder.push_back(w[1]);
            } else if (w[0] == "section") {
                current = w.at(1);
                sections[current];
            } else if (w[0] == "order") {
                order.assign(w.begin() + 1, w.end());
            } else if (w[0].back() == ':') {
                std::string track = w[0].substr(0, w[0].size() - 1);
                if (current.empty()) throw Error("notes outside a section");
                if (!instruments.count(track)) throw Error("no instrument for track '" + track + "'");
                auto& toks = sections[current][track];
                toks.insert(toks.end(), w.begin() + 1, w.end());
            } else {
                throw Error("unknown line '" + w[0] + "'");
            }
        } catch (const std::logic_error&) {
            throw Error("line " + std::to_string(no) + ": bad value");
        } catch (const Error& e) {
            throw Error("line " + std::to_string(no) + ": " + e.what());
        }
    }
    if (order.empty()) throw Error("no 'order'");
    double beat = 60.0 / tempo;

    // Each section's length comes from its longest track; every track must fill it exactly.
    auto tokenBeats = [](const std::string& tok) {
        auto c = tok.rfind(':');
        if (c == std::string::npos) throw Error("'" + tok + "' has no length");
        return std::stod(tok.substr(c + 1));
    };
    std::map<std::string, double> sectionBeats;
    for (auto& [name, tracks] : sections) {
        double len = 0;
        for (auto& [tr, toks] : tracks) {
            double b = 0;
            for (auto& t : toks) b += tokenBeats(t);
            len = std::max(len, b);
        }
        for (auto& [tr, toks] : tracks) {
            double b = 0;
            for (auto& t : toks) b += tokenBeats(t);
            if (std::fabs(b - len) > 1e-6)
                throw Error("section " + name + ", track " + tr + ": " + std::to_string(b) + " beats, not " +
                            std::to_string(len));
        }
        if (std::fmod(len, beatsPerBar) > 1e-6) throw Error("section " + name + " does not end on a bar line");
        sectionBeats[name] = len;
    }
    double total = 0;
    for (auto& s : order) {
        if (!sections.count(s)) throw Error("order names an unknown section '" + s + "'");
        total += sectionBeats[s];
    }
    Track t;
    t.wrap = true;
    t.s.assign(static_cast<size_t>(std::lround(total * beat * kRate)), 0.0);
    m.length = total * beat;

    double pos = 0;  // in beats
    for (auto& s : order) {
        for (auto& [tr, toks] : sections[s]) {
            const Instrument& ins = instruments[tr];
            double p = pos;
            for (auto& tok : toks) {
                double len = tokenBeats(tok);
                std::string what = tok.substr(0, tok.rfind(':'));
                double at = p * beat;
                // A gentle accent on the bar's first beat, a little less on the others.
                double vel = std::fmod(p, beatsPerBar) < 1e-6 ? 1.0 : (std::fmod(p, 1.0) < 1e-6 ? 0.88 : 0.78);
                if (what != "r") {
                    if (ins.style.empty()) {
                        playNote(t, ins, at, noteFreq(what), len * beat, vel);
                    } else {
                        auto tones = chordTones(what);
                        if (ins.style == "pad") {
                            for (int semi : tones) playNote(t, ins, at, semiFreq(semi, ins.octave), len * beat, 1.0);
                        } else if (ins.style == "bass") {
                            // Root on the strong beats, fifth in between, one note per two beats.
                            int root = tones[0] % 12, fifth = (tones[0] + 7) % 12;
                            for (double b = 0; b < len - 1e-6; b += 2) {
                                int semi = (static_cast<int>(std::lround(b / 2)) % 2 == 0) ? root : fifth;
                                int oct = ins.octave - (semi > 7 ? 1 : 0);
                                playNote(t, ins, at + b * beat, semiFreq(semi, oct), std::min(2.0, len - b) * beat,
                                         b == 0 ? 1.0 : 0.85);
                            }
                        } else if (ins.style == "arp") {
                            // Up and down the chord in eighths: root, fifth, octave, tenth, twelfth, tenth, octave, fifth.
                            int r = tones[0], third = tones[1], fifth = tones[2];
                            int pattern[8] = {r, fifth, r + 12, third + 12, fifth + 12, third + 12, r + 12, fifth};
                            int k = 0;
                            for (double b = 0; b < len - 1e-6; b += 0.5, ++k) {
                                int semi = pattern[k % 8];
                                playNote(t, ins, at + b * beat, semiFreq(semi, ins.octave), 0.5 * beat,
                                         k % 2 == 0 ? 1.0 : 0.8);
                            }
                        } else {
                            throw Error("unknown style '" + ins.style + "'");
                        }
                    }
                }
                p += len;
            }
        }
        pos += sectionBeats[s];
    }
    return finish(t, m);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tavolette_synth <recipe.snd | score.score> <out.wav>\n";
        return 2;
    }
    std::string src = argv[1], out = argv[2];
    try {
        std::ifstream in(src);
        if (!in) throw Error("cannot read the file");
        rng.seed(1);
        bool score = src.size() > 6 && src.substr(src.size() - 6) == ".score";
        auto samples = score ? renderScore(in) : renderRecipe(in);
        writeWav(out, samples);
    } catch (const std::exception& e) {
        std::cerr << "asset error: sound '" << src << "': " << e.what() << "\n";
        std::remove(out.c_str());
        return 1;
    }
    return 0;
}
