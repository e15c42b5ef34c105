#include "swapper/run/display_files.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/cp437.h"
#include "common/utilities.h"
#include "swapper/run/file_names.h"

namespace orb::swapper {
namespace {

// As the listing says, or as the file system says when the listing did not.
bool IsFileOrLink(const DirectoryIndex& dir, const std::string& name) {
    switch (dir.KindOf(name)) {
        case DirectoryIndex::Kind::kFileOrLink:
            return true;
        case DirectoryIndex::Kind::kOther:
            return false;
        case DirectoryIndex::Kind::kUnknown:
            break;
    }
    struct stat st {};
    const std::filesystem::path file = dir.dir() / name;
    return ::lstat(file.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

bool AllLowerCase(const std::string& text) { return ToLower(text) == text; }

}  // namespace

DisplayFiles::DisplayFiles(const std::string& name, const SwapSettings& settings,
                           const DirectoryIndex& target_dir, std::vector<std::string>& refused)
    : name_(name), target_dir_(target_dir) {
    const Settings& s = settings.record;
    for (const std::string& stored : {s.ascii_screen, s.ansi_screen, s.graphic_screen}) {
        by_type_.emplace_back();
        std::string file_name = name + "." + Trim(stored);
        if (!IsPlainFileName(file_name)) {
            refused.push_back("File type " + Printable(Trim(stored)) + " does not make a plain file name; skipped.");
            continue;
        }
        for (const std::string& variant : target_dir_.Variants(file_name)) {
            if (!IsFileOrLink(target_dir_, variant)) continue;
            if (by_type_.back().empty()) by_type_.back() = variant;
            if (std::find(old_.begin(), old_.end(), variant) == old_.end()) old_.push_back(variant);
        }
    }
    std::sort(old_.begin(), old_.end());
}

std::string DisplayFiles::Model() const {
    for (const std::string& file : by_type_)
        if (!file.empty()) return file;
    return "";
}

bool DisplayFiles::Has(const std::string& file_name) const { return target_dir_.Contains(file_name); }

std::string DisplayFiles::NameFor(const std::string& type) const {
    if (auto known = names_for_.find(type); known != names_for_.end()) return known->second;
    std::string name = FindNameFor(type);
    names_for_.emplace(type, name);
    return name;
}

std::string DisplayFiles::FindNameFor(const std::string& type) const {
    for (const std::string& variant : target_dir_.Variants(name_ + "." + type))
        if (IsFileOrLink(target_dir_, variant)) return variant;
    // A new file is named in UTF-8, though its model be a file carried over from DOS under its code
    // page 437 bytes.
    for (const std::string& model : by_type_) {
        std::size_t dot = model.rfind('.');
        if (model.empty() || dot == std::string::npos) continue;
        const std::string model_type = model.substr(dot + 1);
        return NameText(model.substr(0, dot), NameEncoding::kUtf8) + "." +
               NameText(AllLowerCase(model_type) ? ToLower(type) : ToUpper(type), NameEncoding::kCp437);
    }
    return NameText(name_ + "." + ToUpper(type), NameEncoding::kCp437);
}

}  // namespace orb::swapper
