// Writes the generated full-size classifier to the file named by the first argument.
#include "generatedclassifier.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s okato.spr\n", argv[0]);
        return 2;
    }
    const std::string data = bench::GenerateClassifier();
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(data.data(), 1, data.size(), file) != data.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
