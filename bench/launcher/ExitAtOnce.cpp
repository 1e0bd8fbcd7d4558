// The program that the unpacking benchmark runs instead of the application. It prints
// the CLOCK_MONOTONIC time at which it starts, so that the benchmark can tell unpacking
// (launch to here) from removal (here to the launcher's end).
#include <cstdio>
#include <ctime>

int main() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    return 0;
}
