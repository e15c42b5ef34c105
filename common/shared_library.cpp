#include "common/shared_library.h"

#include <dlfcn.h>

#include <string_view>

namespace orb {

std::optional<SharedLibrary> SharedLibrary::Load(const std::string& soname, std::string& why) {
    void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = ::dlerror();
        const std::string_view reason = error != nullptr ? error : "";
        // glibc says "NAME: cannot open shared object file: No such file or directory".
        if (reason.empty() || reason.ends_with("No such file or directory")) {
            why = "not installed";
        } else {
            why = std::string(reason);
        }
        return std::nullopt;
    }
    return SharedLibrary(handle, soname);
}

void* SharedLibrary::Address(const char* symbol, std::string& why) const {
    void* address = ::dlsym(handle_, symbol);
    if (address == nullptr) why = soname_ + " lacks " + symbol;
    return address;
}

}  // namespace orb
