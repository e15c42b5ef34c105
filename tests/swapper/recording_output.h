// An Output that keeps the lines it is given, for in-process tests.
#pragma once

#include <string>
#include <vector>

#include "swapper/run/banner.h"
#include "swapper/run/output.h"

namespace orb::swapper::testing {

class RecordingOutput : public Output {
  public:
    void ClearScreen() override { ++clears; }
    void Heading(std::string_view text) override { heading = text; }
    void ShowBanner() override { lines.emplace_back(BannerPlainLine()); }
    void Chirp() override {}
    void SetColour(int, int) override {}
    void StartRunLines() override {}
    void Line(std::string_view text) override { lines.emplace_back(text); }
    void Finish() override {}
    void LastLine(std::string_view text) override { last_line = text; }

    // Compares whole entries, trailing blanks included: "Error  9" does not match "Error  9 ".
    bool Has(std::string_view text) const {
        for (const std::string& line : lines)
            if (line == text) return true;
        return false;
    }
    // An empty text matches any entry, but nothing matches while the list is empty.
    bool HasPart(std::string_view text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::string heading;
    std::string last_line;
    std::vector<std::string> lines;
    int clears = 0;
};

}  // namespace orb::swapper::testing
