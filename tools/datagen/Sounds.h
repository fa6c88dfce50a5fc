// The sound of the data folder: short effects rendered as mono PCM and seven music tracks
// composed note by note and rendered as stereo. Everything is synthesised from fixed seeds.
#pragma once
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

struct NamedEffect {
  int Number;                 // written as audio/%02i.wav
  std::vector<float> Samples; // mono, -1..1
};
std::vector<NamedEffect> AllEffects();

struct StereoTrack {
  std::vector<float> Left, Right;
};
// The track names of the stage music table, without ".ogg", in table order.
const std::vector<std::string>& TrackNames();
// Composes and renders one track; the end joins its start without a click when looped.
// Returns an empty track for an unknown name.
StereoTrack ComposeTrack(const std::string& name);
