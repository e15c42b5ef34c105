// Libraries that only some runs need, loaded when first needed instead of at every start: the
// one place the programs call dlopen. A library found is kept loaded until the process ends, since
// some of those they bring along (libcrypto among them) are not made to be unloaded.
#pragma once

#include <optional>
#include <string>

namespace orb {

class SharedLibrary {
  public:
    // Loads `soname` with every symbol bound now and none made visible to the rest of the
    // process; nothing when it cannot be loaded, `why` then saying so in a few words ("not
    // installed" when no such library is found, the dynamic loader's reason otherwise).
    static std::optional<SharedLibrary> Load(const std::string& soname, std::string& why);

    // Sets `function` to the library's `symbol`; false, with `why` naming the symbol, when the
    // library lacks it. Check every symbol before calling any.
    template <typename Function>
    bool Find(const char* symbol, Function*& function, std::string& why) const {
        function = reinterpret_cast<Function*>(Address(symbol, why));
        return function != nullptr;
    }

    const std::string& soname() const { return soname_; }

  private:
    SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
    void* Address(const char* symbol, std::string& why) const;

    void* handle_;
    std::string soname_;
};

}  // namespace orb
