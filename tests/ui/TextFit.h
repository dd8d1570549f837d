#pragma once
// The text-fit check: every row of the language table that a widget can show, in Chinese and in
// English, measured with the game's own font against the rectangle of that widget.
//
// Labels with a fixed key (LanguageText) are found in the layouts themselves; labels that code
// fills are listed in TextFit.cpp beside the key constants of the code that fills them, with
// their placeholders filled by the longest values they take (prices up to 99,999). A one-line
// label must hold its text in its width; a wrapping label must hold its lines in its height.
//
// The check runs at a text scale, so a larger-text option can run it at each of its steps:
//     for (const text_fit::Overflow& o : text_fit::FindTextOverflows(1.25f)) ADD_FAILURE() << o;
#include <ostream>
#include <string>
#include <vector>

namespace text_fit {

/// A window shape the game is played at, in screen pixels.
struct Shape {
    const char* name;
    int width, height;
};
/// The six shapes the HUD is laid out for: 16:9, 16:10, 4:3, 21:9, 9:16 portrait, 1920 x 1080.
const std::vector<Shape>& WindowShapes();

/// One text that does not fit, or that runs under a keycap or a plate.
struct Overflow {
    std::string widget;    ///< layout and path, "ui/UI_NAG: TextGroup/Text"
    std::string key;       ///< the language key
    std::string language;  ///< "Chinese" or "English"
    std::string text;      ///< as shown, placeholders filled
    bool wrapped = false;  ///< true: `need` and `room` are heights, else widths
    float need = 0;        ///< canvas units at the scale
    float room = 0;
    std::string under = "";  ///< what the text runs under ("keycap of Panel/okButton"); empty: overflow
    std::string shape = "";  ///< the window shape, when the check ran at one
    bool breaks = false;     ///< true: `under` says how its lines break badly
};

std::ostream& operator<<(std::ostream& out, const Overflow& o);

/// The texts of the content folder that do not fit their widgets when every label's font size
/// is `textScale` times its layout's (1 = 100 %). A widget the list names but the layouts lack
/// is reported as an overflow with key "?" so the list cannot go stale silently.
std::vector<Overflow> FindTextOverflows(float textScale,
                                        const std::string& contentDir = std::string(TARNWICK_SOURCE_DIR) +
                                                                        "/content");

/// The same on a screen of `shape`, where the font is drawn at that screen's pixel size.
std::vector<Overflow> FindTextOverflows(float textScale, const Shape& shape,
                                        const std::string& contentDir = std::string(TARNWICK_SOURCE_DIR) +
                                                                        "/content");

/// The texts that run under something drawn with them at `textScale` on a screen of `shape`:
/// a keycap (the key hint a button shows while the keyboard is in use, its own button's
/// included) or a plate that holds a label of its own (a count pill, a badge, another button).
/// Texts are placed as the game draws them: grown toward `textScale` only as far as they fit.
std::vector<Overflow> FindCoveredTexts(float textScale, const Shape& shape,
                                       const std::string& contentDir = std::string(TARNWICK_SOURCE_DIR) +
                                                                       "/content");

/// The next-goal line's texts at `textScale` on a screen of `shape`, its plate sized as the game
/// sizes it, that wrap though one line would fit the room the line may take, or that wrap leaving
/// the last line less than half as long as the longest (a character or a word alone).
std::vector<Overflow> FindUnevenGoalLines(float textScale, const Shape& shape,
                                          const std::string& contentDir = std::string(TARNWICK_SOURCE_DIR) +
                                                                          "/content");

/// How many label and text pairs the last call measured (a check that found nothing to measure
/// proves nothing).
int MeasuredCount();

}  // namespace text_fit
