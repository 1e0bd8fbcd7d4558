// The program that the test launchers carry as their first entry. It reports what it
// received and does what the test asks:
//   --list          lists the directory it runs from (type, mode, size, checksum/target)
//   --trap          notes SIGINT, SIGQUIT and SIGTERM ("signal<TAB>n") and carries on
//   --trap-exit N   notes them and exits with N
//   --ready         prints "ready" (the test then knows the child runs)
//   --sleep MS      sleeps, then prints "slept"
//   --exit N        exits with N at once
// Before any of that it prints its own path, its parent, its arguments and environment.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

volatile sig_atomic_t trapExitStatus = -1;

void noteSignal(int signalNumber) {
    char line[32];
    int length = snprintf(line, sizeof line, "signal\t%d\n", signalNumber);
    if (write(STDOUT_FILENO, line, static_cast<size_t>(length)) < 0) {
    }
    if (trapExitStatus >= 0)
        _exit(trapExitStatus);
}

void trap(int exitStatus) {
    trapExitStatus = exitStatus;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGQUIT, SIGTERM})
        sigaction(s, &action, nullptr);
}

unsigned long long checksum(const std::string& path) {
    unsigned long long hash = 1469598103934665603ULL; // FNV-1a
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            hash = (hash ^ buffer[i]) * 1099511628211ULL;
    close(fd);
    return hash;
}

void list(const std::string& root, const std::string& relative) {
    std::string path = relative.empty() ? root : root + "/" + relative;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    closedir(directory);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string childRelative = relative.empty() ? name : relative + "/" + name;
        std::string childPath = root + "/" + childRelative;
        struct stat status;
        if (lstat(childPath.c_str(), &status) != 0)
            continue;
        unsigned mode = status.st_mode & 07777;
        if (S_ISDIR(status.st_mode)) {
            printf("entry\t%s\td\t%04o\t0\t-\n", childRelative.c_str(), mode);
            list(root, childRelative);
        } else if (S_ISLNK(status.st_mode)) {
            char target[4096] = {};
            if (readlink(childPath.c_str(), target, sizeof target - 1) < 0)
                target[0] = '?';
            printf("entry\t%s\tl\t%04o\t0\t%s\n", childRelative.c_str(), mode, target);
        } else {
            printf("entry\t%s\tf\t%04o\t%lld\t%016llx\n", childRelative.c_str(), mode,
                   static_cast<long long>(status.st_size), checksum(childPath));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    char self[8192] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0)
        return 99;
    printf("self\t%s\n", self);
    printf("parent\t%ld\n", static_cast<long>(getppid()));
    for (int i = 0; i < argc; ++i)
        printf("arg\t%d\t%s\n", i, argv[i]);
    for (char** e = environ; *e != nullptr; ++e)
        printf("env\t%s\n", *e);

    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "0";
        if (option == "--list") {
            std::string root = self;
            root.resize(root.rfind('/'));
            struct stat status;
            if (stat(root.c_str(), &status) == 0)
                printf("entry\t.\td\t%04o\t0\t-\n", static_cast<unsigned>(status.st_mode & 07777));
            list(root, "");
        } else if (option == "--trap") {
            trap(-1);
        } else if (option == "--trap-exit") {
            trap(atoi(value));
        } else if (option == "--ready") {
            printf("ready\n");
        } else if (option == "--sleep") {
            long ms = atol(value);
            struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
            while (nanosleep(&left, &left) != 0) {
            }
            printf("slept\n");
        } else if (option == "--exit") {
            fflush(stdout);
            return atoi(value);
        }
    }
    return 0;
}
