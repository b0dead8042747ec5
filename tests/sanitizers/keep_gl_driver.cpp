// Linked only into sanitizer builds of the programs that draw with OpenGL.
//
// Mesa unloads its software driver with each GL context; what the driver still held in its
// own statics then becomes unreachable and shows in the leak report "from an unknown module".
// Loading the driver once more here, never to be unloaded, keeps that memory reachable as it is
// in any process that keeps its driver, so the leak checker stays on for the GL suites and a
// leak of ours still fails.
#include <dlfcn.h>

#include <initializer_list>

namespace {

[[maybe_unused]] const bool kDriverKept = [] {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE)) return true;
  return false;
}();

}  // namespace
