#include "LauncherRun.h"

// The payload stream, placed in the read-only data by the assembler at link time.
extern "C" const unsigned char vellinor_payload_stream[];
extern "C" const unsigned char vellinor_payload_stream_end[];

int main(int argc, char** argv) {
    return launcher::launcherMain(argc, argv, vellinor_payload_stream, vellinor_payload_stream_end);
}
