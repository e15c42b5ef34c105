#include "swapper/archive/libzip_library.h"

#include "common/shared_library.h"

namespace orb::swapper {

std::optional<Libzip> LoadLibzip(const std::string& library, std::string& why) {
    std::optional<SharedLibrary> loaded = SharedLibrary::Load(library, why);
    if (!loaded) return std::nullopt;
    Libzip z;
    const SharedLibrary& l = *loaded;
    if (!l.Find("zip_compression_method_supported", z.compression_method_supported, why) ||
        !l.Find("zip_discard", z.discard, why) ||
        !l.Find("zip_error_code_system", z.error_code_system, why) ||
        !l.Find("zip_error_code_zip", z.error_code_zip, why) ||
        !l.Find("zip_error_fini", z.error_fini, why) || !l.Find("zip_error_init", z.error_init, why) ||
        !l.Find("zip_error_init_with_code", z.error_init_with_code, why) ||
        !l.Find("zip_error_strerror", z.error_strerror, why) ||
        !l.Find("zip_error_system_type", z.error_system_type, why) || !l.Find("zip_fclose", z.fclose, why) ||
        !l.Find("zip_file_get_error", z.file_get_error, why) ||
        !l.Find("zip_fopen_index", z.fopen_index, why) || !l.Find("zip_fread", z.fread, why) ||
        !l.Find("zip_get_error", z.get_error, why) || !l.Find("zip_get_name", z.get_name, why) ||
        !l.Find("zip_get_num_entries", z.get_num_entries, why) ||
        !l.Find("zip_open_from_source", z.open_from_source, why) ||
        !l.Find("zip_source_filep_create", z.source_filep_create, why) ||
        !l.Find("zip_source_free", z.source_free, why) || !l.Find("zip_stat_index", z.stat_index, why) ||
        !l.Find("zip_stat_init", z.stat_init, why))
        return std::nullopt;
    return z;
}

std::string Libzip::ErrorText(int code) const {
    zip_error_t error;
    error_init_with_code(&error, code);
    std::string text = error_strerror(&error);
    error_fini(&error);
    return text;
}

}  // namespace orb::swapper
