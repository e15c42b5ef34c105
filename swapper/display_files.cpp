#include "swapper/display_files.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/utilities.h"
#include "swapper/directory_lookup.h"
#include "swapper/file_names.h"

namespace orb::swapper {
namespace {

bool IsFileOrLink(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

// A type without letters, such as digits, passes too.
bool AllLowerCase(const std::string& text) { return ToLower(text) == text; }

}  // namespace

DisplayFiles::DisplayFiles(const std::string& name, const SwapSettings& settings,
                           const std::vector<std::string>& listing, std::vector<std::string>& refused)
    : name_(name), dir_(settings.target_dir.string()), listing_(listing) {
    const Settings& s = settings.record;
    for (const std::string& stored : {s.ascii_screen, s.ansi_screen, s.graphic_screen}) {
        by_type_.emplace_back();
        std::string file_name = name + "." + Trim(stored);
        if (!IsPlainFileName(file_name)) {
            refused.push_back("File type " + Printable(Trim(stored)) + " does not make a plain file name; skipped.");
            continue;
        }
        for (const std::string& variant : CaseVariants(listing_, file_name)) {
            if (!IsFileOrLink(settings.target_dir / variant)) continue;
            if (by_type_.back().empty()) by_type_.back() = variant;
            if (std::find(old_.begin(), old_.end(), variant) == old_.end()) old_.push_back(variant);
        }
    }
    std::sort(old_.begin(), old_.end());
}

bool DisplayFiles::Has(const std::string& file_name) const {
    return std::binary_search(listing_.begin(), listing_.end(), file_name);
}

std::string DisplayFiles::NameFor(const std::string& type) const {
    for (const std::string& variant : CaseVariants(listing_, name_ + "." + type))
        if (IsFileOrLink(std::filesystem::path(dir_) / variant)) return variant;
    for (const std::string& model : by_type_) {
        std::size_t dot = model.rfind('.');
        if (model.empty() || dot == std::string::npos) continue;
        const std::string model_type = model.substr(dot + 1);
        return model.substr(0, dot) + "." + (AllLowerCase(model_type) ? ToLower(type) : ToUpper(type));
    }
    return name_ + "." + ToUpper(type);
}

}  // namespace orb::swapper
