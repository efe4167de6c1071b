# Cross build for 64-bit ARM with Debian's cross compilers and the arm64
# libraries of a multiarch system; the tests run under qemu (scripts/cross).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config must answer with the arm64 flags (glibconfig.h differs by processor).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The loader and libc of the arm64 multiarch packages (libc6:arm64, with the
# libraries the tests load), not the cross compiler's copy in
# /usr/aarch64-linux-gnu, which can be of another release than that libc.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
