#ifndef YULE_CONVERT_SHARED_LIBRARY_H_
#define YULE_CONVERT_SHARED_LIBRARY_H_

#include <string>

namespace yule::convert {

// A decoder's library loaded when a picture needs it rather than when the
// program starts: some of them, or what they bring (GLib, libnuma), end
// the process when memory runs out as they load, before any verb could
// say so. Throws ConvertError(kExitUnavailable) when it is missing,
// std::bad_alloc when it cannot be loaded for want of memory. Kept loaded
// once loaded (not all of them survive being unloaded).
class SharedLibrary {
 public:
  // `file` as the loader names it ("librsvg-2.so.2"), `package` the Debian
  // package that holds it, `needed_for` what it is for ("SVG pictures").
  SharedLibrary(const char* file, const char* package, const char* needed_for);

  // The function of that name, of the library or of those it brings;
  // throws ConvertError(kExitUnavailable) when there is none.
  void* Find(const char* name) const;

 private:
  void* handle_;
  std::string file_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_SHARED_LIBRARY_H_
