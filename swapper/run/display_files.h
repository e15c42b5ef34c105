// A target's display files in the Target directory: the ones it has now (NAME.TYPE of the three
// screen types, in any letter case) and the name a new one gets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "swapper/archive/directory_lookup.h"
#include "swapper/run/load.h"

namespace orb::swapper {

class DisplayFiles {
  public:
    // The target `name`'s display files in `target_dir` (the Target directory as the run found
    // it). `refused` gets a line for each file type that makes no plain file name.
    DisplayFiles(const std::string& name, const SwapSettings& settings, const DirectoryIndex& target_dir,
                 std::vector<std::string>& refused);

    // The name a new display file of `type` gets: that of the file of its name and type it
    // replaces (in whatever case it has); else the name spelled as the target's display file of
    // the ASCII type, else the ANSI, else the graphic one spells it, with the type in lower case
    // when that file's type is all lower case, else in upper case; else NAME.TYPE in upper case.
    // A new name is spelled in UTF-8; one that replaces a file keeps that file's bytes.
    std::string NameFor(const std::string& type) const;

    // The display file a new one stands in for, whose owner, group and mode it takes: the
    // target's file of the ASCII type, else of the ANSI, else of the graphic one; "" for none.
    std::string Model() const;

    // True when a file of exactly that name is in the Target directory now.
    bool Has(const std::string& file_name) const;

    // Every old display file (all case variants of the three types), in name order.
    const std::vector<std::string>& old_files() const { return old_; }

  private:
    std::string FindNameFor(const std::string& type) const;

    std::string name_;
    const DirectoryIndex& target_dir_;
    std::vector<std::string> by_type_;  // ASCII, ANSI, graphic: the file that spells each, or ""
    std::vector<std::string> old_;
    mutable std::map<std::string, std::string> names_for_;  // NameFor's answers, by type (a check asks often)
};

}  // namespace orb::swapper
