#pragma once
// Text through SDL2_ttf: one font file (WenQuanYi Micro Hei covers Chinese and English), opened once
// per pixel size; runs of text rendered white once per string and size and tinted when drawn, so
// a colour change or a fade costs nothing; measures cached the same way.
// Without the font file (one logged error) text measures by an estimate and draws nothing.
// The font file (megabytes) is read on a thread of its own from the construction on, so that the
// start-up goes on meanwhile; the first measure or drawing waits for it.
#include <cstdint>
#include <future>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

struct _TTF_Font;

namespace engine {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// Nine ways to place text in its box.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextRun {
    std::string text;
    Color color;
    bool colored = false;  ///< false: the label's colour
    float x = 0;           ///< from the line's left edge, pixels
    float width = 0;
};
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};
struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;   ///< the widest line
    float height = 0;  ///< lines × line height
    float lineHeight = 0;
    int px = 0;
};

class TextCache {
  public:
    /// An empty path makes a cache that only estimates sizes (tests without fonts).
    explicit TextCache(std::string fontPath = kDefaultFontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Waits for the font file when its read has not ended yet.
    bool HasFont() const { return !FontData().empty(); }
    /// Width in pixels of plain `text` at `px` pixels.
    float Measure(const std::string& text, int px);
    float LineHeight(int px);
    /// Lays out `text` (colour tags read when `rich`) at `px`; `wrapWidth` > 0 breaks lines at
    /// spaces and between Chinese characters to fit; '\n' always breaks.
    TextLayout Layout(const std::string& text, bool rich, int px, float wrapWidth, float lineSpacing = 1);
    /// `text` rendered white at `px`; nullptr for empty text or without a font.
    BitmapPtr Run(const std::string& text, int px);

    /// Text renders since the start: a steady scene adds none.
    int64_t Renders() const { return renders_; }
    int64_t Hits() const { return hits_; }
    /// Marks a drawn frame; runs not drawn for a long while are dropped.
    void NextFrame();

  private:
    _TTF_Font* FontFor(int px);
    static std::string Key(int px, const std::string& text);
    /// The font file's bytes, waiting for the read begun at construction (empty without a font).
    const std::string& FontData() const;

    std::string fontPath_;
    mutable std::future<std::string> pendingFont_;
    mutable std::string fontData_;
    bool ttfReady_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::list<int> fontUse_;  // most recent first
    struct RunEntry {
        BitmapPtr bitmap;
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, RunEntry> runs_;
    std::unordered_map<std::string, float> widths_;
    uint64_t frame_ = 1;
    int64_t renders_ = 0;
    int64_t hits_ = 0;
};

/// Splits UTF-8 into code points' byte lengths; bad bytes count as one.
size_t Utf8Length(unsigned char lead);
/// True for characters after which a line may break without a space (Chinese, Japanese, fullwidth).
bool IsCjk(uint32_t codePoint);

}  // namespace engine
