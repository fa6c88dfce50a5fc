// The little synthesiser behind the effects and the music: band-limited pulse and saw waves,
// triangle, sine, an FM bell, noise drums, an envelope and a one-pole filter. A tone renders to
// mono samples at 44.1 kHz; noise is seeded, so a tone always renders the same.
#pragma once
#include <cstdint>
#include <vector>

enum class Voice { Pulse, Triangle, Saw, Sine, Bell, Kick, Snare, HiHat };

struct Tone {
  Voice Kind = Voice::Pulse;
  float Frequency = 440.0f;   // Hz at the start
  float SlideTo = 0.0f;       // Hz at the end of the held part; 0 keeps the pitch
  float Seconds = 0.25f;      // held length; the release follows
  float Velocity = 1.0f;
  float Duty = 0.5f;          // pulse width
  float Attack = 0.005f, Decay = 0.1f, Sustain = 0.7f, Release = 0.08f;
  float Vibrato = 0.0f;       // depth in semitones, fading in
  float Brightness = 1.0f;    // low-pass: 1 = open, toward 0 = darker
  uint32_t Seed = 1;
};

// Samples of the tone, held part plus release.
std::vector<float> RenderTone(const Tone& tone);

// MIDI note number to Hz (69 = A4 = 440 Hz).
float NoteHz(float note);
