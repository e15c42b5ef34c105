#include "swapper/reports/screen_picture.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "common/data_files.h"
#include "common/shared_library.h"
#include "swapper/reports/json_writer.h"
#include "swapper/reports/package_colours.h"
#include "swapper/reports/sauce.h"

namespace orb::swapper {
namespace {

// The parts of libansilove 1.3.1's interface used here, declared as its ansilove.h declares them,
// so that building needs only the run-time library.
struct AnsilovePng {
    std::uint8_t* buffer;
    int length;
};
struct AnsiloveCtx {
    std::uint8_t* buffer;
    std::size_t maplen;
    std::size_t length;
    AnsilovePng png;
    std::uint8_t error;
};
struct AnsiloveOptions {
    bool diz;
    bool dos;
    bool icecolors;
    bool truecolor;
    std::int16_t columns;
    std::uint8_t font;
    std::uint8_t bits;
    std::uint8_t mode;
    std::uint8_t scale_factor;
};
constexpr std::uint8_t kFontCp437 = 1;  // IBM PC 80x25, 8 x 16 pixels a character

using InitFn = int(AnsiloveCtx*, AnsiloveOptions*);
using AnsiFn = int(AnsiloveCtx*, AnsiloveOptions*);
using CleanFn = int(AnsiloveCtx*);
using ErrorFn = char*(AnsiloveCtx*);

// Wider screens than this are not believed (a damaged SAUCE record); 80 columns are drawn instead.
constexpr int kMaxColumns = 1000;
// Nor are screens of more lines than this drawn: the picture would be enormous.
constexpr std::size_t kMaxLines = 2000;

}  // namespace

#if __has_include(<ansilove.h>)
}  // namespace orb::swapper
#include <ansilove.h>
namespace orb::swapper {
static_assert(sizeof(AnsiloveCtx) == sizeof(ansilove_ctx) && offsetof(AnsiloveCtx, png) == offsetof(ansilove_ctx, png) &&
              offsetof(AnsiloveCtx, error) == offsetof(ansilove_ctx, error));
static_assert(sizeof(AnsiloveOptions) == sizeof(ansilove_options) &&
              offsetof(AnsiloveOptions, columns) == offsetof(ansilove_options, columns) &&
              offsetof(AnsiloveOptions, scale_factor) == offsetof(ansilove_options, scale_factor));
static_assert(kFontCp437 == ANSILOVE_FONT_CP437);
#endif

struct ScreenPainter::Api {
    InitFn* init = nullptr;
    AnsiFn* ansi = nullptr;
    CleanFn* clean = nullptr;
    ErrorFn* error = nullptr;
};

ScreenPainter::ScreenPainter(std::unique_ptr<Api> api) : api_(std::move(api)) {}

// The library stays loaded until the process ends: the libraries it brings along are not all
// made to be unloaded.
ScreenPainter::~ScreenPainter() = default;

std::unique_ptr<ScreenPainter> ScreenPainter::Load(std::string& why) {
    std::string reason;
    std::optional<SharedLibrary> library = SharedLibrary::Load(kAnsiloveLibrary, reason);
    auto api = std::make_unique<Api>();
    if (!library || !library->Find("ansilove_init", api->init, reason) ||
        !library->Find("ansilove_ansi", api->ansi, reason) || !library->Find("ansilove_clean", api->clean, reason) ||
        !library->Find("ansilove_error", api->error, reason)) {
        why = "pictures need libansilove (Debian package libansilove1), which cannot be loaded: " + reason;
        return nullptr;
    }
    return std::unique_ptr<ScreenPainter>(new ScreenPainter(std::move(api)));
}

Picture ScreenPainter::Draw(std::span<const std::uint8_t> screen, const BoardCodes& codes) const {
    Picture picture;
    if (std::optional<Sauce> sauce = ParseSauce(screen)) {
        const int columns = sauce->Columns();
        if (columns > kDefaultColumns && columns <= kMaxColumns) picture.columns = columns;
        picture.ice_colours = sauce->IceColours();
    }
    std::string text = PackageCodesToAnsi(screen, codes);
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) > kMaxLines)
        throw std::runtime_error("more than " + std::to_string(kMaxLines) + " lines, too long to draw");
    if (text.empty()) text.push_back(' ');  // libansilove draws nothing at all for no text

    AnsiloveCtx ctx{};
    AnsiloveOptions options{};
    if (api_->init(&ctx, &options) != 0) throw std::runtime_error("libansilove could not start");
    options.font = kFontCp437;
    options.bits = 8;
    options.columns = static_cast<std::int16_t>(picture.columns);
    options.icecolors = picture.ice_colours;
    // The screen is handed over in memory; libansilove must not unmap it when cleaning up.
    ctx.buffer = reinterpret_cast<std::uint8_t*>(text.data());
    ctx.length = text.size();
    ctx.maplen = 0;
    const int drawn = api_->ansi(&ctx, &options);
    std::string problem;
    if (drawn == 0 && ctx.png.buffer != nullptr && ctx.png.length > 0) {
        picture.png.assign(ctx.png.buffer, ctx.png.buffer + ctx.png.length);
    } else {
        const char* reason = api_->error(&ctx);
        problem = reason != nullptr ? reason : "libansilove could not draw it";
    }
    ctx.buffer = static_cast<std::uint8_t*>(MAP_FAILED);
    api_->clean(&ctx);
    if (!problem.empty()) throw std::runtime_error(problem);
    return picture;
}

Picture RenderScreen(const ScreenPainter& painter, std::span<const std::uint8_t> screen,
                     const BoardCodes& codes, const std::filesystem::path& png_file) {
    Picture picture = painter.Draw(screen, codes);
    AtomicWriteFile(png_file, picture.png);
    return picture;
}

std::unique_ptr<ScreenPainter> PainterForFolder(const std::string& folder, std::string& problem) {
    std::unique_ptr<ScreenPainter> painter = ScreenPainter::Load(problem);
    if (!painter) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        problem = "cannot make the folder " + folder + (ec ? ": " + ec.message() : "");
        return nullptr;
    }
    return painter;
}

void PictureMembers(JsonWriter& json, const DrawnPicture& picture) {
    if (picture.file.empty()) {
        json.Key("problem").Utf8String(picture.problem);
    } else {
        json.Key("file")
            .Utf8String(picture.file)
            .Member("columns", picture.columns)
            .MemberBool("ice_colours", picture.ice_colours);
    }
}

}  // namespace orb::swapper
