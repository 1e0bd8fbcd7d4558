#include "PayloadUnpacker.h"

#include "LauncherRun.h"
#include "LauncherState.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace launcher {

namespace {

const unsigned char* streamCursor = nullptr;
char entryName[nameCapacity];
char targetPath[pathCapacity];
unsigned char stagingBuffer[stagingCapacity];

// How content pieces get from the stream into the staging buffer (see copyPieceToStaging).
enum class PieceCopy { Undecided, ByKernel, Here };
PieceCopy pieceCopy = PieceCopy::Undecided;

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

// True when most of the mapping that holds `address` uses huge pages, as
// /proc/self/smaps tells (FilePmdMapped against Size); false when it can't be told.
bool mappedWithHugePages(const void* address) {
    FILE* maps = fopen("/proc/self/smaps", "re");
    if (maps == nullptr)
        return false;
    const unsigned long wanted = reinterpret_cast<uintptr_t>(address);
    char line[512];
    bool inside = false;
    unsigned long sizeKb = 0;
    unsigned long hugeKb = 0;
    while (fgets(line, sizeof line, maps) != nullptr) {
        unsigned long start = 0;
        unsigned long end = 0;
        if (sscanf(line, "%lx-%lx ", &start, &end) == 2) {
            if (inside)
                break; // the next mapping: the one wanted is done
            inside = start <= wanted && wanted < end;
        } else if (inside && strncmp(line, "Size:", 5) == 0) {
            sizeKb = strtoul(line + 5, nullptr, 10);
        } else if (inside && strncmp(line, "FilePmdMapped:", 14) == 0) {
            hugeKb = strtoul(line + 14, nullptr, 10);
        }
    }
    fclose(maps);
    return sizeKb > 0 && hugeKb * 2 > sizeKb;
}

// Copies the next piece of content from the stream into the staging buffer. Where the
// stream's pages are 4 KiB pages (the executable's file was downloaded or copied), a
// copy in this process pays a TLB miss for every page, which is most of the unpacking
// time under virtualization; the kernel (process_vm_readv on this process) reads them
// through its own mapping of memory instead, with huge pages. Where the stream is
// mapped with huge pages (the file as the linker wrote it), or the call is refused, the
// copy is done here.
void copyPieceToStaging(size_t piece) {
    if (pieceCopy == PieceCopy::Undecided)
        pieceCopy = mappedWithHugePages(streamCursor) ? PieceCopy::Here : PieceCopy::ByKernel;
    if (pieceCopy == PieceCopy::ByKernel) {
        struct iovec local;
        local.iov_base = stagingBuffer;
        local.iov_len = piece;
        struct iovec remote;
        remote.iov_base = const_cast<unsigned char*>(streamCursor);
        remote.iov_len = piece;
        if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(piece))
            return;
        pieceCopy = PieceCopy::Here;
    }
    memcpy(stagingBuffer, streamCursor, piece);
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
        copyPieceToStaging(piece);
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
