// Pictures of text screens as a caller would see them, drawn with libansilove in the PC's code
// page 437 font. The library (and the fifty-odd libraries it pulls in) is loaded only when a
// picture is asked for, so that the nightly run starts as fast as ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "swapper/reports/package_colours.h"

namespace orb::swapper {

inline constexpr const char* kAnsiloveLibrary = "libansilove.so.1";
inline constexpr int kDefaultColumns = 80;

// What a report says of one picture it asked for: the PNG written, or why there is none.
struct DrawnPicture {
    std::string file;     // the PNG written (UTF-8 path); empty when none was drawn
    std::string problem;  // why not
    int columns = 0;
    bool ice_colours = false;
};

struct Picture {
    std::vector<std::uint8_t> png;
    int columns = kDefaultColumns;  // 80, or the width of a wider screen's SAUCE record
    bool ice_colours = false;       // from the SAUCE record
};

class ScreenPainter {
  public:
    // Loads libansilove; nothing when it cannot be loaded, with `why` saying so in one line.
    static std::unique_ptr<ScreenPainter> Load(std::string& why);
    ~ScreenPainter();
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;

    // The picture of `screen`, the bytes a caller is sent (as installed, clear-screen line
    // included), for a board with `codes`: its clear-screen codes removed and its colour codes
    // shown as their colours. Drawn as the callers' 80-column terminals show it: art that its
    // SAUCE record says is narrower still wraps at column 80 (a line of 78 columns and CR LF is
    // one row), art that is wider gets its own width. Throws std::runtime_error saying why when it
    // cannot be drawn.
    Picture Draw(std::span<const std::uint8_t> screen, const BoardCodes& codes) const;

  private:
    struct Api;
    explicit ScreenPainter(std::unique_ptr<Api> api);
    std::unique_ptr<Api> api_;
};

// The painter for a report's pictures, with `folder` made when missing; nothing when either fails,
// with `problem` saying why in one line.
std::unique_ptr<ScreenPainter> PainterForFolder(const std::string& folder, std::string& problem);

// Draws `screen` and writes the PNG whole as `png_file` (never half written). Throws
// std::runtime_error when the screen cannot be drawn, orb::Failure when the file cannot be written.
Picture RenderScreen(const ScreenPainter& painter, std::span<const std::uint8_t> screen,
                     const BoardCodes& codes, const std::filesystem::path& png_file);

class JsonWriter;
// The members a report's JSON gives a picture: its file, columns and colours, or its problem.
void PictureMembers(JsonWriter& json, const DrawnPicture& picture);

}  // namespace orb::swapper
