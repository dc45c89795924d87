#pragma once
// The colour table of the whole panel. Every colour the program draws is one
// of these names; nothing else writes a colour value.

#include <QColor>
#include <QString>

#include <array>

namespace ostrafen {
namespace C {

inline constexpr QColor bg0{0x06, 0x08, 0x0C};
inline constexpr QColor bg1{0x0A, 0x0E, 0x16};
inline constexpr QColor bg2{0x0F, 0x15, 0x20};
inline constexpr QColor bg3{0x15, 0x1D, 0x2B};
inline constexpr QColor bg4{0x1C, 0x27, 0x38};
inline constexpr QColor border{0x1A, 0x25, 0x40};
inline constexpr QColor border2{0x22, 0x30, 0x50};
inline constexpr QColor cyan{0x38, 0xBD, 0xF8};
inline constexpr QColor cyan_dim{0x0E, 0xA5, 0xE9};
inline constexpr QColor cyan_dark{0x0C, 0x3A, 0x5A};
inline constexpr QColor green{0x34, 0xD3, 0x99};
inline constexpr QColor green_dim{0x10, 0xB9, 0x81};
inline constexpr QColor green_dark{0x06, 0x4E, 0x3B};
inline constexpr QColor red{0xFB, 0x71, 0x85};
inline constexpr QColor red_dim{0xF4, 0x3F, 0x5E};
inline constexpr QColor red_dark{0x4C, 0x05, 0x19};
inline constexpr QColor amber{0xFB, 0xBF, 0x24};
inline constexpr QColor amber_dim{0xF5, 0x9E, 0x0B};
inline constexpr QColor amber_dark{0x45, 0x1A, 0x03};
inline constexpr QColor purple{0xC0, 0x84, 0xFC};
inline constexpr QColor purple_dim{0xA8, 0x55, 0xF7};
inline constexpr QColor purple_dark{0x3B, 0x07, 0x64};
inline constexpr QColor txt_hi{0xF1, 0xF5, 0xF9};
inline constexpr QColor txt_mid{0x94, 0xA3, 0xB8};
inline constexpr QColor txt_lo{0x47, 0x55, 0x69};

struct Entry {
    const char* name;
    QColor color;
};

// Every entry by name, in table order.
inline constexpr std::array<Entry, 25> ALL{{
    {"bg0", bg0},         {"bg1", bg1},         {"bg2", bg2},
    {"bg3", bg3},         {"bg4", bg4},         {"border", border},
    {"border2", border2}, {"cyan", cyan},       {"cyan_dim", cyan_dim},
    {"cyan_dark", cyan_dark}, {"green", green}, {"green_dim", green_dim},
    {"green_dark", green_dark}, {"red", red},    {"red_dim", red_dim},
    {"red_dark", red_dark}, {"amber", amber},   {"amber_dim", amber_dim},
    {"amber_dark", amber_dark}, {"purple", purple}, {"purple_dim", purple_dim},
    {"purple_dark", purple_dark}, {"txt_hi", txt_hi}, {"txt_mid", txt_mid},
    {"txt_lo", txt_lo},
}};

// The colour of a palette name; an invalid QColor for a name the table lacks.
inline QColor named(const QString& name)
{
    for (const Entry& e : ALL) {
        if (name == QLatin1String(e.name))
            return e.color;
    }
    return QColor();
}

// "#rrggbb" for use inside style sheets.
inline QString css(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

} // namespace C
} // namespace ostrafen
