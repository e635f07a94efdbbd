/*
 * Checks how picture bytes become ARGB pixels, first through direct calls to DecodePicture and
 * then through the PictureDecoder worker. Svg and Png build the input in memory, so sizes and
 * colours are known exactly. A result holds either pixels or an error text. Jobs are shared with
 * the worker, so a test waits for a job to be done before it reads the result.
 */
#include "engine/render/PictureDecoder.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace weekwise::engine::render {
namespace {

// The rectangle covers only the left half (w / 2), which leaves the right half transparent for the
// alpha checks.
std::string Svg(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w / 2) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// A w x h PNG in one colour (ARGB).
std::string Png(int w, int h, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    // The callbacks are plain function pointers and cannot capture anything, so the address of the
    // output string travels in the stream's own data field.
    rw->hidden.unknown.data1 = &out;
    // SDL counts in objects, not bytes: size * n bytes are appended and n is returned to report
    // complete success.
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* ctx) {
        SDL_FreeRW(ctx);
        return 0;
    };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    // The 1 makes SDL_image close the stream, which runs the close callback and frees it. Only the
    // surface is left to free here.
    IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    return out;
}

// Rows follow each other without padding. In a picture 512 wide, (100, 128) is index 128 * 512 +
// 100 = 65636.
std::uint32_t At(const DecodedPicture& p, int x, int y) {
    return p.argb[static_cast<std::size_t>(y * p.width + x)];
}

TEST(PictureDecoder, AnSvgIsDrawnAtTheSizeThatFitsTheBoxWithItsAspectKept) {
    // The smaller ratio decides: 512 / 800 = 0.64 against 512 / 400 = 1.28, so 800 x 400 becomes
    // 512 x 256.
    const auto p = DecodePicture(Svg(800, 400, "#ff0000"), 512, 512);
    ASSERT_TRUE(p.Ok()) << p.error;
    EXPECT_EQ(p.width, 512);
    EXPECT_EQ(p.height, 256);
    EXPECT_EQ(At(p, 100, 128), 0xFFFF0000u);       // the red left half
    // Shifting by 24 leaves only the alpha byte; the colour of a clear pixel does not matter.
    EXPECT_EQ(At(p, 400, 128) >> 24, 0u);          // the clear right half
}

TEST(PictureDecoder, ABitmapLargerThanTheBoxIsScaledDownAndASmallerOneKept) {
    const auto big = DecodePicture(Png(64, 32, 0xFF2080C0u), 16, 16);
    ASSERT_TRUE(big.Ok()) << big.error;
    EXPECT_EQ(big.width, 16);
    EXPECT_EQ(big.height, 8);
    EXPECT_EQ(At(big, 8, 4), 0xFF2080C0u);
    // Unlike an SVG, a bitmap is not enlarged to fill the box.
    const auto small = DecodePicture(Png(10, 6, 0x80FFFFFFu), 100, 100);
    ASSERT_TRUE(small.Ok()) << small.error;
    EXPECT_EQ(small.width, 10);
    EXPECT_EQ(small.height, 6);
    EXPECT_EQ(At(small, 3, 3) >> 24, 0x80u);
}

TEST(PictureDecoder, BombsBrokenFilesAndOtherFormatsAreRefused) {
    // A PNG whose header claims 100000 x 100000 pixels is refused before anything is unpacked.
    std::string bomb = Png(8, 8, 0xFF000000u);
    // Width and height are big-endian at bytes 16 and 20 of a PNG, and 00 01 86 A0 is 100000. The
    // header's checksum no longer matches, yet the size error is expected, so the size must be
    // checked first.
    bomb[16] = 0, bomb[17] = 1, bomb[18] = static_cast<char>(0x86), bomb[19] = static_cast<char>(0xA0);
    bomb[20] = 0, bomb[21] = 1, bomb[22] = static_cast<char>(0x86), bomb[23] = static_cast<char>(0xA0);
    const std::pair<std::string, const char*> cases[] = {
        {bomb, "more than allowed"},
        {Svg(100, 100, "#fff").substr(0, 60), "cut short"},
        {"GIF89a......", "not a PNG"},
        {"", "no picture"},
        {Png(8, 8, 0xFF000000u).substr(0, 40), "cannot decode"},
    };
    for (const auto& [bytes, why] : cases) {
        const auto p = DecodePicture(bytes, 256, 256);
        EXPECT_FALSE(p.Ok());
        EXPECT_NE(p.error.find(why), std::string::npos) << p.error;
        EXPECT_TRUE(p.Bitmap().empty());
    }
    // A box without width has no size to fit into, so even a good SVG is refused.
    EXPECT_FALSE(DecodePicture(Svg(10, 10, "#fff"), 0, 10).Ok());
}

// The bitmap is what a painter reads back: same size, same pixels, alpha kept.
TEST(PictureDecoder, TheBitmapReadsBackWithItsAlpha) {
    const auto p = DecodePicture(Png(12, 5, 0x802040FFu), 64, 64);
    ASSERT_TRUE(p.Ok());
    const std::string bmp = p.Bitmap();
    // The stream reads straight from bmp without copying, so the string must live until loading is
    // over.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size())), 1);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 12);
    EXPECT_EQ(argb->h, 5);
    // Pitch is in bytes, so it is divided by 4 to count pixels: this is row 2, column 7.
    EXPECT_EQ(static_cast<const std::uint32_t*>(argb->pixels)[2 * argb->pitch / 4 + 7], 0x802040FFu);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
}

TEST(PictureDecoder, TheWorkerDecodesInTurnAndStopsWithWorkQueued) {
    // Held outside the block so the jobs can still be examined after the decoder is destroyed.
    std::vector<std::shared_ptr<const PictureDecoder::Job>> jobs;
    {
        PictureDecoder decoder;
        for (int i = 1; i <= 3; ++i)
            jobs.push_back(decoder.Decode(Svg(100 * i, 100, "#00ff00"), 1000, 1000));
        jobs.push_back(decoder.Decode("nonsense", 10, 10));
        // Waits at most 2.5 seconds. Jobs are handled in order, so once the last is done the three
        // before it must be too.
        for (int i = 0; i < 500 && !jobs.back()->done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(jobs.back()->done.load());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(jobs[static_cast<std::size_t>(i)]->done.load());
            // An SVG scales to the box: 100, 200 and 300 wide by 100 make 1000 wide.
            EXPECT_EQ(jobs[static_cast<std::size_t>(i)]->result.width, 1000);
            // The heights are 1000, 500 and 333, with one pixel of leeway for rounding.
            EXPECT_NEAR(jobs[static_cast<std::size_t>(i)]->result.height, 1000 / (i + 1), 1);
        }
        EXPECT_FALSE(jobs.back()->result.Ok());
        // Leaving with a queue full of work does not wait for it.
        jobs.clear();
        for (int i = 0; i < 50; ++i)
            jobs.push_back(decoder.Decode(Svg(2000, 2000, "#123456"), 2000, 2000));
    }
    // ...and ends each job it dropped, so nobody waits for one for ever.
    for (const auto& job : jobs)
        EXPECT_TRUE(job->Ready());
    EXPECT_FALSE(jobs.back()->result.Ok());
}

TEST(PictureDecoder, InFixedStepTimeTheFrameAfterAPictureWasAskedForHasIt) {
    Engine engine;
    Engine::SetCurrent(&engine);
    engine.time().UseFixedStep();
    {
        PictureDecoder decoder;
        // A large picture takes real time to draw; a fixed-step frame takes none.
        const auto job = decoder.Decode(Svg(3000, 3000, "#123456"), 3000, 3000);
        engine.RunFrames(1);
        EXPECT_TRUE(job->Ready());
        EXPECT_TRUE(job->result.Ok());
        EXPECT_EQ(job->result.width, 3000);
    }
    // The block above has already destroyed the decoder. The pointer is cleared before the engine
    // goes out of scope, or later tests would find a dangling one.
    Engine::SetCurrent(nullptr);
}

} // namespace
} // namespace weekwise::engine::render
