// A PNG picture of a screen read back with libpng, for checks at the pixels of known cells of the
// 8 x 16 font.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <vector>

namespace orb::swapper::testing {

using Rgb = std::array<int, 3>;

inline constexpr Rgb kBlack{0, 0, 0};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The middle of a character cell.
    Rgb Cell(int column, int row) const { return At(column * 8 + 4, row * 16 + 8); }
    int Rows() const { return height / 16; }
    // Whether any pixel of the cell is not black: it shows something.
    bool Lit(int column, int row) const {
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = column * 8; x < column * 8 + 8; ++x)
                if (At(x, y) != kBlack) return true;
        return false;
    }
    // The colour of the first pixel of the cell that is not black, or black.
    Rgb Ink(int column, int row) const {
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = column * 8; x < column * 8 + 8; ++x)
                if (At(x, y) != kBlack) return At(x, y);
        return kBlack;
    }
};

inline Image ReadPng(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

}  // namespace orb::swapper::testing
