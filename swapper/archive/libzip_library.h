// libzip, loaded at run time for what the archive reader here leaves to it: a whole archive it
// does not take (ZIP64, a comment not at the end, ...) or an entry packed with another method
// than store and deflate (bzip2). Loading it costs a run about as much as all its other work (it
// brings libcrypto, thousands of relocations), so a night of plain entries never does. Only the
// function types come from zip.h: the library is not linked.
#pragma once

#include <zip.h>

#include <optional>
#include <string>

namespace orb::swapper {

// The functions of libzip used here, each named as libzip names it without "zip_".
struct Libzip {
    decltype(&zip_compression_method_supported) compression_method_supported = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_error_code_system) error_code_system = nullptr;
    decltype(&zip_error_code_zip) error_code_zip = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
    decltype(&zip_error_init) error_init = nullptr;
    decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_error_system_type) error_system_type = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_get_error) file_get_error = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_get_error) get_error = nullptr;
    decltype(&zip_get_name) get_name = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_open_from_source) open_from_source = nullptr;
    decltype(&zip_source_filep_create) source_filep_create = nullptr;
    decltype(&zip_source_free) source_free = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;

    // libzip's text for its error code `code`.
    std::string ErrorText(int code) const;
};

// libzip loaded from `library` (its soname) with every function above found;
// nothing when it cannot be, with `why` saying so in a few words ("not installed").
std::optional<Libzip> LoadLibzip(const std::string& library, std::string& why);

}  // namespace orb::swapper
