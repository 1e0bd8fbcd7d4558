#pragma once

// Expansion of unpack-path templates such as "{TEMP}/onefile_{PID}_{TIME_US}_{RANDOM}".
//
// Tokens (case-insensitive): TEMP, PROGRAM, PROGRAM_BASE, PROGRAM_DIR, PID, HOME,
// CACHE_DIR, RANDOM, TIME_US, TIME. The per-run values (RANDOM, TIME_US, TIME) are stored
// in VESKAR_ONEFILE_RANDOM, VESKAR_ONEFILE_TIME_US and VESKAR_ONEFILE_START as soon as
// they are drawn, so a later expansion (here or in a child) yields the same path.

#include <cstddef>
#include <cstdint>

namespace launcher {

// Expands `pathTemplate` into `target`, which holds `capacity` bytes including the
// terminator. Returns false for an unknown token, a missing home directory or a literal
// that does not fit; aborts the process when a token value does not fit or
// VESKAR_ONEFILE_PARENT is not a decimal number.
bool expandPathTemplate(char* target, const char* pathTemplate, size_t capacity);

// The eleven-character URL-safe base-64 text (no padding) of eight bytes.
void encodeRandomText(const unsigned char bytes[8], char text[12]);

// Eight bytes from the 32-bit xorshift (13, 17, 5) generator started at `seed`
// (0 becomes 1); byte i is the low byte of the state after step i + 1.
void xorshiftBytes(uint32_t seed, unsigned char bytes[8]);

} // namespace launcher
