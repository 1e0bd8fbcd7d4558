#include "PayloadUnpacker.h"

#include "LauncherRun.h"
#include "LauncherState.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {

namespace {

const unsigned char* streamCursor = nullptr;
char entryName[nameCapacity];
char targetPath[pathCapacity];
unsigned char stagingBuffer[stagingCapacity];

constexpr unsigned directoryCacheCapacity = 1024;
char* directoryCache[directoryCacheCapacity];
unsigned directoryCacheCount = 0;

// Copies a terminated text from the stream into entryName and moves the cursor behind
// its terminator. A text that does not fit the buffer is a broken stream: abort.
void readText() {
    size_t length = 0;
    while (streamCursor[length] != 0) {
        if (length + 1 >= sizeof entryName)
            abort();
        ++length;
    }
    memcpy(entryName, streamCursor, length + 1);
    streamCursor += length + 1;
}

uint64_t readSize() {
    uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
        size = (size << 8) | streamCursor[i];
    streamCursor += 8;
    return size;
}

[[noreturn]] void failToUnpack(int errorNumber) {
    printErrorWithReason("Error, couldn't unpack file to target path.", errorNumber);
    exit(2);
}

[[noreturn]] void failToOpen() {
    fprintf(stderr, "Error, failed to open '%s' for writing.\n", targetPath);
    exit(2);
}

void writeRegularFile(unsigned char flags) {
    uint64_t remaining = readSize();
    createParentDirectories(targetPath);
    FILE* file = fopen(targetPath, "wb");
    if (file == nullptr)
        failToOpen();
    // Each piece already is a 32 KiB block: hand it to the system in one write rather
    // than letting stdio split it at its own 4 KiB buffer.
    setvbuf(file, nullptr, _IONBF, 0);
    while (remaining > 0) {
        size_t piece = remaining < stagingCapacity ? static_cast<size_t>(remaining)
                                                   : static_cast<size_t>(stagingCapacity);
        memcpy(stagingBuffer, streamCursor, piece);
        streamCursor += piece;
        remaining -= piece;
        if (fwrite(stagingBuffer, 1, piece, file) != piece)
            failToUnpack(errno);
    }
    if ((flags & 1) != 0) {
        struct stat status;
        if (fstat(fileno(file), &status) != 0) {
            printErrorWithReason("fstat", errno);
        } else {
            // Owner-execute; others-execute as well when the group may read.
            mode_t mode = (status.st_mode & 07777) | 0100;
            if ((mode & 0040) != 0)
                mode |= 0001;
            if (fchmod(fileno(file), mode) != 0)
                printErrorWithReason("fchmod", errno);
        }
    }
    if (fclose(file) != 0)
        failToUnpack(errno);
}

void writeSymbolicLink() {
    readText(); // the link target now sits in entryName
    createParentDirectories(targetPath);
    unlink(targetPath);
    if (symlink(entryName, targetPath) != 0)
        failToOpen();
}

} // namespace

bool checkPayloadHeader(const unsigned char* stream) {
    if (stream[0] != 'R' || stream[1] != 'Z' || stream[2] != 'X')
        return false;
    streamCursor = stream + 3;
    return true;
}

void unpackPayload() {
    size_t directoryLength = strlen(unpackDirectory);
    for (;;) {
        readText();
        if (entryName[0] == '\0')
            return; // end marker
        size_t nameLength = strlen(entryName);
        if (directoryLength >= pathCapacity - 1 ||
            directoryLength + 1 + nameLength > pathCapacity - 1)
            abort();
        memcpy(targetPath, unpackDirectory, directoryLength);
        targetPath[directoryLength] = '/';
        memcpy(targetPath + directoryLength + 1, entryName, nameLength + 1);
        if (programPath[0] == '\0')
            memcpy(programPath, targetPath, directoryLength + nameLength + 2);

        unsigned char flags = *streamCursor++;
        if ((flags & 2) != 0)
            writeSymbolicLink();
        else
            writeRegularFile(flags);

        // The termination signals stay blocked while files are written; a signal that
        // arrived meanwhile is handled here, between two entries.
        handlePendingTermination();
    }
}

void createParentDirectories(const char* path) {
    char parent[pathCapacity];
    size_t length = strlen(path);
    if (length > pathCapacity - 1)
        abort();
    memcpy(parent, path, length + 1);
    char* slash = parent + length;
    while (slash > parent + 1 && slash[-1] != '/')
        --slash;
    if (slash <= parent + 1)
        return; // no '/' after the first character: nothing to create
    slash[-1] = '\0';
    if (ensureDirectory(parent))
        return;
    createParentDirectories(parent);
    ensureDirectory(parent);
}

bool ensureDirectory(const char* directory) {
    for (unsigned i = 0; i < directoryCacheCount; ++i)
        if (strcmp(directoryCache[i], directory) == 0)
            return true;
    if (access(directory, F_OK) != 0 && mkdir(directory, 0700) != 0)
        return false;
    if (directoryCacheCount < directoryCacheCapacity) {
        char* copy = strdup(directory);
        if (copy != nullptr) // without memory the directory is just not remembered
            directoryCache[directoryCacheCount++] = copy;
    }
    return true;
}

void clearDirectoryCacheForTesting() {
    for (unsigned i = 0; i < directoryCacheCount; ++i)
        free(directoryCache[i]);
    directoryCacheCount = 0;
}

} // namespace launcher
