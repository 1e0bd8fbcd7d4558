#pragma once

// Extraction of the payload stream carried in the launcher's read-only data.
//
// Stream: "RZX", then entries, then a 0 byte (an empty name) as end marker, then a
// four-byte little-endian length trailer that the launcher never reads. Entry: name
// (terminated, at most 1023 bytes), flags (bit 0 executable, bit 1 symbolic link), then
// either a terminated link target or an eight-byte little-endian size and the content.

namespace launcher {

// True when the stream starts with "RZX"; the cursor is then placed behind it.
bool checkPayloadHeader(const unsigned char* stream);

// Writes every entry below unpackDirectory and records the first entry's path in
// programPath. Ends the process (status 2 with a message, or an abort for a length
// limit) on failure. Between entries it delivers pending termination signals and runs
// the cleanup for them in the main flow.
void unpackPayload();

// Makes sure the directory holding `path` exists.
void createParentDirectories(const char* path);

// True when `directory` exists afterwards; creates it with mode 0700 if needed.
bool ensureDirectory(const char* directory);

// Test hook: forgets the cached directories.
void clearDirectoryCacheForTesting();

} // namespace launcher
