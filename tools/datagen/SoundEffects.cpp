// The numbered sound effects, each short and shaped for its moment: a soft thud for a push,
// a rising chime when a stage is solved, a falling whistle into a hole, quick blips for undo
// and the menus, and the start-up jingle that plays while the engine logo assembles.
#include <algorithm>
#include <cmath>

#include "Sounds.h"
#include "Synth.h"

namespace {

// Adds samples into the mix at a time offset, growing it as needed.
void MixIn(std::vector<float>& mix, const std::vector<float>& part, float atSeconds, float gain = 1.0f) {
  const size_t start = static_cast<size_t>(atSeconds * kSampleRate);
  if (mix.size() < start + part.size()) mix.resize(start + part.size(), 0.0f);
  for (size_t i = 0; i < part.size(); ++i) mix[start + i] += part[i] * gain;
}

// Brings the effect to a common loudness (peak 0.8) so no effect drowns the others.
std::vector<float> Normalised(std::vector<float> s) {
  float peak = 0.0f;
  for (const float v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f)
    for (float& v : s) v *= 0.8f / peak;
  return s;
}

Tone Make(Voice kind, float note, float seconds) {
  Tone t;
  t.Kind = kind;
  t.Frequency = NoteHz(note);
  t.Seconds = seconds;
  return t;
}

std::vector<float> Push() {
  std::vector<float> mix;
  Tone thud = Make(Voice::Sine, 45, 0.12f);  // A2 sliding down: the weight of a crate
  thud.SlideTo = NoteHz(33);
  thud.Decay = 0.1f; thud.Sustain = 0.3f; thud.Release = 0.05f;
  MixIn(mix, RenderTone(thud), 0);
  Tone scrape = Make(Voice::Snare, 50, 0.1f);
  scrape.Velocity = 0.35f; scrape.Release = 0.02f; scrape.Seed = 11;
  MixIn(mix, RenderTone(scrape), 0.005f);
  return Normalised(mix);
}

std::vector<float> Bump() {
  Tone t = Make(Voice::Triangle, 55, 0.06f);
  t.SlideTo = NoteHz(50);
  t.Release = 0.04f;
  return Normalised(RenderTone(t));
}

std::vector<float> Solved() {
  std::vector<float> mix;
  const float notes[] = {72, 76, 79, 84};  // C major, climbing
  for (int i = 0; i < 4; ++i) {
    Tone b = Make(Voice::Bell, notes[i], 0.12f);
    b.Decay = 0.4f; b.Sustain = 0.25f; b.Release = 0.5f;
    MixIn(mix, RenderTone(b), i * 0.09f);
    Tone p = Make(Voice::Pulse, notes[i] - 12, 0.08f);
    p.Duty = 0.25f; p.Velocity = 0.3f; p.Release = 0.1f;
    MixIn(mix, RenderTone(p), i * 0.09f);
  }
  const float chord[] = {72, 76, 79, 88};
  for (const float n : chord) {
    Tone sparkle = Make(Voice::Bell, n + 12, 0.3f);
    sparkle.Velocity = 0.5f; sparkle.Decay = 0.5f; sparkle.Sustain = 0.2f; sparkle.Release = 0.6f;
    MixIn(mix, RenderTone(sparkle), 0.4f);
  }
  return Normalised(mix);
}

std::vector<float> Fall() {
  std::vector<float> mix;
  Tone whistle = Make(Voice::Triangle, 84, 0.6f);
  whistle.SlideTo = NoteHz(50);
  whistle.Vibrato = 0.6f; whistle.Sustain = 0.9f; whistle.Release = 0.05f;
  MixIn(mix, RenderTone(whistle), 0);
  Tone landing = Make(Voice::Kick, 40, 0.25f);
  landing.Release = 0.05f;
  MixIn(mix, RenderTone(landing), 0.62f, 0.9f);
  return Normalised(mix);
}

std::vector<float> Sparkle() {
  std::vector<float> mix;
  MixIn(mix, RenderTone(Make(Voice::Pulse, 88, 0.05f)), 0);
  Tone second = Make(Voice::Pulse, 93, 0.12f);
  second.Duty = 0.25f; second.Release = 0.1f;
  MixIn(mix, RenderTone(second), 0.06f);
  return Normalised(mix);
}

std::vector<float> Restart() {
  std::vector<float> mix;
  // A rewind: a fast upward swoop, then the first note of the stage again.
  Tone swoop = Make(Voice::Saw, 48, 0.25f);
  swoop.SlideTo = NoteHz(84);
  swoop.Brightness = 0.5f; swoop.Sustain = 0.8f; swoop.Release = 0.03f; swoop.Velocity = 0.6f;
  MixIn(mix, RenderTone(swoop), 0);
  Tone land = Make(Voice::Pulse, 72, 0.1f);
  land.Duty = 0.25f; land.Release = 0.15f;
  MixIn(mix, RenderTone(land), 0.27f);
  MixIn(mix, RenderTone(Make(Voice::Pulse, 67, 0.08f)), 0.37f, 0.7f);
  return Normalised(mix);
}

std::vector<float> Undo() {
  Tone t = Make(Voice::Triangle, 62, 0.1f);
  t.SlideTo = NoteHz(74);
  t.Release = 0.04f;
  std::vector<float> mix = RenderTone(t);
  Tone tick = Make(Voice::Pulse, 74, 0.03f);
  tick.Velocity = 0.4f; tick.Duty = 0.25f; tick.Release = 0.03f;
  MixIn(mix, RenderTone(tick), 0.1f);
  return Normalised(mix);
}

std::vector<float> Jingle() {
  std::vector<float> mix;
  // G C E G C: up through C major, then a held chord over a bass C.
  const float run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) {
    Tone lead = Make(Voice::Pulse, run[i], 0.09f);
    lead.Duty = 0.25f; lead.Release = 0.06f; lead.Velocity = 0.7f;
    MixIn(mix, RenderTone(lead), i * 0.11f);
  }
  const float chord[] = {72, 76, 79, 84};
  for (const float n : chord) {
    Tone held = Make(Voice::Pulse, n, 0.5f);
    held.Duty = 0.3f; held.Velocity = 0.35f; held.Vibrato = 0.15f; held.Release = 0.4f;
    held.Brightness = 0.7f;
    MixIn(mix, RenderTone(held), 0.44f);
    Tone bell = Make(Voice::Bell, n + 12, 0.2f);
    bell.Velocity = 0.3f; bell.Decay = 0.4f; bell.Sustain = 0.2f; bell.Release = 0.4f;
    MixIn(mix, RenderTone(bell), 0.44f);
  }
  Tone bass = Make(Voice::Triangle, 48, 0.6f);
  bass.Release = 0.3f;
  MixIn(mix, RenderTone(bass), 0.44f, 0.8f);
  return Normalised(mix);
}

std::vector<float> MenuSelect() {
  std::vector<float> mix;
  Tone a = Make(Voice::Pulse, 76, 0.05f);
  a.Duty = 0.25f; a.Release = 0.02f;
  MixIn(mix, RenderTone(a), 0);
  Tone b = Make(Voice::Pulse, 81, 0.08f);
  b.Duty = 0.25f; b.Release = 0.06f;
  MixIn(mix, RenderTone(b), 0.055f);
  return Normalised(mix);
}

std::vector<float> MenuMove() {
  Tone t = Make(Voice::Pulse, 79, 0.025f);
  t.Duty = 0.5f; t.Release = 0.025f; t.Brightness = 0.6f;
  return Normalised(RenderTone(t));
}

}  // namespace

std::vector<NamedEffect> AllEffects() {
  return {{1, Push()},    {2, Bump()},   {3, Solved()}, {4, Fall()},       {5, Sparkle()},
          {6, Restart()}, {7, Undo()},   {95, Jingle()}, {98, MenuSelect()}, {99, MenuMove()}};
}
