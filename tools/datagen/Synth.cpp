// Oscillators, envelope and filter of the synthesiser. Pulse and saw use polyBLEP corrections,
// which keep the high notes free of aliasing whistles without oversampling.
#include "Synth.h"

#include <cmath>

#include "Random.h"
#include "Sounds.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;

float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Level of the attack-decay-sustain part at a time, before the note is let go.
float HeldLevel(const Tone& t, float time) {
  if (time < t.Attack) return time / t.Attack;
  if (time < t.Attack + t.Decay) return 1.0f - (1.0f - t.Sustain) * (time - t.Attack) / t.Decay;
  return t.Sustain;
}

// After the held part the level falls linearly from where it was to silence over the release,
// whatever stage the envelope had reached, so every tone ends at rest.
float Envelope(const Tone& t, float time) {
  if (time < t.Seconds) return HeldLevel(t, time);
  const float r = (time - t.Seconds) / t.Release;
  return r >= 1.0f ? 0.0f : HeldLevel(t, t.Seconds) * (1.0f - r);
}

std::vector<float> RenderDrum(const Tone& t) {
  const int n = static_cast<int>((t.Seconds + t.Release) * kSampleRate);
  std::vector<float> out(n);
  Random noise(t.Seed);
  float phase = 0.0f, low = 0.0f, prev = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float time = static_cast<float>(i) / kSampleRate;
    const float fade = std::exp(-time / (t.Seconds * 0.35f));
    const float click = i < 40 ? 1.0f - i / 40.0f : 0.0f;
    float s = 0.0f;
    switch (t.Kind) {
      case Voice::Kick: {
        const float f = t.Frequency * (0.35f + 0.65f * std::exp(-time * 30.0f));
        phase += f / kSampleRate;
        s = std::sin(kTwoPi * phase) * fade + 0.3f * click;
        break;
      }
      case Voice::Snare: {
        const float white = noise.Signed();
        low += (white - low) * 0.35f;
        phase += t.Frequency / kSampleRate;
        s = (0.7f * (white - low) + 0.45f * std::sin(kTwoPi * phase) * std::exp(-time * 25.0f)) * fade;
        break;
      }
      default: {  // hi-hat: noise with its lows taken out
        const float white = noise.Signed();
        s = (white - prev) * 0.6f * fade;
        prev = white;
        break;
      }
    }
    // A short fade at the very end so the drum never stops on a step.
    const float tail = std::fmin(1.0f, (n - i) / 64.0f);
    out[i] = s * t.Velocity * tail;
  }
  return out;
}
}  // namespace

float NoteHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

std::vector<float> RenderTone(const Tone& t) {
  if (t.Kind == Voice::Kick || t.Kind == Voice::Snare || t.Kind == Voice::HiHat) return RenderDrum(t);
  const int n = static_cast<int>((t.Seconds + t.Release) * kSampleRate);
  std::vector<float> out(n);
  float phase = 0.0f, modPhase = 0.0f, filtered = 0.0f;
  const float cutoff = 0.02f + 0.98f * t.Brightness * t.Brightness;
  for (int i = 0; i < n; ++i) {
    const float time = static_cast<float>(i) / kSampleRate;
    float f = t.Frequency;
    if (t.SlideTo > 0.0f) {
      const float k = std::fmin(1.0f, time / t.Seconds);
      f = t.Frequency * std::pow(t.SlideTo / t.Frequency, k);
    }
    if (t.Vibrato > 0.0f) {
      const float depth = t.Vibrato * std::fmin(1.0f, time / 0.3f);
      f *= std::pow(2.0f, depth * std::sin(kTwoPi * 5.5f * time) / 12.0f);
    }
    const float dt = f / kSampleRate;
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    float s = 0.0f;
    switch (t.Kind) {
      case Voice::Pulse: {
        float p2 = phase + (1.0f - t.Duty);
        if (p2 >= 1.0f) p2 -= 1.0f;
        s = (phase < t.Duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(p2, dt);
        s *= 0.5f;
        break;
      }
      case Voice::Saw: s = (2.0f * phase - 1.0f - PolyBlep(phase, dt)) * 0.5f; break;
      case Voice::Triangle: s = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
      case Voice::Sine: s = std::sin(kTwoPi * phase); break;
      case Voice::Bell: {
        // FM: a modulator at 3.5 times the pitch whose depth dies away, a glassy bell.
        modPhase += 3.5f * dt;
        if (modPhase >= 1.0f) modPhase -= 1.0f;
        const float index = 2.2f * std::exp(-time * 6.0f);
        s = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
        break;
      }
      default: break;
    }
    filtered += (s - filtered) * cutoff;
    out[i] = filtered * Envelope(t, time) * t.Velocity;
  }
  return out;
}
