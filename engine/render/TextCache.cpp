/*
 * Measures, wraps and renders text, keeping fonts by pixel size and widths and bitmaps by size and
 * string. The constructor starts reading the font file in the background, and the first call that
 * needs a font waits for it through FontData. Layout cuts text into tokens, fills lines using
 * Measure and joins neighbouring tokens into runs; Run turns a string into a bitmap. When no font
 * can be had, Measure and LineHeight estimate and Run returns nullptr. NextFrame advances the
 * clock by which unused bitmaps age.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/RichText.h"

namespace engine {

namespace {
constexpr size_t kMaxFonts = 24;

// Needs i < s.size(). The length is clipped to the bytes left, so a sequence cut off at the end is
// not read past it. The bytes E4 B8 AD give 4, then 0x138, then 0x4E2D.
uint32_t DecodeAt(const std::string& s, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = std::min(Utf8Length(c), s.size() - i);
    if (len == 1) return c;
    uint32_t cp = c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

/// The whole file at `path`, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path) {
    // Opened at the end so that tellg gives the size; a failed tellg is negative and ends as ""
    // below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "";
    const std::streamoff size = in.tellg();
    if (size <= 0) return "";
    std::string data(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(data.data(), size)) return "";
    return data;
}
}  // namespace

// A stray continuation byte falls through to 1, so loops stepping by this length always advance.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Layout breaks lines around these characters, and Measure's estimate counts them a full px wide.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (fontPath_.empty()) return;  // measures by estimate only, on purpose
    ttfReady_ = TTF_Init() == 0;
    // No read is begun here, so FontData stays empty and sizes are estimated.
    if (!ttfReady_) {
        Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
        return;
    }
    // Read at the first wait instead when no thread can be had.
    pendingFont_ = std::async(std::launch::async | std::launch::deferred, ReadWholeFile, fontPath_);
}

const std::string& TextCache::FontData() const {
    if (pendingFont_.valid()) {
        // get() leaves the future invalid, so this block runs once and a failed read is logged
        // once.
        fontData_ = pendingFont_.get();
        if (fontData_.empty())
            Log::Error("cannot read the font '" + fontPath_ +
                       "' (package fonts-wqy-microhei); text will not be drawn");
    }
    return fontData_;
}

// Fonts have to be closed before TTF_Quit, which is called only to match a successful TTF_Init.
TextCache::~TextCache() {
    runs_.clear();
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

// The separator keeps size and text apart: without it, size 1 with "23" and size 12 with "3" would
// share a key.
std::string TextCache::Key(int px, const std::string& text) {
    std::string k = std::to_string(px);
    k += '\x1f';
    k += text;
    return k;
}

_TTF_Font* TextCache::FontFor(int px) {
    // HasFont also waits for the file, which is why fontData_ can be used directly below.
    if (!HasFont() || px <= 0) return nullptr;
    auto it = fonts_.find(px);
    if (it != fonts_.end()) {
        // The list is searched only when the size changes from the one last used.
        if (fontUse_.front() != px) {
            fontUse_.remove(px);
            fontUse_.push_front(px);
        }
        return it->second;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
    // The 1 hands rw over to the font library, which closes it even when opening fails; the last 0
    // picks the first face of the collection.
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, px, 0) : nullptr;
    if (!f) {
        Log::Error("cannot open the font '" + fontPath_ + "' at " + std::to_string(px) +
                   " px: " + TTF_GetError());
        // Makes HasFont false from now on, so the error is not logged again on each call.
        fontData_.clear();
        return nullptr;
    }
    // The size unused for longest makes room. A font pointer must therefore not be kept across
    // another FontFor call, which may close it.
    if (fonts_.size() >= kMaxFonts) {
        int old = fontUse_.back();
        fontUse_.pop_back();
        TTF_CloseFont(fonts_[old]);
        fonts_.erase(old);
    }
    fonts_[px] = f;
    fontUse_.push_front(px);
    return f;
}

float TextCache::Measure(const std::string& text, int px) {
    if (text.empty() || px <= 0) return 0;
    std::string key = Key(px, text);
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    float w = 0;
    if (TTF_Font* f = FontFor(px)) {
        int iw = 0, ih = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &iw, &ih) == 0) w = static_cast<float>(iw);
    } else {
        for (size_t i = 0; i < text.size();) {
            size_t len;
            uint32_t cp = DecodeAt(text, i, len);
            // At 20 px, "ab" is estimated at 22 pixels and one Chinese character at 20.
            w += IsCjk(cp) ? px : px * 0.55f;
            i += len;
        }
    }
    // Widths carry no age, so the whole table is dropped once it grows past the limit.
    if (widths_.size() > 50000) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

float TextCache::LineHeight(int px) {
    if (TTF_Font* f = FontFor(px)) return static_cast<float>(TTF_FontLineSkip(f));
    // 16 px gives 19.2, rounded up to 20.
    return std::ceil(px * 1.2f);
}

BitmapPtr TextCache::Run(const std::string& text, int px) {
    if (text.empty() || px <= 0) return nullptr;
    std::string key = Key(px, text);
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        ++hits_;
        it->second.lastUse = frame_;
        return it->second.bitmap;
    }
    TTF_Font* f = FontFor(px);
    if (!f) return nullptr;
    ++renders_;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
        if (!s) return nullptr;
    }
    auto b = std::make_shared<Bitmap>(s);
    // The bitmap is shared, so one a caller still holds outlives its removal from the cache.
    runs_[std::move(key)] = RunEntry{b, frame_};
    return b;
}

void TextCache::NextFrame() {
    ++frame_;
    if (frame_ % 600 != 0) return;
    // With a sweep every 600 frames, a run last used at frame 500 survives the sweep at 1200 (age
    // 700) and goes at 1800 (age 1300).
    std::erase_if(runs_, [this](const auto& kv) { return frame_ - kv.second.lastUse > 1200; });
}

TextLayout TextCache::Layout(const std::string& text, bool rich, int px, float wrapWidth, float lineSpacing) {
    TextLayout out;
    out.px = px;
    out.lineHeight = LineHeight(px) * (lineSpacing > 0 ? lineSpacing : 1);
    if (px <= 0) return out;
    std::vector<TextSpan> spans = ParseRichText(text, rich);

    // Tokens: a word with its trailing spaces, one Chinese character, or a line break.
    struct Token {
        std::string text;
        size_t span;
        bool newline = false;
    };
    // Lines below hold pointers into this vector, so nothing may be added to it once they are
    // being filled.
    std::vector<Token> tokens;
    for (size_t si = 0; si < spans.size(); ++si) {
        const std::string& s = spans[si].text;
        std::string word;
        bool inSpaces = false;
        // Also called at the end of each span, so a token belongs to exactly one span and one
        // colour.
        auto push = [&] {
            if (!word.empty()) tokens.push_back({word, si});
            word.clear();
            inSpaces = false;
        };
        for (size_t i = 0; i < s.size();) {
            size_t len;
            uint32_t cp = DecodeAt(s, i, len);
            if (cp == '\n') {
                push();
                tokens.push_back({"", si, true});
            } else if (cp == ' ' || cp == '\t') {
                word += ' ';
                inSpaces = true;
            } else if (IsCjk(cp)) {
                push();
                tokens.push_back({s.substr(i, len), si});
            } else {
                // The first character after spaces starts a new word; the spaces stay at the end
                // of the one before. A tab counts as one space.
                if (inSpaces) push();
                word.append(s, i, len);
            }
            i += len;
        }
        push();
    }

    // Lines of tokens.
    std::vector<std::vector<const Token*>> lines(1);
    float lineW = 0;
    for (const Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            lineW = 0;
            continue;
        }
        float w = Measure(t.text, px);
        // The first token of a line is placed even when too wide, so a long word overflows instead
        // of leaving an empty line before it.
        if (wrapWidth > 0 && !lines.back().empty()) {
            std::string trimmed = t.text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            float visible = trimmed.size() == t.text.size() ? w : Measure(trimmed, px);
            // Only the visible part must fit. At wrap width 100 with 60 used, a word 45 wide, 39
            // without its space, stays (99); lineW becomes 105 and the next word wraps. The half
            // pixel tolerates rounding.
            if (lineW + visible > wrapWidth + 0.5f) {
                lines.emplace_back();
                lineW = 0;
            }
        }
        lines.back().push_back(&t);
        lineW += w;
    }

    // Runs: neighbouring tokens of one span.
    for (auto& tl : lines) {
        TextLine line;
        std::string runText;
        // Matches no span, so the first token always sets runSpan before spans is indexed by it.
        size_t runSpan = SIZE_MAX;
        auto flush = [&] {
            if (runText.empty()) return;
            TextRun r;
            r.text = runText;
            r.color = spans[runSpan].color;
            r.colored = spans[runSpan].colored;
            line.runs.push_back(std::move(r));
            runText.clear();
        };
        for (const Token* t : tl) {
            if (t->span != runSpan) {
                flush();
                runSpan = t->span;
            }
            runText += t->text;
        }
        flush();
        // Trailing spaces of a line take no room.
        while (!line.runs.empty()) {
            std::string& last = line.runs.back().text;
            while (!last.empty() && last.back() == ' ') last.pop_back();
            if (!last.empty()) break;
            // A run of nothing but spaces goes altogether, and trimming continues in the run
            // before it.
            line.runs.pop_back();
        }
        float x = 0;
        for (TextRun& r : line.runs) {
            r.x = x;
            // Measured as one string, since kerning and rounding can make it differ from the sum
            // of its tokens.
            r.width = Measure(r.text, px);
            x += r.width;
        }
        line.width = x;
        out.width = std::max(out.width, x);
        out.lines.push_back(std::move(line));
    }
    // Blank lines count too, and empty text still has one line.
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

}  // namespace engine
