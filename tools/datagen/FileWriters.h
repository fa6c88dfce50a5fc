// The three file formats the data folder is written in: PNG pictures, 16-bit PCM WAV effects
// and Ogg Vorbis music. Each writer returns false (after printing why) when the file can't be written.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

bool WritePng(const std::string& path, const Canvas& picture);

// Mono samples in -1..1, written as 16-bit PCM.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Interleaved stereo samples in -1..1. quality is libvorbis' VBR quality (-0.1..1).
bool WriteOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int sampleRate, float quality);
