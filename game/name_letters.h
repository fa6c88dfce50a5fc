// The letters a name is made of, in the order the name entry's reels turn through them: the
// player's online name and a stage's name in the editor use the same ones.
#pragma once

inline constexpr char kNameAlphabet[] = " -0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr int kNameLetterCount = int(sizeof(kNameAlphabet)) - 1;
