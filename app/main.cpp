#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: tessary [--data-dir DIR] [--frames N]");
            return 0;
        }
    std::puts("Tessary: start-up finished.");
    return 0;
}
