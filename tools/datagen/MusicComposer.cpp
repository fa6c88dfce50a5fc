// The seven stage tracks, composed by rule from a per-track style: key, scale, tempo, metre,
// chord progression, instruments, bass figure and drum pattern. A seeded melody is made for
// each section type (A, B, and a quieter breakdown without lead) and the sections follow
// A B A C A ... The track is rendered into a circular buffer, notes that ring past the end
// wrap to the start, and the echo runs over the loop twice, so the end flows into the start
// without a click when the game loops the track.
#include <algorithm>
#include <cmath>
#include <string>

#include "Random.h"
#include "Sounds.h"
#include "Synth.h"

namespace {

constexpr float kMinimumSeconds = 61.0f;  // each track lasts at least a minute
constexpr int kProgressionBars = 8;
constexpr int kStepsPerBeat = 4;          // sixteenth notes
constexpr int kBassTop = 51;              // D#3, the highest bass root

enum class BassFigure { Pump, Funk, Walk, Waltz, Drive, Long };

struct Style {
  std::string Name;
  float Bpm;
  int Root;                  // MIDI note of the tonic in the melody's octave
  int Scale[7];              // semitones above the tonic
  int Progression[kProgressionBars];  // scale degree of each bar's chord
  int BeatsPerBar;
  float Swing;               // delay of the off-beat eighths, in sixteenths
  Voice Lead;
  float LeadDuty;
  float LeadVibrato;
  Voice Pad;
  float PadLevel;
  Voice Bass;
  BassFigure Figure;
  const char* Kick;          // one character per sixteenth of a bar: x hit, . rest
  const char* Snare;
  const char* Hat;
  bool Arpeggio;
  Voice ArpVoice;
  float MelodyDensity;       // chance of a note on an eighth
  float Echo;                // feedback of the stereo echo
  uint32_t Seed;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kHarmonicMinor[7] = {0, 2, 3, 5, 7, 8, 11};
const int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};

Style MakeStyle(const std::string& name, float bpm, int root, const int (&scale)[7],
                const int (&progression)[kProgressionBars], int beats) {
  Style s{};
  s.Name = name;
  s.Bpm = bpm;
  s.Root = root;
  std::copy(scale, scale + 7, s.Scale);
  std::copy(progression, progression + kProgressionBars, s.Progression);
  s.BeatsPerBar = beats;
  return s;
}

std::vector<Style> AllStyles() {
  std::vector<Style> styles;
  {  // Bright and bouncy: the first stages.
    Style s = MakeStyle("Alive", 132, 64, kMajor, {0, 4, 5, 3, 0, 4, 3, 4}, 4);
    s.Lead = Voice::Pulse; s.LeadDuty = 0.25f; s.LeadVibrato = 0.15f;
    s.Pad = Voice::Pulse; s.PadLevel = 0.12f; s.Bass = Voice::Triangle; s.Figure = BassFigure::Pump;
    s.Kick = "x.......x.......", s.Snare = "....x.......x...", s.Hat = "x.x.x.x.x.x.x.x.";
    s.Arpeggio = true; s.ArpVoice = Voice::Pulse; s.MelodyDensity = 0.7f; s.Echo = 0.25f; s.Seed = 11;
    styles.push_back(s);
  }
  {  // A minor groove with a syncopated bass.
    Style s = MakeStyle("Grouped", 112, 69, kMinor, {0, 5, 2, 6, 0, 5, 3, 4}, 4);
    s.Lead = Voice::Saw; s.LeadDuty = 0.5f; s.LeadVibrato = 0.2f; s.Swing = 0.35f;
    s.Pad = Voice::Saw; s.PadLevel = 0.1f; s.Bass = Voice::Saw; s.Figure = BassFigure::Funk;
    s.Kick = "x.....x...x.....", s.Snare = "....x..x....x...", s.Hat = "xxx.xxx.xxx.xxx.";
    s.Arpeggio = false; s.MelodyDensity = 0.55f; s.Echo = 0.2f; s.Seed = 23;
    styles.push_back(s);
  }
  {  // A slow F major waltz of bells and soft pads.
    Style s = MakeStyle("Calmer", 84, 77, kMajor, {0, 5, 3, 4, 0, 2, 3, 0}, 3);
    s.Lead = Voice::Sine; s.LeadDuty = 0.5f; s.LeadVibrato = 0.25f;
    s.Pad = Voice::Triangle; s.PadLevel = 0.22f; s.Bass = Voice::Triangle; s.Figure = BassFigure::Waltz;
    s.Kick = "x...........", s.Snare = "............", s.Hat = "....x...x...";
    s.Arpeggio = true; s.ArpVoice = Voice::Bell; s.MelodyDensity = 0.45f; s.Echo = 0.4f; s.Seed = 37;
    styles.push_back(s);
  }
  {  // Fast and tense in D minor, with a leading-tone major fifth chord.
    Style s = MakeStyle("Xceptance", 148, 62, kHarmonicMinor, {0, 0, 5, 6, 0, 3, 4, 4}, 4);
    s.Lead = Voice::Pulse; s.LeadDuty = 0.5f; s.LeadVibrato = 0.1f;
    s.Pad = Voice::Saw; s.PadLevel = 0.08f; s.Bass = Voice::Saw; s.Figure = BassFigure::Drive;
    s.Kick = "x...x...x...x...", s.Snare = "....x.......x..x", s.Hat = "..x...x...x...x.";
    s.Arpeggio = true; s.ArpVoice = Voice::Pulse; s.MelodyDensity = 0.75f; s.Echo = 0.15f; s.Seed = 41;
    styles.push_back(s);
  }
  {  // Icy B minor: bells with long echoes over a dark pad.
    Style s = MakeStyle("Freezing", 90, 71, kMinor, {0, 5, 3, 4, 0, 5, 6, 4}, 4);
    s.Lead = Voice::Bell; s.LeadDuty = 0.5f; s.LeadVibrato = 0.0f;
    s.Pad = Voice::Saw; s.PadLevel = 0.14f; s.Bass = Voice::Sine; s.Figure = BassFigure::Long;
    s.Kick = "x.........x.....", s.Snare = "................", s.Hat = "..x...x...x...x.";
    s.Arpeggio = true; s.ArpVoice = Voice::Bell; s.MelodyDensity = 0.4f; s.Echo = 0.5f; s.Seed = 53;
    styles.push_back(s);
  }
  {  // A swung G mixolydian shuffle with a walking bass.
    Style s = MakeStyle("Yet", 120, 67, kMixolydian, {0, 6, 3, 0, 0, 6, 4, 3}, 4);
    s.Lead = Voice::Pulse; s.LeadDuty = 0.5f; s.LeadVibrato = 0.2f; s.Swing = 0.6f;
    s.Pad = Voice::Pulse; s.PadLevel = 0.08f; s.Bass = Voice::Triangle; s.Figure = BassFigure::Walk;
    s.Kick = "x.......x.x.....", s.Snare = "....x.......x...", s.Hat = "x.xxx.xxx.xxx.xx";
    s.Arpeggio = false; s.MelodyDensity = 0.65f; s.Echo = 0.2f; s.Seed = 61;
    styles.push_back(s);
  }
  {  // Laid-back Eb dorian, half-time drums, mellow sine lead.
    Style s = MakeStyle("Trade", 98, 75, kDorian, {1, 4, 0, 5, 1, 4, 3, 0}, 4);
    s.Lead = Voice::Triangle; s.LeadDuty = 0.5f; s.LeadVibrato = 0.3f; s.Swing = 0.3f;
    s.Pad = Voice::Saw; s.PadLevel = 0.12f; s.Bass = Voice::Triangle; s.Figure = BassFigure::Walk;
    s.Kick = "x.........x.....", s.Snare = "........x.......", s.Hat = "x.x.x.x.x.x.x.x.";
    s.Arpeggio = true; s.ArpVoice = Voice::Bell; s.MelodyDensity = 0.5f; s.Echo = 0.35f; s.Seed = 71;
    styles.push_back(s);
  }
  return styles;
}

// ---------------------------------------------------------------- rendering

struct Mix {
  std::vector<float> Left, Right;
  // Adds a tone starting at a time, wrapping past the end to the start.
  void Add(const std::vector<float>& tone, double atSeconds, float gain, float pan) {
    const size_t n = Left.size();
    const size_t start = static_cast<size_t>(atSeconds * kSampleRate) % n;
    const float l = gain * std::sqrt(0.5f * (1.0f - pan)), r = gain * std::sqrt(0.5f * (1.0f + pan));
    for (size_t i = 0; i < tone.size(); ++i) {
      const size_t at = (start + i) % n;
      Left[at] += tone[i] * l;
      Right[at] += tone[i] * r;
    }
  }
};

int DegreeToNote(const Style& s, int degree) {
  const int octave = static_cast<int>(std::floor(degree / 7.0));
  return s.Root + 12 * octave + s.Scale[degree - octave * 7];
}

// A ping-pong echo of dotted-eighth delay, run twice round the loop so its tail at the start
// of the track is the tail of the track's end.
void AddEcho(Mix& mix, double beatSeconds, float feedback) {
  const size_t n = mix.Left.size();
  const size_t delay = static_cast<size_t>(beatSeconds * 0.75 * kSampleRate);
  std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
  std::vector<float> wetL(n), wetR(n);
  size_t at = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) {
      const float outL = lineL[at], outR = lineR[at];
      // The left echo feeds the right line and back, darkened a little on each bounce.
      lineL[at] = 0.35f * mix.Left[i] + feedback * outR * 0.9f;
      lineR[at] = 0.35f * mix.Right[i] + feedback * outL * 0.9f;
      at = (at + 1) % delay;
      if (pass == 1) {
        wetL[i] = outL;
        wetR[i] = outR;
      }
    }
  for (size_t i = 0; i < n; ++i) {
    mix.Left[i] += wetL[i];
    mix.Right[i] += wetR[i];
  }
}

// Gentle saturation, then a common peak level.
void Master(Mix& mix) {
  float peak = 0.0f;
  for (size_t i = 0; i < mix.Left.size(); ++i) {
    mix.Left[i] = std::tanh(mix.Left[i] * 1.2f);
    mix.Right[i] = std::tanh(mix.Right[i] * 1.2f);
    peak = std::max({peak, std::fabs(mix.Left[i]), std::fabs(mix.Right[i])});
  }
  const float gain = peak > 0.0f ? 0.85f / peak : 1.0f;
  for (size_t i = 0; i < mix.Left.size(); ++i) {
    mix.Left[i] *= gain;
    mix.Right[i] *= gain;
  }
}

// ---------------------------------------------------------------- composing

struct MelodyNote {
  int Step;     // sixteenth within the section
  int Length;   // in sixteenths
  int Degree;
};

// Closest chord tone (root, third, fifth of the bar's chord) to a degree.
int NearestChordTone(int degree, int chordRoot) {
  int best = degree, bestDistance = 100;
  for (int octave = -2; octave <= 2; ++octave)
    for (const int third : {0, 2, 4}) {
      const int candidate = chordRoot + third + octave * 7;
      if (std::abs(candidate - degree) < bestDistance) {
        bestDistance = std::abs(candidate - degree);
        best = candidate;
      }
    }
  return best;
}

// A melody over the eight-bar progression, built as a song phrase: a two-bar motif (rhythm
// and contour) is stated, restated higher over the next chords, varied, and then answered by a
// cadence that settles on the tonic chord. Notes on the beat snap to the bar's chord; register
// moves the whole phrase up by scale degrees (the B theme sits higher than the A theme).
std::vector<MelodyNote> ComposeMelody(const Style& s, uint32_t seed, int registerShift) {
  Random rng(seed);
  const int stepsPerBar = s.BeatsPerBar * kStepsPerBeat;
  const int motifSteps = 2 * stepsPerBar;
  std::vector<int> onsets;
  for (int step = 0; step < motifSteps; step += 2)
    if (step == 0 || rng.Unit() < s.MelodyDensity) onsets.push_back(step);
  while (onsets.size() < 4) onsets.push_back(onsets.back() + 2);
  // Contour: small steps mostly, an occasional leap, never the same note twice running.
  const int moves[] = {-2, -1, -1, 1, 1, 1, 2, 2, 3, -3};
  std::vector<int> contour = {0};
  for (size_t i = 1; i < onsets.size(); ++i) {
    int next = contour.back() + moves[rng.Range(0, 9)];
    if (next > 4 || next < -3) next = contour.back() - (next > 4 ? 1 : -1);
    contour.push_back(next);
  }
  // Where each two-bar group starts: home, a third up, a fifth up, and back for the cadence.
  const int anchors[4] = {0, 2, 4, 1};
  std::vector<MelodyNote> notes;
  for (int group = 0; group < 4; ++group) {
    const int firstBar = group * 2;
    const int start = NearestChordTone(anchors[group] + registerShift, s.Progression[firstBar]);
    for (size_t i = 0; i < onsets.size(); ++i) {
      const int step = firstBar * stepsPerBar + onsets[i];
      const int bar = step / stepsPerBar;
      // The cadence keeps only the motif's first bar; its second bar is one long tonic note.
      if (group == 3 && bar == kProgressionBars - 1) break;
      int degree = start + contour[i];
      // The third statement turns the motif's tail upside down.
      if (group == 2 && i + 2 >= onsets.size()) degree = start - contour[i];
      if (step % kStepsPerBeat == 0) degree = NearestChordTone(degree, s.Progression[bar]);
      notes.push_back({step, 2, degree});
    }
  }
  // The tonic nearest the phrase's register.
  const int tonic = 7 * static_cast<int>(std::lround(registerShift / 7.0));
  notes.push_back({(kProgressionBars - 1) * stepsPerBar, stepsPerBar, tonic});
  // Each note lasts until the next one, at most a beat and a half; the last one a whole bar.
  const int total = kProgressionBars * stepsPerBar;
  for (size_t i = 0; i + 1 < notes.size(); ++i)
    notes[i].Length = std::min(notes[i + 1].Step - notes[i].Step, kStepsPerBeat * 3 / 2);
  notes.back().Length = total - notes.back().Step;
  return notes;
}

class Composer {
 public:
  explicit Composer(const Style& s) : S_(s) {
    BeatSeconds_ = 60.0 / s.Bpm;
    StepSeconds_ = BeatSeconds_ / kStepsPerBeat;
    StepsPerBar_ = s.BeatsPerBar * kStepsPerBeat;
    const double barSeconds = BeatSeconds_ * s.BeatsPerBar;
    const int sections = static_cast<int>(std::ceil(kMinimumSeconds / (barSeconds * kProgressionBars)));
    Sections_ = std::max(sections, 4);
    const size_t frames = static_cast<size_t>(std::ceil(Sections_ * kProgressionBars * barSeconds * kSampleRate));
    Mix_.Left.assign(frames, 0.0f);
    Mix_.Right.assign(frames, 0.0f);
  }

  StereoTrack Render() {
    const std::vector<MelodyNote> themeA = ComposeMelody(S_, S_.Seed, 0);
    const std::vector<MelodyNote> themeB = ComposeMelody(S_, S_.Seed + 1000, 1);
    for (int section = 0; section < Sections_; ++section) {
      // A B A C A ...: C is the breakdown, without lead and with lighter drums.
      const bool breakdown = section % 4 == 3;
      const int firstBar = section * kProgressionBars;
      for (int bar = 0; bar < kProgressionBars; ++bar) {
        Chords(firstBar + bar, bar);
        BassLine(firstBar + bar, bar);
        Drums(firstBar + bar, breakdown);
        if (S_.Arpeggio || breakdown) Arpeggio(firstBar + bar, bar);
      }
      if (!breakdown) Melody(section % 2 == 0 ? themeA : themeB, firstBar, section);
    }
    AddEcho(Mix_, BeatSeconds_, S_.Echo);
    Master(Mix_);
    return StereoTrack{std::move(Mix_.Left), std::move(Mix_.Right)};
  }

 private:
  const Style& S_;
  double BeatSeconds_ = 0, StepSeconds_ = 0;
  int StepsPerBar_ = 0;
  int Sections_ = 0;
  Mix Mix_;

  // Time of a sixteenth step, with swing on the off-beat eighths.
  double StepTime(int absoluteStep) const {
    double t = absoluteStep * StepSeconds_;
    if (absoluteStep % kStepsPerBeat == 2) t += S_.Swing * StepSeconds_;
    return t;
  }

  void Play(Tone t, int absoluteStep, float gain, float pan) {
    Mix_.Add(RenderTone(t), StepTime(absoluteStep), gain, pan);
  }

  void Chords(int absoluteBar, int bar) {
    const int chord = S_.Progression[bar];
    const float pans[3] = {-0.6f, 0.0f, 0.6f};
    for (int k = 0; k < 3; ++k) {
      Tone t;
      t.Kind = S_.Pad;
      t.Frequency = NoteHz(DegreeToNote(S_, chord + 2 * k) - 12);
      t.Seconds = static_cast<float>(StepsPerBar_ * StepSeconds_ * 0.95);
      t.Attack = 0.08f; t.Decay = 0.3f; t.Sustain = 0.8f; t.Release = 0.3f;
      t.Duty = 0.3f; t.Brightness = 0.35f;
      Play(t, absoluteBar * StepsPerBar_, S_.PadLevel, pans[k]);
    }
  }

  void BassLine(int absoluteBar, int bar) {
    const int chord = S_.Progression[bar];
    // The bass stays between E2 and D#3 whatever the key, low but clear on small speakers.
    int root = DegreeToNote(S_, chord);
    while (root > kBassTop) root -= 12;
    while (root < kBassTop - 11) root += 12;
    const int fifth = root + 7, octave = root + 12;
    struct Hit { int Step; int Note; int Length; };
    std::vector<Hit> hits;
    const int beat = kStepsPerBeat;
    switch (S_.Figure) {
      case BassFigure::Pump:
        for (int s = 0; s < StepsPerBar_; s += 2) hits.push_back({s, (s / 2) % 2 ? octave : root, 2});
        break;
      case BassFigure::Funk:
        for (const int s : {0, 3, 6, 8, 10, 11, 14}) hits.push_back({s, s == 6 || s == 14 ? octave : (s == 10 ? fifth : root), 2});
        break;
      case BassFigure::Walk: {
        const int third = root + DegreeToNote(S_, chord + 2) - DegreeToNote(S_, chord);
        const int walk[4] = {root, third, fifth, octave - 1};
        for (int b = 0; b < S_.BeatsPerBar; ++b) hits.push_back({b * beat, walk[b % 4], beat});
        break;
      }
      case BassFigure::Waltz: hits.push_back({0, root, beat}); hits.push_back({2 * beat, fifth, beat}); break;
      case BassFigure::Drive:
        for (int s = 0; s < StepsPerBar_; ++s) hits.push_back({s, s % 8 == 6 ? fifth : root, 1});
        break;
      case BassFigure::Long: hits.push_back({0, root, 2 * beat}); hits.push_back({2 * beat, fifth, 2 * beat}); break;
    }
    for (const Hit& h : hits) {
      Tone t;
      t.Kind = S_.Bass;
      t.Frequency = NoteHz(h.Note);
      t.Seconds = static_cast<float>(h.Length * StepSeconds_ * 0.85);
      t.Decay = 0.12f; t.Sustain = 0.6f; t.Release = 0.05f; t.Brightness = 0.4f;
      Play(t, absoluteBar * StepsPerBar_ + h.Step, 0.5f, 0.0f);
    }
  }

  void Drums(int absoluteBar, bool breakdown) {
    Random rng(S_.Seed * 7919u + static_cast<uint32_t>(absoluteBar));
    for (int s = 0; s < StepsPerBar_; ++s) {
      const int at = absoluteBar * StepsPerBar_ + s;
      if (S_.Kick[s] == 'x' && (!breakdown || s == 0)) {
        Tone t; t.Kind = Voice::Kick; t.Frequency = 120; t.Seconds = 0.22f; t.Release = 0.02f;
        Play(t, at, 0.7f, 0.0f);
      }
      if (S_.Snare[s] == 'x' && !breakdown) {
        Tone t; t.Kind = Voice::Snare; t.Frequency = 190; t.Seconds = 0.16f; t.Release = 0.02f;
        t.Seed = rng.Next();
        Play(t, at, 0.38f, 0.1f);
      }
      if (S_.Hat[s] == 'x') {
        Tone t; t.Kind = Voice::HiHat; t.Seconds = 0.05f; t.Release = 0.01f; t.Seed = rng.Next();
        t.Velocity = 0.6f + 0.4f * rng.Unit();
        Play(t, at, 0.3f, -0.4f);
      }
    }
  }

  void Arpeggio(int absoluteBar, int bar) {
    const int chord = S_.Progression[bar];
    const int stride = S_.ArpVoice == Voice::Bell ? 4 : 2;
    for (int s = 0, k = 0; s < StepsPerBar_; s += stride, ++k) {
      const int pattern[4] = {0, 2, 4, 7};
      Tone t;
      t.Kind = S_.Arpeggio ? S_.ArpVoice : Voice::Bell;
      t.Frequency = NoteHz(DegreeToNote(S_, chord + pattern[k % 4]));
      t.Seconds = static_cast<float>(StepSeconds_ * stride * 0.6);
      t.Duty = 0.125f; t.Decay = 0.08f; t.Sustain = 0.3f; t.Release = 0.12f; t.Brightness = 0.8f;
      Play(t, absoluteBar * StepsPerBar_ + s, t.Kind == Voice::Bell ? 0.16f : 0.09f, (k % 2) ? 0.6f : -0.6f);
    }
  }

  void Melody(const std::vector<MelodyNote>& theme, int firstBar, int section) {
    Random rng(S_.Seed + static_cast<uint32_t>(section) * 31u);
    for (const MelodyNote& n : theme) {
      Tone t;
      t.Kind = S_.Lead;
      t.Frequency = NoteHz(DegreeToNote(S_, n.Degree));
      t.Seconds = static_cast<float>(n.Length * StepSeconds_ * 0.85);
      t.Duty = S_.LeadDuty; t.Vibrato = S_.LeadVibrato;
      t.Decay = 0.15f; t.Sustain = 0.65f; t.Release = 0.08f; t.Brightness = 0.85f;
      if (t.Kind == Voice::Bell) { t.Decay = 0.5f; t.Sustain = 0.3f; t.Release = 0.4f; }
      const float level = (t.Kind == Voice::Bell || t.Kind == Voice::Sine ? 0.42f : 0.26f) * (0.85f + 0.15f * rng.Unit());
      Play(t, firstBar * StepsPerBar_ + n.Step, level, 0.1f);
    }
  }
};

}  // namespace

const std::vector<std::string>& TrackNames() {
  static const std::vector<std::string> names = {"Alive", "Grouped", "Calmer", "Xceptance", "Freezing", "Yet", "Trade"};
  return names;
}

StereoTrack ComposeTrack(const std::string& name) {
  for (const Style& s : AllStyles())
    if (s.Name == name) return Composer(s).Render();
  return StereoTrack{};
}
