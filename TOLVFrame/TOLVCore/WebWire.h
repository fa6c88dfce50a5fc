// What the HTTP client and the score server agree on: the escape codes that carry awkward
// bytes inside a request target, and the markers that frame the data of a reply.
// Header-only so that the score server under tools/ can share it without the engine.
#pragma once

namespace WebWire {

// A reply's data lies between these two markers; each must arrive within one packet.
inline constexpr const char kDataMarker[] = "[-\r\nData-]";
inline constexpr const char kEndMarker[] = "[-\r\nEnd-]";

// Bytes that cannot travel raw in a request target become "*!" code "!*".
struct EscapeCode {
  char Byte;
  char Code;
};
inline constexpr EscapeCode kEscapes[] = {
    {'&', 'A'}, {'\\', 'B'}, {'\'', 'C'}, {'`', 'D'}, {'"', 'E'}, {'/', 'F'}, {'>', 'G'},
    {'#', 'H'}, {'^', 'I'},  {'{', 'J'},  {'}', 'K'}, {'<', 'L'}, {'|', 'M'}, {'%', 'P'},
    {'?', 'Q'}, {'+', 'R'},  {'$', 'S'},  {',', 'T'}, {' ', 'U'},
};
inline constexpr int kEscapedLength = 5;

}  // namespace WebWire
