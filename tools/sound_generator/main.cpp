// Synthesises the client's sound set into a program folder's common/ tree: card and
// button sounds, the countdown tick, the result jingles, the looping background tune
// and the chat voice phrases. Mono 16-bit at a low rate keeps the build quick.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 16000;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

int Count(double seconds) { return static_cast<int>(seconds * kRate); }

void Put32(std::ofstream& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

bool WriteWave(const std::filesystem::path& path, const Samples& samples) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, data_bytes);
  for (double s : samples) {
    const double clipped = std::clamp(s, -1.0, 1.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(clipped * 32000.0)));
  }
  return static_cast<bool>(out);
}

// Qt's audio output stops its stream as soon as a sound's file is read out, and what the
// audio server still holds of it is dropped: up to a tenth of a second, more on a busy
// machine, which is all of a short click. Every sound that does not loop therefore ends
// in this much silence, so that its audible part has played before the stop.
constexpr double kTailSeconds = 0.25;

Samples WithTail(Samples sound) {
  sound.resize(sound.size() + static_cast<std::size_t>(kTailSeconds * kRate), 0.0);
  return sound;
}

// A plucked note: a few harmonics under an exponential decay, with a short attack so
// that no note starts with a click.
void AddNote(Samples& out, double start, double seconds, double frequency, double gain,
             double decay) {
  const int first = Count(start);
  const int length = Count(seconds);
  const int attack = Count(0.004);
  for (int i = 0; i < length && first + i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
    // Fades to nothing at the note's end, whatever the decay.
    const double tail = std::min(1.0, static_cast<double>(length - i) / attack);
    const double envelope = gain * rise * tail * std::exp(-t * decay);
    const double phase = kTwoPi * frequency * t;
    out[first + i] +=
        envelope * (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
  }
}

// A burst of filtered noise: the rustle of a card.
Samples Rustle(double seconds, double gain, double decay, unsigned seed) {
  Samples out(Count(seconds));
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  double low = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    low += 0.35 * (noise(random) - low);
    const double tail = std::min(1.0, static_cast<double>(out.size() - i) / Count(0.004));
    out[i] = gain * tail * std::exp(-t * decay) * low;
  }
  return out;
}

Samples Tones(const std::vector<double>& frequencies, double step, double note, double gain,
              double decay) {
  Samples out(Count(step * (frequencies.size() - 1) + note));
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    AddNote(out, step * i, note, frequencies[i], gain, decay);
  }
  return out;
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// About 24 s of a calm pentatonic tune over a bass line. Every note ends inside the
// loop, so its end meets its start in silence and the loop does not click.
Samples BackgroundTune() {
  constexpr double kBeat = 0.375;  // 160 beats a minute, eighth notes
  constexpr int kBars = 8;
  constexpr int kBeatsPerBar = 8;
  Samples out(Count(kBeat * kBars * kBeatsPerBar));
  const std::array<int, kBars> roots = {50, 55, 57, 50, 53, 55, 45, 50};
  const std::array<int, 5> scale = {0, 2, 4, 7, 9};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> step(-2, 2);
  int degree = 5;
  for (int bar = 0; bar < kBars; ++bar) {
    const double bar_start = bar * kBeat * kBeatsPerBar;
    AddNote(out, bar_start, kBeat * 4 - 0.01, Midi(roots[bar] - 12), 0.28, 1.5);
    AddNote(out, bar_start + kBeat * 4, kBeat * 4 - 0.01, Midi(roots[bar] - 5), 0.22, 1.5);
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      if (beat % 4 == 3 && bar % 2 == 1) continue;  // a breath now and then
      degree = std::clamp(degree + step(random), 0, 10);
      const int note = 62 + 12 * (degree / 5) + scale[degree % 5];
      const double length = (beat % 2 == 0 ? 2 : 1) * kBeat - 0.01;
      AddNote(out, bar_start + beat * kBeat, std::min(length, kBeat * (kBeatsPerBar - beat) - 0.01),
              Midi(note), 0.2, 3.0);
    }
  }
  return out;
}

// A spoken-sounding phrase: a few vowel-like syllables whose pitch follows the
// speaker's sex and voice variant, different for each phrase number.
Samples VoicePhrase(int sex, int variant, int number) {
  const double base = (sex == 1 ? 120.0 : 220.0) * (1.0 + 0.06 * variant);
  const int syllables = 2 + number % 3;
  constexpr double kSyllable = 0.16;
  Samples out(Count(kSyllable * syllables + 0.05));
  for (int s = 0; s < syllables; ++s) {
    const double pitch = base * (1.0 + 0.12 * ((number * 7 + s * 3) % 5) / 4.0);
    const int first = Count(kSyllable * s);
    const int length = Count(kSyllable - 0.02);
    for (int i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double envelope = std::sin(std::numbers::pi * i / length);
      double voice = 0.0;
      // Harmonics weighted round two formants give the vowel colour.
      for (int h = 1; h * pitch < kRate / 2.0; ++h) {
        const double f = h * pitch;
        const double formants = std::exp(-std::pow((f - 700.0 - 80.0 * s) / 250.0, 2)) +
                                0.6 * std::exp(-std::pow((f - 1200.0) / 300.0, 2));
        voice += formants * std::sin(kTwoPi * f * t) / std::sqrt(h);
      }
      out[first + i] += 0.35 * envelope * voice;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: heming_sndgen --out COMMON_FOLDER\n");
    return 2;
  }
  const std::filesystem::path common = argv[2];
  struct Named {
    const char* Path;
    Samples Sound;
  };
  const std::vector<Named> sounds = {
      {"voices/sys010.wav", Rustle(0.07, 0.8, 45.0, 1)},
      {"pk/sys020.wav", Tones({Midi(84)}, 0.0, 0.05, 0.45, 70.0)},
      {"pk/sys030.wav", Tones({Midi(77)}, 0.0, 0.05, 0.45, 70.0)},
      {"pk/sys070.wav", Rustle(0.14, 1.0, 25.0, 2)},
      {"pk/sys080.wav", Tones({Midi(67), Midi(60)}, 0.09, 0.12, 0.35, 25.0)},
      {"pk/sys110.wav", Tones({Midi(79), Midi(84), Midi(88)}, 0.06, 0.2, 0.3, 15.0)},
      {"pk/sys121.wav", Tones({Midi(72), Midi(76), Midi(79), Midi(84)}, 0.14, 0.6, 0.35, 4.0)},
      {"pk/sys150.wav", Tones({Midi(67), Midi(63), Midi(60), Midi(55)}, 0.2, 0.6, 0.35, 4.0)},
      {"music/tishi.wav", Tones({Midi(93)}, 0.0, 0.09, 0.5, 30.0)},
      {"music/majiang.wav", BackgroundTune()},
  };
  for (const Named& sound : sounds) {
    const bool loops = sound.Path == std::string_view("music/majiang.wav");
    if (!WriteWave(common / sound.Path, loops ? sound.Sound : WithTail(sound.Sound))) {
      std::fprintf(stderr, "heming_sndgen: cannot write %s\n", sound.Path);
      return 1;
    }
  }
  // v + pack + variant + sex + kind + letter + number: the voice fields the server hands
  // out (pack 27, variants 10..40, sex 1 or 2 and so kind 3), phrases a1..a10.
  constexpr int kPhrases = 10;
  for (int variant = 1; variant <= 4; ++variant) {
    for (int sex = 1; sex <= 2; ++sex) {
      for (int number = 1; number <= kPhrases; ++number) {
        const std::string name = "tianjin/v27" + std::to_string(variant * 10) +
                                 std::to_string(sex) + "3a" + std::to_string(number) + ".wav";
        if (!WriteWave(common / name, WithTail(VoicePhrase(sex, variant, number)))) {
          std::fprintf(stderr, "heming_sndgen: cannot write %s\n", name.c_str());
          return 1;
        }
      }
    }
  }
  return 0;
}
