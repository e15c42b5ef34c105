// Figures a test measured (kills survived, inputs tried, what it saw), written as "key<TAB>value"
// lines to <build>/figures/<name>.tsv for scripts/reliability-report. A test run that is not a
// full one (a filter, a repeat) writes them all the same: the last run is the one reported.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orb::testing {

class Figures {
  public:
    explicit Figures(std::string name) : name_(std::move(name)) {}

    template <typename T>
    void Set(const std::string& key, const T& value) {
        std::string text;
        if constexpr (std::is_convertible_v<T, std::string>) {
            text = value;
        } else {
            text = std::to_string(value);
        }
        for (auto& [k, v] : rows_)
            if (k == key) {
                v = text;
                return;
            }
        rows_.emplace_back(key, text);
    }

    // The seconds from `start` to now, to two decimals.
    void SetSecondsSince(const std::string& key, std::chrono::steady_clock::time_point start) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Set(key, std::to_string(seconds).substr(0, 5));
    }

    void Write() const {
#ifdef ORBENT_FIGURES_DIR
        std::error_code ec;
        std::filesystem::create_directories(ORBENT_FIGURES_DIR, ec);
        std::ofstream out(std::filesystem::path(ORBENT_FIGURES_DIR) / (name_ + ".tsv"), std::ios::trunc);
        for (const auto& [k, v] : rows_) out << k << '\t' << v << '\n';
#endif
    }

  private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> rows_;
};

}  // namespace orb::testing
