// The font's advance widths in font pixels for character codes 32 to 163. The engine lays text out
// with them and the data-folder generator draws every glyph to fit them, so they are written once.
#pragma once

namespace FontTable {

constexpr int kFirstCode = 32;
constexpr int kChars = 132;

// Codes from 127 on have no glyph.
constexpr int kWidths[kChars] = {
    // space ! " # $ % & ' ( ) * + , - . /
    15, 5, 12, 19, 15, 22, 15, 5, 10, 10, 15, 15, 5, 15, 5, 15,
    // 0-9 : ; < = > ?
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 5, 5, 15, 15, 15, 15,
    // @ A-O (the I as narrow as its bar, so words do not read "I nput")
    25, 15, 15, 15, 15, 15, 15, 15, 15, 8, 15, 15, 15, 22, 15, 15,
    // P-Z [ \ ] ^ _
    15, 15, 15, 15, 15, 15, 16, 22, 15, 15, 15, 10, 15, 10, 12, 16,
    // ` a-o
    5, 15, 15, 15, 15, 15, 15, 15, 15, 5, 10, 15, 5, 25, 15, 15,
    // p-z { | } ~ and code 127
    15, 15, 15, 15, 15, 15, 15, 22, 15, 15, 15, 11, 5, 12, 25, 0,
};

// The advance of a character code, 0 for codes outside the table.
constexpr int Width(int code) {
  return code >= kFirstCode && code < kFirstCode + kChars ? kWidths[code - kFirstCode] : 0;
}

}  // namespace FontTable
