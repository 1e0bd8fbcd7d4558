/*
 * Expands path templates by copying literal characters and replacing each {NAME} token with a
 * value from the environment, the process, the clock or random bytes. expandPathTemplate scans the
 * template and passes each closed token to appendToken. Token values go through appendValue.
 * Tokens defined by other tokens (PROGRAM_BASE, PROGRAM_DIR, CACHE_DIR) recurse into
 * expandPathTemplate at the output's end through appendExpansion. One Output cursor carries the
 * end pointer and the free space through all of these, so every writer must keep the two in step.
 */
#include "PathTemplate.h"

#include "LauncherState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/time.h>
#include <unistd.h>
#include <x86intrin.h>

namespace launcher {

namespace {

// Sixty-four symbols, so a 6-bit value indexes it directly: 0-25 upper case, 26-51 lower case,
// 52-61 digits, 62 '-', 63 '_'.
constexpr const char* randomAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The output cursor of one expansion: `end` points at the terminator, `remaining` counts
// the free bytes behind it, the terminator included.
struct Output {
    // Where this expansion began; trimming never cuts before it.
    char* start;
    char* end;
    size_t remaining;
};

// remaining includes the terminator, so a value fits only when it is shorter than that count: with
// 5 bytes left, 4 characters fit and a fifth character aborts. Copying length + 1 bytes moves the
// terminator along with the text.
void appendValue(Output& out, const char* value) {
    size_t length = strlen(value);
    if (length >= out.remaining)
        abort(); // a value is never truncated
    memcpy(out.end, value, length + 1);
    out.end += length;
    out.remaining -= length;
}

// Trims '/' from the end, e.g. '/tmp//' becomes '/tmp', giving back one byte of space per slash.
void removeTrailingSlashes(Output& out) {
    while (out.end > out.start && out.end[-1] == '/') {
        --out.end;
        *out.end = '\0';
        ++out.remaining;
    }
}

// Expands a nested template at the current end of the output.
bool appendExpansion(Output& out, const char* nestedTemplate) {
    // The nested call writes its own terminator at out.end and receives the remaining space as its
    // capacity; the cursor is then advanced by the length it wrote.
    if (!expandPathTemplate(out.end, nestedTemplate, out.remaining))
        return false;
    size_t length = strlen(out.end);
    out.end += length;
    out.remaining -= length;
    return true;
}

void storeVariable(const char* name, const char* value) {
    if (setenv(name, value, 1) != 0)
        abort();
}

void drawRandomText(char text[12]) {
    unsigned char bytes[8];
    bool haveBytes = false;
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A short read counts as a failure, so the fallback also covers a partial read.
        haveBytes = read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        close(fd);
    }
    if (!haveBytes) {
        // Only names a directory: the address of a local (address-space layout
        // randomisation) mixed with the time-stamp counter.
        int local = 0;
        auto address = reinterpret_cast<uintptr_t>(&local);
        unsigned long long counter = __rdtsc();
        // Folds the 64-bit address and counter into 32 bits by XOR of their halves.
        uint32_t seed = static_cast<uint32_t>(address) ^ static_cast<uint32_t>(address >> 32) ^
                        static_cast<uint32_t>(counter) ^ static_cast<uint32_t>(counter >> 32);
        xorshiftBytes(seed, bytes);
    }
    encodeRandomText(bytes, text);
}

bool appendToken(Output& out, const char* name) {
    // Holds numbers formatted here; the longest, the TIME pair of two longs, needs at most 42
    // bytes.
    char value[64];
    if (strcasecmp(name, "TEMP") == 0) {
        const char* tmp = getenv("TMPDIR");
        appendValue(out, tmp != nullptr ? tmp : "/tmp");
        removeTrailingSlashes(out);
    } else if (strcasecmp(name, "PROGRAM") == 0) {
        appendValue(out, ownExecutablePath());
    } else if (strcasecmp(name, "PROGRAM_BASE") == 0) {
        char* begin = out.end;
        // {PROGRAM} is expanded in place, so the suffix check below sees only this token's text.
        // For example, '/opt/app/tool.bin' becomes '/opt/app/tool'. The comparison ignores case,
        // so '.BIN' is removed too; any other name stays whole.
        if (!appendExpansion(out, "{PROGRAM}"))
            return false;
        size_t length = static_cast<size_t>(out.end - begin);
        if (length >= 4 && strcasecmp(out.end - 4, ".bin") == 0) {
            out.end -= 4;
            *out.end = '\0';
            out.remaining += 4;
        }
    } else if (strcasecmp(name, "PROGRAM_DIR") == 0) {
        // The directory that holds the program: the path up to its last '/', or "/"
        // for a program in the root directory.
        char* begin = out.end;
        if (!appendExpansion(out, "{PROGRAM}") || out.end == begin)
            return false;
        // Walks back to just after the last '/'. For '/opt/app/tool', cut lands on that slash and
        // leaves '/opt/app'. For '/tool' the slash is the first character, so cut stays behind it
        // and '/' remains. 'tool' has no slash and fails.
        char* slash = out.end;
        while (slash > begin && slash[-1] != '/')
            --slash;
        if (slash == begin)
            return false; // no directory part
        char* cut = slash - 1 == begin ? slash : slash - 1;
        // The bytes cut off become free space again.
        out.remaining += static_cast<size_t>(out.end - cut);
        out.end = cut;
        *out.end = '\0';
    } else if (strcasecmp(name, "PID") == 0) {
        // When set, this value replaces the process id; it must be non-empty and all decimal
        // digits, otherwise the process aborts.
        const char* parent = getenv("VESKAR_ONEFILE_PARENT");
        if (parent != nullptr) {
            if (*parent == '\0')
                abort();
            for (const char* p = parent; *p != '\0'; ++p)
                if (*p < '0' || *p > '9')
                    abort();
            appendValue(out, parent);
        } else {
            snprintf(value, sizeof value, "%d", static_cast<int>(getpid()));
            appendValue(out, value);
        }
    } else if (strcasecmp(name, "HOME") == 0) {
        const char* home = getenv("HOME");
        if (home == nullptr) {
            // Without HOME, the password database entry of the real user id supplies the
            // directory.
            const struct passwd* entry = getpwuid(getuid());
            if (entry == nullptr || entry->pw_dir == nullptr)
                return false;
            home = entry->pw_dir;
        }
        appendValue(out, home);
        removeTrailingSlashes(out);
    } else if (strcasecmp(name, "CACHE_DIR") == 0) {
        const char* cache = getenv("XDG_CACHE_HOME");
        // Only an absolute XDG_CACHE_HOME is used; a relative or missing one falls back to
        // {HOME}/.cache.
        if (cache != nullptr && cache[0] == '/')
            appendValue(out, cache);
        else if (!appendExpansion(out, "{HOME}/.cache"))
            return false;
        removeTrailingSlashes(out);
    } else if (strcasecmp(name, "RANDOM") == 0) {
        const char* stored = getenv("VESKAR_ONEFILE_RANDOM");
        if (stored != nullptr) {
            appendValue(out, stored);
        } else {
            char text[12];
            drawRandomText(text);
            // The text is stored before it is used, so later expansions in this process and in any
            // child that inherits the environment get the same text.
            storeVariable("VESKAR_ONEFILE_RANDOM", text);
            appendValue(out, text);
        }
    } else if (strcasecmp(name, "TIME_US") == 0) {
        const char* stored = getenv("VESKAR_ONEFILE_TIME_US");
        if (stored != nullptr) {
            appendValue(out, stored);
        } else {
            struct timeval now;
            gettimeofday(&now, nullptr);
            // %06ld pads the microseconds to six digits, e.g. 42 becomes '000042'.
            snprintf(value, sizeof value, "%06ld", static_cast<long>(now.tv_usec));
            storeVariable("VESKAR_ONEFILE_TIME_US", value);
            appendValue(out, value);
        }
    } else if (strcasecmp(name, "TIME") == 0) {
        const char* stored = getenv("VESKAR_ONEFILE_START");
        if (stored != nullptr) {
            appendValue(out, stored);
        } else {
            struct timeval now;
            gettimeofday(&now, nullptr);
            // Seconds and microseconds joined by '_', e.g. 12 and 345 give '12_345'.
            snprintf(value, sizeof value, "%ld_%ld", static_cast<long>(now.tv_sec),
                     static_cast<long>(now.tv_usec));
            storeVariable("VESKAR_ONEFILE_START", value);
            appendValue(out, value);
        }
    } else {
        // An unknown name makes the whole expansion fail.
        return false;
    }
    return true;
}

} // namespace

// capacity counts the terminator; 0 leaves no room even for that.
bool expandPathTemplate(char* target, const char* pathTemplate, size_t capacity) {
    if (capacity == 0)
        abort();
    Output out{target, target, capacity};
    *target = '\0';

    bool inToken = false;
    char name[nameCapacity];
    size_t nameLength = 0;
    for (const char* c = pathTemplate; *c != '\0'; ++c) {
        if (!inToken) {
            if (*c == '{') {
                inToken = true;
                nameLength = 0;
            } else {
                // Literal, a '}' without an opening brace included.
                if (out.remaining < 2)
                    return false;
                *out.end++ = *c;
                *out.end = '\0';
                // A literal needed two free bytes: one for the character and one for the
                // terminator moved behind it.
                --out.remaining;
            }
        } else if (*c == '{') {
            // A second '{' inside a token restarts the name, so '{{TEMP}' reads as {TEMP}.
            nameLength = 0;
        } else if (*c == '}') {
            name[nameLength] = '\0';
            inToken = false;
            if (!appendToken(out, name))
                return false;
        } else {
            // Keeps one byte free for the terminator added at '}'.
            if (nameLength + 1 >= sizeof name)
                return false; // no token has a name this long
            name[nameLength++] = *c;
        }
    }
    // E.g. 'a{TEMP' yields 'a'.
    return true; // an unclosed token is dropped
}

// Each of the two 3-byte groups gives four 6-bit symbols. The last two bytes give 16 bits, spread
// over three symbols, the final one holding the low 4 bits shifted up by 2. Eight bytes thus
// become 8 + 3 = 11 characters; for example, a tail of 0xFFFF gives indices 63, 63 and 60.
void encodeRandomText(const unsigned char bytes[8], char text[12]) {
    char* out = text;
    for (int i = 0; i < 6; i += 3) {
        uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *out++ = randomAlphabet[(group >> 18) & 63];
        *out++ = randomAlphabet[(group >> 12) & 63];
        *out++ = randomAlphabet[(group >> 6) & 63];
        *out++ = randomAlphabet[group & 63];
    }
    uint32_t tail = (uint32_t{bytes[6]} << 8) | bytes[7];
    *out++ = randomAlphabet[(tail >> 10) & 63];
    *out++ = randomAlphabet[(tail >> 4) & 63];
    *out++ = randomAlphabet[(tail << 2) & 63];
    *out = '\0';
}

void xorshiftBytes(uint32_t seed, unsigned char bytes[8]) {
    // Zero is a fixed point of xorshift (every step keeps it 0), so it is replaced by 1.
    uint32_t x = seed == 0 ? 1 : seed;
    for (int i = 0; i < 8; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // From state 1 the three shifts give 8193, 8193, then 270369 (0x42021), so bytes[0] is
        // 0x21.
        bytes[i] = static_cast<unsigned char>(x & 0xff);
    }
}

} // namespace launcher
