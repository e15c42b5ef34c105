/* orbbench-start: a program that does nothing but start with libzip linked in, for the benchmark's
 * start-up figures: beside an empty run of the floor it shows what loading libzip (and the
 * libraries it brings, libcrypto among them) costs every run before any work. */
#include <zip.h>

int main(void) { return zip_libzip_version() == 0; }
