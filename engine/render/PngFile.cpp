/*
 * Encodes a surface to PNG in memory through a small SDL stream, then puts the bytes on disk with
 * the C file functions. The stream holds only a pointer to the caller's vector, so the vector has
 * to outlive it. Encoding is finished before the path is opened, so a failed encode leaves a file
 * already there untouched.
 */
#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

/// An SDL stream that appends what it is given to a byte buffer.
SDL_RWops* BufferStream(std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        // Only "where am I" is asked of a stream written front to back.
        auto* b = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(b->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts in objects, not bytes: a call with size 4 and count 10 appends 40 bytes and
    // returns 10.
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* b = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const unsigned char*>(data);
        b->insert(b->end(), p, p + size * count);
        return count;
    };
    // Frees the stream alone; the buffer is the caller's and is read after the close.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    SDL_RWops* stream = BufferStream(bytes);
    // The last argument has SDL_image close the stream, so nothing is freed here.
    if (!stream || IMG_SavePNG_RW(surface, stream, 1) != 0) {
        error = "cannot encode the screenshot '" + path + "': " + IMG_GetError();
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write the screenshot '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = written && std::fflush(file) == 0;
    // Saved before fclose, which may change errno. The close stands outside the && chain so that
    // the handle is released even after a short write.
    const int why = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write the screenshot '" + path + "': " + std::strerror(why ? why : errno);
        return false;
    }
    return true;
}

}  // namespace engine
